/*
 * Registers the product for removal in two steps, built on the run's script values under APPINFO,
 * LIVEUPDATE and LIVESUPPORT. RegisterUninstallFirst writes to the uninstall log an external
 * removal program with its command line, and a REMOVEALL line. RegisterUninstall copies the
 * maintenance files, installs the helper programs, and writes the values under the product's key
 * below kUninstallKeyPrefix through the CRegistro, ending with the listing values. The helper
 * programs, and the program and icon copied into the installation folder, are logged as FILE lines
 * so the removal can find them.
 */
#include "engine/uninstall_registration.h"

#include "engine/folder_path.h"
#include "engine/harbor_meeting.h"
#include "engine/uninstall_listing.h"
#include "platform/windows_text.h"

namespace engine {

namespace {

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  // A path without a backslash is its own name; "C:\a\b.exe" gives "b.exe".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFile(platform::Files& files, const std::string& path) {
  return files.Exists(path) && !files.IsDirectory(path);
}

bool CopyOver(platform::Files& files, const std::string& from, const std::string& to) {
  if (!IsFile(files, from)) return false;
  // Gives an existing target normal attributes first, so a read-only copy left there can be
  // overwritten; false is returned when the source is no regular file.
  if (files.Exists(to)) files.SetAttributes(to, platform::kAttrNormal);
  return files.Copy(from, to, false);
}

// "<Install Dir>\name" doubles the folder's own trailing backslash.
std::string Tidy(std::string path) {
  // Starting at 2 keeps the leading "\\" of a network path; since at is not moved on after an
  // erase, any longer run of backslashes shrinks to one, and "C:\App\\x.ico" becomes
  // "C:\App\x.ico".
  for (size_t at = 2; (at = path.find("\\\\", at)) != std::string::npos;) path.erase(at, 1);
  return path;
}

// Copies a maintenance file into the installation folder, unless it is
// already that very file (copying a file onto itself would empty it).
void CopyIntoInstallFolder(platform::Files& files, const std::string& from, const std::string& to) {
  if (!platform::SamePath(from, to)) CopyFileShell(files, from, to);
}

// A maintenance file named in the script: a path with macros, or a file of
// the run's temporary folder.
std::string LocateRunFile(ActionContext& context, const UninstallPaths& paths,
                          const std::string& entry) {
  // An entry with '<' holds a macro and is expanded as written; otherwise only its name is kept,
  // so a folder written in the script is ignored and the file is looked for in the run's folder
  // under <TempFolder>.
  if (entry.find('<') != std::string::npos) return context.Expand(entry);
  return context.Expand("<TempFolder>\\" + paths.runFolderName + "\\" + NameOf(entry));
}

// Copies a program and its .inf into a folder and logs both.
void InstallHelperProgram(ActionContext& context, const std::string& baseName,
                          const std::string& folder) {
  platform::Files& files = context.platform.files;
  // Without a folder the names stay relative.
  const std::string target = folder.empty() ? folder : platform::WithBackslash(folder);
  CreateFolderPath(files, target);
  for (const char* extension : {".exe", ".inf"}) {
    const std::string name = baseName + extension;
    // Each file is logged only when its own copy succeeds; a missing .inf does not stop the .exe.
    if (CopyOver(files, context.sourceFolder + name, target + name))
      context.uninstall.LogUninstall("FILE", target + name);
  }
}

}  // namespace

void RegisterUninstallFirst(ActionContext& context, const UninstallPaths& paths) {
  platform::Files& files = context.platform.files;
  // An empty a11 logs no program, though a13 may still add the REMOVEALL line below.
  const std::string program = context.Read("APPINFO", "a11");
  if (!program.empty()) {
    const std::string path = program.find('<') != std::string::npos
                                 ? context.Expand(program)
                                 : context.sourceFolder + NameOf(program);
    if (IsFile(files, path)) {
      // The folder is made only when there is a program to copy; RUN3RD records only the file's
      // name, and the command line is expanded from a12.
      CreateFolderPath(files, paths.uninstallFolder);
      CopyOver(files, path, paths.uninstallFolder + NameOf(path));
      context.uninstall.LogUninstall("RUN3RD", NameOf(path));
      context.uninstall.LogUninstall("RUN3RDCMD", context.Expand(context.Read("APPINFO", "a12")));
    }
  }
  if (program.find("http://") != std::string::npos) {
    context.uninstall.LogUninstall("RUN3RD", program);
    context.uninstall.LogUninstall("RUN3RDCMD", "");
  }
  // REMOVEALL is logged only when a13 is exactly "No".
  if (context.Read("APPINFO", "a13") == "No") context.uninstall.LogUninstall("REMOVEALL", "Yes");
}

