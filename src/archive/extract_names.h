// Names that come out of a cabinet are outside data: an entry is created
// under the last component of its stored name only, and only when that
// component is something the file system would create as an ordinary file
// inside the destination folder.
#pragma once

#include <string>

namespace archive {

// The component after the last '\', '/' or ':' of a stored entry name, with
// the trailing dots and blanks the file system would drop. Empty when nothing
// usable remains: no name, "." or "..", characters a file name cannot hold,
// or a device name such as "NUL" or "com1.txt".
std::string ExtractedFileName(const std::string& stored);

// Whether a name given inside a cabinet for the next cabinet of its set is a
// plain file name: continuation cabinets are only looked for in the folder of
// the first one.
bool IsPlainCabinetName(const std::string& name);

}  // namespace archive
