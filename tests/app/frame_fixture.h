// A sim machine with a media folder of standard pages and the setup
// started on it, for scenario tests that click through the wizard.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/quillon_setup_app.h"
#include "container/engine_key.h"
#include "platform/sim/sim_machine.h"
#include "support/host_files.h"
#include "support/scratch_machine.h"
#include "support/sim_run_hooks.h"

namespace app::test {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::Terminated;
using testsupport::WriteFile;

// A page of (kind, name) controls in a column.
inline std::string Layout(const std::vector<std::pair<std::string, std::string>>& controls) {
  // Each control gets id 100 plus its index and a row 30 units below the one before it, starting
  // at y 10; for example, the third control gets id 102 at y 70.
  std::string info = "[INFO]\nTOTAL=" + std::to_string(controls.size()) + "\n";
  std::string dados = "[DADOS]\n";
  for (size_t i = 0; i < controls.size(); ++i) {
    std::string id = std::to_string(100 + i);
    info += std::to_string(i) + "=" + std::to_string(i) + ",10," + std::to_string(10 + 30 * i) +
            ",200,24," + controls[i].first + ",,0," + id + "\n";
    // The name property is what WindowByName looks up, so every control must carry it.
    dados += id + ",t=1\n" + id + ",0=Name|" + controls[i].second + "|0\n";
  }
  return "[MAINWINDOW]\ncaption=Page\nwidth=500\nheight=400\n" + info + dados;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own scratch folder, which TearDown removes.
    root = testsupport::MakeScratchFolder();
    WriteTheme();
    // Disk-image media: the support files lie on the media, nothing to unpack.
    fs::create_directories(root / "media" / "DiskImage1");
  }
  void TearDown() override {
    // The application is released before the machine because it was built on the machine's
    // platform.
    application.reset();
    machine.reset();
    fs::remove_all(root);
  }

  // The standard pages, with the controls their behaviour is bound to, and
  // the language file's completion texts.
  virtual void WriteTheme() {
    const std::pair<std::string, std::string> back{"BUTTON", "IDC_BACK"},
        next{"BUTTON", "IDC_NEXT"}, cancel{"BUTTON", "IDCANCEL"};
    Theme("welcome.lcd", Layout({back, next, cancel}));
    Theme("license.lcd", Layout({{"RICHTEXT", "IDC_LICENSETEXT"},
                                 {"RADIO", "IDC_ACCEPTLICENSE"},
                                 {"RADIO", "IDC_NOTACCEPTLICENSE"},
                                 back,
                                 next,
                                 cancel}));
    Theme(
        "customer.lcd",
        Layout({{"TEXTBOX", "IDC_USERNAME"}, {"TEXTBOX", "IDC_ORGANIZATION"}, back, next, cancel}));
    Theme("destination.lcd",
          Layout({{"TEXTBOX", "IDC_INSTALLDIR"}, {"BUTTON", "IDC_BROWSE"}, back, next, cancel}));
    Theme("setuptype.lcd", Layout({{"RADIO", "IDC_TYPICAL"},
                                   {"RADIO", "IDC_MINIMAL"},
                                   {"RADIO", "IDC_CUSTOM"},
                                   back,
                                   next,
                                   cancel}));
    Theme(
        "customsetup.lcd",
        Layout({{"TREEVIEW", "IDC_FEATURETREE"}, {"TEXT", "IDC_FEATUREINFO"}, back, next, cancel}));
    Theme("ready.lcd", Layout({{"TEXTBOX", "IDC_SETTINGS"}, back, next, cancel}));
    Theme("progress.lcd", Layout({{"TEXT", "IDC_INFO"},
                                  {"TEXT", "IDC_INSTALLINFO"},
                                  {"PROGRESS", "IDC_PROGRESS1"},
                                  back,
                                  next,
                                  cancel}));
    Theme("3rdparty.lcd", Layout({{"TEXT", "IDC_INFO"}}));
    Theme("complete.lcd", Layout({{"TEXT", "IDC_INSTALLSTATUS"},
                                  {"CHECKBOX", "IDC_LAUNCHFILE"},
                                  {"CHECKBOX", "IDC_LAUNCHREADME"},
                                  back,
                                  {"BUTTON", "IDC_FINISH"}}));
    // Keys 6 and 7 give the completion page's two checkbox captions, and key 3 gives its error
    // text.
    WriteFile(root / "media" / "language.lan",
              "[SetupCompleteSuccess]\n6=Launch Tallyo\n7=Show the readme\n"
              "[SetupCompleteError]\n3=[ProductName] was interrupted.\n");
  }

