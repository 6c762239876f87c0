// The folder browser: the system's browse-for-folder window with a path
// field of our own above its tree. OK hands the field's text to the
// caller's validator, which may keep the browser open.
#include <windows.h>
// The shell headers need windows.h first.
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/win32_shell.h"

namespace platform::win32 {

namespace {

// Ids looked up among the browser's children: the path field is placed above the kTreeId control,
// and the kStatusId control is hidden.
constexpr int kTreeId = 14145;
constexpr int kStatusId = 14147;
constexpr int kPathFieldId = 14148;
constexpr int kPathFieldHeight = 23;
constexpr int kPathFieldGap = 4;
// Field text longer than 259 characters is cut off by FieldText.
constexpr size_t kResultSize = 260;
// Window property that ties the browser to its state for the subclass procedure.
constexpr const char* kBrowserProperty = "QuillonFolderBrowser";

// Lives on BrowseForFolder's stack for the whole browse; the callback reaches it through lParam
// and BrowserProc through the window property. result follows the path field, and accepted is set
// only when OK passes the validator.
struct BrowserState {
  const FolderBrowseRequest* request = nullptr;
  const FolderValidator* validator = nullptr;
  std::string initialFolder;
  std::string result;
  bool accepted = false;
  // The browser's own procedure, to which messages are passed on; it is put back at WM_NCDESTROY.
  WNDPROC original = nullptr;
};

std::string FieldText(HWND browser) {
  char buffer[kResultSize] = {};
  GetDlgItemTextA(browser, kPathFieldId, buffer, static_cast<int>(sizeof buffer));
  return buffer;
}

void EnableOk(HWND browser, bool enabled) {
  SendMessageA(browser, BFFM_ENABLEOK, 0, enabled ? 1 : 0);
}

LRESULT CALLBACK BrowserProc(HWND browser, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = static_cast<BrowserState*>(GetPropA(browser, kBrowserProperty));
  // Messages that arrive before the property is set or after it is removed go to the default
  // procedure.
  if (!state) return DefWindowProcA(browser, message, wParam, lParam);
  if (message == WM_COMMAND) {
    int id = LOWORD(wParam);
    // Every change to the field, whether typed or set from the tree's selection, updates result;
    // OK is enabled only while the field is not empty.
    if (id == kPathFieldId && HIWORD(wParam) == EN_CHANGE) {
      state->result = FieldText(browser);
      EnableOk(browser, !state->result.empty());
      return 0;
    }
    if (id == IDOK) {
      state->result = FieldText(browser);
      // When the validator converts to false it counts as none and the text is accepted. OK then
      // falls through to the original procedure, which closes the browser.
      if (!*state->validator || (*state->validator)(state->result)) {
        state->accepted = true;
      } else {
        SetFocus(GetDlgItem(browser, kPathFieldId));
        // Not calling the original procedure keeps the browser open, with the field focused for
        // correction.
        return 0;  // stays open
      }
    }
  }
  // The original procedure is put back and the property removed before the last message is passed
  // on, so BrowserProc sees nothing after this.
  if (message == WM_NCDESTROY) {
    WNDPROC original = state->original;
    SetWindowLongPtrA(browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(browser, kBrowserProperty);
    return CallWindowProcA(original, browser, message, wParam, lParam);
  }
  return CallWindowProcA(state->original, browser, message, wParam, lParam);
}

void SetUpBrowser(HWND browser, BrowserState* state) {
  SetWindowTextA(browser, state->request->caption.c_str());
  SetPropA(browser, kBrowserProperty, state);
  state->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowserProc)));
  ShowWindow(GetDlgItem(browser, kStatusId), SW_HIDE);
  HWND tree = GetDlgItem(browser, kTreeId);
  RECT box = {};
  if (tree) {
    GetWindowRect(tree, &box);
    MapWindowPoints(nullptr, browser, reinterpret_cast<POINT*>(&box), 2);
  }
  // The field sits just above the tree: for a tree whose top is at 60 in client coordinates, the
  // field spans 33 to 56, leaving a 4-pixel gap.
  int top = box.top - kPathFieldGap - kPathFieldHeight;
  HWND field = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, box.left, top,
                               box.right - box.left, kPathFieldHeight, browser,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathFieldId)),
                               GetModuleHandleA(nullptr), nullptr);
  // The field takes the browser's font so it matches the other controls.
  SendMessageA(field, WM_SETFONT, SendMessageA(browser, WM_GETFONT, 0, 0), TRUE);
  // Selecting the start folder raises BFFM_SELCHANGED, which fills the field; TRUE marks the
  // lParam as a path string, not an item list.
  SendMessageA(browser, BFFM_SETSELECTIONA, TRUE,
               reinterpret_cast<LPARAM>(state->initialFolder.c_str()));
}

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
  auto* state = reinterpret_cast<BrowserState*>(data);
  if (message == BFFM_INITIALIZED) {
    SetUpBrowser(browser, state);
  } else if (message == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    // Only drive-letter folders can be installed to.
    bool usable = SHGetPathFromIDListA(reinterpret_cast<LPITEMIDLIST>(lParam), path) &&
                  path[0] != '\0' && path[1] == ':';
    if (!usable) path[0] = '\0';
    EnableOk(browser, usable);
    SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    // Setting the text raises EN_CHANGE in BrowserProc, which copies it into result.
    SetDlgItemTextA(browser, kPathFieldId, path);
  }
  return 0;
}

}  // namespace

std::optional<std::string> Win32Shell::BrowseForFolder(const FolderBrowseRequest& request,
                                                       const FolderValidator& validator) {
  // A refusing validator would keep a scripted browser open for ever.
  constexpr int kMaxScriptedAttempts = 100;
  // With an answerer set, no window is shown and the answerer is asked instead, at most 100 times.
  if (folderAnswerer_)
    return AnswerFolderBrowser(folderAnswerer_, request, validator, kMaxScriptedAttempts);
  BrowserState state;
  state.request = &request;
  state.validator = &validator;
  state.initialFolder = request.initialFolder;
  // Without an initial folder the browser starts at the process's current directory.
  if (state.initialFolder.empty()) {
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    state.initialFolder = current;
  }
  HWND owner = GetActiveWindow();
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.lpszTitle = request.prompt.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&state);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  // The chosen item is only freed: the answer is the field's text, not the tree's selection.
  if (chosen) CoTaskMemFree(chosen);
  // The owner is enabled again if it is still disabled after the browser closes.
  if (owner && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
  // Cancel, closing the window, or an OK that never passed the validator leaves accepted false.
  if (!state.accepted) return std::nullopt;
  return state.result;
}

}  // namespace platform::win32
