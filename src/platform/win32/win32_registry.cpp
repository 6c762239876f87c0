/*
 * Maps each registry operation to the Windows registry API, opening the named key under one of
 * five roots for the length of a single call and closing it before returning. Every method returns
 * the Windows status code, ERROR_SUCCESS on success, so a failure to open the key and a failure of
 * the operation itself reach the caller the same way. Reads that fill a buffer or a list size it
 * from the API's own answers.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// An enum value outside the five listed cases falls through to the local-machine root.
HKEY RootHandle(RegRoot root) {
  switch (root) {
    case RegRoot::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegRoot::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RegRoot::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegRoot::kUsers:
      return HKEY_USERS;
    case RegRoot::kCurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  return HKEY_LOCAL_MACHINE;
}

// Opens a key for the duration of one call.
class OpenKey {
 public:
  // status records the open's result, and the destructor closes key only when that open succeeded.
  OpenKey(RegRoot root, const std::string& path, REGSAM access) {
    status = RegOpenKeyExA(RootHandle(root), path.c_str(), 0, access, &key);
  }
  ~OpenKey() {
    if (status == ERROR_SUCCESS) RegCloseKey(key);
  }
  HKEY key = nullptr;
  long status;
};

}  // namespace

// Creates the key, or opens it if it already exists, only to close it at once; the status alone
// tells whether the path now exists.
long Win32Registry::CreateKey(RegRoot root, const std::string& path) {
  HKEY key;
  long status = RegCreateKeyExA(RootHandle(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

// Returns the open's status rather than a yes or no: ERROR_SUCCESS when the key opens for reading,
// otherwise the reason it did not, such as a missing key or denied access.
long Win32Registry::KeyExists(RegRoot root, const std::string& path) const {
  return OpenKey(root, path, KEY_READ).status;
}

// Passes the path straight to the API with no key opened first.
long Win32Registry::DeleteKey(RegRoot root, const std::string& path) {
  return RegDeleteKeyA(RootHandle(root), path.c_str());
}

long Win32Registry::SetValue(RegRoot root, const std::string& path, const std::string& name,
                             const RegValue& value) {
  OpenKey k(root, path, KEY_SET_VALUE);
  if (k.status != ERROR_SUCCESS) return k.status;
  // Exactly data.size() bytes are written with value.type as the registry type, so any terminator
  // a string value carries must already be in data.
  return RegSetValueExA(k.key, name.c_str(), 0, value.type, value.data.data(),
                        static_cast<DWORD>(value.data.size()));
}

long Win32Registry::QueryValue(RegRoot root, const std::string& path, const std::string& name,
                               RegValue* value) const {
  OpenKey k(root, path, KEY_QUERY_VALUE);
  if (k.status != ERROR_SUCCESS) return k.status;
  DWORD type = 0, size = 0;
  // First call asks only for the type and the size, with no buffer.
  long status = RegQueryValueExA(k.key, name.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  value->type = type;
  // Second call fills a buffer of that size; size then holds the byte count the API reports, and
  // data is resized to match it.
  value->data.assign(size, 0);
  status = RegQueryValueExA(k.key, name.c_str(), nullptr, &type, value->data.data(), &size);
  value->data.resize(size);
  return status;
}

long Win32Registry::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
  OpenKey k(root, path, KEY_SET_VALUE);
  if (k.status != ERROR_SUCCESS) return k.status;
  return RegDeleteValueA(k.key, name.c_str());
}

long Win32Registry::EnumSubkeys(RegRoot root, const std::string& path,
                                std::vector<std::string>* names) const {
  OpenKey k(root, path, KEY_ENUMERATE_SUB_KEYS);
  if (k.status != ERROR_SUCCESS) return k.status;
  // names is cleared only after the key opens, so on an open failure it keeps whatever the caller
  // had in it.
  names->clear();
  // 256 bytes fits the longest key name the registry allows, 255 characters plus the terminator;
  // size is reset each pass because every call overwrites it with the length of the name just
  // read.
  char buffer[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof buffer;
    long status = RegEnumKeyExA(k.key, i, buffer, &size, nullptr, nullptr, nullptr, nullptr);
    // Running out of indexes is the normal end and reports success; any other error stops the walk
    // with the names gathered so far left in names.
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    names->emplace_back(buffer, size);
  }
}

long Win32Registry::EnumValues(RegRoot root, const std::string& path,
                               std::vector<std::string>* names) const {
  OpenKey k(root, path, KEY_QUERY_VALUE);
  if (k.status != ERROR_SUCCESS) return k.status;
  names->clear();
  // 16384 bytes fits the longest value name the registry allows, with size reset on each pass for
  // the same reason as in EnumSubkeys.
  char buffer[16384];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof buffer;
    long status = RegEnumValueA(k.key, i, buffer, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    names->emplace_back(buffer, size);
  }
}

}  // namespace platform::win32
