// Language selection on the sim: the fixed default, the language page's
// choice and the system language found at run time, each rewriting the
// captions of the standard layouts from the language file chosen.
#include <map>

#include "captioned_layout.h"
#include "frame_fixture.h"

namespace app::test {

namespace {

// Every control of the caption table, by layout, with its language-file
// section and key.
struct TableRow {
  // The control's window name in the layout.
  const char* control;
  // Section and key in the language file that supply this control's caption.
  const char* section;
  const char* key;
};

// This one table drives the layouts that WriteTheme writes, the keys that LanguageFile writes and
// the captions that ExpectRewrittenWith expects. Keys need not start at 0 or run on without gaps,
// as customsetup.lcd shows. A row's position in its list sets its caption key.
const std::map<std::string, std::vector<TableRow>> kTable = {
    {"welcome.lcd",
     {{"IDCANCEL", "InstallWelcome", "0"},
      {"IDC_BACK", "InstallWelcome", "1"},
      {"IDC_NEXT", "InstallWelcome", "2"},
      {"IDC_STATIC1", "InstallWelcome", "3"},
      {"IDC_STATIC2", "InstallWelcome", "4"},
      {"IDC_STATIC3", "InstallWelcome", "5"}}},
    {"license.lcd",
     {{"IDCANCEL", "LicenseAgreement", "0"},
      {"IDC_QNFRAME", "LicenseAgreement", "2"},
      {"IDC_SUBTITLE", "LicenseAgreement", "3"},
      {"IDC_TITLE", "LicenseAgreement", "4"},
      {"IDC_BACK", "LicenseAgreement", "5"},
      {"IDC_NEXT", "LicenseAgreement", "6"},
      {"IDC_ACCEPTLICENSE", "Value", "1"},
      {"IDC_NOTACCEPTLICENSE", "Value", "0"}}},
    {"readme.lcd",
     {{"IDCANCEL", "ReadmeInformation", "0"},
      {"IDC_QNFRAME", "ReadmeInformation", "2"},
      {"IDC_SUBTITLE", "ReadmeInformation", "3"},
      {"IDC_TITLE", "ReadmeInformation", "4"},
      {"IDC_BACK", "ReadmeInformation", "5"},
      {"IDC_NEXT", "ReadmeInformation", "6"}}},
    {"customer.lcd",
     {{"IDCANCEL", "CustomerInformation", "0"},
      {"IDC_QNFRAME", "CustomerInformation", "2"},
      {"IDC_SUBTITLE", "CustomerInformation", "3"},
      {"IDC_TITLE", "CustomerInformation", "4"},
      {"IDC_BACK", "CustomerInformation", "5"},
      {"IDC_NEXT", "CustomerInformation", "6"},
      {"IDC_STATIC1", "CustomerInformation", "7"},
      {"IDC_STATIC2", "CustomerInformation", "8"},
      {"IDC_STATIC3", "CustomerInformation", "9"},
      {"IDC_STATIC4", "CustomerInformation", "10"},
      {"IDC_ANYONE", "Value", "8"},
      {"IDC_ONLYFORME", "Value", "9"}}},
    {"destination.lcd",
     {{"IDCANCEL", "DestinationFolder", "0"},
      {"IDC_QNFRAME", "DestinationFolder", "2"},
      {"IDC_SUBTITLE", "DestinationFolder", "3"},
      {"IDC_TITLE", "DestinationFolder", "4"},
      {"IDC_BACK", "DestinationFolder", "5"},
      {"IDC_NEXT", "DestinationFolder", "6"},
      {"IDC_BROWSE", "DestinationFolder", "7"},
      {"IDC_STATIC1", "DestinationFolder", "8"}}},
    {"setuptype.lcd",
     {{"IDCANCEL", "SetupType", "0"},
      {"IDC_QNFRAME", "SetupType", "2"},
      {"IDC_SUBTITLE", "SetupType", "3"},
      {"IDC_TITLE", "SetupType", "4"},
      {"IDC_BACK", "SetupType", "5"},
      {"IDC_STATIC1", "SetupType", "6"},
      {"IDC_NEXT", "SetupType", "7"},
      {"IDC_STATIC2", "SetupType", "8"},
      {"IDC_STATIC4", "SetupType", "9"},
      {"IDC_STATIC3", "SetupType", "10"},
      {"IDC_TYPICAL", "Value", "2"},
      {"IDC_MINIMAL", "Value", "3"},
      {"IDC_CUSTOM", "Value", "4"}}},
    {"customsetup.lcd",
     {{"IDCANCEL", "CustomSetup", "2"},
      {"IDC_QNFRAME", "CustomSetup", "4"},
      {"IDC_SUBTITLE", "CustomSetup", "5"},
      {"IDC_TITLE", "CustomSetup", "6"},
      {"IDC_BACK", "CustomSetup", "7"},
      {"IDC_STATIC1", "CustomSetup", "8"},
      {"IDC_NEXT", "CustomSetup", "9"},
      {"IDC_BROWSE", "CustomSetup", "11"},
      {"IDC_GROUPBOX1", "CustomSetup", "13"}}},
    {"ready.lcd",
     {{"IDCANCEL", "ReadyToInstall", "0"},
      {"IDC_QNFRAME", "ReadyToInstall", "2"},
      {"IDC_SUBTITLE", "ReadyToInstall", "3"},
      {"IDC_TITLE", "ReadyToInstall", "4"},
      {"IDC_NEXT", "ReadyToInstall", "5"},
      {"IDC_BACK", "ReadyToInstall", "6"},
      {"IDC_STATIC1", "ReadyToInstall", "9"},
      {"IDC_STATIC2", "ReadyToInstall", "16"}}},
    {"progress.lcd",
     {{"IDCANCEL", "SetupProgress", "0"},
      {"IDC_QNFRAME", "SetupProgress", "2"},
      {"IDC_SUBTITLE", "SetupProgress", "3"},
      {"IDC_TITLE", "SetupProgress", "4"},
      {"IDC_BACK", "SetupProgress", "5"},
      {"IDC_STATIC1", "SetupProgress", "6"},
      {"IDC_NEXT", "SetupProgress", "7"},
      {"IDC_STATIC2", "SetupProgress", "11"}}},
    {"complete.lcd",
     {{"IDCANCEL", "SetupCompleteSuccess", "0"},
      {"IDC_NEXT", "SetupCompleteSuccess", "1"},
      {"IDC_BACK", "SetupCompleteSuccess", "2"},
      {"IDC_INSTALLSTATUS", "SetupCompleteSuccess", "4"},
      {"IDC_LAUNCHREADME", "SetupCompleteSuccess", "6"},
      {"IDC_LAUNCHFILE", "SetupCompleteSuccess", "7"}}},
    {"setuperror.lcd",
     {{"IDYES", "SetupError", "0"},
      {"IDNO", "SetupError", "1"},
      {"IDCANCEL", "SetupError", "2"},
      {"IDOK", "SetupError", "3"},
      {"IDABORT", "SetupError", "4"},
      {"IDIGNORE", "SetupError", "5"},
      {"IDRETRY", "SetupError", "6"}}},
    {"cancelsetup.lcd",
     {{"IDC_STATIC1", "CancelSetup", "0"},
      {"IDNO", "CancelSetup", "1"},
      {"IDYES", "CancelSetup", "2"}}},
    {"uninstall.lcd", {{"IDYES", "SetupProgress", "0"}, {"IDC_STATIC1", "SetupProgress", "12"}}},
    {"start.lcd", {{"IDC_STATIC1", "SETUP", "0"}, {"IDCANCEL", "SETUP", "1"}}},
    {"password.lcd",
     {{"IDC_TITLE", "PASSWORD", "0"},
      {"IDC_SUBTITLE", "PASSWORD", "1"},
      {"IDC_STATIC1", "PASSWORD", "2"},
      {"IDC_VERIFYPASSWORD", "PASSWORD", "4"},
      {"IDCANCEL", "PASSWORD", "5"}}},
};

// The wizard shows welcome.lcd first, so a test can check the captions that page displays.
const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n";

// The caption key of control i, as the layouts write it.
std::string CaptionKey(size_t i) {
  // Builds the key from the index: 5 gives "300" + "5" = "3005,1" and 12 gives "30" + "12" =
  // "3012,1". Indexes from 100 up would give five digits.
  return (i < 10 ? "300" : "30") + std::to_string(i) + ",1";
}

class LanguageSelectionTest : public FrameTest {
 protected:
  // The captions are written into the layouts: a setup folder on a hard
  // disk (from a disc they stay as they are).
  LanguageSelectionTest() { writableMedia = true; }

