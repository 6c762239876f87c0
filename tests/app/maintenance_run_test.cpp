// The maintenance program: its command line, the shell's way of finding it,
// the confirmation and result of "/R", and the demo installed by the sim
// program and removed again with "/S" through --exec.
#include "app/maintenance_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/run_outcome.h"
#include "engine/installation_undo.h"
#include "engine/product_removal.h"
#include "pages/autopilot.h"
#include "support/machine_snapshot.h"
#include "support/scratch_machine.h"
#include "support/sim_run_hooks.h"

namespace fs = std::filesystem;
using platform::RegRoot;

namespace {

TEST(MaintenanceCommand, SwitchesCodesAndQuotes) {
  app::MaintenanceCommand c;
  std::string error;
  ASSERT_TRUE(app::ParseMaintenanceCommand(" \"/S\" {A-1}", &c, &error)) << error;
  EXPECT_EQ(c.mode, app::MaintenanceMode::kSilentRemove);
  EXPECT_EQ(c.productCode, "{A-1}");
  ASSERT_TRUE(app::ParseMaintenanceCommand("/m \"My Product\"", &c, &error)) << error;
  EXPECT_EQ(c.mode, app::MaintenanceMode::kModify);
  EXPECT_EQ(c.productCode, "My Product");
  EXPECT_FALSE(app::ParseMaintenanceCommand("/R", &c, &error));
  EXPECT_FALSE(app::ParseMaintenanceCommand("/X {A}", &c, &error));
  EXPECT_FALSE(app::ParseMaintenanceCommand("/S {A} {B}", &c, &error));
  EXPECT_FALSE(app::ParseMaintenanceCommand("", &c, &error));
  std::string program, arguments;
  app::SplitCommandLine("\"C:\\WINDOWS\\qnexec.exe\"  \"/S\" {A}", &program, &arguments);
  EXPECT_EQ(program, "C:\\WINDOWS\\qnexec.exe");
  EXPECT_EQ(arguments, "\"/S\" {A}");
}

class MaintenanceRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(machine_.ok()); }
  platform::Platform& p() { return machine_.platform(); }

  // A registered product with one file and its log.
  void Installed(const std::string& code, const std::string& name) {
    const std::string dir = "C:\\Program Files\\" + name + "\\";
    p().files.MakeDirectory(dir);
    testsupport::WriteFile(p().files.NativePath(dir + "app.exe"), "x");
    const std::string folder = engine::UninstallFolderOf(p().system.WindowsDirectory(), code);
    p().files.MakeDirectory(p().system.WindowsDirectory() + "\\Installer");
    p().files.MakeDirectory(folder);
    testsupport::WriteFile(p().files.NativePath(folder + "uninstall.log"),
                           "DIR=" + dir + "\r\nFILE=" + dir + "app.exe\r\n");
    const std::string key = engine::UninstallKeyOf(code);
    p().registry.CreateKey(RegRoot::kLocalMachine, key);
    p().registry.SetString(RegRoot::kLocalMachine, key, "DisplayName", name);
  }
  int Run(const std::string& line) {
    return app::RunCommandLine(p(), line, [this](const std::string& l) { log.push_back(l); });
  }

  // Runs the command line with an autopilot script driving its pages; the
  // layouts shown and the script's dumps are kept.
  int Driven(const std::string& line, const std::string& script) {
    std::vector<pages::AutopilotStep> steps;
    std::string error;
    EXPECT_TRUE(pages::Autopilot::Parse(script, &steps, &error)) << error;
    app::MaintenancePages* shownPages = nullptr;
    pages::Autopilot::Hooks hooks;
    hooks.currentPage = [&]() -> pages::CImageWindow* {
      return shownPages ? shownPages->current() : nullptr;
    };
    output.clear();
    failure.clear();
    shown.clear();
    hooks.output = [this](const std::string& text) { output += text; };
    hooks.failure = [this](const std::string& text) { failure += text; };
    pages::Autopilot pilot(p(), std::move(hooks), std::move(steps));
    pilot.Start();
    const int status = app::RunCommandLine(
        p(), line, [this](const std::string& l) { log.push_back(l); },
        [&](app::MaintenancePages* pages) { shownPages = pages; });
    for (const std::string& l : log)
      if (l.rfind("page ", 0) == 0) shown.push_back(l.substr(5));
    log.clear();
    EXPECT_TRUE(pilot.finished()) << failure;
    return status;
  }

  testsupport::ScratchMachine machine_;
  std::vector<std::string> log;
  std::string output, failure;
  std::vector<std::string> shown;
};