  void Theme(const std::string& name, const std::string& text) {
    WriteFile(root / "media" / "theme" / name, text);
  }
  // The plain text passes through one shared temporary file and is encrypted with the engine key
  // into the media folder.
  void AddScript(const std::string& name, const std::string& plain) {
    WriteFile(root / "plain.tmp", plain);
    container::CRijndaelFILE cipher;
    InitEngineKey(cipher);
    cipher.EncryptContainer((root / "plain.tmp").string(), (root / "media" / name).string());
  }

  // Starts the setup with this script text after `appInfo`.
  CMainFrame& Start(const std::string& script, const std::function<void()>& beforeStart = {}) {
    // data.nsx is written empty here, before beforeStart runs, so a test that writes its own
    // data.nsx in beforeStart replaces it.
    AddScript("setup.nsx", appInfo + script);
    AddScript("data.nsx", "");
    // monitor and writableMedia are read here, so tests set them before calling Start.
    machine = testsupport::OpenMachineIn(root, "xp", monitor, writableMedia);
    if (!machine) throw std::runtime_error("no machine");
    testsupport::ThrowOnTerminate(*machine);
    testsupport::RecordPrompts(*machine, prompts, boxAnswer);
    // Every dialog's text is recorded, and the dialog is answered with whatever dialogAnswer holds
    // at that moment; a test may install its own answerer after Start.
    machine->widgets().SetDialogAnswerer([this](const platform::DialogSpec& dialog) {
      dialogs.push_back(dialog.text);
      return dialogAnswer;
    });
    machine->widgets().SetMenuAnswerer(
        [this](const std::vector<std::string>&) { return menuAnswer; });
    // Each browse answer is used once and then cleared, so a second browse gets no folder.
    machine->shell().SetFolderAnswerer([this](const platform::FolderBrowseRequest&) {
      std::optional<std::string> path = browseAnswer;
      browseAnswer.reset();
      return path;
    });
    if (beforeStart) beforeStart();
    application = std::make_unique<CQuillonSetupApp>(machine->platform(), options);
    if (!application->InitInstance()) throw std::runtime_error("no start");
    return *application->frame();
  }
  CMainFrame& frame() { return *application->frame(); }
  pages::CImageWindow& Page() {
    if (!frame().currentPage()) throw std::runtime_error("no page");
    return *frame().currentPage();
  }
  std::string Shown() {
    pages::CImageWindow& page = Page();
    // A page that exists but is not visible reads as "(hidden)".
    return machine->widgets().IsVisible(page.hwnd()) ? page.layoutName() : "(hidden)";
  }
  void Click(const std::string& name) {
    platform::WindowHandle control = Page().WindowByName(name);
    if (control == platform::kNoWindow) throw std::runtime_error("no " + name);
    machine->widgets().Click(control);
  }
  void Key(int virtualKey) { machine->widgets().SendKey(Page().hwnd(), virtualKey); }
  const platform::sim::SimWidget& Model(const std::string& name) {
    const platform::sim::SimWidget* w = machine->widgets().Find(Page().WindowByName(name));
    if (!w) throw std::runtime_error("no control " + name);
    return *w;
  }
  // Lets posted work and due timers run until `done`.
  void PumpUntil(const std::function<bool()>& done) { machine->ui().PumpUntil(done); }
  void PumpUntilShown(const std::string& layout) {
    // currentPage is checked first because Shown throws when there is no page.
    PumpUntil([&] { return frame().currentPage() && Shown() == layout; });
  }
  std::string LaunchLog() { return testsupport::LaunchLog(*machine); }
  fs::path DriveC() { return root / "machine" / "drives" / "c"; }

  // What the command line asks for.
  SetupOptions options;
  // APPINFO's product name and install folder.
  std::string appInfo = "[APPINFO]\r\na1=Tallyo Notes\r\na3={PRODUCT}\r\na4=C:\\Tallyo\r\n";
  fs::path root;
  // The machine writes its event log to events.log.
  bool monitor = false;
  // Changes how the machine is opened at Start.
  bool writableMedia = false;  // a setup folder on a hard disk rather than a disc
  std::unique_ptr<platform::sim::SimMachine> machine;
  std::unique_ptr<CQuillonSetupApp> application;
  std::vector<std::string> prompts, dialogs;
  // By default, message boxes and dialogs are answered with OK, menus get no choice, and folder
  // browsing returns no folder.
  std::optional<int> boxAnswer = platform::kIdOk;
  std::optional<int> dialogAnswer = platform::kIdOk;
  std::optional<int> menuAnswer;
  std::optional<std::string> browseAnswer;
};

}  // namespace app::test
