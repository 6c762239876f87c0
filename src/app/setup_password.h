// The setup password: whether the script locks the setup, and the check of
// what the user typed, against the script's password or by a web server.
// The password itself is never logged.
#pragma once

#include <string>

#include "app/run_context.h"

namespace pages {
class CImageWindow;
}

namespace app {

class SetupPassword {
 public:
  static constexpr const char* kSingleMode = "Use Single Password";
  static constexpr const char* kPasswordToken = "<Password>";

  explicit SetupPassword(RunContext& run) : run_(run) {}

  // PASSWORD "a1" is "Yes": keeps the mode and the password or address,
  // and deletes the decrypted scripts from the run folder while the
  // password page is up.
  bool Lock();
  bool locked() const { return locked_; }
  // A web check is waiting for the server.
  bool checking() const { return checking_; }

  // Whether the typed text is right. In web mode the page, when there is
  // one, shows its information text while the server is asked.
  bool Accepts(const std::string& typed, pages::CImageWindow* page);

  // The web check's address for a typed text: every <Password> of the
  // address replaced by the text, with the characters an address cannot
  // carry written as %XX.
  static std::string WebAddress(const std::string& address, const std::string& typed);

 private:
  bool AcceptsFromWeb(const std::string& typed, pages::CImageWindow* page);

  RunContext& run_;
  bool locked_ = false;
  bool checking_ = false;
  std::string mode_, raw_, expanded_;
};

}  // namespace app
