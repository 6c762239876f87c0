// setup.exe's command line and the answer file: what each reader takes,
// and every kind of input it must refuse rather than guess at.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "app/answer_file.h"

namespace app {
namespace {

// One long line exercises every switch: names match in any case, quotes may wrap a whole switch or
// only its value, and /D takes the text up to the next switch or the end of the line.
TEST(CommandLineTest, ReadsEverySwitchWithoutCaseAndGivesDTheRestOfTheLine) {
  SetupOptions o = ParseCommandLine(
      "  /s /norestart /Log=\"C:\\My Logs\\setup.log\" \"/ANSWERS=C:\\a b.ini\" "
      "/saveAnswers=C:\\out.ini /d=C:\\Program Files\\Tallyo  Notes  ");
  EXPECT_TRUE(o.silent);
  EXPECT_TRUE(o.noRestart);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.logFile, "C:\\My Logs\\setup.log");
  EXPECT_EQ(o.answersFile, "C:\\a b.ini");
  EXPECT_EQ(o.saveAnswersFile, "C:\\out.ini");
  // Blanks inside the folder stay, the ones after it go. A folder holds
  // no "/": a switch after it still counts.
  EXPECT_EQ(o.installFolder, "C:\\Program Files\\Tallyo  Notes");
  // Here /D stops before " /LOG", keeping the inner blank of "Else where", and the /X after it is
  // still reported.
  SetupOptions after = ParseCommandLine("/S /D=C:\\Else where /LOG=C:\\setup.log /X");
  EXPECT_EQ(after.installFolder, "C:\\Else where");
  EXPECT_EQ(after.logFile, "C:\\setup.log");
  EXPECT_EQ(after.unknownSwitch, "/X");
  // Quotes around the whole /D switch are removed while the blanks inside the folder stay.
  EXPECT_EQ(ParseCommandLine("\"/D=C:\\Program Files\\T\"").installFolder, "C:\\Program Files\\T");
  EXPECT_TRUE(ParseCommandLine("/?").help);
  // An empty line is not an error.
  EXPECT_TRUE(ParseCommandLine("").unknownSwitch.empty());

  // Not understood: the first such switch is named, as written.
  EXPECT_EQ(ParseCommandLine("/S /SILENT /X").unknownSwitch, "/SILENT");
  // A word without a leading slash is not understood either.
  EXPECT_EQ(ParseCommandLine("setup /S").unknownSwitch, "setup");
  EXPECT_EQ(ParseCommandLine("/S=1").unknownSwitch, "/S=1");    // takes no value
  EXPECT_EQ(ParseCommandLine("/LOG").unknownSwitch, "/LOG");    // needs one
  EXPECT_EQ(ParseCommandLine("/LOG=").unknownSwitch, "/LOG=");  // an empty one
  EXPECT_EQ(ParseCommandLine("/D=  ").unknownSwitch, "/D=");    // an empty folder
  // A control character in a value makes the whole switch not understood, reported with the
  // character in it.
  EXPECT_EQ(ParseCommandLine("/LOG=a\x01").unknownSwitch, "/LOG=a\x01");
  // Lengths are bounded: a value longer than a path, a huge line.
  const std::string longPath = "C:\\" + std::string(kMaxSwitchPath, 'a');
  SetupOptions tooLong = ParseCommandLine("/ANSWERS=" + longPath);
  EXPECT_TRUE(tooLong.answersFile.empty());
  // The refused value is not stored, and its report keeps the switch's start but no more than 100
  // characters.
  EXPECT_EQ(tooLong.unknownSwitch.substr(0, 12), "/ANSWERS=C:\\");
  EXPECT_LE(tooLong.unknownSwitch.size(), 100u);
  EXPECT_TRUE(ParseCommandLine("/D=" + longPath).installFolder.empty());
  // Switches read before the length limit still take effect; the excess is reported as not
  // understood.
  SetupOptions huge = ParseCommandLine("/S " + std::string(kMaxCommandLine, 'x'));
  EXPECT_TRUE(huge.silent);
  EXPECT_FALSE(huge.unknownSwitch.empty());

