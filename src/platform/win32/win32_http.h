// The web over WinINet: one Internet session per caller, connection and
// request handles per answer.
#pragma once

#include "platform/http.h"

namespace platform::win32 {

class Win32Http : public Http {
 public:
  std::unique_ptr<HttpSession> OpenSession(const std::string& userAgent,
                                           std::string* error) override;
  std::string ApplicationName() const override;
  uint32_t TickCount() const override;
};

}  // namespace platform::win32
