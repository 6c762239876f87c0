// The uninstall registration: the external uninstall program's records,
// REMOVEALL, the Uninstall key's values and what a14, a10 and the update
// program change.
#include <gtest/gtest.h>

#include "install_scenario.h"

using enginetest::InstallScenario;
using platform::RegRoot;

namespace {

// The engine's prefix joined to the scenario's product code.
const std::string kKey = std::string(engine::kUninstallKeyPrefix) + InstallScenario::kProductCode;

// Places the extra APPINFO lines after the fixed name, version and code and before an empty
// MERGEMODULES section; more is appended after it for further sections.
std::string Script(const std::string& appinfo, const std::string& more = "") {
  return "[APPINFO]\r\na1=Test Product\r\na2=1.0\r\na3={5A0C1E22-0000-4000-8000-000000000001}\r\n" +
         appinfo + "[MERGEMODULES]\r\nTOTAL=0\r\n" + more;
}

// Comments is not written for the empty a20, and the three No* values come out differently:
// NoModify as DWORD 1, NoRemove not at all, NoRepair as a DWORD.
TEST(UninstallRegistration, WritesEveryRegistrationValue) {
  InstallScenario s;
  s.Script(Script("a15=Yes\r\na16=yes\r\na17=Yes\r\na19=Maker\r\na20=\r\na25=555\r\n"));
  s.DataInf({});
  s.Run();
  auto& reg = s.platform().registry;
  auto get = [&](const char* name) { return reg.GetString(RegRoot::kLocalMachine, kKey, name); };
  EXPECT_EQ(get("DisplayName"), "Test Product");
  EXPECT_EQ(get("DisplayVersion"), "1.0");
  EXPECT_EQ(get("Publisher"), "Maker");
  EXPECT_EQ(get("HelpTelephone"), "555");
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "Comments").type, platform::kRegNone);
  EXPECT_EQ(get("LastInstallationPath"), s.InstallDir());
  EXPECT_EQ(get("ModifyPath"), std::string("qnexec.exe /M ") + InstallScenario::kProductCode);
  EXPECT_EQ(get("UninstallString"), std::string("qnexec.exe /R ") + InstallScenario::kProductCode);
  EXPECT_EQ(get("InstallSource"), s.platform().files.CurrentDirectory());
  // DWORD 1 in little-endian byte order.
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "NoModify").data,
            (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "NoRemove").type, platform::kRegNone);
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "NoRepair").type, platform::kRegDword);
}

TEST(UninstallRegistration, ListingValuesForTheProgramsListAndPackageManagers) {
  InstallScenario s;
  s.Script(Script(""));
  // Each pair is a payload name and its destination; the second goes to a subfolder, so
  // EstimatedSize must count subfolders too: 1500 + 600 = 2100 bytes gives 3 KB.
  s.DataInf({"a.bin", "Destination Computer\\<InstallDir>*0*0*0|", "b.bin",
             "Destination Computer\\<InstallDir>sub*0*0*0|"});
  s.Payload(0, "a.bin", std::string(1500, 'a'));
  s.Payload(1, "b.bin", std::string(600, 'b'));
  s.Run();
  auto& reg = s.platform().registry;
  auto get = [&](const char* name) { return reg.GetString(RegRoot::kLocalMachine, kKey, name); };
  EXPECT_EQ(get("QuietUninstallString"),
            std::string("qnexec.exe \"/S\" ") + InstallScenario::kProductCode);
  EXPECT_EQ(get("InstallLocation"), s.InstallDir());
  // 2100 bytes in the folder and its subfolder, rounded up to whole KB.
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "EstimatedSize").data,
            (std::vector<uint8_t>{3, 0, 0, 0}));
  // InstallDate is the sim clock's local date as zero-padded digits, year then month then day,
  // with no separators.
  const platform::LocalTime now = s.platform().system.Now();
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", now.year, now.month, now.day);
  EXPECT_EQ(get("InstallDate"), date);
}

// With a14=No the Uninstall key is still made but none of the listing values; the LIVEUPDATE
// section still stores its mode and address and copies liveupdate.exe and .inf into the install
// folder, logged as FILE records in that order.
TEST(UninstallRegistration, A14NoWritesNoRegistrationValues) {
  InstallScenario s;
  s.Script(Script("a10=Yes\r\na13=No\r\na14=No\r\n",
                  "[LIVEUPDATE]\r\n1=Yes\r\n2=auto\r\n3=http://example.invalid/u\r\n4=1\r\n"));
  s.DataInf({});
  s.Payload(9, "unused", "");  // keeps the run folder populated
  s.WriteFile(s.RunFolder() + "liveupdate.exe", "LU");
  s.WriteFile(s.RunFolder() + "liveupdate.inf", "LI");
  s.Run();
  auto& reg = s.platform().registry;
  EXPECT_EQ(reg.KeyExists(RegRoot::kLocalMachine, kKey), platform::kRegOk);
  for (const char* name :
       {"DisplayName", "DisplayVersion", "UninstallString", "ModifyPath", "LastInstallationPath",
        "InstallSource", "QuietUninstallString", "InstallDate"})
    EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, name).type, platform::kRegNone) << name;
  // Still handled: the update program and the remove-all answer.
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kKey, "LVmode"), "auto");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kKey, "LVurl"), "http://example.invalid/u");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kKey, "UninstallRemoveAll"), "No");
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "liveupdate.exe"), "LU");
  const auto files = s.LogLinesOf("FILE");
  EXPECT_EQ(files, (std::vector<std::string>{s.InstallDir() + "liveupdate.exe",
                                             s.InstallDir() + "liveupdate.inf"}));
}