  // Every standard layout: five controls the table does not know, then
  // those it knows, so that the table's controls sit at 5 and later (caption
  // keys 3005,1 ... 3009,1, then 3010,1 ...).
  void WriteTheme() override {
    // The base theme is written first, and the standard layouts below then replace its versions of
    // those files.
    FrameTest::WriteTheme();
    for (const auto& [layout, rows] : kTable) {
      std::vector<LayoutControl> controls;
      // These five controls hold indexes 0 to 4, so a table row i sits at index i + 5.
      for (int i = 0; i < 5; ++i)
        controls.push_back({"TEXT", "IDC_OWN" + std::to_string(i), "own " + std::to_string(i)});
      for (const TableRow& row : rows)
        controls.push_back({IsButton(row.control) ? "BUTTON" : "TEXT", row.control,
                            std::string("layout ") + row.control});
      Theme(layout, CaptionedLayout(controls));
    }
    // The language page: a combo box that the tests fill by choice, then OK and Cancel.
    Theme("askuser.lcd", CaptionedLayout({{"COMBOBOX", "IDC_LANGUAGE", ""},
                                          {"BUTTON", "IDC_SETLANGUAGE", "OK"},
                                          {"BUTTON", "IDCANCEL", "Cancel"}}));
    // The default language and two named ones in the languages folder.
    WriteFile(root / "media" / "language.lan", LanguageFile("Default"));
    // The page lists the files in the languages folder, and the test expects exactly these two.
    // language.lan next to it is the default file.
    WriteFile(root / "media" / "languages" / "German.lan", LanguageFile("Deutsch"));
    WriteFile(root / "media" / "languages" / "English.lan", LanguageFile("English"));
  }
  static bool IsButton(const std::string& name) {
    // rfind(name, 0) is a prefix test, so every name that does not start with "IDC_" counts as a
    // button, plus four named IDC_ controls.
    return name.rfind("IDC_", 0) != 0 || name == "IDC_BACK" || name == "IDC_NEXT" ||
           name == "IDC_BROWSE" || name == "IDC_VERIFYPASSWORD";
  }
  // A file with every key of the table: "<tag> <section>/<key>", except
  // InstallWelcome 5, which is missing; welcome's texts carry the product
  // macro in square brackets and a prefix in braces.
  static std::string LanguageFile(const std::string& tag) {
    // Sections are built through std::map, so sections and keys come out sorted as strings ("10"
    // before "2"). A section/key pair that several layouts share, such as SetupProgress in
    // progress.lcd and uninstall.lcd, is written once, with the same value.
    std::map<std::string, std::map<std::string, std::string>> sections;
    for (const auto& [layout, rows] : kTable)
      for (const TableRow& row : rows)
        sections[row.section][row.key] = tag + " " + row.section + "/" + row.key;
    // Welcome's special cases: a square-bracket macro, a braced prefix, and key 5 removed so that
    // its caption must stay as it was.
    sections["InstallWelcome"]["3"] = tag + ": [ProductName]";
    sections["InstallWelcome"]["4"] = "{prefix}" + tag + " text";
    sections["InstallWelcome"].erase("5");
    // Only the requirement test reads this message; its product macro is in angle brackets.
    sections["REQ"]["0"] = tag + ": <ProductName> needs another system.";
    std::string text;
    for (const auto& [section, keys] : sections) {
      text += "[" + section + "]\r\n";
      for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    }
    return text;
  }
  // The caption line of control `name` in the layout as it is now.
  std::string CaptionLine(const std::string& layout, const std::string& name) {
    // The layout is read back from disk, so the check sees what the run wrote.
    const std::string text = ReadFile(root / "media" / "theme" / layout);
    const auto& rows = kTable.at(layout);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].control != name) continue;
      // Offset by the five own controls; for example welcome.lcd's IDC_STATIC3 is row 5, which
      // gives "3010,1=".
      const std::string key = CaptionKey(i + 5) + "=";
      // The leading newline anchors the key to the start of a line, so a key that ends with the
      // same text cannot match. It also means the key is never found on the file's first line.
      const size_t at = text.find("\n" + key);
      // "(none)" and "(not in table)" tell a missing caption line apart from a name that is not in
      // the table.
      if (at == std::string::npos) return "(none)";
      const size_t start = at + 1 + key.size();
      // If no newline follows, find returns npos, and substr then takes the rest of the file.
      std::string line = text.substr(start, text.find('\n', start) - start);
      // The layouts use CRLF line ends; the carriage return is dropped before the compare.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    return "(not in table)";
  }
  std::string Events() { return ReadFile(root / "machine" / "events.log"); }
  // Changes the xp machine's configuration before Start reads it; the version's major number
  // defaults to 5.
  void SetLanguage(uint16_t id, uint32_t major = 5) {
    ASSERT_TRUE(testsupport::ChangeMachineConfig(root, "xp", [&](platform::sim::MachineConfig& c) {
      c.uiLanguage = id;
      c.version.major = major;
    }));
  }
  // Every table control of every layout shows `tag`'s text.
  void ExpectRewrittenWith(const std::string& tag) {
    for (const auto& [layout, rows] : kTable)
      for (const TableRow& row : rows) {
        // The caption line's form: "Caption|" + text + "|0".
        std::string expected = "Caption|" + tag + " " + row.section + "/" + row.key + "|0";
        // On welcome.lcd, "[ProductName]" is written into the layout as "<ProductName>", the
        // braced prefix is dropped, and the missing key 5 leaves the layout's own caption in
        // place.
        if (layout == "welcome.lcd" && std::string(row.key) == "3")
          expected = "Caption|" + tag + ": <ProductName>|0";
        else if (layout == "welcome.lcd" && std::string(row.key) == "4")
          expected = "Caption|" + tag + " text|0";
        else if (layout == "welcome.lcd" && std::string(row.key) == "5")
          expected = "Caption|layout IDC_STATIC3|0";  // missing key: kept
        EXPECT_EQ(CaptionLine(layout, row.control), expected) << layout << " " << row.control;
      }
    // Controls without a row keep their captions.
    EXPECT_NE(ReadFile(root / "media" / "theme" / "ready.lcd").find("3004,1=Caption|own 4|0"),
              std::string::npos);
  }
};

