// The sim machine's registry: a RegistryStore kept in the machine's
// registry.reg. Every change is written through before it is reported done,
// so the file always holds the registry that callers have seen.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/sim/atomic_file.h"
#include "platform/sim/registry_store.h"

namespace platform::sim {

// Safe to use from several threads: the installation worker writes while
// the user-interface thread reads.
class SimRegistry : public Registry {
 public:
  // Loads the file, or starts an empty registry when there is none yet (the
  // file is then written with the first change). A damaged or unreadable
  // file gives null and the reason in `error`, e.g.
  // "registry.reg: line 12: bad hex byte 'zz'".
  static std::unique_ptr<SimRegistry> Open(const std::string& path, std::string* error);

  long CreateKey(RegRoot root, const std::string& key) override;
  long KeyExists(RegRoot root, const std::string& key) const override;
  long DeleteKey(RegRoot root, const std::string& key) override;
  long SetValue(RegRoot root, const std::string& key, const std::string& name,
                const RegValue& value) override;
  long QueryValue(RegRoot root, const std::string& key, const std::string& name,
                  RegValue* value) const override;
  long DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
  long EnumSubkeys(RegRoot root, const std::string& key,
                   std::vector<std::string>* names) const override;
  long EnumValues(RegRoot root, const std::string& key,
                  std::vector<std::string>* names) const override;

  const std::string& path() const { return path_; }
  // Why the last change could not be written (kRegIoFailed), for logs.
  std::string lastError() const;
  // Tests make a save fail part-way through this.
  void SetSaveFaultHook(SaveFaultHook hook);

 private:
  SimRegistry(std::string path, RegistryStore store);

  // Applies `change` to a copy of the store and saves the copy; only when
  // the file is written does the copy become the registry. A failed write
  // leaves both the file and the registry as they were.
  template <typename Change>
  long WriteThrough(Change change);

  const std::string path_;
  mutable std::mutex mutex_;
  RegistryStore store_;
  std::string lastError_;
  SaveFaultHook fault_;
};

}  // namespace platform::sim
