/*
 * Opens a simulated machine kept in a host folder. When the folder is new or empty, CreateMachine
 * first lays it down from a profile in a scratch folder that is renamed into place. Open then
 * takes the folder's lock, clears temporaries a killed run left, reads machine.ini and the
 * registry, mounts the drives and builds the SimMachine. Its constructor creates each service in
 * field order and links them with callbacks; the destructor deletes the temp-file journal.
 */
#include "platform/sim/sim_machine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/sim/atomic_file.h"
#include "platform/sim/machine_profiles.h"
#include "platform/sim/registry_store.h"
#include "platform/sim/registry_text.h"

namespace platform::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigName = "machine.ini";
constexpr const char* kRegistryName = "registry.reg";
constexpr const char* kJournalName = "temp-files.journal";
// Marks a scratch folder as one this program made for a new machine.
constexpr const char* kCreatingMark = "quillon-machine-creating";

bool FolderIsNewOrEmpty(const std::string& folder) {
  std::error_code ec;
  // A plain file of that name returns false, so no machine is created over it.
  if (!fs::exists(folder, ec)) return true;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

PathMap MapDrives(const std::string& machineDir, const MachineConfig& config,
                  const std::string& mediaDir) {
  PathMap map;
  std::error_code ec;
  // If the drives folder cannot be listed, ec ends the loop at once and Open reports drive C
  // missing. Only one-letter alphabetic folder names mount: drives/c and drives/d do, while
  // drives/cd and drives/1 do not.
  for (const auto& entry : fs::directory_iterator(fs::path(machineDir) / "drives", ec)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.size() == 1 &&
        std::isalpha(static_cast<unsigned char>(name[0])))
      map.Mount(name[0], entry.path().string());
  }
  if (!mediaDir.empty()) map.Mount(config.mediaDrive, fs::absolute(mediaDir).string());
  return map;
}

// Temporary files a killed run left: the machine folder's own (only this
// program writes there) and those the journal names. Each is reported.
void RemoveLeftovers(const std::string& folder) {
  std::vector<std::string> removed = TempJournal(folder + "/" + kJournalName).RemoveLeftovers();
  for (const char* name : {kRegistryName, kConfigName, "attributes.txt"}) {
    const std::string temp = folder + "/" + name + ".tmp";
    std::error_code ec;
    // symlink_status makes a link named like a temporary count as not a regular file, so it is
    // neither followed nor removed.
    if (fs::is_regular_file(fs::symlink_status(temp, ec)) && fs::remove(temp, ec))
      removed.push_back(temp);
  }
  for (const std::string& path : removed)
    std::fprintf(stderr, "quillon-setup: removed %s, left by an interrupted run\n", path.c_str());
}

// The machine's trusted roots: a relative path is in the machine folder.
std::string TrustedRootsPath(const std::string& machineDir, const std::string& named) {
  // An empty name stays empty, and "roots.pem" becomes the machine folder joined with "roots.pem".
  if (named.empty() || fs::path(named).is_absolute()) return named;
  return (fs::path(machineDir) / named).string();
}

