/*
 * Reads the setup types and features from the setup script into a FeatureTable and answers the
 * pages and the engine about them. LoadFeatures fills the table from SETUPTYPE with every feature
 * selected, and LoadMinimalFeatures builds a ";"-ended list of the minimal installation's features
 * from SETUPTYPEKEYS. State lookups go by exact name. Every count read from the script is capped
 * before any loop, with a log line naming the section.
 */
#include "app/features.h"

#include "engine/script_number.h"

namespace app {

namespace {

// Each search resumes after the inserted text, so text that `to` brings in is not searched again;
// an empty `from` is skipped because the search would never advance.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// Lets names carrying "|" characters match the bare names held in the minimal list.
std::string WithoutBars(const std::string& name) {
  std::string plain;
  for (char c : name)
    if (c != '|') plain += c;
  return plain;
}

// A count from the script, bounded so that hostile values cannot make the
// reader loop for ever.
int BoundedCount(const std::string& text, int limit, const char* what, const engine::Logger& log) {
  int n = engine::ScriptInt(text);
  // Zero and negative counts read nothing.
  if (n <= 0) return 0;
  // For example, a TOTAL of 500 against the limit of 303 is logged, and only 303 entries are read.
  if (n > limit) {
    engine::Log(log, std::string(what) + ": TOTAL " + std::to_string(n) + ", only the first " +
                         std::to_string(limit) + " read");
    return limit;
  }
  return n;
}

}  // namespace

SetupType SetupTypeForControl(const std::string& controlName) {
  if (controlName == "IDC_TYPICAL") return kSetupTypeTypical;
  if (controlName == "IDC_MINIMAL") return kSetupTypeMinimal;
  if (controlName == "IDC_CUSTOM") return kSetupTypeCustom;
  return kSetupTypeNotChosen;
}

bool FeatureTable::Add(const std::string& name, const engine::Logger& log) {
  // The cap holds however the table is filled, whether by LoadFeatures or by direct calls to Add.
  if (features_.size() >= kMaxFeatures) {
    engine::Log(log, "SETUPTYPE: table full (" + std::to_string(kMaxFeatures) +
                         "), feature refused: " + name);
    return false;
  }
  features_.push_back({name, kFeatureSelected});
  return true;
}

void FeatureTable::LoadFeatures(platform::Profile& profile, const std::string& scriptFile,
                                const engine::Logger& log) {
  features_.clear();
  // TOTAL is not capped here; the loop below stops at kMaxFeatures, so a TOTAL of 150 reads 100
  // names and logs once.
  const int total = engine::ScriptInt(profile.Read(scriptFile, "SETUPTYPE", "TOTAL"));
  if (total <= 0) return;
  for (int i = 0; i < total; ++i) {
    if (features_.size() >= kMaxFeatures) {
      engine::Log(log, "SETUPTYPE: TOTAL " + std::to_string(total) + ", features past " +
                           std::to_string(kMaxFeatures) + " refused");
      return;
    }
    Add(profile.Read(scriptFile, "SETUPTYPE", "FeatureName" + std::to_string(i)), log);
  }
}

void FeatureTable::LoadMinimalFeatures(platform::Profile& profile, const std::string& scriptFile,
                                       const engine::Logger& log) {
  minimalList_.clear();
  const int total = BoundedCount(profile.Read(scriptFile, "SETUPTYPEKEYS", "TOTAL"),
                                 kMaxSetupTypeKeys, "SETUPTYPEKEYS", log);
  for (int i = 0; i < total; ++i) {
    std::string entry = profile.Read(scriptFile, "SETUPTYPEKEYS", std::to_string(i));
    // Entries that do not mention "Minimal" belong to other setup types and are skipped.
    if (entry.find("Minimal") == std::string::npos) continue;
    // For example, "Setup Types\Minimal\Tools" becomes "\Tools", then "Tools", and the list grows
    // by "Tools;".
    ReplaceAll(entry, "Setup Types\\Minimal", "");
    ReplaceAll(entry, "\\", "");
    minimalList_ += entry;
    minimalList_ += ';';
  }
}

void FeatureTable::SetFeatureState(const std::string& name, int state) {
  // The search runs from the back, so with duplicate names the last one changes, while
  // GetFeatureState reads the first.
  for (auto it = features_.rbegin(); it != features_.rend(); ++it) {
    if (it->name == name) {
      it->state = state;
      return;
    }
  }
}

int FeatureTable::GetFeatureState(const std::string& name) const {
  for (const Feature& f : features_)
    if (f.name == name) return f.state;
  return kFeatureUnknown;
}

bool FeatureTable::InMinimalList(const std::string& name) const {
  const std::string plain = WithoutBars(name);
  // A name that is empty once its bars are gone belongs to no feature, so it counts as minimal.
  if (plain.empty()) return true;
  size_t start = 0;
  // Walks the list one ";"-ended name at a time and compares whole names, so "Tool" does not match
  // "Tools;".
  while (start < minimalList_.size()) {
    size_t end = minimalList_.find(';', start);
    if (end == std::string::npos) end = minimalList_.size();
    if (minimalList_.compare(start, end - start, plain) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string ReadFeatureDescription(platform::Profile& profile, const std::string& scriptFile,
                                   int index) {
  return profile.Read(scriptFile, "SETUPTYPE", "Description" + std::to_string(index));
}

std::vector<std::string> ReadFeatureTreeItems(platform::Profile& profile,
                                              const std::string& scriptFile,
                                              const engine::Logger& log) {
  std::vector<std::string> items;
  // Capped at the table's size, so at most 100 items are read.
  const int total =
      BoundedCount(profile.Read(scriptFile, "SETUPFEATURES", "TOTAL"),
                   static_cast<int>(FeatureTable::kMaxFeatures), "SETUPFEATURES", log);
  for (int i = 0; i < total; ++i)
    items.push_back(profile.Read(scriptFile, "SETUPFEATURES", std::to_string(i)));
  return items;
}

}  // namespace app
