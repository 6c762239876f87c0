// Installations through CQNEngine on sim machines: the file list, the copy
// pass with its options, failures and questions, the phases and their
// texts, and the uninstall log line by line.
#include <gtest/gtest.h>

#include <algorithm>

#include "install_scenario.h"

using enginetest::InstallScenario;
using platform::RegRoot;

namespace {

// The smallest script the tests share. APPINFO supplies the product name that the install folder
// and the <ProductName> macro show. MERGEMODULES TOTAL=0 declares no merge modules; the
// move-or-copy test rewrites this count to 1 so that the run folder stays.
const char kScript[] =
    "[APPINFO]\r\na1=Test Product\r\na2=1.0\r\na3={5A0C1E22-0000-4000-8000-000000000001}\r\n"
    "a13=Yes\r\n[MERGEMODULES]\r\nTOTAL=0\r\n";

// Builds the record line of a data.inf pair, aimed at the install folder, with the third field
// fixed at 0. For example, Record("16") gives "Destination Computer\<InstallDir>*16*0*0|", and a
// feature text follows the bar unchanged.
std::string Record(const std::string& options, const std::string& mask = "0",
                   const std::string& feature = "") {
  return "Destination Computer\\<InstallDir>*" + options + "*" + mask + "*0|" + feature;
}

// Exact, whole-line match only, so a log line with a trailing difference does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(EngineInstall, EmptyFileListLogsTotalZeroAndTheInstallFolder) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({});
  // An empty list still completes the run, which returns 1.
  EXPECT_EQ(s.Run(), 1);
  const auto lines = s.LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "TOTALFILE=0");
  EXPECT_EQ(lines[1], "DIR=C:\\Program Files\\Test Product\\");
  // The size is checked after the indexed reads, so that a third log line fails here and not as an
  // out-of-range read.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_TRUE(s.platform().files.IsDirectory("C:\\Program Files\\Test Product"));
  EXPECT_EQ(s.page.rangeUpper, 0);
  // A run that goes on to the end leaves -1 here. The aborted, cancelled and failed runs in this
  // file leave 255.
  EXPECT_EQ(s.engine().skipToEnd(), -1);
}

TEST(EngineInstall, PhasesAnnounceTheirTextsAndCheckpointsInOrder) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  std::vector<std::string> order;
  s.actions.shortcuts = [&](engine::ActionContext&) { order.push_back("shortcuts"); };
  s.actions.iniEntries = [&](engine::ActionContext&) { order.push_back("ini"); };
  s.actions.associations = [&](engine::ActionContext&) { order.push_back("associations"); };
  s.actions.environment = [&](engine::ActionContext&) { order.push_back("environment"); };
  // The services hook also checks what the context hands to actions: the default scenario reports
  // XP, and the source folder is the run folder the payload was unpacked into.
  s.actions.services = [&](engine::ActionContext& c) {
    order.push_back("services");
    EXPECT_EQ(c.osName, "XP");
    EXPECT_EQ(c.sourceFolder, s.RunFolder());
  };
  s.Run();
  EXPECT_EQ(
      s.page.statuses,
      (std::vector<std::string>{
          "Loading data information...", "Creating directories...", "Please Wait, Copying Files...",
          "Please Wait, Creating Shortcuts...", "Please Wait, Setting system...",
          "Finishing settings...", "Removing temporary files..."}));
  EXPECT_EQ(order, (std::vector<std::string>{"shortcuts", "ini", "associations", "environment",
                                             "services"}));
  // Only these event strings are compared; any other events the run writes are filtered out by the
  // loop below.
  const std::vector<std::string> checkpoints = {"ATL BACK 1",
                                                "ATL BACK 2",
                                                "StartCopyNowTH 1",
                                                "StartCopyNowTH 11",
                                                "StartCopyNowTH 2",
                                                "ATL BACK 3",
                                                "ATL BACK 5",
                                                "m1",
                                                "1",
                                                "DEL TREE OK!",
                                                "m2"};
  std::vector<std::string> seen;
  for (const std::string& e : s.events)
    if (std::find(checkpoints.begin(), checkpoints.end(), e) != checkpoints.end())
      seen.push_back(e);
  // The worker's first line may come before or after "ATL BACK 2".
  EXPECT_EQ(seen.size(), checkpoints.size());
  EXPECT_EQ(seen.front(), "ATL BACK 1");
  // checkpoints.end() - 7 starts at "StartCopyNowTH 2", so only "ATL BACK 2", "StartCopyNowTH 1"
  // and "StartCopyNowTH 11" may come in any order. The size check above still requires each of
  // them once.
  EXPECT_EQ(std::vector<std::string>(seen.end() - 7, seen.end()),
            std::vector<std::string>(checkpoints.end() - 7, checkpoints.end()));
  EXPECT_TRUE(s.page.finished);
  // With one file, the bar's range is 1, and it reports exactly its start and its end.
  EXPECT_EQ(s.page.rangeUpper, 1);
  EXPECT_EQ(s.page.positions, (std::vector<int>{0, 1}));
  // The run folder is gone, with the extracted payload.
  EXPECT_FALSE(s.Exists(s.RunFolder() + "F0_a.txt"));
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "A");
}

