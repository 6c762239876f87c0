/*
 * Reads the script's VARIABLES section entry by entry, finds each value on this machine by the
 * entry's source, and adds the name, the C field and the value to the run's variable table.
 * ResolveVariables clears the table, reads TOTAL, caps it at the table's room, and resolves
 * indices in order. ReadEntry gathers the lettered keys, LookUp picks the lookup by the exact
 * source text, and each value is cut to kMaxVariableValue bytes before it is added. One WaitBox
 * serves every entry, so the please-wait box is made at most once and lasts until ResolveVariables
 * returns.
 */
#include "app/variable_resolver.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/registro.h"
#include "engine/script_number.h"
#include "pages/splash.h"
#include "platform/registry.h"
#include "web/web_text.h"

namespace app {

namespace {

constexpr uint32_t kTotalSize = 100;

// One VARIABLES entry as the script states it.
struct VariableEntry {
  std::string name, defaultValue, second, source;
  std::string registryRoot, registryKey, registryValue;  // E, F, G
  std::string iniFile, iniSection, iniKey;               // H, I, J
  std::string path;                                      // L
  std::string address;                                   // O
  std::string windowClass, windowTitle;                  // P, Q
};

// Each key is a letter followed by the index, so index 3 reads "A3", "B3" and so on through "Q3";
// the letters K, M and N are not read.
VariableEntry ReadEntry(const RunContext& run, int index) {
  auto key = [&](const char* letter) {
    return run.ReadScript("VARIABLES", letter + std::to_string(index));
  };
  VariableEntry e;
  e.name = key("A");
  e.defaultValue = key("B");
  e.second = key("C");
  e.source = key("D");
  e.registryRoot = key("E");
  e.registryKey = key("F");
  e.registryValue = key("G");
  e.iniFile = key("H");
  e.iniSection = key("I");
  e.iniKey = key("J");
  e.path = key("L");
  e.address = key("O");
  e.windowClass = key("P");
  e.windowTitle = key("Q");
  return e;
}

// An empty lookup result cannot be told from a missing one: both become the entry's default.
std::string OrDefault(std::string value, const VariableEntry& e) {
  return value.empty() ? e.defaultValue : value;
}

// Existence checks give these two texts and never fall back to the entry's default.
const char* TrueFalse(bool found) {
  return found ? "TRUE" : "FALSE";
}

// The please-wait box, made the first time a slow lookup needs it.
class WaitBox {
 public:
  explicit WaitBox(RunContext& run) : run_(run) {}
  // Repeated calls do nothing once the box exists; it is destroyed only with this WaitBox.
  void Show() {
    if (box_) return;
    run_.LogEvent("VARIABLES: please-wait box shown");
    box_ = std::make_unique<pages::CWait>(run_.platform);
    box_->Create();
  }
  bool shown() const { return box_ != nullptr; }

 private:
  RunContext& run_;
  std::unique_ptr<pages::CWait> box_;
};

// The web text on a worker thread while the user-interface thread keeps
// its windows (the please-wait box among them) alive.
std::string FetchWhilePumping(RunContext& run, const std::string& url) {
  platform::Platform& p = run.platform;
  std::string text;
  // The worker only collects its log lines; they are written here after the join, on the calling
  // thread.
  std::vector<std::string> notes;
  std::atomic<bool> done{false};
  // Paired with the WorkerEnded call that the worker makes after setting done.
  p.ui.WorkerStarted();
  std::thread worker([&] {
    text = web::FetchWebText(p.http, url, [&](const std::string& line) { notes.push_back(line); });
    done.store(true);
    p.ui.WorkerEnded();
  });
  // The UI keeps pumping until the worker reports done, yielding whenever PumpUntil returns false.
  // The join that follows orders the worker's writes to text and notes before they are read here.
  while (!done.load())
    if (!p.ui.PumpUntil([&] { return done.load(); })) std::this_thread::yield();
  worker.join();
  for (const std::string& line : notes) run.LogEvent(line);
  return text;
}

std::string LookUp(RunContext& run, const VariableEntry& e, WaitBox& wait) {
  platform::Platform& p = run.platform;
  // Source texts are compared exactly as written, including "Retrive from Web"; "Nowhere" returns
  // the default without any lookup.
  if (e.source == "Nowhere") return e.defaultValue;
  if (e.source == "Registry") {
    platform::RegRoot root;
    // A root name that cannot be parsed yields the default without touching the registry.
    if (!platform::ParseRegRoot(e.registryRoot, &root)) return e.defaultValue;
    engine::CRegistro registro(p.registry);
    return OrDefault(registro.ReadString(root, e.registryKey, e.registryValue), e);
  }
  if (e.source == "INI Files") {
    // Only the file name is macro-expanded; section and key are used as written.
    const std::string file = run.ExpandMacros(e.iniFile);
    if (!p.files.Exists(file)) return e.defaultValue;
    return OrDefault(p.profile.Read(file, e.iniSection, e.iniKey), e);
  }
  if (e.source == "Find File/Folder") {
    wait.Show();
    const std::string path = run.ExpandMacros(e.path);
    // An empty expanded path gives "FALSE" without asking the file system.
    return TrueFalse(!path.empty() && p.files.Exists(path));
  }
  if (e.source == "Retrive from Web") {
    wait.Show();
    return OrDefault(FetchWhilePumping(run, run.ExpandMacros(e.address)), e);
  }
  if (e.source == "Find Window") {
    // An empty class or title is passed through as empty, without macro expansion.
    const std::string windowClass = e.windowClass.empty() ? "" : run.ExpandMacros(e.windowClass);
    const std::string title = e.windowTitle.empty() ? "" : run.ExpandMacros(e.windowTitle);
    return TrueFalse(p.ui.FindTopLevelWindow(windowClass, title));
  }
  // An unknown source gives an empty value, not the default.
  run.LogEvent("VARIABLES: " + e.name + " has the unknown source \"" + e.source + "\"");
  return {};
}

}  // namespace

void ResolveVariables(RunContext& run) {
  // Clearing first lets a second call rebuild the table rather than add to it.
  run.variables.Clear();
  int total = engine::ScriptInt(
      run.platform.profile.Read(run.state.scriptFile, "VARIABLES", "TOTAL", kTotalSize));
  // A TOTAL of zero or less leaves the table empty.
  if (total <= 0) return;
  const int room = static_cast<int>(engine::ScriptVariables::kMaxVariables);
  // With room for 50, for example, TOTAL=80 logs once and resolves only indices 0 to 49.
  if (total > room) {
    run.LogEvent("VARIABLES TOTAL=" + std::to_string(total) + ": only the first " +
                 std::to_string(room) + " are resolved, the rest are left out");
    total = room;
  }
  WaitBox wait(run);
  for (int i = 0; i < total; ++i) {
    const VariableEntry entry = ReadEntry(run, i);
    std::string value = LookUp(run, entry, wait);
    // A 300-byte web text, for example, is logged and cut to its first 255 bytes.
    if (value.size() > kMaxVariableValue) {
      run.LogEvent("VARIABLES: the value of " + entry.name + " is cut to " +
                   std::to_string(kMaxVariableValue) + " bytes");
      value.resize(kMaxVariableValue);
    }
    run.variables.Add({entry.name, entry.second, std::move(value)}, run.Logger());
  }
}

}  // namespace app