// Lays a new machine down from a profile. Everything is written into a
// scratch folder first and renamed into place, so a failure leaves nothing.
bool CreateMachine(const std::string& folder, const std::string& profileName, std::string* error) {
  MachineProfile profile;
  if (!BuildMachineProfile(profileName, &profile)) {
    *error = "unknown machine profile '" + profileName + "'";
    return false;
  }
  std::error_code ec;
  std::string why;
  // A folder "/m/xp" gets the scratch folder "/m/xp.creating".
  fs::path target = fs::absolute(folder, ec);
  fs::path scratch = target;
  scratch += ".creating";
  // A scratch folder left by a creation that was killed holds our mark and
  // is ours to remove; anything else of that name is someone else's.
  if (fs::exists(fs::symlink_status(scratch, ec))) {
    const bool ours = fs::is_directory(fs::symlink_status(scratch, ec)) &&
                      fs::is_regular_file(fs::symlink_status(scratch / kCreatingMark, ec));
    if (ours) fs::remove_all(scratch, ec);
    // If remove_all fails, ec is set and our own scratch folder is reported as in the way, just as
    // a foreign one is.
    if (!ours || ec) {
      *error = scratch.string() + ": in the way of the new machine and not made by quillon-setup";
      return false;
    }
  }
  // The mark is written before the drives, so a scratch folder cut short here is still recognised
  // as ours by a later run. On failure it is removed only when the mark made it that far.
  if (!fs::create_directory(scratch, ec) ||
      !WriteFileAtomically((scratch / kCreatingMark).string(), "", &why) ||
      !fs::create_directories(scratch / "drives" / "c", ec)) {
    *error = scratch.string() + ": cannot create folder: " + (ec ? ec.message() : why);
    if (fs::is_regular_file(scratch / kCreatingMark, ec)) fs::remove_all(scratch, ec);
    return false;
  }
  PathMap map;
  map.Mount('C', (scratch / "drives" / "c").string());
  // Profile folders are mapped through a map holding only C:, so a folder on another drive has no
  // host path and is skipped. A folder that cannot be made does not stop the creation.
  for (const std::string& windowsFolder : profile.config.folders) {
    auto host = map.ToHost(windowsFolder);
    if (host) fs::create_directories(*host, ec);
  }
  RegistryStore store;
  for (const RegistrySeed& seed : profile.registry) {
    store.CreateKey(seed.root, seed.key);
    if (seed.name.empty() && seed.text.empty()) continue;  // the key alone
    // Values are REG_SZ with a terminating zero: text "abc" is stored as the four bytes a, b, c,
    // 0.
    RegValue value{kRegSz, {seed.text.begin(), seed.text.end()}};
    value.data.push_back(0);
    store.SetValue(seed.root, seed.key, seed.name, value);
  }
  if (!WriteFileAtomically((scratch / kConfigName).string(), FormatMachineConfig(profile.config),
                           &why) ||
      !SaveRegistryFile(store, (scratch / kRegistryName).string(), &why)) {
    *error = why;
    fs::remove_all(scratch, ec);
    return false;
  }
  // remove deletes the target only when it is an empty folder, which is the only case Open calls
  // this for.
  fs::remove(target, ec);  // an empty folder may stand there
  fs::rename(scratch, target, ec);
  if (ec) {
    *error = target.string() + ": cannot create machine: " + ec.message();
    fs::remove_all(scratch, ec);
    return false;
  }
  fs::remove(target / kCreatingMark, ec);
  return true;
}

}  // namespace

std::unique_ptr<SimMachine> SimMachine::Open(const MachineOptions& options, std::string* error) {
  if (options.machineDir.empty()) {
    *error = "no machine folder given";
    return nullptr;
  }
  if (!options.mediaDir.empty() && !fs::is_directory(options.mediaDir)) {
    *error = options.mediaDir + ": media folder not found";
    return nullptr;
  }
  if (FolderIsNewOrEmpty(options.machineDir) &&
      !CreateMachine(options.machineDir, options.profile, error))
    return nullptr;

  std::string folder = fs::absolute(options.machineDir).string();
  MachineLock lock;
  if (!lock.Take(folder, error)) return nullptr;
  // Leftover temporaries are cleared only once the lock is held, so none are taken from a run that
  // still holds the machine.
  RemoveLeftovers(folder);
  std::string configPath = folder + "/" + kConfigName;
  std::string text;
  if (!ReadWholeFile(configPath, &text)) {
    *error = configPath + ": missing or unreadable";
    return nullptr;
  }
  MachineConfig config;
  std::string why;
  if (!ParseMachineConfig(text, &config, &why)) {
    *error = configPath + ": " + why;
    return nullptr;
  }
  std::string registryPath = folder + "/" + kRegistryName;
  if (!fs::is_regular_file(registryPath)) {
    *error = registryPath + ": missing";
    return nullptr;
  }
  auto registry = SimRegistry::Open(registryPath, &why);
  if (!registry) {
    *error = why;
    return nullptr;
  }
  PathMap map = MapDrives(folder, config, options.mediaDir);
  if (!map.IsMounted('C')) {
    *error = folder + "/drives/c: drive C: is missing";
    return nullptr;
  }
  std::string current =
      options.mediaDir.empty() ? "C:\\" : std::string(1, config.mediaDrive) + ":\\";
  auto files = std::make_unique<SimFiles>(std::move(map), folder + "/attributes.txt", current);
  if (!files->LoadAttributes(&why)) {
    *error = why;
    return nullptr;
  }
  // new is used because the constructor is private and make_unique could not reach it. Media is
  // read-only unless writableMedia is set.
  return std::unique_ptr<SimMachine>(new SimMachine(
      folder, std::move(lock), std::move(config), std::move(files), std::move(registry),
      options.monitor, !options.mediaDir.empty() && !options.writableMedia));
}