TEST(EngineInstall, PreviewChangesNothingButStillRunsServices) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  // 255 switches the run to preview. Services still run, but the shortcut action and the copy do
  // not.
  s.state.previewMode = 255;
  int services = 0, shortcuts = 0;
  s.actions.services = [&](engine::ActionContext&) { ++services; };
  s.actions.shortcuts = [&](engine::ActionContext&) { ++shortcuts; };
  s.Run();
  EXPECT_EQ(services, 1);
  EXPECT_EQ(shortcuts, 0);
  EXPECT_FALSE(s.Exists(s.InstallDir() + "a.txt"));
  EXPECT_TRUE(s.Exists(s.RunFolder() + "F0_a.txt"));  // no clean-up in preview
  EXPECT_FALSE(Contains(s.page.statuses, "Removing temporary files..."));
  // No uninstall key is registered for the product code, because preview writes no registration.
  EXPECT_EQ(s.platform().registry.KeyExists(
                RegRoot::kLocalMachine,
                std::string(engine::kUninstallKeyPrefix) + InstallScenario::kProductCode),
            platform::kRegNotFound);
}

TEST(EngineInstall, MissingDataScriptReportsErrorOneAndSkipsToTheEnd) {
  InstallScenario s;
  s.Script(kScript);
  // DataInf is never called, so the run has no data script to load.
  s.Run();
  ASSERT_EQ(s.page.errors.size(), 1u);
  // The first element is the error code the page receives; the second is its text.
  EXPECT_EQ(s.page.errors[0], std::make_pair(1, std::string("LoadFileData() - Error")));
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_FALSE(Contains(s.page.statuses, "Please Wait, Copying Files..."));
  // Nothing was installed: no uninstall folder is left behind.
  const std::string log = s.UninstallLogPath();
  // The uninstall log's folder is taken as everything before its last backslash, and it must not
  // exist.
  EXPECT_FALSE(s.Exists(log.substr(0, log.rfind('\\'))));
}

TEST(EngineInstall, EarlierLogIsReplacedByTheNewRun) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({});
  // A stale log line is planted before the run; the run must start the log afresh, not append to
  // it.
  s.WriteFile(s.UninstallLogPath(), "FILE=C:\\old.txt\r\n");
  s.Run();
  EXPECT_FALSE(Contains(s.LogLines(), "FILE=C:\\old.txt"));
  EXPECT_EQ(s.LogLines()[0], "TOTALFILE=0");
}

