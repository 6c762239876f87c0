/*
 * Checks the script's SYSTEM section against the machine in a fixed order: operating system,
 * memory, screen, colour depth, processor. All five messages are prepared before any check, from
 * the language file's REQ section or the built-in text, and macro-expanded. The first requirement
 * not met is logged and shown in the setup's error box, and the check ends with 0.
 */
#include "app/system_requirements.h"

#include <vector>

#include "engine/script_number.h"
#include "pages/cancel_setup.h"
#include "platform/windows_text.h"
#include "sysinfo/cpu_assembly.h"
#include "sysinfo/req.h"

namespace app {

namespace {

constexpr uint32_t kValueSize = 100;
constexpr uint32_t kKeyListSize = 4096;
constexpr int kOsKeys = 8;

// The REQ keys, in the language file's order.
enum Requirement { kOperatingSystem, kColors, kScreen, kMemory, kProcessor, kRequirements };

const char* const kDefaultMessages[kRequirements] = {
    "The operating system is not adequate for running <ProductName>.",
    "The color settings of your system are not adequate for running <ProductName>.",
    "The screen resolution is not adequate for running <ProductName>.",
    "The amount of RAM is not adequate for running <ProductName>.",
    "The processor is not adequate for running <ProductName>.",
};

// The names of the section's keys; empty when the section is absent.
std::vector<std::string> SectionKeys(platform::Profile& profile, const std::string& file,
                                     const char* section) {
  std::vector<char> list(kKeyListSize);
  // With a null key the profile call fills the buffer with the section's key names, each ending in
  // a NUL. The loop splits them there and stops at the count returned.
  const uint32_t n = profile.GetString(section, nullptr, "", list.data(), kKeyListSize, file);
  std::vector<std::string> keys;
  for (size_t at = 0; at < n;) {
    std::string key(list.data() + at);
    at += key.size() + 1;
    if (!key.empty()) keys.push_back(std::move(key));
  }
  return keys;
}

bool Listed(const std::vector<std::string>& keys, const std::string& key) {
  for (const std::string& k : keys)
    if (platform::SameProfileName(k, key)) return true;
  return false;
}

std::string WithoutEvery(std::string text, const std::string& what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

bool PlainNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int CheckSystemRequirements(RunContext& run, pages::IPageDriver& boxes) {
  platform::Platform& p = run.platform;
  const std::string& script = run.state.scriptFile;
  const std::vector<std::string> keys = SectionKeys(p.profile, script, "SYSTEM");
  // A hand-written script without the section states no requirements; it
  // is not a product that runs on no system.
  if (keys.empty()) return 1;
  auto read = [&](const std::string& key) {
    return p.profile.Read(script, "SYSTEM", key, kValueSize);
  };
  const std::string processor = read("1"), memory = read("2"), screen = read("3"),
                    colors = read("4");
  int mask = 0;
  std::string missing;
  for (int i = 0; i < kOsKeys; ++i) {
    const std::string key = "os" + std::to_string(i);
    // Bit i stands for key os<i>, so "Yes" for os0 and os2 gives a mask of 5.
    if (read(key) == "Yes") mask |= 1 << i;
    if (!Listed(keys, key)) missing += " " + key;
  }
  for (const char* key : {"1", "2", "3", "4"})
    if (!Listed(keys, key)) missing += std::string(" ") + key;
  // A missing key is read as empty and logged once here. An empty value is then checked like any
  // other, since only the exact "Any" texts skip a check.
  if (!missing.empty()) run.LogEvent("SYSTEM keys missing, read as empty:" + missing);

  std::string messages[kRequirements];
  for (int i = 0; i < kRequirements; ++i) {
    std::string text = p.profile.Read(run.state.languageFile, "REQ", std::to_string(i));
    messages[i] = run.ExpandMacros(text.empty() ? kDefaultMessages[i] : text);
  }
  // Each failed check returns through here. The box is modal, so the caller gets 0 only after it
  // is closed.
  auto refuse = [&](Requirement which, const std::string& what) {
    run.LogEvent("SYSTEM " + what + " not met");
    pages::CCancelSetup box(p, boxes, pages::CCancelSetup::kError, messages[which]);
    box.DoModal();
    return 0;
  };

  sysinfo::CReq req(p.system, run.version, run.Logger());
  if (mask != sysinfo::kEverySystem && !req.CheckOperatingSystem(mask))
    return refuse(kOperatingSystem, "os mask " + std::to_string(mask));
  if (memory != "Any") {
    const std::string megabytes = WithoutEvery(memory, " MB");
    // "512 MB" becomes "512". Text that is not plain digits, such as "1 GB", is only logged and is
    // still checked with the number ScriptInt makes of it.
    if (!PlainNumber(megabytes))
      run.LogEvent("SYSTEM 2=" + memory + " is not a number of megabytes: read as " +
                   std::to_string(engine::ScriptInt(megabytes)));
    if (!req.CheckMemory(engine::ScriptInt(megabytes))) return refuse(kMemory, "2=" + memory);
  }
  if (screen != "checkSCREEN") {
    const size_t x = screen.find('x');
    // "checkSCREEN" skips the screen check entirely, while "Any resolution" is not logged but
    // still goes to CheckScreen.
    if (screen != "Any resolution" &&
        (x == std::string::npos || !PlainNumber(screen.substr(0, x)) ||
         !PlainNumber(screen.substr(x + 1))))
      run.LogEvent("SYSTEM 3=" + screen + " is not WIDTHxHEIGHT");
    if (!req.CheckScreen(screen)) return refuse(kScreen, "3=" + screen);
  }
  if (colors != "Any colors" && !req.CheckColorDepth(colors)) return refuse(kColors, "4=" + colors);
  if (processor != "All Processors") {
    // Identifying the processor waits a second for its clock.
    sysinfo::CPUAssembly cpu(p.system);
    // The requirement must be a case-sensitive substring of the detected name, so "Pentium" is met
    // by "Intel Pentium 4". An empty requirement is found in every name, and a failed detection
    // refuses nothing.
    if (cpu.Detect() && cpu.GetName().find(processor) == std::string::npos)
      return refuse(kProcessor, "1=" + processor + " (" + cpu.GetName() + ")");
  }
  return 1;
}

}  // namespace app
