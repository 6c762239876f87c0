// CRegistro: the thin registry object every registry access of the setup
// goes through, and the engine's registry phase (REGISTRYKEYS, REGISTRY).
#pragma once

#include <cstdint>
#include <string>

#include "engine/action_context.h"
#include "platform/registry.h"

namespace engine {

// Subkeys, value names and data are formatted into 256-byte buffers.
constexpr size_t kMaxRegistryText = 255;

class CRegistro {
 public:
  explicit CRegistro(platform::Registry& registry) : registry_(registry) {}
  virtual ~CRegistro() = default;

  // Reads give the value's text, or "" when the key or value is missing.
  std::string ReadMachineString(const std::string& subkey, const std::string& name) const;
  std::string ReadUserString(const std::string& subkey, const std::string& name) const;
  std::string ReadString(platform::RegRoot root, const std::string& subkey,
                         const std::string& name) const;

  // Writes need the key to exist already; they never create it.
  bool WriteMachineString(const std::string& subkey, const std::string& name,
                          const std::string& data);
  bool WriteUserString(const std::string& subkey, const std::string& name, const std::string& data);
  bool WriteClassesString(const std::string& subkey, const std::string& name,
                          const std::string& data);
  bool WriteString(platform::RegRoot root, const std::string& subkey, const std::string& name,
                   const std::string& data);
  bool WriteMachineDword(const std::string& subkey, const std::string& name, uint32_t value);
  bool WriteDword(platform::RegRoot root, const std::string& subkey, const std::string& name,
                  uint32_t value);
  bool WriteBinary(platform::RegRoot root, const std::string& subkey, const std::string& name,
                   const std::string& bytes);

  // Creates the key (and its parents) when it cannot be opened.
  bool CreateMachineKey(const std::string& subkey);
  bool CreateKey(platform::RegRoot root, const std::string& subkey);
  // Selector 1: HKEY_LOCAL_MACHINE, 0: HKEY_CURRENT_USER; anything else
  // deletes nothing.
  bool DeleteValue(int selector, const std::string& subkey, const std::string& name);
  // Drops every "HKEY_...\" root prefix from `path` and creates the rest
  // under the root named exactly `rootName`.
  bool CreateKeyPath(const std::string& rootName, const std::string& path);

 private:
  platform::Registry& registry_;
};

// The engine's operations of the registry phase.
void CreateRegistryKey(ActionContext& context, CRegistro& registro, const std::string& rootName,
                       const std::string& path);
// `type` is "0"/"String", "1"/"DWORD" or "2"/"Binary"; anything else
// writes nothing. A DWORD is the data read as atoi reads it; a Binary value
// is the text's own bytes with its terminator.
void WriteRegistryValue(CRegistro& registro, const std::string& rootName, const std::string& subkey,
                        const std::string& name, const std::string& data, const std::string& type);

// REGISTRYKEYS, then REGISTRY, each entry logged for the uninstaller.
void WriteRegistryEntries(ActionContext& context, CRegistro& registro);

}  // namespace engine
