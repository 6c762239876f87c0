/*
 * Keeps the registry tree in memory as nested Key objects, one per root. Each key holds subkeys
 * and values in maps keyed by the folded name, while keeping each name as first written.
 * SplitKeyPath checks every key path before a lookup, so the operations refuse the same malformed
 * paths, and Find walks the folded names from a root. MakeKey and PutValue serve code that fills a
 * whole tree: they create missing parents and hold values to the same name and data limits.
 */
#include "platform/sim/registry_store.h"

#include <utility>

namespace platform::sim {

namespace {

size_t RootIndex(RegRoot root) {
  return static_cast<size_t>(root);
}

// Characters no name may hold: they cannot be written in the text form.
bool HasLineBreakOrZero(std::string_view s) {
  // The explicit length 3 keeps the zero byte in the set; a plain literal would end at it.
  return s.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// Returns a description of the first limit broken, or an empty string. The name's length is
// checked first, then its characters, then the data size.
std::string ValueProblem(const std::string& name, const RegValue& value) {
  if (name.size() > kMaxValueNameLength)
    return "value name longer than " + std::to_string(kMaxValueNameLength) + " bytes";
  if (HasLineBreakOrZero(name)) return "line break or zero byte in value name";
  if (value.data.size() > kMaxValueData)
    return "value data longer than " + std::to_string(kMaxValueData) + " bytes";
  return {};
}

}  // namespace

// ---- Names -----------------------------------------------------------------

std::string SplitKeyPath(std::string_view path, std::vector<std::string>* names) {
  names->clear();
  // Only one trailing backslash goes: "a\b\" gives {a, b}, while "a\b\\" ends in an empty name and
  // is refused. "" and "\" give no names, meaning the root itself.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return {};
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (name.empty()) return "empty key name";
    if (name.size() > kMaxKeyNameLength)
      return "key name longer than " + std::to_string(kMaxKeyNameLength) + " bytes";
    if (HasLineBreakOrZero(name)) return "line break or zero byte in key name";
    names->emplace_back(name);
    // Depth is checked after the name is added, so 512 names pass and a 513th fails.
    if (names->size() > kMaxKeyDepth)
      return "key path deeper than " + std::to_string(kMaxKeyDepth) + " levels";
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

// ---- Keys ------------------------------------------------------------------

RegistryStore::Key::Key(const Key& other) : name(other.name), values(other.values) {
  // Subkeys are held by unique_ptr, so each one is cloned recursively to make the copy deep.
  for (const auto& [folded, sub] : other.subkeys)
    subkeys.emplace(folded, std::make_unique<Key>(*sub));
}

RegistryStore::Key& RegistryStore::Key::operator=(const Key& other) {
  // Copies into a temporary and moves it in, so a throw during the copy leaves this key unchanged.
  if (this != &other) *this = Key(other);
  return *this;
}

RegistryStore::RegistryStore() {
  // roots_ is indexed by the enum's numeric value, and each root key is given its display name.
  for (RegRoot r : kRegRoots) roots_[RootIndex(r)].name = RegRootName(r);
}

const RegistryStore::Key& RegistryStore::Root(RegRoot root) const {
  return roots_[RootIndex(root)];
}

RegistryStore::Key& RegistryStore::MakeKey(RegRoot root, const std::vector<std::string>& names,
                                           size_t* added) {
  *added = 0;
  Key* key = &roots_[RootIndex(root)];
  for (const std::string& name : names) {
    // try_emplace finds the child by folded name or inserts an empty slot. Only a new slot gets a
    // Key and the name as given, so a later write in another case keeps the first case. Once one
    // name is new, every name after it is new too, so the added ones are always the last.
    auto [it, isNew] = key->subkeys.try_emplace(FoldName(name));
    if (isNew) {
      it->second = std::make_unique<Key>();
      it->second->name = name;
      ++*added;
    }
    key = it->second.get();
  }
  return *key;
}

std::string RegistryStore::PutValue(Key& key, const std::string& name, const RegValue& value) {
  std::string problem = ValueProblem(name, value);
  if (!problem.empty()) return problem;
  // An existing value keeps its first-written name and takes the new data.
  auto [it, isNew] = key.values.try_emplace(FoldName(name));
  if (isNew) it->second.name = name;
  it->second.value = value;
  return {};
}

// ---- Tree operations -------------------------------------------------------

const RegistryStore::Key* RegistryStore::Find(RegRoot root, const std::string& path) const {
  std::vector<std::string> names;
  // A malformed path finds nothing; the reason is not passed on.
  if (!SplitKeyPath(path, &names).empty()) return nullptr;
  const Key* key = &roots_[RootIndex(root)];
  for (const auto& name : names) {
    auto it = key->subkeys.find(FoldName(name));
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

RegistryStore::Key* RegistryStore::Find(RegRoot root, const std::string& path) {
  // The mutable overload reuses the const walk and casts the result back.
  return const_cast<Key*>(std::as_const(*this).Find(root, path));
}

long RegistryStore::CreateKey(RegRoot root, const std::string& path) {
  std::vector<std::string> names;
  if (!SplitKeyPath(path, &names).empty()) return kRegInvalidParameter;
  size_t added;
  // Creating a key that already exists also returns success; the count of new keys is not used.
  MakeKey(root, names, &added);
  return kRegOk;
}

long RegistryStore::KeyExists(RegRoot root, const std::string& path) const {
  return Find(root, path) ? kRegOk : kRegNotFound;
}

long RegistryStore::DeleteKey(RegRoot root, const std::string& path) {
  std::vector<std::string> names;
  // Unlike CreateKey, a malformed path here reports not found rather than an invalid parameter.
  if (!SplitKeyPath(path, &names).empty()) return kRegNotFound;
  if (names.empty()) return kRegAccessDenied;  // a root cannot be deleted
  Key* parent = &roots_[RootIndex(root)];
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    auto it = parent->subkeys.find(FoldName(names[i]));
    if (it == parent->subkeys.end()) return kRegNotFound;
    parent = it->second.get();
  }
  auto it = parent->subkeys.find(FoldName(names.back()));
  if (it == parent->subkeys.end()) return kRegNotFound;
  // A key with subkeys is refused; values alone do not block its deletion.
  if (!it->second->subkeys.empty()) return kRegAccessDenied;
  parent->subkeys.erase(it);
  return kRegOk;
}

long RegistryStore::SetValue(RegRoot root, const std::string& path, const std::string& name,
                             const RegValue& value) {
  Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  // Any limit the name or data breaks maps to the invalid-parameter code, and nothing is set.
  return PutValue(*key, name, value).empty() ? kRegOk : kRegInvalidParameter;
}

long RegistryStore::QueryValue(RegRoot root, const std::string& path, const std::string& name,
                               RegValue* value) const {
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  auto it = key->values.find(FoldName(name));
  if (it == key->values.end()) return kRegNotFound;
  // A null value pointer only tests whether the value exists.
  if (value) *value = it->second.value;
  return kRegOk;
}

long RegistryStore::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
  Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  return key->values.erase(FoldName(name)) ? kRegOk : kRegNotFound;
}

long RegistryStore::EnumSubkeys(RegRoot root, const std::string& path,
                                std::vector<std::string>* names) const {
  names->clear();
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  // Names come in the order of their folded forms, each with its first-written case.
  for (const auto& [folded, sub] : key->subkeys) names->push_back(sub->name);
  return kRegOk;
}

long RegistryStore::EnumValues(RegRoot root, const std::string& path,
                               std::vector<std::string>* names) const {
  names->clear();
  const Key* key = Find(root, path);
  if (!key) return kRegNotFound;
  for (const auto& [folded, v] : key->values) names->push_back(v.name);
  return kRegOk;
}

}  // namespace platform::sim
