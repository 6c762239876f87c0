// The one rule by which the engine, file actions and merge modules ask
// whether a feature is selected. Header-only: the wizard's feature table
// implements the lookup and uses the same rule without linking the engine.
#pragma once

#include <string>

namespace engine {

class FeatureLookup {
 public:
  virtual ~FeatureLookup() = default;
  // The state of the first feature with exactly this name: 0 selected, any
  // other value not selected; -1 when no feature has the name.
  virtual int GetFeatureState(const std::string& name) const = 0;
};

// An empty name, a name no feature carries and a feature in state 0 are
// selected. Script entries may write the name with "|" characters around
// it; they are not part of the name.
inline bool FeatureSelected(const FeatureLookup& features, const std::string& featureName) {
  if (featureName.empty()) return true;
  std::string name;
  name.reserve(featureName.size());
  for (char c : featureName)
    if (c != '|') name += c;
  const int state = features.GetFeatureState(name);
  return state == 0 || state == -1;
}

}  // namespace engine
