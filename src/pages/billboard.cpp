/*
 * Reads the BILLBOARDSQN entries of the script file into a list of picture, seconds, x and y texts
 * and shows them one at a time in a window made at construction. Start has to run first: it fills
 * the list, shows entry 0 and arms the timer for it. Each OnTimer arms the next picture's timer
 * and then shows that picture; after the last picture, End hides the window and posts quit to the
 * thread's loop. Close, which the destructor also calls, drops the timers and destroys the window,
 * and acts only the first time. The counters are atomics and the shown path is guarded by a mutex,
 * so other threads can read progress.
 */
#include "pages/billboard.h"

#include "pages/layout_text.h"

namespace pages {

namespace {

const char kSection[] = "BILLBOARDSQN";
constexpr uint32_t kPopup = 0x80000000u;

// Keeps what follows the last backslash or slash: "pics\a.bmp" gives "a.bmp"; text with no
// separator is returned whole.
std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A position of 0 (or none) places the window at 1.
int Position(const std::string& text) {
  const int value = LenientCoordinate(text);
  return value == 0 ? 1 : value;
}

}  // namespace

CBillboard::CBillboard(platform::Platform& platform, BillboardSettings settings,
                       std::function<void(const std::string&)> log)
    : platform_(platform), settings_(std::move(settings)), log_(std::move(log)) {
  // The window exists from construction, so End and Close can act on it even when Start finds no
  // entries.
  hwnd_ = platform_.widgets.CreatePage(platform::PageWindowSpec{"", {}, kPopup, 0}, nullptr);
}

CBillboard::~CBillboard() {
  Close();
}

void CBillboard::Close() {
  // Once closed the thread's Ui may be gone: nothing more is asked of it.
  if (closed_) return;
  closed_ = true;
  platform_.ui.KillTimers(this);
  // The exchange leaves kNoWindow behind, so readers of hwnd() see no window afterwards and the
  // handle is destroyed at most once.
  const platform::WindowHandle window = hwnd_.exchange(platform::kNoWindow);
  if (window != platform::kNoWindow) platform_.widgets.Destroy(window);
}

void CBillboard::Start() {
  platform::Profile& ini = platform_.profile;
  const std::string& script = settings_.scriptFile;
  // A TOTAL above kMaxPictures is cut to 20 with a log line; a zero or negative TOTAL reads no
  // entries, and the show ends at once.
  int total = LenientInt(ini.Read(script, kSection, "TOTAL", 100));
  if (total > kMaxPictures) {
    if (log_)
      log_("BILLBOARDSQN TOTAL=" + std::to_string(total) + ": only the first " +
           std::to_string(kMaxPictures) + " pictures are shown");
    total = kMaxPictures;
  }
  for (int i = 0; i < total; ++i) {
    const std::string n = std::to_string(i);
    // Keys B, C, D and E with the index (B0, C0, ...) fill picture, seconds, x and y in that
    // order; an entry whose picture is empty is still kept and is only skipped when shown.
    entries_.push_back({ini.Read(script, kSection, "B" + n), ini.Read(script, kSection, "C" + n),
                        ini.Read(script, kSection, "D" + n), ini.Read(script, kSection, "E" + n)});
  }
  count_ = static_cast<int>(entries_.size());
  if (entries_.empty()) {
    End();
    return;
  }
  current_ = 0;
  ShowPicture(0);
  StartTimerFor(0);
}

void CBillboard::StartTimerFor(int index) {
  // Seconds are clamped to 0..3600, so the product with 1000 (at most 3,600,000 ms) stays in range
  // for uint32_t.
  int seconds = LenientInt(entries_[static_cast<size_t>(index)].seconds);
  if (seconds < 0) seconds = 0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  platform_.ui.SetTimer(this, kTimerNext, static_cast<uint32_t>(seconds) * 1000u);
}

std::string CBillboard::Locate(const std::string& picture) const {
  // Only the file name is searched for: the entry's own folder part is dropped, and the first
  // folder holding a matching file that is not a directory wins.
  const std::string name = NameOf(picture);
  if (name.empty()) return {};
  const platform::Files& files = platform_.files;
  for (const std::string& folder :
       {settings_.runFolder, settings_.currentDirectory + "DiskImage1\\",
        settings_.currentDirectory + "DiskImage2\\"}) {
    const std::string path = folder + name;
    if (files.Exists(path) && !files.IsDirectory(path)) return path;
  }
  return {};
}

void CBillboard::ShowPicture(int index) {
  const Entry& entry = entries_[static_cast<size_t>(index)];
  const std::string path = Locate(entry.picture);
  platform::PictureSize size;
  // A picture that is missing or cannot be decoded leaves the previous one.
  if (path.empty() || !platform_.widgets.SetPicture(hwnd_, path, &size)) {
    if (log_) log_("billboard " + std::to_string(index) + ": no picture " + entry.picture);
    return;
  }
  // The window takes the picture's size: a 200x100 picture with x 10 and y 0 gets the rect {10, 1,
  // 210, 101}.
  const int x = Position(entry.x), y = Position(entry.y);
  platform_.widgets.Move(hwnd_, platform::Rect{x, y, x + size.width, y + size.height});
  platform_.widgets.Show(hwnd_, platform::kSwShow);
  std::lock_guard<std::mutex> lock(shownMutex_);
  shownPicture_ = path;
}

void CBillboard::End() {
  platform_.ui.KillTimers(this);
  // End only hides the window; it is destroyed in Close.
  platform_.widgets.Show(hwnd_, platform::kSwHide);
  ended_ = true;
  // The dialog has ended: so does its thread.
  platform_.ui.PostQuit(0);
}

void CBillboard::OnTimer(uint32_t id) {
  // A tick that arrives after End is ignored.
  if (id != kTimerNext || ended_) return;
  // The timer is re-armed for each picture, because each picture has its own seconds.
  platform_.ui.KillTimer(this, id);
  const int next = current_ + 1;
  // With three entries, the first two ticks show pictures 1 and 2 and the third tick ends the
  // show.
  if (next >= count()) {
    End();
    return;
  }
  StartTimerFor(next);
  ShowPicture(next);
  current_ = next;  // once it shows, for readers on other threads
}

}  // namespace pages