TEST_F(LanguageSelectionTest, WithoutAMethodTheDefaultFileStaysAndNoLayoutChanges) {
  // A byte-for-byte copy taken before the run, to show that nothing was rewritten.
  const std::string before = ReadFile(root / "media" / "theme" / "welcome.lcd");
  Start(kPages);
  EXPECT_EQ(frame().context().state.languageFile,
            frame().context().folders.currentDirectory + "language.lan");
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(ReadFile(root / "media" / "theme" / "welcome.lcd"), before);
}

TEST_F(LanguageSelectionTest, TheLanguagePageAppliesTheChosenFileToEveryLayout) {
  monitor = true;
  appInfo += "METHOD=Ask User\r\n";
  Start(kPages);
  // The wizard waits for the choice: no start sequence yet.
  ASSERT_EQ(Shown(), "askuser.lcd");
  EXPECT_EQ(Events().find("-1*"), std::string::npos);
  const platform::sim::SimWidget& list = Model("IDC_LANGUAGE");
  ASSERT_EQ(list.items.size(), 2u);
  // The list's order is not fixed, so the test finds German's index instead of assuming one.
  const int german = list.items[0] == "German" ? 0 : 1;
  ASSERT_EQ(list.items[static_cast<size_t>(german)], "German");
  machine->widgets().ChooseItem(Page().WindowByName("IDC_LANGUAGE"), german);
  Click("IDC_SETLANGUAGE");
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(frame().context().state.languageFile,
            frame().context().folders.currentDirectory + "languages\\German.lan");
  ExpectRewrittenWith("Deutsch");
  // The page shows the product's name where the text had [ProductName],
  // and only what follows the braces.
  EXPECT_EQ(Model("IDC_STATIC1").text, "Deutsch: Tallyo Notes");
  EXPECT_EQ(Model("IDC_STATIC2").text, "Deutsch text");
  // The missing key is logged with its section, key, layout and control.
  EXPECT_NE(Events().find("has no InstallWelcome/5 for welcome.lcd IDC_STATIC3"),
            std::string::npos);
}