TEST(EngineInstall, SameFolderInAnotherCaseIsCreatedAndLoggedTwice) {
  InstallScenario s;
  s.Script(kScript);
  // "Data" and "Data\" give a single DIR line with the trailing separator dropped. "DATA" gets a
  // line of its own, although reading Data\c.txt below shows the file system treats both as one
  // folder.
  s.DataInf({"a.txt", "Destination Computer\\<InstallDir>Data*0*0*0|", "b.txt",
             "Destination Computer\\<InstallDir>Data\\*0*0*0|", "c.txt",
             "Destination Computer\\<InstallDir>DATA*0*0*0|"});
  s.Payload(0, "a.txt", "A");
  s.Payload(1, "b.txt", "B");
  s.Payload(2, "c.txt", "C");
  s.Run();
  const auto dirs = s.LogLinesOf("DIR");
  EXPECT_EQ(dirs, (std::vector<std::string>{"C:\\Program Files\\Test Product\\",
                                            "C:\\Program Files\\Test Product\\Data",
                                            "C:\\Program Files\\Test Product\\DATA"}));
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "Data\\c.txt"), "C");
}

TEST(EngineInstall, DeselectedFeatureIsNeitherCopiedNorLogged) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"keep.txt", Record("0", "0", "|Core|"), "skip.txt", Record("0", "0", "|Extras|")});
  s.Payload(0, "keep.txt", "K");
  s.Payload(1, "skip.txt", "S");
  // The records' feature text is the name between bars, while the states name plain Core and
  // Extras. Core at 0 is installed, and Extras at 255 is left out.
  s.features.states = {{"Core", 0}, {"Extras", 255}};
  s.Run();
  EXPECT_TRUE(s.Exists(s.InstallDir() + "keep.txt"));
  EXPECT_FALSE(s.Exists(s.InstallDir() + "skip.txt"));
  // The removal deletes every logged file: one the run did not write may be
  // another product's.
  EXPECT_EQ(s.LogLinesOf("FILE"), (std::vector<std::string>{s.InstallDir() + "keep.txt"}));
}

TEST(EngineInstall, MinimalSetupLeavesOutFeaturesNotInItsList) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"core.txt", Record("0", "0", "Core"), "docs.txt", Record("0", "0", "Docs")});
  s.Payload(0, "core.txt", "C");
  s.Payload(1, "docs.txt", "D");
  // The predicate accepts only Core, so docs.txt, whose feature is Docs, is skipped.
  s.state.inChosenSetupType = [](const std::string& f) { return f == "Core"; };
  s.Run();
  EXPECT_TRUE(s.Exists(s.InstallDir() + "core.txt"));
  EXPECT_FALSE(s.Exists(s.InstallDir() + "docs.txt"));
}

TEST(EngineInstall, OsMaskDecidesWhetherAFileExistsForThisSystem) {
  // On the default profile, masks 255, 64 and 0 install and 256 does not. The next test shows 256
  // installing on the vista profile.
  InstallScenario s;  // XP
  s.Script(kScript);
  s.DataInf({"all.txt", Record("0", "255"), "vista.txt", Record("0", "256"), "xp.txt",
             Record("0", "64"), "any.txt", Record("0", "0")});
  s.Payload(0, "all.txt", "1");
  s.Payload(1, "vista.txt", "2");
  s.Payload(2, "xp.txt", "3");
  s.Payload(3, "any.txt", "4");
  s.Run();
  EXPECT_TRUE(s.Exists(s.InstallDir() + "all.txt"));
  EXPECT_FALSE(s.Exists(s.InstallDir() + "vista.txt"));
  EXPECT_TRUE(s.Exists(s.InstallDir() + "xp.txt"));
  EXPECT_TRUE(s.Exists(s.InstallDir() + "any.txt"));
  // A file for another system is neither copied nor logged.
  EXPECT_EQ(s.LogLinesOf("FILE"),
            (std::vector<std::string>{s.InstallDir() + "all.txt", s.InstallDir() + "xp.txt",
                                      s.InstallDir() + "any.txt"}));
}

TEST(EngineInstall, MaskForVistaInstallsOnVista) {
  InstallScenario s("vista");
  s.Script(kScript);
  s.DataInf({"vista.txt", Record("0", "256")});
  s.Payload(0, "vista.txt", "V");
  s.Run();
  EXPECT_TRUE(s.Exists(s.InstallDir() + "vista.txt"));
}

