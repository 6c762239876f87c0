/*
 * Wraps a RegistryStore behind one mutex, so the worker's writes and the user-interface thread's
 * reads see one consistent registry. Reads answer straight from the in-memory store. Every change
 * goes through WriteThrough, which edits a copy, saves the copy to the file and only then swaps it
 * in. Changes that would leave the store as it is skip the save. A failed save is printed on
 * stderr and kept for lastError.
 */
#include "platform/sim/sim_registry.h"

#include <cstdio>
#include <utility>

#include "platform/sim/registry_text.h"

namespace platform::sim {

std::unique_ptr<SimRegistry> SimRegistry::Open(const std::string& path, std::string* error) {
  RegistryStore store;
  // Any load result other than kFailed, such as no file yet, opens a registry holding whatever the
  // loader put in store.
  if (LoadRegistryFile(path, &store, error) == RegistryLoad::kFailed) return nullptr;
  // The constructor is private, so the object is made with new here rather than through
  // make_unique.
  return std::unique_ptr<SimRegistry>(new SimRegistry(path, std::move(store)));
}

SimRegistry::SimRegistry(std::string path, RegistryStore store)
    : path_(std::move(path)), store_(std::move(store)) {}

template <typename Change>
long SimRegistry::WriteThrough(Change change) {
  // Each change copies the whole store, so store_ stays untouched if the change is refused or the
  // save fails.
  RegistryStore next = store_;
  long status = change(next);
  // A refused change, such as deleting a key that is not there, is returned as it is and nothing
  // is written.
  if (status != kRegOk) return status;
  std::string error;
  if (!SaveRegistryFile(next, path_, &error, fault_)) {
    // The caller may ignore the status, as installers often do; the run
    // still says that a change was lost.
    std::fprintf(stderr, "quillon-setup: registry change lost: %s\n", error.c_str());
    std::fflush(stderr);
    lastError_ = std::move(error);
    return kRegIoFailed;
  }
  // Reached only after the file holds next, so memory never runs ahead of the disk.
  store_ = std::move(next);
  return kRegOk;
}

long SimRegistry::CreateKey(RegRoot root, const std::string& key) {
  std::lock_guard lock(mutex_);
  // Opening an existing key changes nothing and needs no write.
  if (store_.KeyExists(root, key) == kRegOk) return kRegOk;
  return WriteThrough([&](RegistryStore& s) { return s.CreateKey(root, key); });
}

long SimRegistry::KeyExists(RegRoot root, const std::string& key) const {
  std::lock_guard lock(mutex_);
  return store_.KeyExists(root, key);
}

long SimRegistry::DeleteKey(RegRoot root, const std::string& key) {
  std::lock_guard lock(mutex_);
  return WriteThrough([&](RegistryStore& s) { return s.DeleteKey(root, key); });
}

long SimRegistry::SetValue(RegRoot root, const std::string& key, const std::string& name,
                           const RegValue& value) {
  std::lock_guard lock(mutex_);
  RegValue old;
  // A value counts as already set only when both its type and its bytes match. For example,
  // writing DWORD 1 over DWORD 1 returns kRegOk without touching the file, while the same bytes
  // under another type are written.
  if (store_.QueryValue(root, key, name, &old) == kRegOk && old.type == value.type &&
      old.data == value.data)
    return kRegOk;
  return WriteThrough([&](RegistryStore& s) { return s.SetValue(root, key, name, value); });
}

long SimRegistry::QueryValue(RegRoot root, const std::string& key, const std::string& name,
                             RegValue* value) const {
  std::lock_guard lock(mutex_);
  return store_.QueryValue(root, key, name, value);
}

long SimRegistry::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
  std::lock_guard lock(mutex_);
  return WriteThrough([&](RegistryStore& s) { return s.DeleteValue(root, key, name); });
}

long SimRegistry::EnumSubkeys(RegRoot root, const std::string& key,
                              std::vector<std::string>* names) const {
  std::lock_guard lock(mutex_);
  return store_.EnumSubkeys(root, key, names);
}

long SimRegistry::EnumValues(RegRoot root, const std::string& key,
                             std::vector<std::string>* names) const {
  std::lock_guard lock(mutex_);
  return store_.EnumValues(root, key, names);
}

std::string SimRegistry::lastError() const {
  std::lock_guard lock(mutex_);
  // Returned by value under the lock, since a failed write on another thread can replace it at any
  // time.
  return lastError_;
}

void SimRegistry::SetSaveFaultHook(SaveFaultHook hook) {
  std::lock_guard lock(mutex_);
  // WriteThrough reads the hook under the same mutex, so a hook set between changes applies from
  // the next save on.
  fault_ = std::move(hook);
}

}  // namespace platform::sim
