// Where an extracted cabinet member goes inside the output folder: its
// stored folders are recreated, but nothing in its name can lead out of
// the folder, and nothing already in the folder is followed out of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

// Valid UTF-8 stays as it is; every invalid sequence becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view bytes);

// The components of a stored member name that may be created under the
// output folder. Both '\' and '/' separate; a drive ("C:") and a leading
// root are dropped, "." components are dropped, ".." becomes "xx" (as the
// common cabinet extractor writes it), and a ':' left inside a component (a
// stream name) becomes '_'. Empty when nothing remains.
std::vector<std::string> SafeMemberPath(const std::string& stored);

// Creates the member's folders under `outDir` and opens its file for
// writing, following no symbolic link: a link where a folder is expected
// fails the member, and a link where the file goes is replaced by the file
// (its target is left alone). Gives the open file, or null with `why`.
std::FILE* CreateMemberFile(const std::string& outDir, const std::vector<std::string>& path,
                            std::string* why);

// The host path of a member's components under `outDir`, for messages.
std::string JoinMemberPath(const std::string& outDir, const std::vector<std::string>& path);

}  // namespace pack