SimMachine::~SimMachine() {
  // Every temporary file of this run was renamed or removed: the journal
  // is only needed after a kill.
  std::remove(journal_->path().c_str());
}

// Fields are built in declaration order. profile_, process_, shell_, services_, widgets_,
// backdrop_ and platform_ are built from fields above them, so that order must not change.
SimMachine::SimMachine(std::string folder, MachineLock lock, MachineConfig config,
                       std::unique_ptr<SimFiles> files, std::unique_ptr<SimRegistry> registry,
                       bool monitor, bool mediaReadOnly)
    : folder_(std::move(folder)),
      lock_(std::move(lock)),
      journal_(std::make_unique<TempJournal>(folder_ + "/" + kJournalName)),
      files_(std::move(files)),
      registry_(std::move(registry)),
      system_(std::make_unique<SimSystem>(std::move(config))),
      profile_(std::make_unique<SimProfile>(*files_)),
      process_(std::make_unique<SimProcess>(folder_ + "/launched.log", *system_)),
      events_(std::make_unique<SimEvents>(folder_ + "/events.log", monitor)),
      ui_(std::make_unique<SimUi>()),
      shell_(std::make_unique<SimShell>(system_->config(), *files_, *process_)),
      services_(std::make_unique<SimServices>(*registry_, system_->Version().platformId)),
      widgets_(std::make_unique<SimWidgets>(*ui_, *files_)),
      backdrop_(std::make_unique<SimBackdrop>(*system_, *files_, widgets_->CaptionHeight())),
      http_(std::make_unique<SimHttp>(system_->config().hosts,
                                      TrustedRootsPath(folder_, system_->config().trustedRoots))),
      platform_{*files_, *profile_, *registry_, *system_,  *process_,  *events_,
                *ui_,    *shell_,   *services_, *widgets_, *backdrop_, *http_} {
  // The journal is attached before any service can write a temporary file.
  files_->SetTempJournal(journal_.get());
  for (const auto& [drive, kb] : system_->config().driveFreeKb)
    files_->SetFreeSpace(drive, kb * 1024);
  if (mediaReadOnly) {
    files_->SetReadOnlyDrive(system_->config().mediaDrive);
    // SimProfile writes host files directly rather than through SimFiles, so it needs this guard
    // to keep a read-only media drive unwritten.
    profile_->SetWriteGuard([this](const std::string& file) { return files_->Writable(file); });
  }
  profile_->SetTempJournal(journal_.get());
  ui_->SetRunningWindows(system_->config().runningWindows, [this](const std::string& className) {
    // A close request to a running window becomes a "close" line in launched.log.
    process_->RecordCloseRequest(className);
  });
  // A library on the machine is a text whose [exports] section names each
  // function with the number it returns.
  process_->SetLibraryModel(
      [this](const std::string& library, const std::string& function) -> std::optional<int> {
        // A missing file or a folder has no exports, and an empty or absent entry means there is
        // no such function. atoi turns "12" into 12, "12abc" into 12 and a word into 0.
        if (!files_->Exists(library) || files_->IsDirectory(library)) return std::nullopt;
        const std::string result = profile_->Read(library, "exports", function);
        if (result.empty()) return std::nullopt;
        return std::atoi(result.c_str());
      });
}

std::string SimMachine::MediaRoot() const {
  return std::string(1, system_->config().mediaDrive) + ":\\";
}

void SimMachine::AttachAnswers(ScriptedAnswers answers) {
  ui_->SetPromptAnswerer(std::move(answers.prompt));
  widgets_->SetDialogAnswerer(std::move(answers.dialog));
  widgets_->SetMenuAnswerer(std::move(answers.menu));
  shell_->SetFolderAnswerer(std::move(answers.folder));
}

}  // namespace platform::sim
