/*
 * Creates the shortcuts of the FOLDERQN section. CreateShortcuts reads keys A to J of each entry,
 * drops entries whose feature the callback rejects, and passes the rest to CreateShortcut.
 * CreateShortcut resolves the folder, validates the expanded name, creates a program folder when
 * the location asks for one, then writes either a .url for web targets or a .lnk with expanded
 * fields and an icon copied into the install folder. Each created file is logged for the
 * uninstaller. Last, when APPINFO "a9" is "Yes", the DEFAULTFOLDER location is opened through the
 * shell.
 */
#include "engine/shortcuts.h"

#include "engine/action_support.h"
#include "engine/program_folders.h"
#include "engine/script_number.h"
#include "engine/shortcut_location.h"
#include "platform/windows_text.h"

namespace engine {
namespace {

constexpr int kShowNoActivate = 4;  // SW_SHOWNOACTIVATE

bool IsWebAddress(const std::string& target) {
  // The test is case-sensitive for two spellings only: "Http" does not match, while any target
  // containing "http" anywhere, such as "C:\http\x.exe", counts as a web address.
  return Contains(target, "http") || Contains(target, "HTTP");
}

}  // namespace

int ShowCommandFor(const std::string& windowState) {
  // The match is exact, so "maximized" gives 0.
  if (windowState == "Maximized") return 3;
  if (windowState == "Minimized") return 7;
  return 0;
}

void CreateShortcut(ActionContext& ctx, const ShortcutEntry& entry) {
  const std::string folder = ShortcutFolder(ctx, entry.location);
  if (folder.empty()) {
    Log(ctx.log, "Shortcut " + entry.name + ": location \"" + entry.location +
                     "\" names no folder; skipped");
    return;
  }
  const std::string name = ctx.Expand(entry.name);
  // The name is checked after expansion, so a macro value holding a separator, as in "Tools\App",
  // is refused too.
  if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    Log(ctx.log, "Shortcut name \"" + name + "\" is not a file name; skipped");
    return;
  }
  // The folder is created before any file is written into it.
  if (LocationCreatesFolder(entry.location)) CreateProgramFolder(ctx, folder);

  if (IsWebAddress(entry.target)) {
    // The folder already ends with a backslash.
    const std::string path = folder + name + ".url";
    // The web target is written as it is, without expansion.
    ctx.platform.shell.CreateInternetShortcut(path, entry.target);
    ctx.uninstall.LogUninstall("SHORTCUT", path);
    return;
  }

  platform::ShellLinkData link;
  link.target = ctx.Expand(entry.target);
  link.description = ctx.Expand(entry.description);
  link.arguments = ctx.Expand(entry.arguments);
  link.workingFolder = ctx.Expand(entry.workingFolder);
  link.showCommand = ShowCommandFor(entry.windowState);
  // Only the icon's file name is used. The icon must exist in the source folder; it is copied into
  // the install folder, and when the copy returns empty, the install-folder path is assumed. It is
  // logged as FILE so the uninstaller removes it.
  const std::string iconName = FileNamePart(ctx.Expand(entry.iconFile));
  if (!iconName.empty() &&
      ctx.platform.files.Exists(platform::WithBackslash(ctx.sourceFolder) + iconName)) {
    std::string copy = CopyIntoInstallFolder(ctx, iconName);
    if (copy.empty()) copy = platform::WithBackslash(ctx.folders.installDir) + iconName;
    ctx.uninstall.LogUninstall("FILE", copy);
    link.iconPath = copy;
    link.iconIndex = entry.iconIndex;
  }
  const std::string path = folder + name + ".lnk";
  if (ctx.platform.shell.CreateShellLink(path, link)) {
    ctx.uninstall.LogUninstall("SHORTCUT", path);
  } else {
    Log(ctx.log, "Shortcut " + path + " could not be created");
  }
}

int CreateShortcuts(ActionContext& ctx) {
  const int count = ReadEntryCount(ctx, "FOLDERQN");
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    ShortcutEntry e;
    e.location = ctx.Read("FOLDERQN", "A" + n);
    e.name = ctx.Read("FOLDERQN", "B" + n);
    e.target = ctx.Read("FOLDERQN", "C" + n);
    e.description = ctx.Read("FOLDERQN", "D" + n);
    e.windowState = ctx.Read("FOLDERQN", "E" + n);
    e.workingFolder = ctx.Read("FOLDERQN", "F" + n);
    e.arguments = ctx.Read("FOLDERQN", "G" + n);
    e.iconFile = ctx.Read("FOLDERQN", "H" + n);
    e.iconIndex = ScriptInt(ctx.Read("FOLDERQN", "I" + n));
    e.feature = ctx.Read("FOLDERQN", "J" + n);
    // Without a callback every entry is created.
    if (ctx.featureSelected && !ctx.featureSelected(e.feature)) continue;
    CreateShortcut(ctx, e);
  }

  if (ctx.Read("APPINFO", "a9") == "Yes") {
    const std::string location = ctx.Read("FOLDERQN", "DEFAULTFOLDER");
    if (!location.empty()) {
      const std::string folder = ExpandShortcutLocation(location, ctx.folders);
      // The expanded folder is handed to the shell with kShowNoActivate; a failure is only logged.
      if (!ctx.platform.shell.Execute("", folder, "", "", kShowNoActivate)) {
        Log(ctx.log, "Program folder " + folder + " could not be opened");
      }
    }
  }
  // The phase always reports success.
  return 1;
}

}  // namespace engine
