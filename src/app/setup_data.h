// The setup data: the decrypted scripts, the shell folders and media layout,
// and the product settings of the main script.
#pragma once

#include <string>

#include "app/run_context.h"
#include "container/rijndael_file.h"

namespace app {

// Creates the run folder and decrypts setup.nsx and data.nsx into it.
// Returns 1 when both were decrypted, 0 when either is missing. A damaged
// container raises its std::runtime_error.
int LoadScriptFiles(RunContext& run, container::CRijndaelFILE& cipher);

// file1.tar beside the setup becomes temp folder + "file1.cab".
void DecryptPayloadArchive(RunContext& run, container::CRijndaelFILE& cipher);

// The all-users choice, the shell folders, Program Files and Common Files,
// the user and the media layout flags.
void ReadSystemFolders(RunContext& run);

// The product settings in their fixed order; each macro expansion sees
// every setting read before the one it expands.
void ReadProductSettings(RunContext& run);

// A support-file path with "<ResourceDir>" placed under the folder the
// support files are unpacked to or lie in.
std::string ResolveResourceDir(const RunContext& run, const std::string& path);

}  // namespace app