TEST(EngineInstall, OptionsSetAttributesKeepExistingAndPermanent) {
  InstallScenario s;
  s.Script(kScript);
  // Traced through the checks below: options 1 and 2 leave the file read-only; 12 leaves it hidden
  // and system but not read-only; 32 keeps an existing file and leaves it out of the log; 64
  // writes the file but leaves it out of the log; 128 launches regsvr32.exe for the dll.
  s.DataInf({"ro.txt", Record("1"), "ro2.txt", Record("2"), "hs.txt", Record("12"), "keep.txt",
             Record("32"), "perm.txt", Record("64"), "reg.dll", Record("128")});
  // Payload index i matches record i, so each name is unpacked for its own record.
  for (int i = 0; i < 6; ++i) {
    const char* names[] = {"ro.txt", "ro2.txt", "hs.txt", "keep.txt", "perm.txt", "reg.dll"};
    s.Payload(i, names[i], "new");
  }
  // A file is already present where keep.txt goes, so option 32 has something to keep.
  s.WriteFile(s.InstallDir() + "keep.txt", "old");
  s.Run();
  auto& files = s.platform().files;
  EXPECT_TRUE(files.GetAttributes(s.InstallDir() + "ro.txt") & platform::kAttrReadOnly);
  EXPECT_TRUE(files.GetAttributes(s.InstallDir() + "ro2.txt") & platform::kAttrReadOnly);
  const uint32_t hs = files.GetAttributes(s.InstallDir() + "hs.txt");
  EXPECT_TRUE((hs & platform::kAttrHidden) && (hs & platform::kAttrSystem));
  EXPECT_FALSE(hs & platform::kAttrReadOnly);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "keep.txt"), "old");
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "perm.txt"), "new");
  const auto logged = s.LogLinesOf("FILE");
  EXPECT_FALSE(Contains(logged, s.InstallDir() + "keep.txt"));  // the user's file, left alone
  EXPECT_TRUE(Contains(logged, s.InstallDir() + "ro.txt"));
  EXPECT_FALSE(Contains(logged, s.InstallDir() + "perm.txt"));
  // The machine's launch log is searched as one string; it is printed on failure so that the
  // launched command lines can be seen.
  const std::string all = testsupport::LaunchLog(s.machine());
  EXPECT_NE(all.find("regsvr32.exe"), std::string::npos) << all;
  EXPECT_NE(all.find("reg.dll"), std::string::npos);
}

TEST(EngineInstall, OptionTwoHundredFiftySixExpandsMacrosInsideTheFile) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"conf.ini", Record("256"), "raw.ini", Record("0")});
  s.Payload(0, "conf.ini", "path=<InstallDir>\r\nname=<ProductName>\r\n");
  s.Payload(1, "raw.ini", "path=<InstallDir>");
  s.Run();
  // <InstallDir> expands with its trailing backslash, and the CR LF line breaks of the payload
  // survive expansion.
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "conf.ini"),
            "path=C:\\Program Files\\Test Product\\\r\nname=Test Product\r\n");
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "raw.ini"), "path=<InstallDir>");
}

TEST(EngineInstall, ReadOnlyDestinationIsOverwritten) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "new");
  s.WriteFile(s.InstallDir() + "a.txt", "old");
  // The old copy is marked read-only before the run.
  s.platform().files.SetAttributes(s.InstallDir() + "a.txt", platform::kAttrReadOnly);
  s.Run();
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "new");
  // The read-only file is replaced with no question asked, and it loses the read-only attribute,
  // since the new file is written with options 0.
  EXPECT_TRUE(s.questions.empty());
  EXPECT_FALSE(s.platform().files.GetAttributes(s.InstallDir() + "a.txt") &
               platform::kAttrReadOnly);
}

// A folder standing where the file goes cannot be replaced by a copy.
class FolderInTheWay : public ::testing::Test {
 protected:
  // A folder is created at the full path a.txt should take, so copying a.txt fails while b.txt,
  // the second record, can still go through.
  void Prepare(InstallScenario& s) {
    s.Script(kScript);
    s.DataInf({"a.txt", Record("0"), "b.txt", Record("0")});
    s.Payload(0, "a.txt", "A");
    s.Payload(1, "b.txt", "B");
    engine::CreateFolderPath(s.platform().files, s.InstallDir() + "a.txt");
  }
};

