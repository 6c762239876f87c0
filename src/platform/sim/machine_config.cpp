/*
 * Reads and writes machine.ini, the text that describes one simulated machine. ParseMachineConfig
 * walks the text line by line, tracks the current section and routes each key=value to a
 * MachineConfig field, checking numbers with ParseUnsigned, switches with ParseBool and [hosts]
 * targets with ParseNetworkEndpoint; the first bad line stops it with a message naming that line.
 * After the loop it requires a platform and a drive-qualified Windows folder, and fills in system
 * and temp folders left empty. FormatMachineConfig writes a config back under the same sections
 * and keys.
 */
#include "platform/sim/machine_config.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/windows_text.h"

namespace platform::sim {

namespace {

// strtoull runs with base 0, so decimal, 0x hex and leading-0 octal are all accepted: "0x0409"
// gives 1033 and "010" gives 8. The whole text must be consumed, so "12kb" fails. A leading '-' is
// rejected because strtoull would wrap it to a huge value. Anything above max fails, which keeps
// the caller's narrowing cast in range.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || text[0] == '-' || v > max) return false;
  *out = v;
  return true;
}

// Anything else returns false and leaves *out as it was.
bool ParseBool(const std::string& text, bool* out) {
  std::string t = LowerName(text);
  if (t == "yes" || t == "1" || t == "true") return *out = true, true;
  if (t == "no" || t == "0" || t == "false") return *out = false, true;
  return false;
}

}  // namespace

bool ParseNetworkEndpoint(const std::string& text, NetworkEndpoint* endpoint) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string address = text.substr(0, colon);
  uint64_t port = 0;
  if (!ParseUnsigned(text.substr(colon + 1), 65535, &port) || port == 0) return false;
  if (LowerName(address) == "localhost") address = "127.0.0.1";
  // Four numbers, the first 127: the sim never leaves this host.
  int parts[4];
  char tail = 0;
  if (std::sscanf(address.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3],
                  &tail) != 4 ||
      parts[0] != 127)
    return false;
  for (int part : parts)
    if (part < 0 || part > 255) return false;
  // endpoint is written only on success.
  endpoint->address = address;
  endpoint->port = uint16_t(port);
  return true;
}

