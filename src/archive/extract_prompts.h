// The disk prompts of a set spread over several disks. Refusing one ends the
// process at once: the installation cannot go on without the disk.
#pragma once

#include <string>

#include "archive/compress_services.h"

namespace archive {

// MB_SYSTEMMODAL: the prompts are owned by no window and stay on top.
constexpr unsigned kMbSystemModal = 0x1000;
constexpr unsigned kNextDiskPromptType =
    platform::kMbRetryCancel | platform::kMbIconExclamation | kMbSystemModal;
constexpr unsigned kFirstDiskPromptType =
    platform::kMbOkCancel | platform::kMbIconExclamation | kMbSystemModal;

// "Please insert <disk>.\r\nFile: <folder><cabinet>"
std::string NextDiskPromptText(const std::string& disk, const std::string& folder,
                               const std::string& cabinet);
// "Please insert DISK1...\r\n<cabinet path>"
std::string FirstDiskPromptText(const std::string& cabinetPath);

// Asks for the disk holding a cabinet of the set; true on Retry. False,
// without a box, when nobody is there to answer.
bool AskForNextDisk(const CompressServices& services, const std::string& disk,
                    const std::string& folder, const std::string& cabinet);
// Asks for disk one back after the set was read; true on OK. False,
// without a box, when nobody is there to answer.
bool AskForFirstDisk(const CompressServices& services, const std::string& cabinetPath);

}  // namespace archive
