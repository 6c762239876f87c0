// What a removal may delete. The uninstall log is outside data: a line that
// names a drive root, a folder of the system or the user (the Windows,
// system, Program Files and shell folders, a profile root, or any folder
// above one of them), or anything outside the folders an installation can
// write to, is refused; so is a registry key at or above the keys the
// system keeps.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/registry.h"

namespace engine {

class RemovalScope {
 public:
  // `writable`: the folders under which an installation writes. `kept`:
  // folders never removed, nor any folder above them.
  RemovalScope(std::vector<std::string> writable, std::vector<std::string> kept);

  // The machine's folders (all-users and per-user shell folders both), the
  // product's installation folder and its uninstall folder.
  static RemovalScope ForMachine(platform::Platform& platform, const std::string& installFolder,
                                 const std::string& uninstallFolder);

  // Empty when the file or folder may be removed; otherwise why not.
  std::string RefusePath(const std::string& path) const;
  // Empty when the key may be removed (with its subkeys when `wholeTree`).
  std::string RefuseKey(platform::RegRoot root, const std::string& key, bool wholeTree) const;

  // The comparable form of a path: upper case, one trailing backslash cut;
  // empty when the text is no plain local path (no drive letter, a
  // relative, short-name or device component, a wildcard).
  static std::string Canonical(const std::string& path);

 private:
  std::vector<std::string> writable_;
  std::vector<std::string> kept_;
};

}  // namespace engine
