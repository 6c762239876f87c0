/*
 * Builds the shipped machines, one per row of kReleases. BuildMachineProfile finds the row by
 * name, resets the profile and fills MachineConfig from the row and fixed user details. It then
 * calls AddShellFolders to lay out the user folders for the row's layout, and finally derives the
 * registry seeds from the finished config. The seeds read shell folder paths back out of the
 * config, so they must come after AddShellFolders.
 */
#include "platform/sim/machine_profiles.h"

#include "platform/shell.h"

namespace platform::sim {

namespace {

// Where a release keeps its user folders.
enum class Layout { k9x, kNt4, kDocumentsAndSettings, kUsers };

struct Release {
  const char* name;
  uint32_t major, minor, build, platformId;
  const char* servicePack;
  const char* windowsFolder;
  Layout layout;
  uint64_t memoryMb;
  int width, height, colorBits;
  // The processor a machine of the release's time had; the brand leaves
  // came with later processors.
  const char* cpuVendor;
  uint32_t cpuSignature, cpuFeatures, cpuExtFeatures;
  const char* cpuBrand;
  uint32_t cpuMhz;
};

// Build numbers of the 98 family carry the version in their high word, as
// the system reports them. A program without a compatibility manifest sees
// Windows 10 as 6.2 build 9200, which is what setup.exe is told. The
// processors: a Pentium II (98, NT 4), a Pentium III (98 SE, 2000), an
// Athlon (ME), a Pentium 4 (XP), an Opteron (2003), a Core 2 (Vista) and
// an eighth-generation Core (10).
constexpr Release kReleases[] = {
    {"98", 4, 10, 0x040A07CE, 1, " ", "C:\\WINDOWS", Layout::k9x, 64, 800, 600, 16, "GenuineIntel",
     0x00000652, 0x0183FBFF, 0, "", 350},
    {"98se", 4, 10, 0x040A08AE, 1, " A ", "C:\\WINDOWS", Layout::k9x, 128, 800, 600, 16,
     "GenuineIntel", 0x00000672, 0x0387FBFF, 0, "", 500},
    {"me", 4, 90, 0x045A0BB8, 1, " ", "C:\\WINDOWS", Layout::k9x, 128, 1024, 768, 16,
     "AuthenticAMD", 0x00000642, 0x0183F9FF, 0xC1C3F9FF, "AMD Athlon(tm) Processor", 900},
    {"nt4", 4, 0, 1381, 2, "Service Pack 6", "C:\\WINNT", Layout::kNt4, 64, 800, 600, 16,
     "GenuineIntel", 0x00000634, 0x0080FBFF, 0, "", 266},
    {"2000", 5, 0, 2195, 2, "Service Pack 4", "C:\\WINNT", Layout::kDocumentsAndSettings, 256, 1024,
     768, 24, "GenuineIntel", 0x00000686, 0x0383FBFF, 0, "", 800},
    {"xp", 5, 1, 2600, 2, "Service Pack 2", "C:\\WINDOWS", Layout::kDocumentsAndSettings, 512, 1024,
     768, 32, "GenuineIntel", 0x00000F29, 0xBFEBFBFF, 0, "Intel(R) Pentium(R) 4 CPU 2.80GHz", 2800},
    {"2003", 5, 2, 3790, 2, "Service Pack 1", "C:\\WINDOWS", Layout::kDocumentsAndSettings, 1024,
     1024, 768, 32, "AuthenticAMD", 0x00000F51, 0x078BFBFF, 0xE1D3FBFF,
     "AMD Opteron(tm) Processor 244", 1800},
    {"vista", 6, 0, 6001, 2, "Service Pack 1", "C:\\Windows", Layout::kUsers, 2048, 1280, 1024, 32,
     "GenuineIntel", 0x000006F6, 0xBFEBFBFF, 0x20100000, "Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz",
     2400},
    {"10", 6, 2, 9200, 2, "", "C:\\Windows", Layout::kUsers, 8192, 1920, 1080, 32, "GenuineIntel",
     0x000906EA, 0xBFEBFBFF, 0x2C100800, "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", 2800},
};

// Computes each folder path for the release's layout and user into shellFolders, then appends all
// of them and the temp folder to folders so they are created with the machine. It reads
// c->systemFolder and c->tempFolder, so the caller must set both first.
void AddShellFolders(const Release& r, const std::string& user, MachineConfig* c) {
  std::string win = r.windowsFolder;
  std::string home, common, startMenu, commonStartMenu, appData, localAppData, commonAppData;
  std::string commonDesktop, personal, templates;
  switch (r.layout) {
    case Layout::k9x:
      // On the 98 family the Windows folder is the home, and the per-user and common start menus
      // share one path.
      home = win;
      startMenu = commonStartMenu = win + "\\Start Menu";
      commonDesktop = win + "\\Desktop";
      appData = localAppData = commonAppData = win + "\\Application Data";
      personal = "C:\\My Documents";
      templates = win + "\\ShellNew";
      break;
    case Layout::kNt4:
      home = win + "\\Profiles\\" + user;
      common = win + "\\Profiles\\All Users";
      startMenu = home + "\\Start Menu";
      commonStartMenu = common + "\\Start Menu";
      commonDesktop = common + "\\Desktop";
      appData = localAppData = home + "\\Application Data";
      commonAppData = common + "\\Application Data";
      personal = home + "\\Personal";
      templates = win + "\\ShellNew";
      break;
    case Layout::kDocumentsAndSettings:
      home = "C:\\Documents and Settings\\" + user;
      common = "C:\\Documents and Settings\\All Users";
      startMenu = home + "\\Start Menu";
      commonStartMenu = common + "\\Start Menu";
      commonDesktop = common + "\\Desktop";
      appData = home + "\\Application Data";
      localAppData = home + "\\Local Settings\\Application Data";
      commonAppData = common + "\\Application Data";
      personal = home + "\\My Documents";
      templates = home + "\\Templates";
      break;
    case Layout::kUsers:
      home = "C:\\Users\\" + user;
      appData = home + "\\AppData\\Roaming";
      localAppData = home + "\\AppData\\Local";
      startMenu = appData + "\\Microsoft\\Windows\\Start Menu";
      commonAppData = "C:\\ProgramData";
      commonStartMenu = commonAppData + "\\Microsoft\\Windows\\Start Menu";
      commonDesktop = "C:\\Users\\Public\\Desktop";
      personal = home + "\\Documents";
      templates = appData + "\\Microsoft\\Windows\\Templates";
      break;
  }
  // Favorites lives under the Windows folder on the 98 family and under home elsewhere. SendTo
  // moves under AppData only in the Users layout.
  std::string favorites = r.layout == Layout::k9x ? win + "\\Favorites" : home + "\\Favorites";
  std::string sendTo =
      r.layout == Layout::kUsers ? appData + "\\Microsoft\\Windows\\SendTo" : home + "\\SendTo";
  std::string desktop = home + "\\Desktop";
  auto& f = c->shellFolders;
  f[kCsidlDesktop] = desktop;
  f[kCsidlDesktopDirectory] = desktop;
  f[kCsidlPrograms] = startMenu + "\\Programs";
  f[kCsidlStartup] = startMenu + "\\Programs\\Startup";
  f[kCsidlStartMenu] = startMenu;
  f[kCsidlPersonal] = personal;
  f[kCsidlFavorites] = favorites;
  f[kCsidlSendTo] = sendTo;
  f[kCsidlTemplates] = templates;
  f[kCsidlAppData] = appData;
  f[kCsidlLocalAppData] = localAppData;
  f[kCsidlFonts] = win + "\\Fonts";
  f[kCsidlWindows] = win;
  f[kCsidlSystem] = c->systemFolder;
  f[kCsidlProgramFiles] = "C:\\Program Files";
  f[kCsidlProgramFilesCommon] = "C:\\Program Files\\Common Files";
  // The 98 family has no all-users folders: those ids fail there.
  if (r.layout != Layout::k9x) {
    f[kCsidlCommonStartMenu] = commonStartMenu;
    f[kCsidlCommonPrograms] = commonStartMenu + "\\Programs";
    f[kCsidlCommonStartup] = commonStartMenu + "\\Programs\\Startup";
    f[kCsidlCommonDesktopDirectory] = commonDesktop;
    f[kCsidlCommonAppData] = commonAppData;
  }
  // Picture folders came with the shell of ME and 2000.
  bool picturesShell = r.layout == Layout::kDocumentsAndSettings || r.layout == Layout::kUsers ||
                       std::string(r.name) == "me";
  // For ME this gives "C:\My Documents\My Pictures".
  if (picturesShell) f[kCsidlMyPictures] = personal + "\\My Pictures";
  if (r.layout == Layout::kDocumentsAndSettings) {
    f[kCsidlCommonPictures] = common + "\\Documents\\My Pictures";
    f[kCsidlCommonFavorites] = common + "\\Favorites";
  } else if (r.layout == Layout::kUsers) {
    // Here the Users layout replaces the My Pictures path set just above with home + "\Pictures".
    f[kCsidlMyPictures] = home + "\\Pictures";
    f[kCsidlCommonPictures] = "C:\\Users\\Public\\Pictures";
    f[kCsidlCommonFavorites] = home + "\\Favorites";
  } else if (r.layout == Layout::kNt4) {
    f[kCsidlCommonFavorites] = common + "\\Favorites";
  }
  // The map is walked in CSIDL order, and a path shared by two ids, such as Desktop and
  // DesktopDirectory, is pushed twice.
  for (const auto& [id, path] : f) c->folders.push_back(path);
  c->folders.push_back(c->tempFolder);
}

}  // namespace

// Built on the first call, in table order, and kept for the life of the program; callers get a
// reference to it.
const std::vector<std::string>& MachineProfileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& r : kReleases) n.push_back(r.name);
    return n;
  }();
  return names;
}

