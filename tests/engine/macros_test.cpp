/*
 * Checks MacroExpander's two variants, the engine's and the wizard frame's, against a fixed
 * FolderSet and a ScriptVariables table. Expansion runs only when the text holds an angle bracket.
 * It then replaces the fixed tokens in a set order and the variables after them, and collapses
 * doubled backslashes in one pass over pairs. The wizard also turns square brackets into angle
 * brackets, and the engine relocates literal default-install paths to the chosen folder. The
 * expander sees later edits to the folders and variables it was given.
 */
#include "engine/macros.h"

#include <gtest/gtest.h>

#include "support/log_lines.h"

using engine::FolderSet;
using engine::MacroExpander;
using engine::MacroVariant;
using engine::ScriptVariables;

namespace {

// System, temp, current-directory and install folders end in a backslash, while the Windows and
// Program Files folders do not, which the join tests depend on.
FolderSet XpFolders() {
  FolderSet f;
  f.programFiles = "C:\\Program Files";
  f.commonFiles = "C:\\Program Files\\Common Files";
  f.systemFolder = "C:\\WINDOWS\\system32\\";
  f.windowsFolder = "C:\\WINDOWS";
  f.windowsVolume = "C:";
  f.tempFolder = "C:\\TEMP\\";
  f.currentDirectory = "D:\\Setup\\";
  f.currentDrive = "D:\\";
  f.favorites = "C:\\Fav";
  f.myPictures = "C:\\Pics";
  f.appData = "C:\\AppData";
  f.personal = "C:\\Docs";
  f.sendTo = "C:\\SendTo";
  f.fonts = "C:\\WINDOWS\\Fonts";
  f.productName = "Tallyo";
  f.productCode = "{CODE}";
  f.publisher = "Pub";
  f.productVersion = "2.4";
  f.userName = "Alice";
  f.companyName = "Acme";
  f.installDir = "C:\\Program Files\\Tallyo\\";
  f.defaultInstallDir = "C:\\Program Files\\Tallyo\\";
  return f;
}

class Macros : public ::testing::Test {
 protected:
  // A fresh expander on each call, so every expansion sees the fixture's current folders and
  // variables.
  std::string Engine(const std::string& text) {
    return MacroExpander(MacroVariant::kEngine, folders, variables).ExpandMacros(text);
  }
  std::string Frame(const std::string& text) {
    return MacroExpander(MacroVariant::kFrame, folders, variables).ExpandMacros(text);
  }
  FolderSet folders = XpFolders();
  ScriptVariables variables;
};

TEST_F(Macros, EveryTokenInBothVariants) {
  // All 22 tokens, separated by pipes; both variants give the same values, and <Install Dir> with
  // a space is accepted beside <InstallDir>.
  const std::string text =
      "<ProgramFilesFolder>|<SystemFolder>|<WindowsFolder>|<CommonFilesFolder>|<WindowsVolume>|"
      "<FavoritesFolder>|<PersonalFolder>|<MyPicturesFolder>|<TempFolder>|<SendToFolder>|"
      "<FontsFolder>|<AppDataFolder>|<ProductName>|<InstallDir>|<Install Dir>|<ProductCode>|"
      "<CurrentDrive>|<CurrentDirectory>|<UserName>|<CompanyName>|<Publisher>|<ProductVersion>";
  const std::string expected =
      "C:\\Program Files|C:\\WINDOWS\\system32\\|C:\\WINDOWS|C:\\Program Files\\Common Files|C:|"
      "C:\\Fav|C:\\Docs|C:\\Pics|C:\\TEMP\\|C:\\SendTo|C:\\WINDOWS\\Fonts|C:\\AppData|Tallyo|"
      "C:\\Program Files\\Tallyo\\|C:\\Program Files\\Tallyo\\|{CODE}|D:\\|D:\\Setup\\|Alice|"
      "Acme|Pub|2.4";
  EXPECT_EQ(Engine(text), expected);
  EXPECT_EQ(Frame(text), expected);
}

TEST_F(Macros, TextWithoutAngleBracketIsLeftAloneVariablesIncluded) {
  // A variable named file would change file.txt, so the unchanged result shows that variables and
  // backslash clean-up are also skipped without an angle bracket.
  variables.Add({"file", "", "REPLACED"});
  EXPECT_EQ(Engine("file.txt"), "file.txt");
  EXPECT_EQ(Frame("file.txt"), "file.txt");
  EXPECT_EQ(Engine("a\\\\b"), "a\\\\b");  // no clean-up either
  // One bracket of either kind is enough to expand.
  EXPECT_EQ(Engine("file.txt >"), "REPLACED.txt >");
  EXPECT_EQ(Frame("< file.txt"), "< REPLACED.txt");
}

TEST_F(Macros, JoinsWithFoldersThatEndInABackslash) {
  // The folder's own trailing backslash plus the added one make a pair, which the clean-up
  // collapses to one.
  EXPECT_EQ(Engine("<TempFolder>\\x"), "C:\\TEMP\\x");
  EXPECT_EQ(Engine("<InstallDir>\\bin\\app.exe"), "C:\\Program Files\\Tallyo\\bin\\app.exe");
  EXPECT_EQ(Engine("<WindowsFolder>\\Installer"), "C:\\WINDOWS\\Installer");
  EXPECT_EQ(Frame("<SystemFolder>\\x.dll"), "C:\\WINDOWS\\system32\\x.dll");
}

TEST_F(Macros, CleanUpIsOnePassOverPairs) {
  // The pass walks pairs left to right once: of three backslashes, the first pair becomes one and
  // the third stays, giving two; four form two pairs, giving two. A leading UNC pair collapses
  // too.
  EXPECT_EQ(Engine("<ProductName>\\\\\\x"), "Tallyo\\\\x");    // three become two
  EXPECT_EQ(Engine("<ProductName>\\\\\\\\x"), "Tallyo\\\\x");  // four become two
  EXPECT_EQ(Frame("\\\\server\\share\\<ProductName>"), "\\server\\share\\Tallyo");
}

TEST_F(Macros, TokensAreCaseSensitive) {
  // Only the exact case matches; any other spelling stays as text.
  EXPECT_EQ(Engine("<installdir>x"), "<installdir>x");
  EXPECT_EQ(Frame("<INSTALLDIR>x"), "<INSTALLDIR>x");
  EXPECT_EQ(Engine("<Productname>"), "<Productname>");
}

TEST_F(Macros, LaterTokenInAValueIsExpandedEarlierStays) {
  // Tokens are replaced one kind at a time in a fixed order, so a token inside a value is expanded
  // only if its step comes later.
  folders.productName = "<InstallDir>";  // step 13, <InstallDir> comes later in both
  EXPECT_EQ(Engine("<ProductName>"), "C:\\Program Files\\Tallyo\\");
  EXPECT_EQ(Frame("<ProductName>"), "C:\\Program Files\\Tallyo\\");
  folders.productName = "<ProgramFilesFolder>";  // step 1 is over by then
  EXPECT_EQ(Engine("<ProductName>"), "<ProgramFilesFolder>");
  EXPECT_EQ(Frame("<ProductName>"), "<ProgramFilesFolder>");
}

TEST_F(Macros, VariantsDifferInOrder) {
  // The engine replaces <InstallDir> before <CurrentDrive>, the wizard after.
  folders.installDir = folders.defaultInstallDir = "<CurrentDrive>Apps\\";
  EXPECT_EQ(Engine("<InstallDir>x"), "D:\\Apps\\x");
  EXPECT_EQ(Frame("<InstallDir>x"), "<CurrentDrive>Apps\\x");
}

TEST_F(Macros, UpperCaseUserNameOnlyInTheWizard) {
  // Only the wizard also knows <USERNAME> in upper case.
  EXPECT_EQ(Frame("<USERNAME>/<UserName>"), "Alice/Alice");
  EXPECT_EQ(Engine("<USERNAME>/<UserName>"), "<USERNAME>/Alice");
}

TEST_F(Macros, SquareBracketsNeedAnAngleBracketAndOnlyInTheWizard) {
  // The wizard turns square brackets into angle brackets only once the text already holds an angle
  // bracket; the engine never converts them.
  EXPECT_EQ(Frame("Welcome to [ProductName] <"), "Welcome to Tallyo <");
  EXPECT_EQ(Frame("Welcome to [ProductName]"), "Welcome to [ProductName]");
  EXPECT_EQ(Engine("Welcome to [ProductName] <"), "Welcome to [ProductName] <");
  // Every bracket turns, not just macro ones.
  EXPECT_EQ(Frame("[x] >"), "<x> >");
}

TEST_F(Macros, VariablesAfterTokensInTableOrder) {
  // In the engine, <Dir>|<ProductName>|<Dir> first becomes <Dir>|Tallyo|<Dir> from the tokens,
  // then <ProductName>|Tallyo|<ProductName> from the first <Dir>, and then the Tallyo entry
  // renames the middle. In the wizard, [Dir] becomes <Dir> before the variables run.
  variables.Add({"<Dir>", "", "<ProductName>"});  // a token in a value stays
  variables.Add({"", "", "never"});               // an empty name replaces nothing
  variables.Add({"Tallyo", "", "Renamed"});       // sees the product name already expanded
  variables.Add({"<Dir>", "", "second"});         // the first one took all occurrences
  EXPECT_EQ(Engine("<Dir>|<ProductName>|<Dir>"), "<ProductName>|Renamed|<ProductName>");
  EXPECT_EQ(Frame("[Dir] <"), "<ProductName> <");
}

TEST_F(Macros, VariableTableHoldsFifty) {
  testsupport::LogLines log;
  // Add accepts 50 entries and refuses the 51st with false and one log line naming it; the refused
  // name then stays unexpanded.
  for (int i = 0; i < 50; ++i)
    EXPECT_TRUE(
        variables.Add({"<V" + std::to_string(i) + ">", "", std::to_string(i)}, log.logger()));
  EXPECT_FALSE(variables.Add({"<V50>", "", "50"}, log.logger()));
  EXPECT_EQ(variables.size(), 50u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("<V50>"), std::string::npos);
  EXPECT_EQ(Engine("<V49>,<V50>"), "49,<V50>");
}

TEST_F(Macros, RelocationKeepsTheDoubledSeparatorInTheEngineOnly) {
  folders.defaultInstallDir = "C:\\Program Files\\App\\";
  folders.installDir = "D:\\Tools\\";
  EXPECT_EQ(Engine("C:\\Program Files\\App\\bin <"), "D:\\Tools\\\\bin <");
  EXPECT_EQ(Frame("C:\\Program Files\\App\\bin <"), "C:\\Program Files\\App\\bin <");
  EXPECT_EQ(Engine("C:\\Program Files\\App;<ProductName>"), "D:\\Tools\\;Tallyo");
  EXPECT_EQ(Engine("<InstallDir>bin"), "D:\\Tools\\bin");
  // Without any angle bracket nothing is expanded, relocation included.
  EXPECT_EQ(Engine("C:\\Program Files\\App\\bin"), "C:\\Program Files\\App\\bin");
}

TEST_F(Macros, RelocationNeedsADifferentRealChoice) {
  folders.defaultInstallDir = "C:\\Program Files\\App\\";
  // Relocation needs a chosen folder other than a lone backslash that differs from a default that
  // is neither empty nor a lone backslash.
  folders.installDir = "\\";  // nothing chosen yet
  EXPECT_EQ(Engine("C:\\Program Files\\App\\bin <"), "C:\\Program Files\\App\\bin <");
  folders.installDir = folders.defaultInstallDir;
  EXPECT_EQ(Engine("C:\\Program Files\\App\\bin <"), "C:\\Program Files\\App\\bin <");
  folders.defaultInstallDir = "\\";  // an empty a4
  folders.installDir = "D:\\Tools\\";
  EXPECT_EQ(Engine("\\bin <"), "\\bin <");
  folders.defaultInstallDir = "";
  EXPECT_EQ(Engine("x <"), "x <");
}

TEST_F(Macros, RelocationMovesWholeFolderNamesOnly) {
  folders.defaultInstallDir = "C:\\Program Files\\App\\";
  folders.installDir = "D:\\Tools\\";
  // A match must end where the folder name ends: followed by a letter or a dot it stays, while
  // followed by a quote, backslash or semicolon it moves.
  EXPECT_EQ(Engine("C:\\Program Files\\Apple\\x <"), "C:\\Program Files\\Apple\\x <");
  EXPECT_EQ(Engine("C:\\Program Files\\App.txt <"), "C:\\Program Files\\App.txt <");
  EXPECT_EQ(Engine("\"C:\\Program Files\\App\" <"), "\"D:\\Tools\\\" <");
}

TEST_F(Macros, ChosenFolderThatExtendsTheDefaultIsNotMovedIntoItself) {
  folders.defaultInstallDir = "C:\\Program Files\\App\\";
  folders.installDir = "C:\\Program Files\\App2\\";
  // Text produced by <InstallDir> is not relocated even when it begins with the default folder,
  // while a literal default elsewhere in the same string still moves, keeping its doubled
  // separator.
  EXPECT_EQ(Engine("<InstallDir>bin"), "C:\\Program Files\\App2\\bin");
  folders.installDir = "C:\\Program Files\\App\\Sub\\";
  EXPECT_EQ(Engine("<InstallDir>bin"), "C:\\Program Files\\App\\Sub\\bin");
  EXPECT_EQ(Engine("<InstallDir>"), "C:\\Program Files\\App\\Sub\\");
  // A literal default path beside it still follows the choice.
  EXPECT_EQ(Engine("<InstallDir>a;C:\\Program Files\\App\\b"),
            "C:\\Program Files\\App\\Sub\\a;C:\\Program Files\\App\\Sub\\\\b");
}

TEST_F(Macros, DriveRootDefaultDoesNotMoveTheWholeDrive) {
  // A drive-root default would match every path on C:, yet the system folder stays put, so such a
  // default does not relocate.
  folders.defaultInstallDir = "C:\\";
  folders.installDir = "D:\\Tools\\";
  EXPECT_EQ(Engine("<SystemFolder>x.dll"), "C:\\WINDOWS\\system32\\x.dll");
}

TEST_F(Macros, DriveRootSetupFolder) {
  // When the setup folder is the drive root, both current tokens hold D:\, and an added backslash
  // collapses through the clean-up.
  folders.currentDirectory = "D:\\";
  folders.currentDrive = "D:\\";
  EXPECT_EQ(Engine("<CurrentDirectory>setup.exe"), "D:\\setup.exe");
  EXPECT_EQ(Engine("<CurrentDirectory>\\theme"), "D:\\theme");
  EXPECT_EQ(Frame("<CurrentDrive>\\DiskImage1"), "D:\\DiskImage1");
}

TEST_F(Macros, ChangesAfterConstructionAreSeen) {
  // One expander is kept across a change, and it reads the folder set at expansion time rather
  // than a snapshot taken at construction.
  MacroExpander expander(MacroVariant::kFrame, folders, variables);
  EXPECT_EQ(expander.ExpandMacros("<UserName>"), "Alice");
  folders.userName = "Bob";  // the customer page accepted another name
  EXPECT_EQ(expander.ExpandMacros("<UserName>"), "Bob");
}

}  // namespace
