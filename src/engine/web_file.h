// File records whose source is a web address: the address, its condition
// suffix and where the download goes.
#pragma once

#include <string>

#include "engine/action_context.h"
#include "engine/file_list.h"

namespace engine {

// A source line naming a file on the web: "http://", "https://" or
// "ftp://" in it.
bool IsWebAddress(const std::string& sourceLine);

// The source line up to a "{", and the condition written between the
// braces after it (empty without one).
std::string WebAddressOf(const std::string& sourceLine);
std::string WebConditionOf(const std::string& sourceLine);

// The record's folder ("Destination Computer\" removed, a backslash added)
// with the text after the address's last "/", macro-expanded. Empty when
// that text is no plain file name (empty, "." or "..", or with a folder or
// drive in it), so a download never lands outside its folder.
std::string WebDestinationOf(const ActionContext& context, const FileRecord& record);

}  // namespace engine
