/*
 * Recognises the specially treated product by its exact, case-sensitive name. It then checks the
 * two conditions for its fixed folder: a missing Program Files registry value, or an install
 * folder equal to the fixed one with at most one trailing backslash.
 */
#include "engine/harbor_meeting.h"

namespace engine {

bool IsHarborMeeting(const std::string& productName) {
  return productName == kHarborMeetingProduct;
}

bool UsesHarborMeetingFolder(const std::string& productName, bool noProgramFilesValue) {
  return IsHarborMeeting(productName) && noProgramFilesValue;
}

bool InstallsIntoHarborMeetingFolder(const std::string& productName,
                                     const std::string& installDir) {
  const std::string folder = kHarborMeetingFolder;
  return IsHarborMeeting(productName) && (installDir == folder || installDir == folder + "\\");
}

}  // namespace engine