// Fields the text does not mention keep whatever the caller's config already held. A scalar key
// seen twice keeps its last value, while window and create lines append. Section names are
// lower-cased, so [Machine] and [machine] are one section; a header for an unknown section fails
// only once a key appears under it.
bool ParseMachineConfig(const std::string& text, MachineConfig* config, std::string* error) {
  std::istringstream lines(text);
  std::string line, section;
  int number = 0;
  bool sawVersion = false;
  // Builds "line N: what" from the running line count and returns false, so callers can write
  // return fail(...).
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    const std::string t(Trim(line, kBlanksAndLineEnds));
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      // The closing ']' must be the last character; the inner text is trimmed, so "[ cpu ]" names
      // cpu.
      if (t.back() != ']') return fail("unterminated section header");
      section = LowerName(Trim(std::string_view(t).substr(1, t.size() - 2), kBlanksAndLineEnds));
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) return fail("expected key=value");
    // Keys are lower-cased and values keep their case. Only the first '=' splits the line, so a
    // value may itself contain '='.
    std::string key = LowerName(Trim(std::string_view(t).substr(0, eq), kBlanksAndLineEnds));
    std::string value(Trim(std::string_view(t).substr(eq + 1), kBlanksAndLineEnds));
    if (key.empty()) return fail("empty key");
    uint64_t n = 0;
    // On failure this records the message and returns false, and callers must return at once. Its
    // max is the field's largest value, which is not always 32 bits.
    auto number32 = [&](uint64_t max) {
      if (!ParseUnsigned(value, max, &n)) return fail("bad number '" + value + "' for " + key);
      return true;
    };
    if (section == "machine") {
      if (key == "profile")
        config->profileName = value;
      else if (key == "media_drive") {
        if (value.size() != 1 || !std::isalpha(static_cast<unsigned char>(value[0])))
          return fail("media_drive must be one letter");
        config->mediaDrive = UpperNameChar(value[0]);
      } else if (key == "clock") {
        config->fixedClock = value;
      } else if (key == "sockets") {
        if (!ParseBool(value, &config->socketsWork)) return fail("sockets must be yes or no");
      } else if (key == "window") {
        config->runningWindows.push_back(value);
      } else {
        return fail("unknown key '" + key + "' in [machine]");
      }
    } else if (section == "version") {
      sawVersion = true;
      if (key == "major") {
        if (!number32(0xFFFFFFFF)) return false;
        config->version.major = uint32_t(n);
      } else if (key == "minor") {
        if (!number32(0xFFFFFFFF)) return false;
        config->version.minor = uint32_t(n);
      } else if (key == "build") {
        if (!number32(0xFFFFFFFF)) return false;
        config->version.build = uint32_t(n);
      } else if (key == "platform") {
        // Only 1 or 2 is accepted: number32 rejects values above 2, and 0 is rejected here. In
        // both cases this message replaces the number32 one.
        if (!number32(2) || n == 0) return fail("platform must be 1 (98 family) or 2 (NT family)");
        config->version.platformId = uint32_t(n);
      } else if (key == "service_pack")
        config->version.servicePack = value;
      else
        return fail("unknown key '" + key + "' in [version]");
    } else if (section == "system") {
      if (key == "memory_mb") {
        if (!number32(1u << 30)) return false;
        config->memoryMb = n;
      } else if (key == "screen_width") {
        if (!number32(100000)) return false;
        config->screenWidth = int(n);
      } else if (key == "screen_height") {
        if (!number32(100000)) return false;
        config->screenHeight = int(n);
      } else if (key == "color_bits") {
        if (!number32(64)) return false;
        config->colorBits = int(n);
      } else if (key == "user")
        config->userName = value;
      else if (key == "organization")
        config->organization = value;
      else if (key == "ui_language") {
        if (!number32(0xFFFF)) return false;
        config->uiLanguage = uint16_t(n);
      } else if (key == "administrator") {
        if (!ParseBool(value, &config->administrator))
          return fail("administrator must be yes or no");
      } else
        return fail("unknown key '" + key + "' in [system]");
    } else if (section == "cpu") {
      if (key == "vendor") {
        // An empty vendor is allowed and means a processor without CPUID; any length other than 12
        // fails.
        if (!value.empty() && value.size() != 12)
          return fail("vendor must be 12 characters, or empty for a processor without CPUID");
        config->cpu.vendor = value;
      } else if (key == "signature") {
        if (!number32(0xFFFFFFFF)) return false;
        config->cpu.signature = uint32_t(n);
      } else if (key == "features") {
        if (!number32(0xFFFFFFFF)) return false;
        config->cpu.features = uint32_t(n);
      } else if (key == "ext_features") {
        if (!number32(0xFFFFFFFF)) return false;
        config->cpu.extFeatures = uint32_t(n);
      } else if (key == "brand") {
        if (value.size() > kMaxCpuBrand)
          return fail("brand longer than " + std::to_string(kMaxCpuBrand) + " characters");
        config->cpu.brand = value;
      } else if (key == "clock_mhz") {
        if (!number32(100000)) return false;
        config->cpu.clockMhz = uint32_t(n);
      } else
        return fail("unknown key '" + key + "' in [cpu]");
    } else if (section == "folders") {
      if (key == "windows")
        config->windowsFolder = value;
      else if (key == "system")
        config->systemFolder = value;
      else if (key == "temp")
        config->tempFolder = value;
      else if (key == "create")
        config->folders.push_back(value);
      else
        return fail("unknown key '" + key + "' in [folders]");
    } else if (section == "shellfolders") {
      // The number after csidl_ may be in any form ParseUnsigned takes, up to 255, so csidl_26 and
      // csidl_0x1A name the same folder. Because keys were lower-cased, CSIDL_26 works too.
      if (key.rfind("csidl_", 0) != 0) return fail("shell folder keys are csidl_N");
      if (!ParseUnsigned(key.substr(6), 0xFF, &n)) return fail("bad CSIDL in '" + key + "'");
      config->shellFolders[int(n)] = value;
    } else if (section == "environment") {
      // Environment names are the only keys stored in their original case: they are trimmed again
      // from the line rather than taken from the lower-cased key.
      config
          ->environment[std::string(Trim(std::string_view(t).substr(0, eq), kBlanksAndLineEnds))] =
          value;
    } else if (section == "libraries") {
      bool loads = false;
      if (!ParseBool(value, &loads)) return fail("library entries are yes or no");
      config->libraries[key] = loads;
    } else if (section == "hosts") {
      NetworkEndpoint endpoint;
      if (!ParseNetworkEndpoint(value, &endpoint))
        return fail("a host leads to 127.x.x.x:PORT on this machine, not '" + value + "'");
      config->hosts[key] = endpoint;
    } else if (section == "network") {
      if (key == "trusted_roots")
        config->trustedRoots = value;
      else
        return fail("unknown key '" + key + "' in [network]");
    } else if (section == "drives") {
      if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
        return fail("drive keys are a drive letter, not '" + key + "'");
      if (!ParseUnsigned(value, uint64_t(1) << 40, &n))
        return fail("bad number '" + value + "' of free kilobytes for drive " + key);
      // The letter is upper-cased before it is used as the map key.
      config->driveFreeKb[static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))] = n;
    } else if (section.empty()) {
      return fail("key outside any section");
    } else {
      return fail("unknown section [" + section + "]");
    }
  }
  // This is checked after the loop because sections may come in any order, so the message carries
  // no line number.
  if (!sawVersion || config->version.platformId == 0) {
    number = 0;
    *error = "no [version] section with a platform";
    return false;
  }
  // The windows path needs at least three characters with a colon second, as in "C:\WINDOWS".
  if (config->windowsFolder.size() < 3 || config->windowsFolder[1] != ':') {
    *error = "[folders] windows must be a full path such as C:\\WINDOWS";
    return false;
  }
  // The defaults derive from the Windows folder: "C:\WINDOWS" gives "C:\WINDOWS\SYSTEM32" and
  // "C:\WINDOWS\TEMP".
  if (config->systemFolder.empty()) config->systemFolder = config->windowsFolder + "\\SYSTEM32";
  if (config->tempFolder.empty()) config->tempFolder = config->windowsFolder + "\\TEMP";
  return true;
}

