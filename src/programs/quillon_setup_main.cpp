// quillon-setup: runs a package's setup against a simulated Windows machine.
//
// Exit status: 0 the run ended normally; 1 setup ended itself at once
// (cancel, a fatal error such as damaged scripts); 2 bad command line, an
// unreadable autopilot script or a damaged machine folder; 3 the sim
// stopped a run that could not go on (an unanswered prompt repeated
// endlessly, a stuck wait, pages nobody clicks) or the autopilot script
// went off course.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/quillon_setup_app.h"
#include "pages/autopilot.h"
#include "pages/page_dump.h"
#include "platform/sim/machine_profiles.h"
#include "platform/sim/sim_machine.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quillon-setup --machine DIR --media DIR [--profile NAME] [--monitor]\n"
               "                     [--autopilot FILE] [--dump-pages DIR]\n"
               "  --machine DIR     the simulated machine; created from the profile when new\n"
               "  --media DIR       the package media (setup.nsx, data.nsx, ...), mounted as a\n"
               "                    drive of its own and made the current directory\n"
               "  --profile NAME    one of:");
  for (const auto& name : platform::sim::MachineProfileNames())
    std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr,
               " (default xp)\n"
               "  --monitor         attach an event-log monitor: lines go to DIR/events.log\n"
               "  --autopilot FILE  drive the pages and answer the prompts with this script;\n"
               "                    a run that goes off script ends with status 3\n"
               "  --dump-pages DIR  write every page shown to DIR/NN-LAYOUT.txt, NN counting\n"
               "                    the pages in the order they appeared from 00\n");
  return 2;
}

// The sim's widgets, watched for a page window coming on screen.
class ShowWatchingWidgets : public platform::Widgets {
 public:
  ShowWatchingWidgets(platform::Widgets& inner, std::function<void(platform::WindowHandle)> shown)
      : w_(inner), shown_(std::move(shown)) {}

  using H = platform::WindowHandle;
  H CreatePage(const platform::PageWindowSpec& l, platform::WidgetEvents* e) override {
    return w_.CreatePage(l, e);
  }
  H CreateControl(H page, const platform::ControlSpec& l) override {
    return w_.CreateControl(page, l);
  }
  void Destroy(H h) override { w_.Destroy(h); }
  void SetText(H h, const std::string& t) override { w_.SetText(h, t); }
  std::string Text(H h) const override { return w_.Text(h); }
  void SetFont(H h, const platform::FontSpec& f) override { w_.SetFont(h, f); }
  void SetTextColour(H h, platform::Colour c) override { w_.SetTextColour(h, c); }
  void SetBackColour(H h, platform::Colour c, bool fill) override { w_.SetBackColour(h, c, fill); }
  void SetDrawFlags(H h, uint32_t f) override { w_.SetDrawFlags(h, f); }
  void SetStyle(H h, uint32_t s, uint32_t x) override { w_.SetStyle(h, s, x); }
  uint32_t Style(H h) const override { return w_.Style(h); }
  uint32_t ExStyle(H h) const override { return w_.ExStyle(h); }
  void Move(H h, const platform::Rect& r) override { w_.Move(h, r); }
  platform::Rect Bounds(H h) const override { return w_.Bounds(h); }
  void Show(H h, int command) override {
    w_.Show(h, command);
    if (command != platform::kSwHide && command != platform::kSwMinimize) shown_(h);
  }
  bool IsVisible(H h) const override { return w_.IsVisible(h); }
  void Enable(H h, bool e) override { w_.Enable(h, e); }
  bool IsEnabled(H h) const override { return w_.IsEnabled(h); }
  void SetCheck(H h, int s) override { w_.SetCheck(h, s); }
  int Check(H h) const override { return w_.Check(h); }
  void Invalidate(H h) override { w_.Invalidate(h); }
  bool SetPicture(H h, const std::string& p, platform::PictureSize* s) override {
    return w_.SetPicture(h, p, s);
  }
  void ClearPicture(H h) override { w_.ClearPicture(h); }
  void SetIcon(H h, int i) override { w_.SetIcon(h, i); }
  int AddItem(H h, const std::string& t) override { return w_.AddItem(h, t); }
  void ClearItems(H h) override { w_.ClearItems(h); }
  int ItemCount(H h) const override { return w_.ItemCount(h); }
  std::string ItemText(H h, int i) const override { return w_.ItemText(h, i); }
  void SelectItem(H h, int i) override { w_.SelectItem(h, i); }
  int SelectedItem(H h) const override { return w_.SelectedItem(h); }
  void SetItemImage(H h, int i, int image) override { w_.SetItemImage(h, i, image); }
  int ItemImage(H h, int i) const override { return w_.ItemImage(h, i); }
  void SetRichText(H h, const std::string& rtf) override { w_.SetRichText(h, rtf); }
  void SetPasswordChar(H h, char mask) override { w_.SetPasswordChar(h, mask); }
  int TrackPopupMenu(H owner, const std::vector<std::string>& items) override {
    return w_.TrackPopupMenu(owner, items);
  }
  void SetRange(H h, int lo, int hi) override { w_.SetRange(h, lo, hi); }
  void SetPosition(H h, int p) override { w_.SetPosition(h, p); }
  void Focus(H h) override { w_.Focus(h); }
  H FocusedWindow() const override { return w_.FocusedWindow(); }
  void SendKey(H page, int key) override { w_.SendKey(page, key); }
  void AddTooltip(H h, const std::string& t) override { w_.AddTooltip(h, t); }
  void Click(H h) override { w_.Click(h); }
  void ChooseItem(H h, int i) override { w_.ChooseItem(h, i); }
  platform::Colour ButtonFaceColour() const override { return w_.ButtonFaceColour(); }
  int CaptionHeight() const override { return w_.CaptionHeight(); }
  int RunDialog(const platform::DialogSpec& l) override { return w_.RunDialog(l); }
  void PlaySoundFile(const std::string& p, bool loop) override { w_.PlaySoundFile(p, loop); }

