/*
 * Answers questions about the machine and the session through direct Windows calls: version,
 * folders, memory, screen, user, language, rights, processor identification and counters, clock,
 * sockets and environment. Each method is one query with no state kept between calls, and most
 * failures come back as an empty string, zero or nullopt rather than an error. The folder queries
 * use a MAX_PATH + 1 buffer and treat any length past MAX_PATH as a failure.
 */
#include "platform/win32/win32_system.h"

#include <winsock2.h>
// windows.h after winsock2.h, or the old socket header comes in.
#include <windows.h>
// The compiler's headers for CPUID and RDTSC after the system headers.
#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

namespace platform::win32 {

// info is zeroed and its size field set before the call; on failure a value-initialized
// VersionInfo is returned.
VersionInfo Win32System::Version() const {
  OSVERSIONINFOA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  BOOL answered = GetVersionExA(&info);
#pragma GCC diagnostic pop
  if (!answered) return {};
  return VersionInfo{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                     info.dwPlatformId, info.szCSDVersion};
}

std::string Win32System::WindowsDirectory() const {
  char buffer[MAX_PATH + 1];
  UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
  // The call returns the copied length without the terminator, or the size it needs when the
  // buffer is too small; zero and any length over MAX_PATH both give an empty string.
  return n && n <= MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string Win32System::SystemDirectory() const {
  char buffer[MAX_PATH + 1];
  UINT n = GetSystemDirectoryA(buffer, sizeof buffer);
  return n && n <= MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string Win32System::TempPath() const {
  char buffer[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  std::string path = n && n <= MAX_PATH ? std::string(buffer, n) : std::string();
  // The result always ends in a backslash so a file name can be appended; a failed query yields a
  // lone backslash.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

uint64_t Win32System::TotalPhysicalMemory() const {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  // dwLength must be set before the call; zero stands for a failed query.
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

int Win32System::ScreenWidth() const {
  return GetSystemMetrics(SM_CXSCREEN);
}
int Win32System::ScreenHeight() const {
  return GetSystemMetrics(SM_CYSCREEN);
}

int Win32System::ColorBits() const {
  HDC dc = GetDC(nullptr);
  // Bits per pixel times colour planes, e.g. 32 × 1 = 32 on a true-colour display.
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  return bits;
}

std::string Win32System::UserName() const {
  char buffer[256];
  DWORD size = sizeof buffer;
  // On success size counts the terminator, so size - 1 is the name's length: a five-letter name
  // comes back with size 6.
  if (!GetUserNameA(buffer, &size) || size == 0) return {};
  return std::string(buffer, size - 1);
}

uint16_t Win32System::SystemDefaultUILanguage() const {
  // Looked up at run time: the 98 family and NT 4 have no such call.
  HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
  if (kernel == nullptr) return 0;
  using Query = LANGID(WINAPI*)();
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "GetSystemDefaultUILanguage")));
  uint16_t language = query ? query() : 0;
  // The function is called before this reference to the library is released.
  FreeLibrary(kernel);
  return language;
}

bool Win32System::IsAdministrator() const {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID admins = nullptr;
  // Builds the SID of the built-in Administrators group: the NT authority with two
  // sub-authorities, the built-in domain and the administrators alias.
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                0, 0, 0, 0, &admins))
    return false;
  BOOL member = FALSE;
  // A null token checks the calling thread's effective token; a failed check counts as not a
  // member.
  if (!CheckTokenMembership(nullptr, admins, &member)) member = FALSE;
  FreeSid(admins);
  return member != FALSE;
}

std::optional<CpuidRegisters> Win32System::CpuId(uint32_t leaf) const {
  // The compiler's test for the instruction (the identification flag on
  // 32-bit processors) stands in for a guard against its fault.
  if (__get_cpuid_max(0, nullptr) == 0) return std::nullopt;
  CpuidRegisters r;
  __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

uint64_t Win32System::TimeStampCounter() const {
  return __rdtsc();
}

uint64_t Win32System::PerformanceCounter() const {
  LARGE_INTEGER count;
  // Zero stands for a failed query in both counter methods, so a caller dividing a count by the
  // frequency must check the frequency first.
  return QueryPerformanceCounter(&count) ? static_cast<uint64_t>(count.QuadPart) : 0;
}

uint64_t Win32System::PerformanceFrequency() const {
  LARGE_INTEGER frequency;
  return QueryPerformanceFrequency(&frequency) ? static_cast<uint64_t>(frequency.QuadPart) : 0;
}

LocalTime Win32System::Now() const {
  SYSTEMTIME t;
  GetLocalTime(&t);
  // Local time, not UTC, down to the millisecond.
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

bool Win32System::StartSockets() {
  WSADATA data;
  // Asks Winsock for version 1.1; true only when startup reports no error.
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

std::optional<std::string> Win32System::GetEnvironment(const std::string& name) const {
  // 32768 bytes fits the largest environment value Windows allows, 32767 characters plus the
  // terminator.
  char buffer[32768];
  DWORD n = GetEnvironmentVariableA(name.c_str(), buffer, sizeof buffer);
  // A zero length with ERROR_ENVVAR_NOT_FOUND means unset; a zero length without it is a set but
  // empty variable and gives an empty string.
  if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  // A result of at least the buffer size is the size the value would need, so the value is
  // reported as absent rather than cut short.
  if (n >= sizeof buffer) return std::nullopt;
  return std::string(buffer, n);
}

bool Win32System::SetEnvironment(const std::string& name, const std::string& value) {
  return SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0;
}

}  // namespace platform::win32