TEST_F(MaintenanceRun, BareNameIsFoundThroughTheWindowsFolderOrThePath) {
  Installed("{P1}", "Tallyo");
  // Not installed in the Windows folder, nor on the path: nothing runs.
  EXPECT_EQ(Run("qnexec.exe /S {P1}"), engine::kRemovalFailed);
  EXPECT_TRUE(engine::ProductRegistered(p(), "{P1}"));
  p().files.MakeDirectory("C:\\Tools");
  testsupport::WriteFile(p().files.NativePath("C:\\Tools\\qnexec.exe"), "stand-in");
  ASSERT_TRUE(p().system.SetEnvironment("PATH", "C:\\Nowhere;C:\\Tools"));
  EXPECT_EQ(Run("qnexec \"/S\" {P1}"), engine::kRemovalDone);
  EXPECT_FALSE(engine::ProductRegistered(p(), "{P1}"));
  EXPECT_FALSE(p().files.Exists("C:\\Program Files\\Tallyo"));
  // A product that is not there is a failure, not a success.
  EXPECT_EQ(Run("qnexec.exe /S {P1}"), engine::kRemovalFailed);
  EXPECT_EQ(Run("qnexec.exe /Z {P1}"), 1639);
  // Other programs are started as the shell starts them, and waited for.
  EXPECT_EQ(Run("notepad.exe C:\\readme.txt"), engine::kRemovalFailed);  // not on this machine
  testsupport::WriteFile(p().files.NativePath("C:\\WINDOWS\\notepad.exe"), "stand-in");
  Run("notepad.exe C:\\readme.txt");
  const std::string launched = testsupport::LaunchLog(machine_.machine());
  EXPECT_NE(launched.find("program=C:\\WINDOWS\\notepad.exe\targs=C:\\readme.txt"),
            std::string::npos)
      << launched;
}

// "/R" confirms, shows its progress and its result on pages; the script
// clicks through them and dumps what they say.
TEST_F(MaintenanceRun, RemovePagesConfirmShowProgressAndTheResult) {
  Installed("{P2}", "Tallyo Notes");
  testsupport::WriteFile(p().files.NativePath("C:\\WINDOWS\\qnexec.exe"), "stand-in");
  // Cancel on the confirmation page: nothing is removed, 1602.
  EXPECT_EQ(Driven("qnexec.exe /R {P2}", "wait remove.lcd\ndump\nclick IDC_CANCEL\n"),
            engine::kRemovalCancelled)
      << failure;
  EXPECT_TRUE(p().files.Exists("C:\\Program Files\\Tallyo Notes\\app.exe"));
  EXPECT_NE(output.find("Do you want to remove Tallyo Notes and all of its components from your "
                        "computer?"),
            std::string::npos)
      << output;
  EXPECT_EQ(shown, (std::vector<std::string>{"remove.lcd"}));

  EXPECT_EQ(Driven("qnexec.exe /R {P2}",
                   "wait remove.lcd\nclick IDC_REMOVE\nwait removed.lcd\ndump\nclick IDC_CLOSE\n"),
            engine::kRemovalDone)
      << failure;
  EXPECT_EQ(shown, (std::vector<std::string>{"remove.lcd", "removing.lcd", "removed.lcd"}));
  EXPECT_NE(output.find("Tallyo Notes was removed from your computer."), std::string::npos)
      << output;
  EXPECT_FALSE(p().files.Exists("C:\\Program Files\\Tallyo Notes"));
  // The maintenance program stays for the other products.
  EXPECT_TRUE(p().files.Exists("C:\\WINDOWS\\qnexec.exe"));

  // Removed already: the result page says so and the status is a failure.
  EXPECT_EQ(Driven("qnexec.exe /R {P2}", "wait removed.lcd\ndump\nclick IDC_CLOSE\n"),
            engine::kRemovalFailed)
      << failure;
  EXPECT_NE(output.find("{P2} is not installed on this computer."), std::string::npos) << output;
}

