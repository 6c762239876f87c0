// The setup data: the decrypted scripts, the shell folders and media layout,
// and the product settings of the main script.
#pragma once

#include <functional>
#include <string>

#include "app/setup_state.h"
#include "archive/compress_media.h"
#include "container/rijndael_file.h"
#include "engine/engine_log.h"
#include "engine/folder_set.h"
#include "platform/platform.h"

namespace app {

using Expander = std::function<std::string(const std::string&)>;
using EventLogger = std::function<void(const std::string&)>;

// Creates the run folder and decrypts setup.nsx and data.nsx into it.
// Returns 1 when both were decrypted, 0 when either is missing. A damaged
// container raises its std::runtime_error.
int LoadScriptFiles(platform::Platform& platform, SetupState& state,
                    container::CRijndaelFILE& cipher);

// file1.tar beside the setup becomes temp folder + "file1.cab".
void DecryptPayloadArchive(platform::Platform& platform, SetupState& state,
                           container::CRijndaelFILE& cipher);

// Shell folders, Program Files and Common Files, the user name and the
// media layout flags, into the run state and the macro values.
void ReadSystemFolders(platform::Platform& platform, SetupState& state, engine::FolderSet& folders,
                       const engine::Logger& log);

// The product settings in their fixed order; `expand` is the frame's macro
// expansion over `folders`, which sees every setting read before the one it
// expands.
void ReadProductSettings(platform::Platform& platform, SetupState& state,
                         engine::FolderSet& folders, const Expander& expand);

// A support-file path with "<ResourceDir>" placed under the folder the
// support files are unpacked to or lie in.
std::string ResolveResourceDir(const SetupState& state, const std::string& path,
                               const Expander& expand);

// Where the start page unpacks the payload from and to, by the run state.
archive::CompressMedia PayloadMedia(const SetupState& state);

}  // namespace app