TEST_F(LanguageSelectionTest, AutoDetectMapsTheSystemLanguageToItsFile) {
  // The test expects this identifier to select languages\German.lan.
  SetLanguage(0x0407);
  appInfo += "METHOD=Auto-Detect\r\n";
  Start(kPages);
  EXPECT_EQ(frame().context().state.languageFile,
            frame().context().folders.currentDirectory + "languages\\German.lan");
  EXPECT_EQ(Shown(), "welcome.lcd");
  ExpectRewrittenWith("Deutsch");
}

TEST_F(LanguageSelectionTest, TheRequirementMessagesComeFromTheDetectedLanguage) {
  SetLanguage(0x0407);
  appInfo += "METHOD=Auto-Detect\r\n";
  // Of the eight os entries only os5 is "No", which makes the requirement check fail; the test
  // expects exactly one dialog, with REQ/0 from German.lan and the product name filled in.
  std::string system = "[SYSTEM]\r\n1=All Processors\r\n2=Any\r\n3=checkSCREEN\r\n4=Any colors\r\n";
  for (int i = 0; i < 8; ++i)
    system += "os" + std::to_string(i) + (i == 5 ? "=No\r\n" : "=Yes\r\n");
  Start(system + kPages);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], "Deutsch: Tallyo Notes needs another system.");
}

