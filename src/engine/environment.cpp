#include "engine/environment.h"

#include "engine/action_support.h"
#include "platform/windows_text.h"

namespace engine {

namespace {

bool HasElement(const std::string& list, const std::string& element) {
  size_t start = 0;
  for (;;) {
    const size_t end = list.find(';', start);
    const std::string part = list.substr(start, end == std::string::npos ? end : end - start);
    if (platform::SameName(part, element)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

}  // namespace

bool SetEnvironmentEntry(ActionContext& ctx, const std::string& name, const std::string& value,
                         const std::string& mode, const std::string& appendFlag,
                         const std::string& scope) {
  platform::RegRoot root;
  std::string key;
  if (scope == "User") {
    root = platform::RegRoot::kCurrentUser;
    key = kUserEnvironmentKey;
  } else if (scope == "System") {
    root = platform::RegRoot::kLocalMachine;
    key = kSystemEnvironmentKey;
  } else {
    return false;
  }
  // A nameless variable would be the key's default value.
  if (name.empty()) {
    Log(ctx.log, "Environment entry without a name; skipped");
    return false;
  }
  platform::Registry& registry = ctx.platform.registry;
  if (mode == "Remove") return registry.DeleteValue(root, key, name) == platform::kRegOk;

  // An existing expandable value (the system Path is one) stays expandable,
  // or the %SystemRoot% parts in it would stop working.
  platform::RegValue current;
  const bool exists = registry.QueryValue(root, key, name, &current) == platform::kRegOk;
  uint32_t type =
      exists && current.type == platform::kRegExpandSz ? platform::kRegExpandSz : platform::kRegSz;
  std::string text = value;
  if (appendFlag == "Append") {
    // The whole current value: a cut one written back would lose entries.
    const std::string before = registry.GetString(root, key, name);
    // A reinstall appends the same entry again; once is enough.
    if (exists && HasElement(before, value)) return true;
    text = before + ";" + value;
  }
  if (text.size() > kMaxEnvironmentValue) {
    Log(ctx.log, "Environment variable " + name + " would be longer than " +
                     std::to_string(kMaxEnvironmentValue) + " characters; left unchanged");
    return false;
  }
  platform::RegValue written;
  written.type = type;
  written.data.assign(text.begin(), text.end());
  written.data.push_back(0);
  if (registry.SetValue(root, key, name, written) != platform::kRegOk) {
    Log(ctx.log, "Environment variable " + name + " could not be written");
    return false;
  }
  // The uninstaller deletes a logged variable whole; one that existed before
  // and was only extended (a Path) must survive the removal, so only the
  // part appended is logged, under a kind that older readers skip.
  const std::string valuePath = std::string(platform::RegRootName(root)) + "\\" + key + "\\" + name;
  if (appendFlag == "Append" && exists) {
    ctx.uninstall.LogUninstall("ENVAPPEND", valuePath + "\t;" + value);
    return true;
  }
  ctx.uninstall.LogUninstall("REGVAL", valuePath);
  return true;
}

int WriteEnvironment(ActionContext& ctx) {
  const int count = ReadEntryCount(ctx, "ENVIRQN", 100);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string name = ctx.Read("ENVIRQN", "A" + n, 100);
    const std::string feature = ctx.Read("ENVIRQN", "B" + n, 100);
    const std::string value = ctx.Expand(ctx.Read("ENVIRQN", "C" + n));
    const std::string mode = ctx.Read("ENVIRQN", "D" + n, 100);
    const std::string append = ctx.Read("ENVIRQN", "E" + n, 100);
    const std::string scope = ctx.Read("ENVIRQN", "G" + n, 100);
    if (ctx.featureSelected && !ctx.featureSelected(feature)) continue;
    SetEnvironmentEntry(ctx, name, value, mode, append, scope);
  }
  return 1;
}

}  // namespace engine
