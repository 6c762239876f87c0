// Turns a package source folder into setup media in one of three layouts.
// The media is assembled in a folder beside OUT and renamed into place only
// when complete, so a failed build never leaves media that looks finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cab_writer.h"

namespace pack {

enum class MediaLayout { kSingle, kDiskImage, kSplit };

struct BuildOptions {
  std::filesystem::path source;
  std::filesystem::path output;
  MediaLayout layout = MediaLayout::kSingle;
  std::uint64_t split_size = 1457664;  // a 1.44 MB diskette
  bool encrypt_payload = false;
  CabCompression compression = CabCompression::kMsZip;
  // The maintenance program the installation copies into the Windows
  // folder; added to the support files unless the package has its own
  // support/qnexec.exe. Empty: none is added.
  std::filesystem::path maintenance_program;
};

struct BuildResult {
  std::vector<std::string> warnings;
  std::size_t payload_files = 0;
  std::size_t support_files = 0;
  std::vector<std::string> media_files;  // payload files written at the top of OUT
};

BuildResult BuildMedia(const BuildOptions& options);

}  // namespace pack
