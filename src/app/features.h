// Setup types and features: the feature table with each feature's selection
// state, the features of the minimal installation and the setup-type choice
// behind the setup-type and custom-setup pages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/feature_lookup.h"
#include "platform/profile.h"

namespace app {

enum SetupType : int {
  kSetupTypeNotChosen = -1,
  kSetupTypeTypical = 0,
  kSetupTypeMinimal = 1,
  kSetupTypeCustom = 2,
};

// "IDC_TYPICAL", "IDC_MINIMAL", "IDC_CUSTOM"; kSetupTypeNotChosen otherwise.
SetupType SetupTypeForControl(const std::string& controlName);

constexpr int kFeatureSelected = 0;
constexpr int kFeatureNotSelected = 255;  // what the feature tree stores
constexpr int kFeatureUnknown = -1;

struct Feature {
  std::string name;
  int state = kFeatureSelected;
};

class FeatureTable : public engine::FeatureLookup {
 public:
  static constexpr size_t kMaxFeatures = 100;
  // SETUPTYPEKEYS entries read at most: every feature in each of the three
  // setup types, with room for the type entries themselves.
  static constexpr int kMaxSetupTypeKeys = 3 * (static_cast<int>(kMaxFeatures) + 1);

  // SETUPTYPE: "TOTAL" features named "FeatureName0"... in script order, all
  // selected. Replaces what the table held. Names past the 100th are
  // refused with a log line.
  void LoadFeatures(platform::Profile& profile, const std::string& scriptFile,
                    const engine::Logger& log = {});
  // SETUPTYPEKEYS: every entry that mentions "Minimal" adds its feature
  // (the entry less "Setup Types\Minimal" and every backslash) and ";".
  void LoadMinimalFeatures(platform::Profile& profile, const std::string& scriptFile,
                           const engine::Logger& log = {});

  // False, with a log line, when the table is full.
  bool Add(const std::string& name, const engine::Logger& log = {});

  // The last feature with exactly this name takes the state; an unknown
  // name changes nothing.
  void SetFeatureState(const std::string& name, int state);
  // The first feature with exactly this name; kFeatureUnknown when none.
  int GetFeatureState(const std::string& name) const override;
  // "|" characters are dropped; empty and unknown names are selected.
  bool IsFeatureSelected(const std::string& name) const {
    return engine::FeatureSelected(*this, name);
  }

  // Whether the minimal installation holds the feature ("|" dropped, exact
  // name). A file that belongs to no feature is part of every setup type.
  bool InMinimalList(const std::string& name) const;

  const std::vector<Feature>& features() const { return features_; }
  size_t size() const { return features_.size(); }
  // "Tools;Docs;": each minimal feature followed by ";".
  const std::string& minimalList() const { return minimalList_; }

 private:
  std::vector<Feature> features_;
  std::string minimalList_;
};

// SETUPTYPE "Description<index>", shown by the feature tree.
std::string ReadFeatureDescription(platform::Profile& profile, const std::string& scriptFile,
                                   int index);

// SETUPFEATURES: the top-level items of the feature tree, "TOTAL" of them,
// at most 100 (the rest is left out with a log line).
std::vector<std::string> ReadFeatureTreeItems(platform::Profile& profile,
                                              const std::string& scriptFile,
                                              const engine::Logger& log = {});

}  // namespace app
