#include "platform/ui.h"

namespace platform {

int DefaultAnswer(unsigned type) {
  static const int kButtons[][3] = {
      {kIdOk, kIdOk, kIdOk},             // OK
      {kIdOk, kIdCancel, kIdCancel},     // OK, Cancel
      {kIdAbort, kIdRetry, kIdIgnore},   // Abort, Retry, Ignore
      {kIdYes, kIdNo, kIdCancel},        // Yes, No, Cancel
      {kIdYes, kIdNo, kIdNo},            // Yes, No
      {kIdRetry, kIdCancel, kIdCancel},  // Retry, Cancel
      {kIdCancel, 10, 11},               // Cancel, Try Again, Continue
  };
  unsigned kind = type & kMbTypeMask;
  if (kind >= sizeof(kButtons) / sizeof(kButtons[0])) kind = 0;
  unsigned which = (type & kMbDefButtonMask) >> 8;
  if (which > 2) which = 0;
  return kButtons[kind][which];
}

}  // namespace platform