void RegisterUninstall(ActionContext& context, CRegistro& registro, const UninstallPaths& paths) {
  platform::Files& files = context.platform.files;
  const FolderSet& folders = context.folders;
  auto app = [&](const char* key) { return context.Read("APPINFO", key); };

  // ModifyPath and UninstallString below name qnexec.exe without a folder; this copy places it in
  // the Windows folder, and neither copy here is logged.
  CopyOver(files, context.Expand("<TempFolder>\\" + paths.runFolderName + "\\qnexec.exe"),
           context.Expand("<WindowsFolder>\\qnexec.exe"));
  CopyOver(files, folders.currentDirectory + "language.lan",
           paths.uninstallFolder + "language.lan");

  // The key is named by a3, the same text that follows qnexec.exe /M and /R and is passed as
  // productCode to WriteListingValues.
  const std::string key = kUninstallKeyPrefix + app("a3");
  registro.CreateMachineKey(key);

  // Every switch in this function compares with exactly "Yes" or "No", case included; an empty
  // helper folder falls back to the installation folder.
  if (context.Read("LIVEUPDATE", "1") == "Yes") {
    registro.WriteMachineString(key, "LVmode", context.Expand(context.Read("LIVEUPDATE", "2")));
    registro.WriteMachineString(key, "LVurl", context.Expand(context.Read("LIVEUPDATE", "3")));
    registro.WriteMachineString(key, "LVsilent", context.Expand(context.Read("LIVEUPDATE", "4")));
    std::string folder = context.Expand(context.Read("LIVEUPDATE", "5"));
    if (folder.empty()) folder = context.Expand("<Install Dir>");
    InstallHelperProgram(context, "liveupdate", folder);
  }
  if (context.Read("LIVESUPPORT", "1") == "Yes") {
    std::string folder = context.Expand(context.Read("LIVESUPPORT", "2"));
    if (folder.empty()) folder = context.Expand("<Install Dir>");
    InstallHelperProgram(context, "livesupport", folder);
  }

  if (app("a10") == "Yes") {
    // The theme folder is copied only when InstallsIntoHarborMeetingFolder is false for this
    // product and installation folder.
    if (!InstallsIntoHarborMeetingFolder(folders.productName, folders.installDir))
      CopyFolderShell(files, folders.currentDirectory + "theme", paths.uninstallFolder);
    const std::string program = app("a11");
    if (!program.empty()) {
      const std::string path = LocateRunFile(context, paths, program);
      if (IsFile(files, path)) {
        // Tidy removes the doubled backslash; the file is logged and registered even when it
        // already was that very file and nothing was copied.
        const std::string copy = Tidy(context.Expand("<Install Dir>\\" + NameOf(path)));
        CopyIntoInstallFolder(files, path, copy);
        context.uninstall.LogUninstall("FILE", copy);
        registro.WriteMachineString(key, "UninstallExecute", copy);
        registro.WriteMachineString(key, "UninstallCmdLine", app("a12"));
      }
    }
    // Written whenever a10 is "Yes", even when a13 is empty.
    registro.WriteMachineString(key, "UninstallRemoveAll", app("a13"));
  }

  // With a14 "No" the key stays, holding only the values written above, and neither the display
  // values nor the listing values are written.
  if (app("a14") == "No") return;
  registro.WriteMachineString(key, "DisplayName", app("a1"));
  registro.WriteMachineString(key, "DisplayVersion", app("a2"));
  const std::pair<const char*, const char*> optional[] = {
      {"a19", "Publisher"},     {"a20", "Comments"}, {"a21", "URLInfoAbout"},
      {"a22", "URLUpdateInfo"}, {"a24", "HelpLink"}, {"a25", "HelpTelephone"}};
  // Only non-empty texts are written, so an empty script value leaves the registry value absent
  // rather than blank.
  for (const auto& [script, value] : optional) {
    const std::string text = app(script);
    if (!text.empty()) registro.WriteMachineString(key, value, text);
  }
  registro.WriteMachineString(key, "LastInstallationPath", folders.installDir);
  registro.WriteMachineString(key, "ModifyPath", "qnexec.exe /M " + app("a3"));
  registro.WriteMachineString(key, "UninstallString", "qnexec.exe /R " + app("a3"));
  WriteListingValues(context, registro, key, app("a3"));
  std::string current = files.CurrentDirectory();
  // The current directory is cut to 255 characters before it is stored.
  if (current.size() > 255) current.resize(255);
  registro.WriteMachineString(key, "InstallSource", current);
  if (app("a15") == "Yes") registro.WriteMachineDword(key, "NoModify", 1);
  if (app("a16") == "Yes") registro.WriteMachineDword(key, "NoRemove", 1);
  if (app("a17") == "Yes") registro.WriteMachineDword(key, "NoRepair", 1);
  const std::string icon = app("a18");
  // The icon is found, copied, logged and registered the same way as the maintenance program
  // above.
  if (!icon.empty()) {
    const std::string path = LocateRunFile(context, paths, icon);
    if (IsFile(files, path)) {
      const std::string copy = Tidy(context.Expand("<Install Dir>\\" + NameOf(path)));
      CopyIntoInstallFolder(files, path, copy);
      context.uninstall.LogUninstall("FILE", copy);
      registro.WriteMachineString(key, "DisplayIcon", copy);
    }
  }
}

}  // namespace engine