// A layout of the package's theme, copied into the product's uninstall
// folder by the installation, replaces the built-in one.
TEST_F(MaintenanceRun, TheProductsOwnLayoutReplacesTheBuiltInPage) {
  Installed("{P4}", "Tallyo");
  testsupport::WriteFile(p().files.NativePath("C:\\WINDOWS\\qnexec.exe"), "stand-in");
  std::string own = app::BuiltInMaintenanceLayout(app::kConfirmRemovalPage);
  const std::string text = "Do you want to remove <ProductName>";
  ASSERT_NE(own.find(text), std::string::npos);
  own.replace(own.find(text), text.size(), "Take <ProductName> away");
  const std::string theme =
      engine::UninstallFolderOf(p().system.WindowsDirectory(), "{P4}") + "theme\\";
  p().files.MakeDirectory(theme);
  testsupport::WriteFile(p().files.NativePath(theme + app::kConfirmRemovalPage), own);
  EXPECT_EQ(Driven("qnexec.exe /R {P4}", "wait remove.lcd\ndump\nclick IDC_CANCEL\n"),
            engine::kRemovalCancelled)
      << failure;
  EXPECT_NE(output.find("Take Tallyo away"), std::string::npos) << output;
}

TEST_F(MaintenanceRun, ModifyOffersRemovalOrARepairFromTheRecordedSetup) {
  Installed("{P3}", "Tallyo");
  testsupport::WriteFile(p().files.NativePath("C:\\WINDOWS\\qnexec.exe"), "stand-in");
  // No setup where the product came from: only the removal is offered.
  EXPECT_EQ(Driven("qnexec.exe /M {P3}", "wait remove.lcd\nclick IDC_CANCEL\n"),
            engine::kRemovalCancelled)
      << failure;
  p().files.MakeDirectory("C:\\Media");
  testsupport::WriteFile(p().files.NativePath("C:\\Media\\setup.exe"), "stand-in");
  p().registry.SetString(RegRoot::kLocalMachine, engine::UninstallKeyOf("{P3}"), "InstallSource",
                         "C:\\Media");
  EXPECT_EQ(Driven("qnexec.exe /M {P3}", "wait maintain.lcd\nclick IDC_REPAIR\n"), 0) << failure;
  const std::string launched = testsupport::LaunchLog(machine_.machine());
  EXPECT_NE(launched.find("program=C:\\Media\\setup.exe"), std::string::npos) << launched;
  EXPECT_NE(launched.find("wait\t"), std::string::npos) << launched;
  EXPECT_TRUE(engine::ProductRegistered(p(), "{P3}"));
  EXPECT_EQ(Driven("qnexec.exe /M {P3}",
                   "wait maintain.lcd\nclick IDC_REMOVE\nwait removed.lcd\nclick IDC_CLOSE\n"),
            engine::kRemovalDone)
      << failure;
  EXPECT_FALSE(engine::ProductRegistered(p(), "{P3}"));
}

#if defined(QN_SETUP_BIN) && defined(QN_PACK_BIN)

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const fs::path& path) {
  return "'" + path.string() + "'";
}

