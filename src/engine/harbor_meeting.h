// One product is treated apart at a few points of the run: it keeps merge
// modules to itself, has a fixed folder on machines without the Program
// Files registry value, starts its plug-in at Finish and keeps its theme out
// of the uninstall folder when it lies in that fixed folder.
#pragma once

#include <string>

namespace engine {

inline constexpr char kHarborMeetingProduct[] = "Harbor Meeting";
inline constexpr char kHarborMeetingFolder[] = "C:\\Harbor Meeting";

bool IsHarborMeeting(const std::string& productName);

// The fixed folder replaces the chosen one when the registry had no
// Program Files value.
bool UsesHarborMeetingFolder(const std::string& productName, bool noProgramFilesValue);

// The product is installed into exactly the fixed folder (a trailing
// backslash or not).
bool InstallsIntoHarborMeetingFolder(const std::string& productName, const std::string& installDir);

}  // namespace engine
