// Maps Windows paths onto host folders: each drive letter is a host folder,
// and components are found without regard to case, as Windows finds them.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform::sim {

class PathMap {
 public:
  void Mount(char driveLetter, const std::string& hostRoot);
  bool IsMounted(char driveLetter) const;

  // "C:\a\..\b" relative to the current directory when not absolute.
  // Returns the normalised Windows path ("C:\b"), or nothing for paths the
  // sim cannot address (no drive, unmounted drive, UNC names).
  std::optional<std::string> Normalize(const std::string& path,
                                       const std::string& currentDirectory) const;

  // The host path of a normalised Windows path; each existing component is
  // taken with its on-disk case, missing ones as written.
  std::optional<std::string> ToHost(const std::string& windowsPath) const;

 private:
  std::map<char, std::string> roots_;  // upper-case letter -> host folder
};

// Case-insensitive comparison of Windows names (ASCII letters fold).
bool SameName(const std::string& a, const std::string& b);
// Wildcard match of a name against "*" and "?" patterns, without case;
// "*.*" matches names without a dot too.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace platform::sim