// An unknown name returns false and leaves profile untouched. Otherwise config and registry are
// both replaced rather than merged, so a profile object can be reused.
bool BuildMachineProfile(const std::string& name, MachineProfile* profile) {
  const Release* release = nullptr;
  // Matching is exact and case-sensitive: "XP" is not found.
  for (const auto& r : kReleases)
    if (name == r.name) release = &r;
  if (release == nullptr) return false;
  const Release& r = *release;
  bool nt = r.platformId == kPlatformWindowsNT;
  MachineConfig& c = profile->config;
  c = MachineConfig{};
  c.profileName = r.name;
  c.version = VersionInfo{r.major, r.minor, r.build, r.platformId, r.servicePack};
  c.memoryMb = r.memoryMb;
  c.screenWidth = r.width;
  c.screenHeight = r.height;
  c.colorBits = r.colorBits;
  c.userName = "Alice";
  c.organization = "Contoso Tools";
  c.uiLanguage = 0x0409;
  c.administrator = true;
  c.cpu =
      SimCpu{r.cpuVendor, r.cpuSignature, r.cpuFeatures, r.cpuExtFeatures, r.cpuBrand, r.cpuMhz};
  c.windowsFolder = r.windowsFolder;
  // For example xp gives "C:\WINDOWS\system32" and 98 gives "C:\WINDOWS\SYSTEM".
  c.systemFolder = std::string(r.windowsFolder) + (nt ? "\\system32" : "\\SYSTEM");
  switch (r.layout) {
    case Layout::k9x:
      // The two per-user temp paths spell out the fixed user name set above, so changing that name
      // means changing them too.
      c.tempFolder = std::string(r.windowsFolder) + "\\TEMP";
      break;
    case Layout::kNt4:
      c.tempFolder = "C:\\TEMP";
      break;
    case Layout::kDocumentsAndSettings:
      c.tempFolder = "C:\\Documents and Settings\\Alice\\Local Settings\\Temp";
      break;
    case Layout::kUsers:
      c.tempFolder = "C:\\Users\\Alice\\AppData\\Local\\Temp";
      break;
  }
  // These four come ahead of the shell folder paths that AddShellFolders appends.
  c.folders = {c.windowsFolder, c.systemFolder, c.windowsFolder + "\\Fonts",
               "C:\\Program Files\\Common Files"};
  AddShellFolders(r, c.userName, &c);
  // The system folder comes before the Windows folder, e.g. "C:\WINNT\system32;C:\WINNT" for nt4.
  c.environment["PATH"] = c.systemFolder + ";" + c.windowsFolder;
  c.environment["TEMP"] = c.tempFolder;
  c.environment["TMP"] = c.tempFolder;
  c.environment["windir"] = c.windowsFolder;
  c.environment["PROGRAMFILES"] = "C:\\Program Files";
  if (nt) c.environment["USERNAME"] = c.userName;
  c.libraries["riched32.dll"] = true;
  c.libraries["riched20.dll"] = true;

  auto& reg = profile->registry;
  // Cleared so that seeds from an earlier build do not remain.
  reg.clear();
  const std::string cv = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  reg.push_back({RegRoot::kLocalMachine, cv, "ProgramFilesDir", "C:\\Program Files"});
  reg.push_back({RegRoot::kLocalMachine, cv, "CommonFilesDir", "C:\\Program Files\\Common Files"});
  // NT releases keep owner, organization and version under Windows NT\CurrentVersion, plus the
  // system and user environment. The 98 family keeps owner and organization under
  // Windows\CurrentVersion.
  if (nt) {
    const std::string ntcv = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    reg.push_back({RegRoot::kLocalMachine, ntcv, "RegisteredOwner", c.userName});
    reg.push_back({RegRoot::kLocalMachine, ntcv, "RegisteredOrganization", c.organization});
    reg.push_back({RegRoot::kLocalMachine, ntcv, "CurrentVersion",
                   std::to_string(r.major) + "." + std::to_string(r.minor)});
    reg.push_back({RegRoot::kLocalMachine, ntcv, "CurrentBuildNumber", std::to_string(r.build)});
    const std::string env = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    reg.push_back({RegRoot::kLocalMachine, env, "Path", c.environment["PATH"]});
    reg.push_back({RegRoot::kLocalMachine, env, "windir", c.windowsFolder});
    reg.push_back({RegRoot::kCurrentUser, "Environment", "TEMP", c.tempFolder});
    reg.push_back({RegRoot::kCurrentUser, "Environment", "TMP", c.tempFolder});
  } else {
    reg.push_back({RegRoot::kLocalMachine, cv, "RegisteredOwner", c.userName});
    reg.push_back({RegRoot::kLocalMachine, cv, "RegisteredOrganization", c.organization});
  }
  // The product name is "Windows " plus the profile name, so xp gives "Windows xp"; 98se is the
  // exception and reads "Windows 98 SE".
  reg.push_back({RegRoot::kLocalMachine, cv, "ProductName",
                 std::string("Windows ") + (name == "98se" ? "98 SE" : r.name)});
  const std::string userShell =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  reg.push_back(
      {RegRoot::kCurrentUser, userShell, "Desktop", c.shellFolders[kCsidlDesktopDirectory]});
  reg.push_back({RegRoot::kCurrentUser, userShell, "Programs", c.shellFolders[kCsidlPrograms]});
  reg.push_back({RegRoot::kCurrentUser, userShell, "Start Menu", c.shellFolders[kCsidlStartMenu]});
  reg.push_back({RegRoot::kCurrentUser, userShell, "AppData", c.shellFolders[kCsidlAppData]});
  reg.push_back({RegRoot::kCurrentUser, userShell, "Fonts", c.shellFolders[kCsidlFonts]});
  // The common ids are set only for layouts other than the 98 one, and in this table those are
  // exactly the NT releases, so these lookups find real paths.
  if (nt) {
    reg.push_back({RegRoot::kLocalMachine, userShell, "Common Programs",
                   c.shellFolders[kCsidlCommonPrograms]});
    reg.push_back({RegRoot::kLocalMachine, userShell, "Common Desktop",
                   c.shellFolders[kCsidlCommonDesktopDirectory]});
  }
  // The locale string matches the uiLanguage value 0x0409 set on the config.
  reg.push_back({RegRoot::kCurrentUser, "Control Panel\\International", "Locale", "00000409"});
  reg.push_back({RegRoot::kLocalMachine, "SYSTEM\\CurrentControlSet\\Services", "", ""});
  return true;
}

}  // namespace platform::sim