TEST_F(FolderInTheWay, IgnoreSkipsTheFileAndGoesOn) {
  InstallScenario s;
  Prepare(s);
  // 2 is the answer these tests treat as ignore; 1 is treated as retry and 3 as abort.
  s.answers = {2};
  s.Run();
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.questions[0].first, "Quillon can't copy the file:\r\n" + s.InstallDir() +
                                      "a.txt\r\nWhat you would like to do ?");
  // The question's second element is 1 for this choice, while the vital-file case below carries
  // 255.
  EXPECT_EQ(s.questions[0].second, 1);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "b.txt"), "B");
  EXPECT_EQ(s.engine().skipToEnd(), -1);
  // The folder in the way is not the installation's: not logged.
  EXPECT_FALSE(Contains(s.LogLinesOf("FILE"), s.InstallDir() + "a.txt"));
  EXPECT_TRUE(Contains(s.LogLinesOf("FILE"), s.InstallDir() + "b.txt"));
}

TEST_F(FolderInTheWay, RetryAsksAgainWhileTheWayIsBlocked) {
  InstallScenario s;
  Prepare(s);
  // Two retries fail against the folder that is still there, then the ignore ends the questions:
  // three questions in all.
  s.answers = {1, 1, 2};
  s.Run();
  EXPECT_EQ(s.questions.size(), 3u);
  EXPECT_TRUE(s.platform().files.IsDirectory(s.InstallDir() + "a.txt"));
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "b.txt"), "B");
}

TEST_F(FolderInTheWay, RetryCopiesOnceTheWayIsClear) {
  InstallScenario s;
  Prepare(s);
  s.answers = {1};
  // The hook runs before the answer is taken, so the retry finds the path clear and copies a.txt
  // after one question.
  s.beforeAnswer = [&] { s.platform().files.RemoveEmptyDirectory(s.InstallDir() + "a.txt"); };
  s.Run();
  EXPECT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "A");
}

TEST_F(FolderInTheWay, AbortStopsThePhasesAndSkipsToTheEnd) {
  InstallScenario s;
  Prepare(s);
  s.answers = {3};
  int shortcuts = 0;
  s.actions.shortcuts = [&](engine::ActionContext&) { ++shortcuts; };
  s.Run();
  // The abort skips to the end: b.txt is never copied, the shortcut phase is not announced, the
  // run folder is removed and no FILE line is logged.
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_FALSE(s.Exists(s.InstallDir() + "b.txt"));
  EXPECT_EQ(shortcuts, 0);
  EXPECT_FALSE(Contains(s.page.statuses, "Please Wait, Creating Shortcuts..."));
  EXPECT_FALSE(s.Exists(s.RunFolder()));  // temporary files removed on abort
  EXPECT_TRUE(s.LogLinesOf("FILE").empty());
}

TEST(EngineInstall, FileWhereTheFolderShouldBeIsAskedAbout) {
  InstallScenario s;
  s.Script(kScript);
  // The record's folder is an absolute path with no trailing backslash; the question shows the
  // file name joined to it with a separator.
  s.DataInf({"a.txt", "Destination Computer\\C:\\Locked*0*0*0|"});
  s.Payload(0, "a.txt", "A");
  s.WriteFile("C:\\Locked", "a file where the folder should be");
  s.answers = {2};
  s.Run();
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_NE(s.questions[0].first.find("C:\\Locked\\a.txt"), std::string::npos);
}

TEST(EngineInstall, VitalFileThatCannotBeCopiedAbortsWithoutAChoice) {
  InstallScenario s;
  s.Script(kScript);
  // Option 16 makes a failed copy abort the installation, and the question offers no choices.
  s.DataInf({"core.dll", Record("16"), "after.txt", Record("0")});
  // No payload for record 0: the copy fails.
  s.Payload(1, "after.txt", "x");
  s.Run();
  ASSERT_EQ(s.questions.size(), 1u);
  // 255 marks the question as having no choices; the only outcome is the abort.
  EXPECT_EQ(s.questions[0].second, 255);
  EXPECT_EQ(s.questions[0].first, "Quillon will abort installation, the file:\r\n" +
                                      s.InstallDir() + "core.dll\r\nCan't be installed.");
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_FALSE(s.Exists(s.InstallDir() + "after.txt"));
  EXPECT_FALSE(s.Exists(s.RunFolder()));
}