// a13=No logs REMOVEALL=Yes as the third uninstall log line; lower-case no logs nothing, so the
// check is case-sensitive.
TEST(UninstallRegistration, A13NoLogsRemoveAll) {
  InstallScenario s;
  s.Script(Script("a13=No\r\n"));
  s.DataInf({});
  s.Run();
  const auto lines = s.LogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "REMOVEALL=Yes");
  // Without a10 "Yes" the answer itself is not written.
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "UninstallRemoveAll").type, platform::kRegNone);

  InstallScenario t;
  t.Script(Script("a13=no\r\n"));
  t.DataInf({});
  t.Run();
  EXPECT_TRUE(t.LogLinesOf("REMOVEALL").empty());
}

// Only the file name of a11 is used: the program is taken from the run folder and copied to the
// product's Installer folder and the install folder; RUN3RDCMD logs a12 with macros expanded while
// the registry keeps it unexpanded.
TEST(UninstallRegistration, ExternalUninstallProgramIsCopiedAndLogged) {
  InstallScenario s;
  s.Script(Script("a10=Yes\r\na11=C:\\Author\\cleanup.exe\r\na12=/quiet <ProductName>\r\n"));
  s.DataInf({});
  s.WriteFile(s.RunFolder() + "cleanup.exe", "CU");
  s.Run();
  const std::string folder =
      s.state.folders.windowsFolder + "\\Installer\\" + InstallScenario::kProductCode + "\\";
  EXPECT_EQ(s.ReadFile(folder + "cleanup.exe"), "CU");
  EXPECT_EQ(s.LogLinesOf("RUN3RD"), (std::vector<std::string>{"cleanup.exe"}));
  EXPECT_EQ(s.LogLinesOf("RUN3RDCMD"), (std::vector<std::string>{"/quiet Test Product"}));
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "cleanup.exe"), "CU");
  auto& reg = s.platform().registry;
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kKey, "UninstallExecute"),
            s.InstallDir() + "cleanup.exe");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, kKey, "UninstallCmdLine"),
            "/quiet <ProductName>");
}

// An http address is logged as written with an empty command, and no UninstallExecute value is
// set.
TEST(UninstallRegistration, WebUninstallProgramLogsItsAddressOnly) {
  InstallScenario s;
  s.Script(Script("a10=Yes\r\na11=http://example.invalid/remove\r\n"));
  s.DataInf({});
  s.Run();
  EXPECT_EQ(s.LogLinesOf("RUN3RD"), (std::vector<std::string>{"http://example.invalid/remove"}));
  EXPECT_EQ(s.LogLinesOf("RUN3RDCMD"), (std::vector<std::string>{""}));
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, kKey, "UninstallExecute").type, platform::kRegNone);
}

// qnexec.exe from the run folder goes to the Windows folder itself, while the language file and
// theme files from the media folder go to the product's Installer folder with their relative paths
// kept.
TEST(UninstallRegistration, MaintenanceProgramThemeAndLanguageAreCopied) {
  // The media files are arranged through the machine.
  InstallScenario s("xp", /*writableMedia=*/true);
  s.Script(Script("a10=Yes\r\n"));
  s.DataInf({});
  s.WriteFile(s.RunFolder() + "qnexec.exe", "QN");
  const std::string media = s.state.folders.currentDirectory;
  s.WriteFile(media + "language.lan", "LANG");
  s.WriteFile(media + "theme\\welcome.lcd", "W");
  s.Run();
  const std::string folder =
      s.state.folders.windowsFolder + "\\Installer\\" + InstallScenario::kProductCode + "\\";
  EXPECT_EQ(s.ReadFile(s.state.folders.windowsFolder + "\\qnexec.exe"), "QN");
  EXPECT_EQ(s.ReadFile(folder + "language.lan"), "LANG");
  EXPECT_EQ(s.ReadFile(folder + "theme\\welcome.lcd"), "W");
}

// Four threads each append 50 lines; the total size shows no line is lost or torn, and the "="
// inside the value is written as is.
TEST(UninstallLogTest, LinesAreAppendedUnescapedFromManyThreads) {
  InstallScenario s;
  engine::UninstallLog log(s.platform().files, "C:\\New\\Folder\\uninstall.log");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 50; ++i) log.LogUninstall("FILE", "a=b" + std::to_string(t));
    });
  for (auto& thread : threads) thread.join();
  const std::string text = s.ReadFile("C:\\New\\Folder\\uninstall.log");
  // Each line is 11 bytes because t is one digit, so the check below steps by 11; Reset then
  // deletes the file.
  EXPECT_EQ(text.size(), 200u * std::string("FILE=a=b0\r\n").size());
  for (size_t at = 0; at < text.size(); at += 11) EXPECT_EQ(text.compare(at, 8, "FILE=a=b"), 0);
  log.Reset();
  EXPECT_FALSE(s.Exists("C:\\New\\Folder\\uninstall.log"));
}

}  // namespace
