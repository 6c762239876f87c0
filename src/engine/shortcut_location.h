// Maps the location names of shortcut and program-folder entries ("Start
// Menu\Programs Menu\App", "Desktop", "Active Desktop\App", ...) onto the
// shell folders of the folder set.
#pragma once

#include <string>

#include "engine/folder_set.h"
#include "engine/text_replace.h"

namespace engine {

// `isLead` as for MacroExpander.
std::string ExpandShortcutLocation(std::string location, const FolderSet& folders,
                                   LeadByteTest isLead = nullptr);

}  // namespace engine