TEST(EngineInstall, CancelStopsTheCopyPass) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  // The cancel check always answers yes, so the copy pass stops before the first file and the run
  // skips to the end.
  s.state.userCancelled = [] { return true; };
  s.Run();
  EXPECT_FALSE(s.Exists(s.InstallDir() + "a.txt"));
  EXPECT_EQ(s.engine().skipToEnd(), 255);
}

TEST(EngineInstall, FontsAreRegisteredAndRecorded) {
  InstallScenario s;
  s.Script(kScript);
  s.DataInf({"tallyo.ttf", "Destination Computer\\<FontsFolder>*0*0*0|"});
  s.Payload(0, "tallyo.ttf", "font");
  // Every system has the fonts key; values are never written without it.
  s.platform().registry.CreateKey(RegRoot::kLocalMachine, engine::kFontsKey);
  s.Run();
  const std::string font = s.state.folders.fonts + "\\tallyo.ttf";
  EXPECT_EQ(s.ReadFile(font), "font");
  // The registry value is named after the font file, and its data is also the bare file name, not
  // the full path.
  EXPECT_EQ(
      s.platform().registry.GetString(RegRoot::kLocalMachine, engine::kFontsKey, "tallyo.ttf"),
      "tallyo.ttf");
  const std::string all = testsupport::LaunchLog(s.machine());
  // The launch log must show the font added by its full path, then a font-change notice.
  EXPECT_NE(all.find("font\tadd=" + font), std::string::npos) << all;
  EXPECT_NE(all.find("font\tchanged"), std::string::npos);
}

// The unpacked files of the run folder, as they are once the copy pass is
// over (the shortcut phase comes next).
std::vector<std::string> UnpackedAfterCopy(InstallScenario& s, const std::string& script) {
  // Four records, each chosen for one kind of handling: a read-only file, a file whose macros are
  // expanded, a file replacing an existing one, and a font.
  s.Script(script);
  s.DataInf({"a.txt", Record("1"), "conf.ini", Record("256"), "old.txt", Record("0"), "tallyo.ttf",
             "Destination Computer\\<FontsFolder>*0*0*0|"});
  s.Payload(0, "a.txt", "A");
  s.Payload(1, "conf.ini", "name=<ProductName>");
  s.Payload(2, "old.txt", "new");
  s.Payload(3, "tallyo.ttf", "font");
  s.WriteFile(s.InstallDir() + "old.txt", "old");
  std::vector<std::string> left;
  // The shortcut hook runs right after the copy pass, so it sees which unpacked files are still in
  // the run folder at that moment.
  s.actions.shortcuts = [&](engine::ActionContext&) {
    for (const char* name : {"F0_a.txt", "F1_conf.ini", "F2_old.txt", "F3_tallyo.ttf"})
      if (s.Exists(s.RunFolder() + name)) left.push_back(name);
  };
  EXPECT_EQ(s.Run(), 1);
  // Moved or copied, the installation is the same.
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "A");
  // The attributes must be exactly read-only plus archive, whether the file was moved or copied.
  EXPECT_EQ(s.platform().files.GetAttributes(s.InstallDir() + "a.txt"),
            platform::kAttrReadOnly | platform::kAttrArchive);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "conf.ini"), "name=Test Product");
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "old.txt"), "new");
  EXPECT_EQ(s.ReadFile(s.state.folders.fonts + "\\tallyo.ttf"), "font");
  // All four files are logged, however each one arrived.
  EXPECT_EQ(s.LogLinesOf("FILE").size(), 4u);
  return left;
}

