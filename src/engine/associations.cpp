/*
 * Registers file associations from the EXTQN section under HKEY_CLASSES_ROOT. WriteAssociations
 * reads each numbered entry and hands it to RegisterFileAssociation. That function checks the key
 * names, logs REMKEY lines for the uninstaller, creates the extension, icon and command keys and
 * writes their default values. It then copies the icon into the install folder and logs it as a
 * FILE.
 */
#include "engine/associations.h"

#include "engine/action_support.h"
#include "platform/windows_text.h"

namespace engine {
namespace {

using platform::RegRoot;

// Rejects empty names and any name with a backslash, so each name is a single key directly under
// the root.
bool UsableKeyName(const std::string& name) {
  return !name.empty() && name.find('\\') == std::string::npos;
}

void CreateClassesKey(platform::Registry& registry, const std::string& key) {
  // Creates only keys that do not exist yet and leaves existing ones as they are.
  if (registry.KeyExists(RegRoot::kClassesRoot, key) != platform::kRegOk) {
    registry.CreateKey(RegRoot::kClassesRoot, key);
  }
}

}  // namespace

bool RegisterFileAssociation(ActionContext& ctx, const AssociationEntry& entry) {
  if (!UsableKeyName(entry.extension) || !UsableKeyName(entry.className)) {
    Log(ctx.log, "File association \"" + entry.extension + "\" / \"" + entry.className +
                     "\" is not a usable key name; skipped");
    return false;
  }
  platform::Registry& registry = ctx.platform.registry;
  const std::string root = "HKEY_CLASSES_ROOT\\";
  // Logged before the keys exist, so a failed creation is still undone.
  ctx.uninstall.LogUninstall("REMKEY", root + entry.className);
  CreateClassesKey(registry, entry.extension);
  ctx.uninstall.LogUninstall("REMKEY", root + entry.extension);
  const std::string iconKey = entry.className + "\\DefaultIcon";
  const std::string commandKey = entry.className + "\\shell\\Open\\Command\\";
  CreateClassesKey(registry, iconKey);
  CreateClassesKey(registry, commandKey);

  registry.SetString(RegRoot::kClassesRoot, entry.extension, "", entry.className);
  registry.SetString(RegRoot::kClassesRoot, entry.className, "", entry.description);
  const std::string iconName = FileNamePart(entry.iconFile);
  if (!iconName.empty()) {
    registry.SetString(RegRoot::kClassesRoot, iconKey, "",
                       platform::WithBackslash(ctx.folders.installDir) + iconName);
  }
  // The command is the expanded program in quotes followed by the arguments as read: program
  // C:\App\a.exe with arguments %1 gives "C:\App\a.exe" %1.
  registry.SetString(RegRoot::kClassesRoot, entry.className + "\\Shell\\Open\\Command\\", "",
                     "\"" + ctx.Expand(entry.program) + "\" " + entry.arguments);

  // The icon comes with the payload; a failed copy is still logged, so the
  // uninstaller removes whatever did arrive.
  if (!iconName.empty()) {
    CopyIntoInstallFolder(ctx, iconName);
    ctx.uninstall.LogUninstall("FILE", platform::WithBackslash(ctx.folders.installDir) + iconName);
  }
  return true;
}

int WriteAssociations(ActionContext& ctx) {
  // Each value is read into a 100-byte buffer, and ReadEntryCount caps the number of entries.
  const int count = ReadEntryCount(ctx, "EXTQN", 100);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    AssociationEntry e;
    e.program = ctx.Read("EXTQN", "B" + n, 100);
    e.extension = ctx.Read("EXTQN", "C" + n, 100);
    e.className = ctx.Read("EXTQN", "D" + n, 100);
    e.description = ctx.Read("EXTQN", "E" + n, 100);
    e.arguments = ctx.Read("EXTQN", "G" + n, 100);
    e.iconFile = ctx.Read("EXTQN", "H" + n, 100);
    // The result is not used, so a skipped entry does not stop the entries after it.
    RegisterFileAssociation(ctx, e);
  }
  return 1;
}

}  // namespace engine
