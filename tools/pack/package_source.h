// The package source folder as the build reads it:
//   setup.inf, data.inf   the plain scripts (required)
//   theme/                layout files and pictures (required)
//   language.lan, languages/   language files (optional)
//   payload files         where data.inf's source paths say, relative to the folder
//   support/              support files: unpacked into the run folder or laid
//                         beside the payload (optional)
//   SupportFiles/         programs and mergemod.msi run at finish (optional)
//   media/                copied as-is to the top of the media, e.g. setup.exe (optional)
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "package_file_list.h"

namespace pack {

struct PackageSource {
  std::filesystem::path root;
  std::string setup_inf;  // as written
  FileList file_list;
  std::vector<std::filesystem::path> support_files;  // regular files under support/, sorted
};

PackageSource LoadPackageSource(const std::filesystem::path& root);

// Where a data.inf source path lies inside the package; throws PackError
// naming the line when it is absolute, leaves the folder, or is missing.
std::filesystem::path ResolvePayloadFile(const PackageSource& source, const FileListRecord& record);

// Reads a whole file of at most `limit` bytes.
std::string ReadBoundedFile(const std::filesystem::path& path, std::size_t limit);

// Regular files below `folder`, sorted, relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder);

}  // namespace pack
