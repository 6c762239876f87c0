/*
 * Decides whether the script locks the setup, and checks a typed password. Lock reads the mode,
 * the password and its macro-expanded form, then deletes the run folder's scripts, so those reads
 * must come first. Accepts compares directly in single-password mode and otherwise asks a web
 * server. During that request it disables the page's verify button and sets checking().
 */
#include "app/setup_password.h"

#include "pages/image_window.h"
#include "platform/windows_text.h"
#include "web/web_text.h"

namespace app {

namespace {

constexpr uint32_t kLockSize = 100;
const char kChecking[] = "Checking the password, please wait...";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

std::string EscapeForAddress(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      // Every other byte, including each byte of a multibyte character, becomes % and two
      // upper-case hex digits: "a b&" gives "a%20b%26".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool SetupPassword::Lock() {
  const std::string& script = run_.state.scriptFile;
  if (run_.platform.profile.Read(script, "PASSWORD", "a1", kLockSize) != "Yes") return false;
  mode_ = run_.ReadScript("PASSWORD", "a2");
  raw_ = run_.ReadScript("PASSWORD", "a3");
  expanded_ = run_.ExpandMacros(raw_);
  locked_ = true;
  // Nobody reads the scripts from the disk while the setup is locked.
  platform::Files& files = run_.platform.files;
  // A file that cannot be deleted is only logged; the setup still counts as locked.
  for (const std::string& file : {run_.state.dataScriptFile, script})
    if (files.Exists(file) && !files.RemoveFile(file))
      run_.LogEvent("Password: cannot delete " + file);
  return true;
}

bool SetupPassword::Accepts(const std::string& typed, pages::CImageWindow* page) {
  if (typed.empty()) return false;
  // The single password is compared exactly, case included, against the unexpanded text. An empty
  // entry never reaches either check.
  if (mode_ == kSingleMode) return typed == raw_;
  return AcceptsFromWeb(typed, page);
}

bool SetupPassword::AcceptsFromWeb(const std::string& typed, pages::CImageWindow* page) {
  platform::Widgets& w = run_.platform.widgets;
  const platform::WindowHandle info =
      page ? page->WindowByName("IDC_PASSWORDINFO") : platform::kNoWindow;
  const platform::WindowHandle button =
      page ? page->WindowByName("IDC_VERIFYPASSWORD") : platform::kNoWindow;
  if (info != platform::kNoWindow) {
    if (w.Text(info).empty()) w.SetText(info, kChecking);
    w.Show(info, platform::kSwShow);
  }
  // The page keeps running while the server is asked: one check at a time.
  if (button != platform::kNoWindow) w.Enable(button, false);
  checking_ = true;
  std::string answer = web::ProbeUrl(run_.platform, WebAddress(expanded_, typed));
  checking_ = false;
  if (button != platform::kNoWindow) w.Enable(button, true);
  if (info != platform::kNoWindow) w.Show(info, platform::kSwHide);
  // A server answers a right password with text that begins with it.
  if (answer.size() > typed.size()) answer.resize(typed.size());
  return platform::LowerName(answer) == platform::LowerName(typed);
}

std::string SetupPassword::WebAddress(const std::string& address, const std::string& typed) {
  const std::string escaped = EscapeForAddress(typed);
  const std::string token = kPasswordToken;
  std::string out;
  size_t last = 0;
  for (size_t at; (at = address.find(token, last)) != std::string::npos;) {
    out.append(address, last, at - last);
    out += escaped;
    last = at + token.size();
  }
  out.append(address, last, std::string::npos);
  return out;
}

}  // namespace app