TEST(MaintenanceProgram, DemoInstalledAndRemovedSilentlyLeavesTheMachineAsItWas) {
  testsupport::ScratchFolder root;
  const fs::path media = root.path() / "media", machine = root.path() / "machine";
  ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " +
                  Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo") + " " + Quote(media) +
                  " >/dev/null"),
            0);
  {
    // The maintenance program is in place, as another product left it.
    auto m = testsupport::OpenMachineIn(root.path());
    ASSERT_TRUE(m);
    testsupport::WriteFile(m->platform().files.NativePath("C:\\WINDOWS\\qnexec.exe"), "stand-in");
  }
  const auto before = testsupport::SnapshotMachine(machine);
  const std::string setup = std::string(QN_SETUP_BIN) + " --machine " + Quote(machine);
  ASSERT_EQ(Shell(setup + " --media " + Quote(media) + " --autopilot " +
                  Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "install.autopilot") +
                  " >/dev/null 2>&1"),
            0);
  const std::string code = "{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}";
  ASSERT_TRUE(fs::exists(machine / "drives/c/WINDOWS/Installer" / code / "uninstall.log"));
  const fs::path out = root.path() / "removal.txt";
  EXPECT_EQ(Shell(setup + " --exec 'qnexec.exe \"/S\" " + code + "' >" + Quote(out)), 0)
      << testsupport::ReadFile(out);
  // The leftovers (README.md lists them with their reasons): the folder
  // above the installation folder the user chose, the customer page's
  // records, the keys the script's keys were made under, the folder of the
  // uninstall folders and the list of installed products.
  // The setup's run log stays too, for the person who reads it after.
  const std::string reg = "+ [HKEY_CURRENT_USER\\Software\\Brightwater\\Tallyo Notes";
  std::vector<std::string> differences =
      testsupport::MachineDifferences(before, testsupport::SnapshotMachine(machine));
  ASSERT_FALSE(differences.empty());
  EXPECT_EQ(differences[0].rfind("+ drives/c/Documents and Settings/Alice/Local "
                                 "Settings/Temp/Setup Log Tallyo Notes 2",
                                 0),
            0u);
  differences.erase(differences.begin());
  EXPECT_EQ(differences,
            (std::vector<std::string>{
                "+ drives/c/Tools",
                "+ drives/c/WINDOWS/Installer",
                "+ drives/c/WINDOWS/userinfo.ini",
                reg + "\\Registration]",
                reg + "\\Registration] \"<CompanyName>\"=\"Brightwater Softworks\"",
                reg + "\\Registration] \"<UserName>\"=\"Dana Whitfield\"",
                reg + "]",
                "+ [HKEY_CURRENT_USER\\Software\\Brightwater]",
                "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Brightwater]",
                "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall]",
            }))
      << testsupport::ReadFile(out);
}

// A new installation that removes the previous version first starts
// '<WindowsFolder>\qnexec.exe "/S" CODE' through the shell; the sim runs it
// as --exec would, before the wizard goes on.
TEST(MaintenanceProgram, SetupStartsTheSilentRemovalOfThePreviousVersion) {
  testsupport::ScratchFolder root;
  const fs::path source = root.path() / "source", media = root.path() / "media";
  const fs::path machine = root.path() / "machine";
  fs::copy(fs::path(QN_SOURCE_DIR) / "examples" / "demo", source, fs::copy_options::recursive);
  std::string script = testsupport::ReadFile(source / "setup.inf");
  const size_t at = script.find("[APPINFO]\r\n");
  ASSERT_NE(at, std::string::npos);
  script.insert(at + 11, "a26=New Installation\r\na29=Yes\r\n");
  testsupport::WriteFile(source / "setup.inf", script);
  ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " + Quote(source) + " " + Quote(media) +
                  " >/dev/null"),
            0);
  {
    auto m = testsupport::OpenMachineIn(root.path());
    ASSERT_TRUE(m);
    testsupport::WriteFile(m->platform().files.NativePath("C:\\WINDOWS\\qnexec.exe"), "stand-in");
  }
  const std::string install =
      std::string(QN_SETUP_BIN) + " --machine " + Quote(machine) + " --media " + Quote(media) +
      " --autopilot " + Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "install.autopilot") +
      " >/dev/null";
  ASSERT_EQ(Shell(install + " 2>" + Quote(root.path() / "first.txt")), 0);
  const std::string first = testsupport::ReadFile(root.path() / "first.txt");
  EXPECT_EQ(first.find("qnexec.exe:"), std::string::npos) << first;
  // A file of the first installation that the second does not make again.
  const fs::path dir = machine / "drives/c/Tools/Tallyo Notes";
  ASSERT_TRUE(fs::exists(dir / "tallyo.exe"));
  testsupport::WriteFile(machine / "drives/c/Tools/Tallyo Notes/extra.txt", "x");
  const std::string code = "{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}";
  const fs::path log = machine / "drives/c/WINDOWS/Installer" / code / "uninstall.log";
  testsupport::WriteFile(
      log, testsupport::ReadFile(log) + "FILE=C:\\Tools\\Tallyo Notes\\extra.txt\r\n");

  ASSERT_EQ(Shell(install + " 2>" + Quote(root.path() / "second.txt")), 0);
  const std::string second = testsupport::ReadFile(root.path() / "second.txt");
  EXPECT_NE(second.find("qnexec.exe: exit status 0"), std::string::npos) << second;
  EXPECT_FALSE(fs::exists(dir / "extra.txt"));
  EXPECT_TRUE(fs::exists(dir / "tallyo.exe"));
  EXPECT_TRUE(fs::exists(log));
}

