#include "platform/win32/win32_process.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

namespace {

class Win32ProcessHandle : public ProcessHandle {
 public:
  explicit Win32ProcessHandle(HANDLE h) : handle(h) {}
  ~Win32ProcessHandle() override { CloseHandle(handle); }
  HANDLE handle;
};

}  // namespace

std::unique_ptr<ProcessHandle> Win32Process::Start(const std::string& commandLine,
                                                   const std::string& folder, ShowMode show) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION info{};
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  return std::make_unique<Win32ProcessHandle>(info.hProcess);
}

uint32_t Win32Process::WaitPumping(ProcessHandle& handle) {
  HANDLE h = static_cast<Win32ProcessHandle&>(handle).handle;
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_FAILED) break;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(h, &code);
  return code;
}

bool Win32Process::RestartSystem() {
  // On the NT family the caller must hold the shutdown privilege; it is
  // present but disabled for ordinary users, so switch it on first.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
  }
  return ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0) != 0;
}

void Win32Process::EndProcess(uint32_t exitStatus) {
  // Never the exit code read while running (STILL_ACTIVE, 259): every
  // caller would take the ended process for one still running.
  TerminateProcess(GetCurrentProcess(), exitStatus);
  ExitProcess(exitStatus);  // not reached
}

bool Win32Process::CanLoadLibrary(const std::string& name) {
  HMODULE module = LoadLibraryA(name.c_str());
  return module != nullptr;  // kept loaded, as the program expects to use it
}

std::optional<int> Win32Process::CallLibrary(const std::string& library,
                                             const std::string& function, std::string& buffer) {
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) return std::nullopt;
  using Export = int(WINAPI*)(int, char*);
  auto call = reinterpret_cast<Export>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, function.c_str())));
  if (!call) {
    FreeLibrary(module);
    return std::nullopt;
  }
  // The function may write anywhere in its buffer, and may leave it
  // without a terminator.
  std::vector<char> text(kLibraryBufferSize + 1, '\0');
  buffer.copy(text.data(), kLibraryBufferSize - 1);
  const int result = call(0, text.data());
  text[kLibraryBufferSize] = '\0';
  buffer = text.data();
  FreeLibrary(module);
  return result;
}

}  // namespace platform::win32