  // The sim's arguments, split by a shell, read back the same.
  SetupOptions joined = ParseCommandLine(
      JoinArguments({"/S", "/LOG=C:\\My Logs\\s.log", "/D=C:\\Program Files\\T", "x"}));
  EXPECT_TRUE(joined.silent);
  EXPECT_EQ(joined.logFile, "C:\\My Logs\\s.log");
  EXPECT_EQ(joined.installFolder, "C:\\Program Files\\T x");
}

TEST(AnswerFileTest, ReadsEveryKeyAndWritesTextThatReadsBackTheSame) {
  // The text opens with a UTF-8 byte-order mark and a ";" comment; "#" starts a comment too,
  // section and key names match in any case, blanks around keys and values are trimmed, a value is
  // split only at its first "=" (see Password), and the last line needs no line break.
  const std::string text =
      "\xEF\xBB\xBF; recorded\r\n"
      "[setup]\r\n"
      "  username = Robin Ash \r\n"
      "ORGANIZATION=Ash & Co\r\n"
      "AllUsers=no\r\n"
      "InstallDir=C:\\Tools\\Tallyo\r\n"
      "SetupType=custom\r\n"
      "Language=French\r\n"
      "Password=s3cret=1\r\n"
      "LaunchProgram=YES\r\n"
      "ShowReadme=No\r\n"
      "# features by their exact names\r\n"
      "[Features]\r\n"
      "Program Files=Yes\r\n"
      "Templates=No";
  SetupAnswers a;
  std::string error;
  ASSERT_TRUE(ParseAnswerFile(text, &a, &error)) << error;
  EXPECT_EQ(a.userName, "Robin Ash");
  EXPECT_EQ(a.organization, "Ash & Co");
  EXPECT_EQ(a.allUsers, false);
  EXPECT_EQ(a.installFolder, "C:\\Tools\\Tallyo");
  EXPECT_EQ(a.setupType, kSetupTypeCustom);
  EXPECT_EQ(a.language, "French");
  EXPECT_EQ(a.password, "s3cret=1");
  EXPECT_EQ(a.launchProgram, true);
  EXPECT_EQ(a.showReadme, false);
  // Features keep their file order, each paired with its Yes or No.
  ASSERT_EQ(a.features.size(), 2u);
  EXPECT_EQ(a.features[0], std::make_pair(std::string("Program Files"), true));
  EXPECT_EQ(a.features[1], std::make_pair(std::string("Templates"), false));

  std::string written;
  ASSERT_TRUE(FormatAnswerFile(a, &written, &error)) << error;
  SetupAnswers again;
  ASSERT_TRUE(ParseAnswerFile(written, &again, &error)) << error << "\n" << written;
  // Equality covers the whole struct, so every field must survive the write and the read.
  EXPECT_EQ(again, a);

  // What the file cannot carry is refused, not written wrongly.
  SetupAnswers bad;
  // A feature name holding "=" or looking like a section header, or a value with a leading blank
  // that reading would trim, could not be read back as written, so formatting fails.
  bad.features = {{"a=b", true}};
  EXPECT_FALSE(FormatAnswerFile(bad, &written, &error));
  bad.features = {{"[Setup]", true}};
  EXPECT_FALSE(FormatAnswerFile(bad, &written, &error));
  bad.features.clear();
  bad.userName = " padded";
  EXPECT_FALSE(FormatAnswerFile(bad, &written, &error));
}

TEST(AnswerFileTest, RefusesWhatItDoesNotUnderstandNamingTheLine) {
  const struct {
    std::string text;
    std::string error;
  } kCases[] = {
      {"[Setup]\nSerial=123\n", "line 2: unknown key Serial in [Setup]"},
      {"[Options]\n", "line 1: unknown section [Options] (only [Setup] and [Features])"},
      {"UserName=x\n", "line 1: UserName= comes before any section"},
      {"[Setup]\nUserName=a\nusername=b\n", "line 3: username given twice"},
      {"[Setup]\nAllUsers=maybe\n", "line 2: AllUsers must be Yes or No, not 'maybe'"},
      {"[Setup]\nSetupType=Full\n", "line 2: SetupType must be Typical, Minimal or Custom"},
      {"[Setup]\nInstallDir=\n", "line 2: InstallDir is empty"},
      {"[Setup]\nInstallDir=C:\\" + std::string(300, 'a') + "\n",
       "line 2: InstallDir is longer than 259 characters"},
      {"[Setup]\nUserName=" + std::string(256, 'a') + "\n",
       "line 2: UserName is longer than 255 characters"},
      {"[Setup]\njust text\n", "line 2: not KEY=VALUE"},
      {"[Setup\n", "line 1: a section name without its closing ']'"},
      {std::string("[Setup]\nUserName=a\0b\n", 21), "line 2: a control character"},
      {"[Features]\nA=Yes\nA=No\n", "line 3: feature A given twice"},
      {"[Features]\nA=1\n", "line 2: feature A must be Yes or No, not '1'"},
      {"[Setup]\n" + std::string(1 << 20, 'x') + "\n", "larger than 65536 bytes"},
      {"[Setup]\nUserName=" + std::string(2000, 'a') + "\n", "line 2: longer than 1024 characters"},
  };
  // Each case starts from a non-empty SetupAnswers: a refused file must reset it to the default
  // rather than leave earlier or partly read values.
  for (const auto& c : kCases) {
    SetupAnswers a;
    a.userName = "left over";
    std::string error;
    EXPECT_FALSE(ParseAnswerFile(c.text, &a, &error)) << c.error;
    // Only the start of the error is compared, so detail after the expected text is allowed.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(a, SetupAnswers()) << "a refused file gives no answers";
  }
  std::string many = "[Features]\n";
  for (int i = 0; i <= 100; ++i) many += "F" + std::to_string(i) + "=Yes\n";
  SetupAnswers a;
  std::string error;
  EXPECT_FALSE(ParseAnswerFile(many, &a, &error));
  EXPECT_EQ(error, "line 102: more than 100 features");
}

}  // namespace
}  // namespace app