// Where the run folder goes after the run and nothing reads it meanwhile, a
// file that lands where nothing is in the way is moved into place; a file
// whose text is rewritten, one that replaces an existing file and a font
// are copied. File actions and merge modules keep the run folder: then
// everything is copied and stays.
TEST(EngineInstall, UnpackedFilesMoveIntoPlaceOnlyWhereTheRunFolderGoesAnyway) {
  // Only F0_a.txt, which lands where nothing stands in its way, can leave the run folder by a
  // move; the three others must still be there after the copy pass.
  const std::vector<std::string> copied = {"F1_conf.ini", "F2_old.txt", "F3_tallyo.ttf"};
  const std::vector<std::string> all = {"F0_a.txt", "F1_conf.ini", "F2_old.txt", "F3_tallyo.ttf"};
  {
    InstallScenario s;
    EXPECT_EQ(UnpackedAfterCopy(s, kScript), copied);
    // With nothing keeping the run folder, it is gone once the run ends.
    EXPECT_FALSE(s.Exists(s.RunFolder()));
  }
  {
    InstallScenario s;
    s.state.keepTemporaryFiles = 255;  // a file action may use them
    EXPECT_EQ(UnpackedAfterCopy(s, kScript), all);
    EXPECT_EQ(s.ReadFile(s.RunFolder() + "F0_a.txt"), "A");
  }
  {
    InstallScenario s;
    // The seven characters of "TOTAL=0" are replaced with "TOTAL=1", so the script declares one
    // merge module and the run folder is kept.
    const std::string modules =
        std::string(kScript).replace(std::string(kScript).find("TOTAL=0"), 7, "TOTAL=1");
    EXPECT_EQ(UnpackedAfterCopy(s, modules), all);
    EXPECT_TRUE(s.Exists(s.RunFolder() + "F0_a.txt"));
  }
}

TEST(EngineInstall, EmptyFolderRecordOnlyCreatesTheFolder) {
  InstallScenario s;
  s.Script(kScript);
  // The pair's source line is empty and its folder ends in rcsemptyfolder. That folder is created,
  // and no file is copied, logged or asked about.
  s.DataInf({"", "Destination Computer\\<InstallDir>Logs\\rcsemptyfolder*0*0*0|"});
  s.Run();
  EXPECT_TRUE(s.platform().files.IsDirectory(s.InstallDir() + "Logs\\rcsemptyfolder"));
  EXPECT_TRUE(s.LogLinesOf("FILE").empty());
  EXPECT_TRUE(s.questions.empty());
}

// A machine without a network cannot reach the address: the file fails as
// a copy fails, with the question, and is not logged.
TEST(EngineInstall, WebSourceWithoutANetworkIsAFailedFile) {
  InstallScenario s;
  s.Script(kScript);
  // The source line is a web address; the name of the installed file comes from its last path
  // part, as the question below shows.
  s.DataInf({"http://example.invalid/file.zip", Record("0")});
  s.Run();
  // The scenario records the download attempt and its failure as an event.
  EXPECT_TRUE(std::any_of(s.events.begin(), s.events.end(), [](const std::string& e) {
    return e.find("download http://example.invalid/file.zip: failed") != std::string::npos;
  }));
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.questions[0].first, "Quillon can't copy the file:\r\n" + s.InstallDir() +
                                      "file.zip\r\nWhat you would like to do ?");
  EXPECT_FALSE(s.Exists(s.InstallDir() + "file.zip"));
  EXPECT_TRUE(s.LogLinesOf("FILE").empty());
}

TEST(EngineInstall, DiskImageAndSplitBuildsReadFromTheMedia) {
  // The media files are arranged through the machine.
  InstallScenario s("xp", /*writableMedia=*/true);
  s.Script(kScript);
  s.DataInf({"a.txt", Record("0")});
  // 255 selects disk-image media, so the source folder becomes DiskImage1 under the current
  // directory and files are read there by their F<index>_<name> names.
  s.state.diskImageMedia = 255;
  s.WriteFile(s.state.folders.currentDirectory + "DiskImage1\\F0_a.txt", "from image");
  s.Run();
  EXPECT_EQ(s.engine().sourceFolder(), s.state.folders.currentDirectory + "DiskImage1\\");
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "a.txt"), "from image");
  // The media's own file is copied, never moved away.
  EXPECT_TRUE(s.Exists(s.state.folders.currentDirectory + "DiskImage1\\F0_a.txt"));
}

}  // namespace

