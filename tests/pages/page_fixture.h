// A sim machine with a media folder, a theme folder in it and a driver that
// records what pages tell it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/image_window.h"
#include "platform/sim/sim_machine.h"
#include "support/scratch_machine.h"
#include "support/sim_run_hooks.h"

namespace pages::test {

namespace fs = std::filesystem;

// Thrown by the terminate hook, so a test sees the end of the process as an exception it can
// expect.
struct Terminated : std::runtime_error {
  Terminated() : std::runtime_error("terminated") {}
};

// One record per OnPageAction call, holding its arguments in the same order.
struct Action {
  int windowId, recordIndex, clickCode;
  std::string name, layout;
};

class TestDriver : public IPageDriver {
 public:
  void OnPageAction(int windowId, int recordIndex, int clickCode, const std::string& name,
                    CImageWindow&, const std::string& layoutName) override {
    actions.push_back({windowId, recordIndex, clickCode, name, layoutName});
    // Runs after push_back, so the callback sees the action already recorded at actions.back().
    if (onAction) onAction(actions.back());
  }
  void RunInstallation() override { ++installations; }
  void SetCurrentPage(CImageWindow* page) override { current = page; }
  // Replaces every "<ProductName>" (13 characters) with a fixed name. The replacement never
  // contains the token, so searching again from the start ends.
  std::string ExpandMacros(const std::string& text) const override {
    std::string out = text;
    for (size_t at; (at = out.find("<ProductName>")) != std::string::npos;)
      out.replace(at, 13, "Tallyo");
    return out;
  }
  void LogEvent(const std::string& text) override { events.push_back(text); }
  platform::FontSpec CurrentFont() const override { return font; }
  void SetCurrentFont(const platform::FontSpec& f) override { font = f; }
  // Only the last value is kept, so tests can check which flag was set.
  void SetUserCancelled(int32_t v) override { userCancelled = v; }
  void SetCancelConfirmed(int32_t v) override { cancelConfirmed = v; }
  std::string RunFolder() const override { return runFolder; }
  std::string LanguageFile() const override { return languageFile; }

  std::vector<Action> actions;
  std::function<void(const Action&)> onAction;  // after the action is recorded
  std::vector<std::string> events;
  int installations = 0;
  CImageWindow* current = nullptr;
  // The font handed out until a page sets another through SetCurrentFont.
  platform::FontSpec font{"MS Sans Serif", 8, false, false, false};
  int32_t userCancelled = 0, cancelConfirmed = 0;
  std::string runFolder, languageFile;
};

class PageTest : public ::testing::Test {
 protected:
  // The media, theme and run folders are created before the machine is opened on the scratch
  // folder.
  void SetUp() override {
    root = testsupport::MakeScratchFolder();
    fs::create_directories(root / "media" / "theme");
    fs::create_directories(root / "media" / "run");
    machine = testsupport::OpenMachineIn(root);
    ASSERT_TRUE(machine);
    machine->process().SetTerminateHook([] { throw Terminated(); });
    // Prompts shown are collected in prompts, and tests set answer before an action to choose the
    // reply.
    testsupport::RecordPrompts(*machine, prompts, answer);
    // theme ends in a backslash because layout names and folders are joined by concatenation.
    theme = machine->MediaRoot() + "theme\\";
    driver.runFolder = machine->MediaRoot() + "run\\";
    driver.languageFile = machine->MediaRoot() + "language.lan";
  }
  void TearDown() override {
    // The page is destroyed before the machine whose platform it was built on.
    page.reset();
    machine.reset();
    fs::remove_all(root);
  }

  static void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the text byte for byte, without line-end translation.
    std::ofstream(path, std::ios::binary) << text;
  }
  void CopyData(const std::string& name, const std::string& to = "theme") {
    // Overwrites any earlier copy, so a test can reload data.
    fs::copy_file(fs::path(QN_TEST_DATA) / name, root / "media" / to / name,
                  fs::copy_options::overwrite_existing);
  }
  // Writes a layout into the theme folder and loads it as page `index` of
  // `count`.
  CImageWindow& Load(const std::string& name, const std::string& text, int index = 1,
                     int count = 5) {
    // Empty text skips the write, so a file placed by CopyData is loaded as it is.
    if (!text.empty()) WriteFile(root / "media" / "theme" / name, text);
    // Each Load replaces the page, and the previous one is destroyed. The driver and its records
    // are kept.
    page = std::make_unique<CImageWindow>(machine->platform(), driver);
    page->LoadPage(theme, name, index, count);
    return *page;
  }
  platform::sim::SimWidgets& widgets() { return machine->widgets(); }
  const platform::sim::SimWidget& Model(const std::string& name) {
    const platform::sim::SimWidget* w = widgets().Find(page->WindowByName(name));
    // Throws if the page has no window by that name or the sim widgets do not know it.
    if (!w) throw std::runtime_error("no control " + name);
    return *w;
  }
  void Click(const std::string& name) { widgets().Click(page->WindowByName(name)); }

  fs::path root;
  std::unique_ptr<platform::sim::SimMachine> machine;
  std::string theme;
  TestDriver driver;
  std::unique_ptr<CImageWindow> page;
  std::vector<std::string> prompts;
  std::optional<int> answer;
};

// A layout of controls given as INFO descriptor tails ("x,y,w,h,KIND,pic")
// each with a name property.
inline std::string SimpleLayout(const std::vector<std::string>& controls,
                                const std::vector<std::string>& names = {}) {
  // Entry i becomes "i=i,<tail>,0,100+i". DADOS section 100+i gets a Name property only when a
  // non-empty name is given for it.
  std::string info = "[INFO]\nTOTAL=" + std::to_string(controls.size()) + "\n";
  std::string dados = "[DADOS]\n";
  for (size_t i = 0; i < controls.size(); ++i) {
    info += std::to_string(i) + "=" + std::to_string(i) + "," + controls[i] + ",0," +
            std::to_string(100 + i) + "\n";
    if (i < names.size() && !names[i].empty())
      dados += std::to_string(100 + i) + ",t=1\n" + std::to_string(100 + i) + ",0=Name|" +
               names[i] + "|0\n";
  }
  return "[MAINWINDOW]\ncaption=Test\nwidth=400\nheight=300\n" + info + dados;
}

}  // namespace pages::test
