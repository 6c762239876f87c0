// registry_probe: writes values of each type through the win32 backend,
// reads them back and prints what it found, one "name=result" per line.
#include <cstdio>
#include <string>

#include "platform/win32/win32_registry.h"

using platform::RegRoot;
using platform::RegValue;

namespace {

// Formats bytes as lowercase two-digit hex joined by commas, so {0x10,0,0,0} gives "10,00,00,00";
// byte holds at most ",ff" plus its terminating zero.
std::string Hex(const std::vector<uint8_t>& data) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
    out += byte;
  }
  return out;
}

}  // namespace

int main() {
  platform::win32::Win32Registry reg;
  const std::string key = "Software\\Quillon Probe\\Nested\\";  // trailing backslash on purpose
  std::printf("create=%ld\n", reg.CreateKey(RegRoot::kCurrentUser, key));
  std::printf("set_sz=%ld\n", reg.SetString(RegRoot::kCurrentUser, key, "Text", "Hello World"));
  // Four little-endian bytes of a DWORD with the value 16.
  RegValue dword{platform::kRegDword, {0x10, 0, 0, 0}};
  std::printf("set_dword=%ld\n", reg.SetValue(RegRoot::kCurrentUser, key, "Count", dword));
  RegValue binary{platform::kRegBinary, {'0', '1', ' ', '0', '2', 0}};
  std::printf("set_binary=%ld\n", reg.SetValue(RegRoot::kCurrentUser, key, "Blob", binary));
  // The name is read back as "text" though it was written as "Text", and "COUNT" below stands for
  // "Count", so the output shows how the backend matches value names across case.
  std::printf("get_sz=%s\n", reg.GetString(RegRoot::kCurrentUser, key, "text").c_str());
  RegValue back;
  long status = reg.QueryValue(RegRoot::kCurrentUser, key, "COUNT", &back);
  std::printf("get_dword=%ld type=%u data=%s\n", status, back.type, Hex(back.data).c_str());
  status = reg.QueryValue(RegRoot::kCurrentUser, key, "Blob", &back);
  std::printf("get_binary=%ld type=%u data=%s\n", status, back.type, Hex(back.data).c_str());
  std::printf("missing=%ld\n", reg.QueryValue(RegRoot::kCurrentUser, key, "Nope", &back));
  std::vector<std::string> names;
  reg.EnumValues(RegRoot::kCurrentUser, key, &names);
  std::printf("values=%zu\n", names.size());
  // The parent still holds the Nested key, so this line shows whether DeleteKey removes a key that
  // has subkeys: ok when it returns zero, refused for any other status.
  std::printf(
      "delete_parent=%s\n",
      reg.DeleteKey(RegRoot::kCurrentUser, "Software\\Quillon Probe") == 0 ? "ok" : "refused");
  return 0;
}
