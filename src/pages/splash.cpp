/*
 * Runs the start-up splash and the "please wait" box. The constructor builds a bordered popup
 * holding one static picture control that a CPictureEx draws into. Setup reads the script's SPLASH
 * keys, starts the timers, and loads, sizes, centres and shows the picture when it exists. OnTimer
 * then closes the splash on the first poll or minimum tick that finds the driver's release flag at
 * 255, or on the force tick, and writes 255 to the done flag. CWait builds a centred 300 by 60 box
 * with an icon and a line of text, once, and destroys it on Close.
 */
#include "pages/splash.h"

#include "pages/layout_text.h"

namespace pages {

namespace {

constexpr uint32_t kPopupBorder = 0x80000000u | platform::kWsBorder;
// The longest minimum a script may ask for (one hour): keeps the timer
// arithmetic in range.
constexpr int kMaxSplashSeconds = 3600;

// From the first "." on; empty when there is none.
std::string ExtensionOf(const std::string& name) {
  // Takes everything from the first dot, so "logo.gif" gives ".gif" and "my.logo.gif" gives
  // ".logo.gif". A name without a dot gives "", and the path ends in a bare "setup".
  size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

CSplash::CSplash(platform::Platform& platform, SplashSettings settings, int32_t& splashDone,
                 int32_t& splashRelease)
    : platform_(platform),
      settings_(std::move(settings)),
      done_(splashDone),
      release_(splashRelease) {
  hwnd_ = platform_.widgets.CreatePage(platform::PageWindowSpec{"", {}, kPopupBorder, 0}, nullptr);
  pictureWindow_ = platform_.widgets.CreateControl(
      hwnd_,
      platform::ControlSpec{platform::WidgetClass::kStatic, kPictureId, {}, 0x50000000, 0, ""});
  // The picture control is a child of the popup; the splash owns both windows and the CPictureEx
  // that draws into them.
  pictureEx_ = std::make_unique<CPictureEx>(platform_, pictureWindow_);
}

CSplash::~CSplash() {
  // Timers go first, so no tick can reach Close while the object is being torn down.
  platform_.ui.KillTimers(this);
  // The animation stops before its window goes.
  pictureEx_.reset();
  if (hwnd_ != platform::kNoWindow) platform_.widgets.Destroy(hwnd_);
}

void CSplash::Setup() {
  platform::Profile& ini = platform_.profile;
  const std::string& script = settings_.scriptFile;
  // The popup stays hidden until a picture loads; with no picture the timers still run, so the
  // done flag is still written.
  platform_.widgets.Show(hwnd_, platform::kSwHide);
  bool timerStarted = false;
  if (ini.Read(script, "SPLASH", "a1") == "Yes") {
    picture_ = settings_.setupFolder + "setup" + ExtensionOf(ini.Read(script, "SPLASH", "a2"));
    // The a3 value is clamped to 0..3600 seconds. For example, "5" sets a 5000 ms minimum timer,
    // while "0" or a negative value sets a 1 s poll timer instead.
    int seconds = LenientInt(ini.Read(script, "SPLASH", "a3"));
    if (seconds < 0) seconds = 0;
    if (seconds > kMaxSplashSeconds) seconds = kMaxSplashSeconds;
    const uint32_t ms = static_cast<uint32_t>(seconds) * 1000u;
    if (seconds != 0)
      platform_.ui.SetTimer(this, kTimerMinimum, ms);
    else
      platform_.ui.SetTimer(this, kTimerPoll, 1000);
    // The force timer closes the splash whatever the release flag says, so disk-image media never
    // waits on the driver past the minimum.
    if (settings_.diskImageMedia) platform_.ui.SetTimer(this, kTimerForce, ms);
    a4_ = ini.Read(script, "SPLASH", "a4");
    timerStarted = true;
  }
  if (ini.Read(script, "SPLASH", "a5") == "Yes") {
    std::string sound =
        settings_.setupFolder + "setup" + ExtensionOf(ini.Read(script, "SPLASH", "a6"));
    if (platform_.files.Exists(sound)) {
      sound_ = sound;
      // Any a7 value other than "Once", an empty one included, loops the sound.
      loop_ = ini.Read(script, "SPLASH", "a7") != "Once";
      // The sound is set only when its file exists, and it starts 1.5 s later on its own one-shot
      // timer.
      platform_.ui.SetTimer(this, kTimerSound, 1500);
    }
  }
  // A sound-only splash still has to report that it is done.
  if (!timerStarted) platform_.ui.SetTimer(this, kTimerPoll, 1000);

  if (!picture_.empty() && platform_.files.Exists(picture_) && pictureEx_->Load(picture_)) {
    const platform::PictureSize size = pictureEx_->Size();
    platform_.widgets.Move(pictureWindow_, platform::Rect{0, 0, size.width, size.height});
    // On a 1024 by 768 screen, a 400 by 300 picture gives left 312 and top 234, which is the popup
    // rect {312, 234, 712, 534}.
    int left = platform_.system.ScreenWidth() / 2 - size.width / 2;
    int top = platform_.system.ScreenHeight() / 2 - size.height / 2;
    platform_.widgets.Move(hwnd_, platform::Rect{left, top, left + size.width, top + size.height});
    pictureEx_->Draw();
    platform_.widgets.Show(hwnd_, platform::kSwShow);
    shown_ = true;
  }
}

// The window is hidden here, not destroyed; the destructor destroys it. closed_ makes every later
// tick a no-op.
void CSplash::Close() {
  platform_.ui.KillTimers(this);
  pictureEx_->Stop();
  platform_.widgets.Show(hwnd_, platform::kSwHide);
  closed_ = true;
}

void CSplash::OnTimer(uint32_t id) {
  if (closed_) return;
  switch (id) {
    case kTimerPoll:
    case kTimerMinimum:
      // The poll and minimum timers are not killed here, so the splash closes on the first tick
      // that finds the release flag at 255.
      if (release_ == 255) {
        done_ = 255;
        Close();
      }
      break;
    case kTimerSound:
      // The sound and force timers are one-shot: each kills itself before it acts.
      platform_.ui.KillTimer(this, id);
      platform_.widgets.PlaySoundFile(sound_, loop_);
      break;
    case kTimerForce:
      platform_.ui.KillTimer(this, id);
      release_ = 255;
      done_ = 255;
      Close();
      break;
    default:
      break;
  }
}

void CWait::Create() {
  // A second call does nothing while the box exists.
  if (hwnd_ != platform::kNoWindow) return;
  platform::Widgets& w = platform_.widgets;
  hwnd_ = w.CreatePage(platform::PageWindowSpec{"", {0, 0, 300, 60}, 0x80000000u, 0}, nullptr);
  platform::WindowHandle icon = w.CreateControl(
      hwnd_, platform::ControlSpec{
                 platform::WidgetClass::kStatic, 1, {10, 14, 42, 46}, 0x50000003, 0, ""});
  w.SetIcon(icon, platform::kIconWait);
  w.CreateControl(
      hwnd_, platform::ControlSpec{
                 platform::WidgetClass::kStatic, 1000, {52, 20, 290, 40}, 0x50000000, 0, kText});
  // On a 1024 by 768 screen this gives left 362 and top 354.
  int left = platform_.system.ScreenWidth() / 2 - 150;
  int top = platform_.system.ScreenHeight() / 2 - 30;
  w.Move(hwnd_, platform::Rect{left, top, left + 300, top + 60});
  w.Show(hwnd_, platform::kSwShow);
}

void CWait::Close() {
  // Safe to call twice, which the destructor relies on, because the handle is reset to kNoWindow.
  if (hwnd_ == platform::kNoWindow) return;
  platform_.widgets.Destroy(hwnd_);
  hwnd_ = platform::kNoWindow;
}

}  // namespace pages
