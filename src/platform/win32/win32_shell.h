#pragma once

#include "platform/shell.h"

namespace platform::win32 {

class Win32Shell : public Shell {
 public:
  bool SpecialFolder(int csidl, std::string* path) const override;
};

}  // namespace platform::win32
