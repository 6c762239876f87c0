/*
 * Picks paths from the CompressMedia flags: the temp or media folder for the cabinet, and the run
 * or installation folder as the destination.
 */
#include "archive/compress_media.h"

namespace archive {

std::string CompressMedia::ArchiveFolder() const {
  return decryptedPayload == platform::kSet ? tempFolder : setupFolder;
}

std::string CompressMedia::CabinetPath() const {
  return ArchiveFolder() + "file1.cab";
}

std::string CompressMedia::DestinationFolder() const {
  std::string folder = IsSplitBuild() ? installFolder : runFolder;
  // An empty folder is returned empty, without a backslash.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace archive
