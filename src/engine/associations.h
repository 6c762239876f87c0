// File associations of the EXTQN section: the extension key, the class key
// with its icon and open command under HKEY_CLASSES_ROOT, and the icon file.
#pragma once

#include <string>

#include "engine/action_context.h"

namespace engine {

struct AssociationEntry {
  std::string program;    // B, macros allowed
  std::string extension;  // C, with its dot
  std::string className;  // D
  std::string description;
  std::string arguments;  // G, normally "%1"
  std::string iconFile;   // H, only its file name counts
};

// False (with a log line) when the entry names no extension or class: the
// "REMKEY" lines would then name the whole of HKEY_CLASSES_ROOT.
bool RegisterFileAssociation(ActionContext& ctx, const AssociationEntry& entry);

// The phase: every entry, no feature test. Returns 1.
int WriteAssociations(ActionContext& ctx);

}  // namespace engine