// Many files: the bar moves forward only, in at most a hundred steps, and
// ends at the file count once every position on its way has arrived.
TEST(EngineInstall, ProgressOfManyFilesMovesForwardAndEndsAtTheCount) {
  InstallScenario s;
  s.Script(kScript);
  std::vector<std::string> lines;
  // 450 files are enough for the bar to need more positions than the hundred-step limit allows.
  const int count = 450;
  for (int i = 0; i < count; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    lines.push_back(name);
    lines.push_back(Record("0"));
    s.Payload(i, name, std::to_string(i));
  }
  s.DataInf(lines);
  ASSERT_EQ(s.Run(), 1);
  EXPECT_EQ(s.page.rangeUpper, count);
  ASSERT_GE(s.page.positions.size(), 2u);
  // 101 allows the starting position besides the hundred steps.
  EXPECT_LE(s.page.positions.size(), 101u);
  EXPECT_TRUE(std::is_sorted(s.page.positions.begin(), s.page.positions.end()));
  EXPECT_EQ(s.page.positions.back(), count);
  EXPECT_EQ(s.ReadFile(s.InstallDir() + "f449.txt"), "449");
  // Every one of the 450 files gets its FILE line.
  EXPECT_EQ(s.LogLinesOf("FILE").size(), static_cast<size_t>(count));
}

namespace {

// A service the manager refuses (its name is taken), answered `answer`.
void RunWithRefusedService(InstallScenario& s, int answer) {
  // Appends a single service to the script; its install path goes through <InstallDir> expansion,
  // and its display name is what the question shows.
  s.Script(std::string(kScript) +
           "[NTSERVICE]\r\nTOTAL=1\r\nA0=TallyoSync\r\nB0=Tallyo Sync\r\n"
           "C0=SERVICE_WIN32_OWN_PROCESS\r\nD0=SERVICE_AUTO_START\r\n"
           "E0=SERVICE_ERROR_NORMAL\r\nF0=<InstallDir>svc.exe\r\n");
  s.DataInf({"a.txt", Record("0")});
  s.Payload(0, "a.txt", "A");
  platform::ServiceManager& manager = s.platform().services;
  ASSERT_TRUE(manager.Open());
  // A service with the same name is created in the sim manager first, so the run's own creation of
  // it is refused.
  platform::ServiceDefinition taken;
  taken.name = "TallyoSync";
  taken.binaryPath = "C:\\old.exe";
  // The Create call must return 0, or the refusal the test relies on would not be set up.
  ASSERT_EQ(manager.Create(taken), 0);
  s.answers = {answer};
  // replaceActions is cleared so that the question checked below can come from the service step.
  s.replaceActions = false;
  s.Run();
  ASSERT_EQ(s.questions.size(), 1u);
  EXPECT_EQ(s.questions[0].first,
            "Quillon can't install Tallyo Sync service. What do you want to do ?");
}

}  // namespace

TEST(EngineInstall, ServiceAbortEndsTheInstallationUnregistered) {
  InstallScenario s;
  RunWithRefusedService(s, 3);
  EXPECT_EQ(s.engine().skipToEnd(), 255);
  EXPECT_FALSE(Contains(s.page.statuses, "Finishing settings..."));
  // No DisplayName value is found under the product's uninstall key. The type read back is the
  // type of a default-constructed RegValue.
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine,
                    std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                        InstallScenario::kProductCode,
                    "DisplayName")
                .type,
            platform::RegValue{}.type);
  EXPECT_FALSE(s.Exists(s.RunFolder()));  // temporary files removed on abort
}

TEST(EngineInstall, ServiceIgnoredLetsTheInstallationFinish) {
  InstallScenario s;
  RunWithRefusedService(s, 2);
  EXPECT_EQ(s.engine().skipToEnd(), -1);
  EXPECT_TRUE(Contains(s.page.statuses, "Finishing settings..."));
  // An ignored service leaves no NTSERVICE line in the log.
  EXPECT_TRUE(s.LogLinesOf("NTSERVICE").empty());
}
