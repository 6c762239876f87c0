// Language files: which file a language name means, the name the system's
// user-interface language stands for, and the rewriting of the standard
// page layouts' captions from a language file.
#pragma once

#include <cstdint>
#include <string>

#include "app/run_context.h"

namespace app {

// "English" for 0x0409 and the other languages of the detection table; an
// empty name for any other identifier.
std::string LanguageNameFor(uint16_t languageId);

// The file of a named language: in the setup folder's "languages" folder
// when that exists, else beside the setup.
std::string LanguageFilePath(platform::Files& files, const std::string& setupFolder,
                             const std::string& name);

// A control's caption line for a layout, "Caption|text|0", from its row of
// the caption table: "[" and "]" become "<" and ">", and a text with "}"
// keeps only what follows the first one. Empty when the control has no row,
// or when the language file lacks the key (then `missing` names the key as
// "section/key").
std::string TranslateControl(platform::Profile& profile, const std::string& layout,
                             const std::string& controlName, const std::string& languageFile,
                             std::string* missing = nullptr);

// Rewrites the captions of the fifteen standard layouts in the theme folder
// from the run's language file. A key the file lacks keeps the layout's
// caption and is logged.
void RewriteLayoutCaptions(RunContext& run);

}  // namespace app