// A setup killed during its installation leaves its log and marker; the
// next setup asks when its installation starts. No ends it with nothing
// installed and the killed run's log kept; Yes rolls that run back and
// installs.
TEST(MaintenanceProgram, NextSetupOffersToRollBackAKilledRun) {
  testsupport::ScratchFolder root;
  const fs::path media = root.path() / "media", machine = root.path() / "machine";
  ASSERT_EQ(Shell(std::string(QN_PACK_BIN) + " build " +
                  Quote(fs::path(QN_SOURCE_DIR) / "examples" / "demo") + " " + Quote(media) +
                  " >/dev/null"),
            0);
  const fs::path demoScript = fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "install.autopilot";
  const std::string setup =
      std::string(QN_SETUP_BIN) + " --machine " + Quote(machine) + " --media " + Quote(media);
  ASSERT_EQ(Shell(setup + " --autopilot " + Quote(demoScript) + " >/dev/null 2>&1"), 0);
  const std::string code = "{7C3D2A10-58E4-4B9B-A1F2-6E0D3C9B4A21}";
  const fs::path folder = machine / "drives/c/WINDOWS/Installer" / code;
  const fs::path dir = machine / "drives/c/Tools/Tallyo Notes";
  // As if the run had been killed: its marker stays, and a file it made
  // is the proof of a rollback.
  testsupport::WriteFile(folder / "installing.run", "");
  testsupport::WriteFile(dir / "half.dll", "half");
  const std::string log = testsupport::ReadFile(folder / "uninstall.log") +
                          "FILE=C:\\Tools\\Tallyo Notes\\half.dll\r\n";
  testsupport::WriteFile(folder / "uninstall.log", log);

  // The folder exists now: no question about making it; the rollback
  // question comes when Next on the ready page starts the installation.
  const std::string demo = testsupport::ReadFile(demoScript);
  auto withAnswer = [&](const std::string& answer) {
    std::string text = demo;
    text.erase(text.find("answer Yes\n"), 11);
    const std::string ready = "wait ready.lcd\n";
    text.insert(text.find(ready) + ready.size(), "answer " + answer + "\n");
    const fs::path path = root.path() / (answer + ".autopilot");
    testsupport::WriteFile(path, text);
    return path;
  };
  const fs::path err = root.path() / "err.txt";
  EXPECT_EQ(
      Shell(setup + " --autopilot " + Quote(withAnswer("No")) + " >/dev/null 2>" + Quote(err)),
      app::kExitCancelled % 256)
      << testsupport::ReadFile(err);
  EXPECT_NE(testsupport::ReadFile(err).find("did not finish"), std::string::npos)
      << testsupport::ReadFile(err);
  EXPECT_EQ(testsupport::ReadFile(folder / "uninstall.log"), log);
  EXPECT_TRUE(fs::exists(folder / "installing.run"));
  EXPECT_TRUE(fs::exists(dir / "half.dll"));

  EXPECT_EQ(
      Shell(setup + " --autopilot " + Quote(withAnswer("Yes")) + " >/dev/null 2>" + Quote(err)), 0)
      << testsupport::ReadFile(err);
  EXPECT_FALSE(fs::exists(dir / "half.dll"));
  EXPECT_TRUE(fs::exists(dir / "tallyo.exe"));
  EXPECT_FALSE(fs::exists(folder / "installing.run"));
  EXPECT_EQ(testsupport::ReadFile(folder / "uninstall.log").find("half.dll"), std::string::npos);
}

#endif

}  // namespace