TEST_F(LanguageSelectionTest, AutoDetectWithAnUnmappedLanguageKeepsTheDefaultFile) {
  monitor = true;
  // The Netherlands' identifier: only the Belgian one means "Dutch".
  SetLanguage(0x0413);
  appInfo += "METHOD=Auto-Detect\r\n";
  Start(kPages);
  EXPECT_EQ(frame().context().state.languageFile,
            frame().context().folders.currentDirectory + "language.lan");
  // 0x0413 is 1043 in decimal; the empty file name in the path shows that no file was mapped for
  // it.
  EXPECT_NE(Events().find("no D:\\languages\\.lan for the system language 1043"),
            std::string::npos);
  ExpectRewrittenWith("Default");
}

TEST_F(LanguageSelectionTest, AutoDetectOnASystemWithoutTheCallStartsAtOnce) {
  SetLanguage(0x0407, 4);  // NT 4 has no GetSystemDefaultUILanguage
  const std::string before = ReadFile(root / "media" / "theme" / "welcome.lcd");
  appInfo += "METHOD=Auto-Detect\r\n";
  Start(kPages);
  EXPECT_EQ(Shown(), "welcome.lcd");
  // Without the call, no language is applied and the layout stays exactly as it was.
  EXPECT_EQ(ReadFile(root / "media" / "theme" / "welcome.lcd"), before);
}

}  // namespace

}  // namespace app::test