 private:
  platform::Widgets& w_;
  std::function<void(platform::WindowHandle)> shown_;
};

[[noreturn]] void EndOffScript(const std::string& message) {
  std::fprintf(stderr, "quillon-setup: %s\n", message.c_str());
  std::fflush(nullptr);
  std::_Exit(platform::sim::kExitSimStopped);
}

// A file name part that stays inside the dump folder.
std::string SafeName(const std::string& layout) {
  std::string out;
  for (char c : layout) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  platform::sim::MachineOptions options;
  std::string autopilotFile, dumpDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--machine" && hasValue)
      options.machineDir = argv[++i];
    else if (arg == "--media" && hasValue)
      options.mediaDir = argv[++i];
    else if (arg == "--profile" && hasValue)
      options.profile = argv[++i];
    else if (arg == "--monitor")
      options.monitor = true;
    else if (arg == "--autopilot" && hasValue)
      autopilotFile = argv[++i];
    else if (arg == "--dump-pages" && hasValue)
      dumpDir = argv[++i];
    else {
      std::fprintf(stderr, "quillon-setup: unknown or incomplete option '%s'\n", arg.c_str());
      return Usage();
    }
  }
  if (options.machineDir.empty() || options.mediaDir.empty()) return Usage();

  std::vector<pages::AutopilotStep> steps;
  if (!autopilotFile.empty()) {
    std::ifstream in(autopilotFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "quillon-setup: cannot read the autopilot script %s\n",
                   autopilotFile.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!pages::Autopilot::Parse(text.str(), &steps, &error)) {
      std::fprintf(stderr, "quillon-setup: %s: %s\n", autopilotFile.c_str(), error.c_str());
      return 2;
    }
  }
  if (!dumpDir.empty()) {
    std::error_code failed;
    std::filesystem::create_directories(dumpDir, failed);
    if (failed || !std::filesystem::is_directory(dumpDir)) {
      std::fprintf(stderr, "quillon-setup: cannot use %s for page dumps\n", dumpDir.c_str());
      return 2;
    }
  }

  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "quillon-setup: %s\n", error.c_str());
    return 2;
  }

  app::CQuillonSetupApp* application = nullptr;
  auto currentPage = [&]() -> pages::CImageWindow* {
    return application && application->frame() ? application->frame()->currentPage() : nullptr;
  };
  int dumped = 0;
  const pages::CImageWindow* lastDumped = nullptr;
  ShowWatchingWidgets widgets(machine->widgets(), [&](platform::WindowHandle window) {
    pages::CImageWindow* page = currentPage();
    if (dumpDir.empty() || !page || page->hwnd() != window || page == lastDumped) return;
    lastDumped = page;
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", dumped++);
    std::string name = SafeName(page->layoutName());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lcd") == 0)
      name.resize(name.size() - 4);
    std::ofstream(std::filesystem::path(dumpDir) / (number + name + ".txt"), std::ios::binary)
        << pages::DumpPage(*page);
  });
  platform::Platform base = machine->platform();
  platform::Platform platform{base.files,  base.profile, base.registry, base.system,   base.process,
                              base.events, base.ui,      base.shell,    base.services, widgets};

  std::optional<pages::Autopilot> pilot;
  if (!autopilotFile.empty()) {
    pages::Autopilot::Hooks hooks;
    hooks.currentPage = currentPage;
    hooks.output = [](const std::string& text) { std::fputs(text.c_str(), stdout); };
    hooks.failure = [](const std::string& message) { EndOffScript(message); };
    pilot.emplace(platform, std::move(hooks), std::move(steps));
    machine->ui().SetPromptAnswerer(
        [&](const std::string& caption, const std::string& text, unsigned type) {
          return pilot->AnswerBox(caption, text, type);
        });
    machine->widgets().SetDialogAnswerer(
        [&](const platform::DialogSpec& dialog) { return pilot->AnswerDialog(dialog); });
    machine->widgets().SetMenuAnswerer(
        [&](const std::vector<std::string>& items) { return pilot->AnswerMenu(items); });
    machine->shell().SetFolderAnswerer([&](const platform::FolderBrowseRequest& request) {
      return pilot->AnswerFolderBrowse(request);
    });
    pilot->Start();
  }

  app::CQuillonSetupApp setup(platform);
  application = &setup;
  if (!setup.InitInstance()) return 0;
  int status = setup.Run();
  if (pilot && !pilot->finished()) EndOffScript("autopilot: the run ended before the script did");
  return status;
}
