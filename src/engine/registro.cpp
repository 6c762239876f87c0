/*
 * Wraps registry reads and writes for the install script, cutting every subkey, name and data to
 * kMaxRegistryText first. The free functions at the end read the REGISTRYKEYS and REGISTRY
 * sections, log each key and value for the uninstaller and hand them to a CRegistro. Writes go
 * only into keys that already exist, so WriteRegistryEntries creates all keys before it writes any
 * value.
 */
#include "engine/registro.h"

#include "engine/action_support.h"
#include "engine/script_number.h"

namespace engine {

namespace {

using platform::RegRoot;

// Serves both to strip root names written inside a path and to find which roots a script path
// names.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                  "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

std::string Cut(const std::string& text) {
  // Longer text is truncated rather than refused.
  return text.size() > kMaxRegistryText ? text.substr(0, kMaxRegistryText) : text;
}

void RemoveAll(std::string& text, const std::string& what) {
  // Removes every occurrence, not only a leading one, searching again from the start after each
  // erase.
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

}  // namespace

std::string CRegistro::ReadString(RegRoot root, const std::string& subkey,
                                  const std::string& name) const {
  platform::RegValue value;
  // Any failure, a missing value included, reads as empty text.
  if (registry_.QueryValue(root, Cut(subkey), Cut(name), &value) != platform::kRegOk) return "";
  std::string text(value.data.begin(), value.data.end());
  // The data is cut at the first zero byte, which drops the stored terminator and anything after
  // it. The value type is not checked, so a DWORD reads as its raw bytes up to a zero.
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::string CRegistro::ReadMachineString(const std::string& subkey, const std::string& name) const {
  return ReadString(RegRoot::kLocalMachine, subkey, name);
}

std::string CRegistro::ReadUserString(const std::string& subkey, const std::string& name) const {
  return ReadString(RegRoot::kCurrentUser, subkey, name);
}

bool CRegistro::WriteString(RegRoot root, const std::string& subkey, const std::string& name,
                            const std::string& data) {
  const std::string key = Cut(subkey);
  // The key must already exist; the write does not create it and returns false instead.
  if (registry_.KeyExists(root, key) != platform::kRegOk) return false;
  const std::string text = Cut(data);
  platform::RegValue value;
  value.type = platform::kRegSz;
  value.data.assign(text.begin(), text.end());
  // The terminating zero is stored as part of the data.
  value.data.push_back(0);
  return registry_.SetValue(root, key, Cut(name), value) == platform::kRegOk;
}

bool CRegistro::WriteMachineString(const std::string& subkey, const std::string& name,
                                   const std::string& data) {
  return WriteString(RegRoot::kLocalMachine, subkey, name, data);
}

bool CRegistro::WriteUserString(const std::string& subkey, const std::string& name,
                                const std::string& data) {
  return WriteString(RegRoot::kCurrentUser, subkey, name, data);
}

bool CRegistro::WriteClassesString(const std::string& subkey, const std::string& name,
                                   const std::string& data) {
  return WriteString(RegRoot::kClassesRoot, subkey, name, data);
}

bool CRegistro::WriteDword(RegRoot root, const std::string& subkey, const std::string& name,
                           uint32_t number) {
  const std::string key = Cut(subkey);
  if (registry_.KeyExists(root, key) != platform::kRegOk) return false;
  platform::RegValue value;
  value.type = platform::kRegDword;
  // Bytes are stored lowest first: 0x12345678 becomes 78 56 34 12.
  for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<uint8_t>(number >> (8 * i)));
  return registry_.SetValue(root, key, Cut(name), value) == platform::kRegOk;
}

bool CRegistro::WriteMachineDword(const std::string& subkey, const std::string& name,
                                  uint32_t value) {
  return WriteDword(RegRoot::kLocalMachine, subkey, name, value);
}

bool CRegistro::WriteBinary(RegRoot root, const std::string& subkey, const std::string& name,
                            const std::string& bytes) {
  const std::string key = Cut(subkey);
  if (registry_.KeyExists(root, key) != platform::kRegOk) return false;
  const std::string text = Cut(bytes);
  platform::RegValue value;
  value.type = platform::kRegBinary;
  value.data.assign(text.begin(), text.end());
  // Binary data also gets a trailing zero byte, one more than the text holds.
  value.data.push_back(0);
  return registry_.SetValue(root, key, Cut(name), value) == platform::kRegOk;
}

bool CRegistro::CreateKey(RegRoot root, const std::string& subkey) {
  const std::string key = Cut(subkey);
  // An existing key counts as created.
  if (registry_.KeyExists(root, key) == platform::kRegOk) return true;
  return registry_.CreateKey(root, key) == platform::kRegOk;
}

bool CRegistro::CreateMachineKey(const std::string& subkey) {
  return CreateKey(RegRoot::kLocalMachine, subkey);
}

bool CRegistro::DeleteValue(int selector, const std::string& subkey, const std::string& name) {
  // Only 1 (local machine) and 0 (current user) are accepted; any other selector fails.
  if (selector != 0 && selector != 1) return false;
  const RegRoot root = selector == 1 ? RegRoot::kLocalMachine : RegRoot::kCurrentUser;
  return registry_.DeleteValue(root, Cut(subkey), Cut(name)) == platform::kRegOk;
}

bool CRegistro::CreateKeyPath(const std::string& rootName, const std::string& path) {
  std::string subkey = path;
  // For example, HKEY_LOCAL_MACHINE\Software\App leaves Software\App, and the root comes from
  // rootName alone.
  for (const char* name : kRootNames) RemoveAll(subkey, std::string(name) + "\\");
  RegRoot root;
  if (!platform::ParseRegRoot(rootName, &root)) return false;
  return CreateKey(root, subkey);
}

void CreateRegistryKey(ActionContext& context, CRegistro& registro, const std::string& rootName,
                       const std::string& path) {
  const std::string expanded = context.Expand(path);
  // The key is logged before it is created and whether or not creation succeeds.
  context.uninstall.LogUninstall("REGKEY", expanded);
  registro.CreateKeyPath(rootName, expanded);
}

void WriteRegistryValue(CRegistro& registro, const std::string& rootName, const std::string& subkey,
                        const std::string& name, const std::string& data, const std::string& type) {
  std::string kind = type;
  // The numbers 0, 1 and 2 are accepted in place of the type names; any other type text writes
  // nothing.
  if (kind == "0") kind = "String";
  if (kind == "1") kind = "DWORD";
  if (kind == "2") kind = "Binary";
  RegRoot root;
  if (!platform::ParseRegRoot(rootName, &root)) return;
  if (kind == "String")
    registro.WriteString(root, subkey, name, data);
  else if (kind == "DWORD")
    registro.WriteDword(root, subkey, name, static_cast<uint32_t>(ScriptInt(data)));
  else if (kind == "Binary")
    registro.WriteBinary(root, subkey, name, data);
}

void WriteRegistryEntries(ActionContext& context, CRegistro& registro) {
  const int keys = ReadEntryCount(context, "REGISTRYKEYS", 20);
  for (int i = 0; i < keys; ++i) {
    std::string path = context.Read("REGISTRYKEYS", std::to_string(i));
    if (!path.empty() && path.back() == '\\') path.pop_back();
    // A path that contains several root names creates the key, and logs it, once for each of them.
    for (const char* rootName : kRootNames)
      if (path.find(rootName) != std::string::npos)
        CreateRegistryKey(context, registro, rootName, path);
  }

  const int values = ReadEntryCount(context, "REGISTRY", 20);
  for (int i = 0; i < values; ++i) {
    const std::string index = std::to_string(i);
    const std::string full = context.Read("REGISTRY", "A" + index);
    const std::string name = context.Read("REGISTRY", "B" + index);
    // Only the data is expanded; the root, subkey and name stay as written.
    const std::string data = context.Expand(context.Read("REGISTRY", "C" + index));
    const std::string type = context.Read("REGISTRY", "D" + index);
    const size_t slash = full.find('\\');
    const std::string rootName = slash == std::string::npos ? full : full.substr(0, slash);
    // The subkey is written as the script has it: macros in it stay literal.
    const std::string subkey = slash == std::string::npos ? "" : full.substr(slash + 1);
    WriteRegistryValue(registro, rootName, subkey, name, data, type);
    // The value is logged whether or not the write succeeded.
    context.uninstall.LogUninstall("REGVAL", rootName + "\\" + subkey + name);
  }
}

}  // namespace engine
