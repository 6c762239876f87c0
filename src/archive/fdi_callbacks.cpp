/*
 * Checks that all seven callback pointers were supplied before they are used.
 */
#include "archive/fdi_callbacks.h"

namespace archive {

bool FdiCallbacks::Complete() const {
  return alloc_ != nullptr && free_ != nullptr && open_ != nullptr && read_ != nullptr &&
         write_ != nullptr && close_ != nullptr && seek_ != nullptr;
}

}  // namespace archive