// Sections are written in a fixed order. clock, sockets, [hosts], [network] and [drives] appear
// only when they hold something other than empty or the default.
std::string FormatMachineConfig(const MachineConfig& c) {
  std::ostringstream out;
  // Sixteen bytes hold the longest form written here, "0x" plus eight hex digits and the
  // terminating zero.
  char hex[16];
  out << "; A simulated Windows machine. Edit with care: every value is read at start.\n";
  out << "[machine]\nprofile=" << c.profileName << "\nmedia_drive=" << c.mediaDrive << "\n";
  if (!c.fixedClock.empty()) out << "clock=" << c.fixedClock << "\n";
  if (!c.socketsWork) out << "sockets=no\n";
  for (const auto& w : c.runningWindows) out << "window=" << w << "\n";
  out << "\n[version]\nmajor=" << c.version.major << "\nminor=" << c.version.minor
      << "\nbuild=" << c.version.build << "\nplatform=" << c.version.platformId
      << "\nservice_pack=" << c.version.servicePack << "\n";
  out << "\n[system]\nmemory_mb=" << c.memoryMb << "\nscreen_width=" << c.screenWidth
      << "\nscreen_height=" << c.screenHeight << "\ncolor_bits=" << c.colorBits
      << "\nuser=" << c.userName << "\norganization=" << c.organization;
  // Language ids and CPUID words are written as 0x hex, which ParseUnsigned reads back through
  // strtoull's base 0.
  std::snprintf(hex, sizeof hex, "0x%04X", c.uiLanguage);
  out << "\nui_language=" << hex << "\nadministrator=" << (c.administrator ? "yes" : "no") << "\n";
  out << "\n[cpu]\nvendor=" << c.cpu.vendor;
  std::snprintf(hex, sizeof hex, "0x%08X", c.cpu.signature);
  out << "\nsignature=" << hex;
  std::snprintf(hex, sizeof hex, "0x%08X", c.cpu.features);
  out << "\nfeatures=" << hex;
  std::snprintf(hex, sizeof hex, "0x%08X", c.cpu.extFeatures);
  out << "\next_features=" << hex << "\nbrand=" << c.cpu.brand << "\nclock_mhz=" << c.cpu.clockMhz
      << "\n";
  out << "\n[folders]\nwindows=" << c.windowsFolder << "\nsystem=" << c.systemFolder
      << "\ntemp=" << c.tempFolder << "\n";
  for (const auto& f : c.folders) out << "create=" << f << "\n";
  out << "\n[shellfolders]\n";
  // std::map iteration writes shell folders, environment, hosts, drives and libraries sorted by
  // key, not in the order they were added.
  for (const auto& [csidl, path] : c.shellFolders) out << "csidl_" << csidl << "=" << path << "\n";
  out << "\n[environment]\n";
  for (const auto& [name, value] : c.environment) out << name << "=" << value << "\n";
  if (!c.hosts.empty()) {
    out << "\n[hosts]\n";
    for (const auto& [name, to] : c.hosts)
      out << name << "=" << to.address << ":" << to.port << "\n";
  }
  if (!c.trustedRoots.empty()) out << "\n[network]\ntrusted_roots=" << c.trustedRoots << "\n";
  if (!c.driveFreeKb.empty()) {
    out << "\n[drives]\n";
    for (const auto& [drive, kb] : c.driveFreeKb) out << drive << "=" << kb << "\n";
  }
  out << "\n[libraries]\n";
  for (const auto& [name, loads] : c.libraries)
    out << name << "=" << (loads ? "yes" : "no") << "\n";
  return out.str();
}

}  // namespace platform::sim
