// Where the payload archive lies and where its files go, from the run state.
#pragma once

#include <string>

#include "platform/run_flags.h"

namespace archive {

struct CompressMedia {
  std::string setupFolder;    // the media folder, with a trailing backslash
  std::string tempFolder;     // with a trailing backslash
  std::string runFolder;      // the run's folder under the temp folder
  std::string installFolder;  // the chosen installation folder
  int splitBuild = 0;         // the payload is a set of cabinets
  int decryptedPayload = 0;   // file1.tar was decrypted into the temp folder

  bool IsSplitBuild() const { return splitBuild == platform::kSet; }
  // The temp folder when the payload was decrypted there, else the media.
  std::string ArchiveFolder() const;
  std::string CabinetPath() const;  // archive folder + "file1.cab"
  // The run folder, or the installation folder for a split build; always
  // with a trailing backslash.
  std::string DestinationFolder() const;
};

// The longest destination folder, as its fixed buffer holds it.
constexpr size_t kMaxDestinationFolder = 255;

}  // namespace archive
