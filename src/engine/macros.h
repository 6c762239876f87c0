// ExpandMacros: turns <ProgramFilesFolder>, <InstallDir> and the other
// tokens of a script text into their values. The wizard's variant (page
// texts) and the install engine's variant share one core and differ in the
// token order, the square-bracket form, <USERNAME> and the relocation of
// paths written with the default installation folder.
#pragma once

#include <string>

#include "engine/folder_set.h"
#include "engine/script_variables.h"
#include "engine/text_replace.h"

namespace engine {

enum class MacroVariant {
  kFrame,   // the wizard: "[" and "]" stand for "<" and ">", knows <USERNAME>
  kEngine,  // the install engine: relocates default-folder paths
};

class MacroExpander {
 public:
  // Both are read at every call, so later changes to them count. `isLead`
  // is the system code page's lead-byte test; none for single-byte pages.
  MacroExpander(MacroVariant variant, const FolderSet& folders, const ScriptVariables& variables,
                LeadByteTest isLead = nullptr)
      : variant_(variant), folders_(folders), variables_(variables), isLead_(isLead) {}

  // Never fails and never touches the file system. A text with neither "<"
  // nor ">" comes back unchanged, variables included.
  std::string ExpandMacros(std::string text) const;

  MacroVariant variant() const { return variant_; }

 private:
  void ReplaceTokens(std::string& text) const;
  void ReplaceVariables(std::string& text) const;
  void RelocateDefaultFolder(std::string& text) const;

  MacroVariant variant_;
  const FolderSet& folders_;
  const ScriptVariables& variables_;
  LeadByteTest isLead_;
};

}  // namespace engine
