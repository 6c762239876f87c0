// What a page does with clicks, keys, its close box and its timers.
#include "pages/cancel_setup.h"
#include "pages/image_window.h"
#include "pages/layout_text.h"

namespace pages {

namespace {

// A linear search using std::string equality; an empty list gives false.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// Scans the record's slots, up to the smaller of propertyCount and kMaxProperties, for an "On
// Click" or "Mouse Click" entry. It returns the text before the entry's first dash, read by
// LenientInt, or 0 when there is no dash. A later matching slot overrides an earlier one. An empty
// value on any match ends the scan with -1, and no match also gives -1.
int CImageWindow::ClickCode(const ControlRecord& r) const {
  int code = -1;
  for (int j = 0; j < r.propertyCount && j < kMaxProperties; ++j) {
    const Property& p = r.properties[static_cast<size_t>(j)];
    if (p.name != "On Click" && p.name != "Mouse Click") continue;
    if (p.value.empty()) return -1;
    size_t dash = p.value.find('-');
    code = dash == std::string::npos ? 0 : LenientInt(p.value.substr(0, dash));
  }
  return code;
}

// Matches the action text exactly against its numbered labels and returns true when the click is
// consumed, which makes OnCommand stop there. A do-nothing action, any text containing "0 -" and
// an unknown label are not consumed.
bool CImageWindow::RunAction(const ControlRecord& r) {
  const std::string& action = r.action;
  if (action == kDoNothing || action.find("0 -") != std::string::npos) return false;
  if (action == "1 - Close Window") {
    ConfirmCancel();
    return true;
  }
  if (action == "2 - Minimize Window") {
    platform_.widgets.Show(hwnd_, platform::kSwMinimize);
    return true;
  }
  if (action == "3 - Run App" || action == "4 - Run App and Close") {
    // The shell reports its own failures; the page does not look.
    platform_.shell.Execute("", driver_.ExpandMacros(r.actionParameter), "", "",
                            platform::kSwShowDefault);
    // Run App and Close starts the app first and only then asks to cancel, so the app runs even if
    // the user declines to close.
    if (action == "4 - Run App and Close") ConfirmCancel();
    return true;
  }
  return false;
}

// The order of steps matters. Selection changes go to the behaviour at once. A click then passes
// through Cancel, the check box toggle, the record's action and the first set of standard names.
// After that come the behaviour's veto, the second set of standard names and finally the driver.
void CImageWindow::OnCommand(int id, int code) {
  if (code == platform::kNotifySelectionChange) {
    // A tree handles its own selection, whatever its id.
    int index = RecordById(id);
    if (index >= 0 && records_[static_cast<size_t>(index)].kind == ControlKind::kTreeView &&
        behaviour_)
      behaviour_->OnTreeSelection(*this, index);
    return;
  }
  // Only click notifications from ids inside the control range get past this point; anything else
  // is ignored.
  if (code != platform::kNotifyClicked || id < kFirstControlId || id > kLastCommandId) return;
  int index = RecordById(id);
  if (index < 0) return;
  // A copy: the handlers below may reload the page.
  const ControlRecord r = records_[static_cast<size_t>(index)];
  const std::string& name = r.name;
  const int clickCode = ClickCode(r);
  if (name == "IDCANCEL") {
    ConfirmCancel();
    return;
  }
  // The check box is toggled before any handler runs, so later handlers see its new state. An
  // indeterminate box becomes checked.
  if (r.kind == ControlKind::kCheckBox) {
    if (auto* box = pools_.As<CMyRadioButton>(PoolId::kCheckBox, r.poolIndex))
      box->SetCheck(box->Check() == platform::kChecked ? platform::kUnchecked : platform::kChecked);
  }
  if (RunAction(r)) return;

  // These names reach the behaviour even when BeforeDriver would refuse, and they never reach the
  // driver.
  if (IsOneOf(name, {"IDC_VERIFYPASSWORD", "IDC_BROWSE", "IDC_NOTACCEPTLICENSE",
                     "IDC_ACCEPTLICENSE", "IDC_ANYONE", "IDC_ONLYFORME"})) {
    if (behaviour_) behaviour_->OnStandardClick(*this, name);
    return;
  }
  // A false from BeforeDriver drops the click here, before the second set of standard names and
  // before the driver.
  if (behaviour_ && !behaviour_->BeforeDriver(*this)) return;
  if (IsOneOf(name,
              {"IDC_TYPICAL", "IDC_MINIMAL", "IDC_CUSTOM", "IDC_LAUNCHFILE", "IDC_LAUNCHREADME"})) {
    if (behaviour_) behaviour_->OnStandardClick(*this, name);
    return;
  }
  if (name == "IDCANCEL") {
    ConfirmCancel();
    return;
  }
  // Finish hides the page before the driver acts on it.
  if (name == "IDC_FINISH") platform_.widgets.Show(hwnd_, platform::kSwHide);
  driver_.OnPageAction(id, index, clickCode, name, *this, layoutName_);
  // Back and Next end the modal page with OK only after the driver has handled the action; the
  // driver contract keeps the page alive during OnPageAction.
  if (IsOneOf(name, {"IDC_BACK", "IDC_NEXT", "IDCANCEL"})) EndDialog(platform::kIdOk);
  if (name == "IDC_SETLANGUAGE" && behaviour_) behaviour_->AfterDriver(*this, name);
}

// Returns true when the key was handled. Enter does not move on at once: when hasFinish_ is 255 it
// arms kTimerEnterNext for 500 ms, and OnTimer then acts as Next. Otherwise Enter is simply
// swallowed.
bool CImageWindow::OnKeyDown(int virtualKey) {
  if (virtualKey == platform::kVkReturn) {
    if (hasFinish_ == 255) platform_.ui.SetTimer(this, kTimerEnterNext, 500);
    return true;
  }
  if (virtualKey == platform::kVkEscape) {
    ConfirmCancel();
    return true;
  }
  return false;
}

void CImageWindow::OnClose() {
  ConfirmCancel();
}

// Anything but OK from the cancel box leaves the page as it was. On OK, both flags are set and the
// Cancel button is disabled. The driver is then told of a Next action with id, index and click
// code 0, and the process ends.
void CImageWindow::ConfirmCancel() {
  CCancelSetup box(platform_, driver_);
  if (box.DoModal() != platform::kIdOk) return;
  driver_.SetUserCancelled(1);
  platform::WindowHandle cancel = WindowByName("IDCANCEL");
  if (cancel != platform::kNoWindow) platform_.widgets.Enable(cancel, false);
  driver_.SetCancelConfirmed(255);
  driver_.OnPageAction(0, 0, 0, "IDC_NEXT", *this, layoutName_);
  platform_.process.TerminateSelf();
}

// Each timer is killed before its handler runs, so it fires only once, even while a long step such
// as the installation is running.
void CImageWindow::OnTimer(uint32_t id) {
  switch (id) {
    case kTimerInstall:
      platform_.ui.KillTimer(this, id);
      driver_.RunInstallation();
      EndDialog(platform::kIdOk);
      break;
    case kTimerEnterNext:
      platform_.ui.KillTimer(this, id);
      driver_.OnPageAction(0, 0, 0, "IDC_NEXT", *this, layoutName_);
      EndDialog(platform::kIdOk);
      break;
    case kTimerFocusFinish: {
      platform_.ui.KillTimer(this, id);
      platform::WindowHandle finish = WindowByName("IDC_FINISH");
      if (finish != platform::kNoWindow) platform_.widgets.Focus(finish);
      platform_.widgets.SendKey(hwnd_, platform::kVkTab);
      break;
    }
    default:
      break;
  }
}

}  // namespace pages
