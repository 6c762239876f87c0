#pragma once

#include <optional>
#include <string>

#include "platform/shell.h"

namespace platform::win32 {

class Win32Shell : public Shell {
 public:
  bool SpecialFolder(int csidl, std::string* path) const override;
  bool CreateShellLink(const std::string& linkPath, const ShellLinkData& link) override;
  bool CreateInternetShortcut(const std::string& path, const std::string& url) override;
  bool Execute(const std::string& verb, const std::string& file, const std::string& parameters,
               const std::string& folder, int show) override;
  bool RegisterFontResource(const std::string& fontPath) override;
  void NotifyFontChange() override;
  // In win32_folder_browse.cpp.
  std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request,
                                             const FolderValidator& validator) override;

  // Types a path into the browser on behalf of the user (the autopilot):
  // the browser is not shown; nothing stands for Cancel.
  void SetFolderAnswerer(FolderAnswerer answerer) { folderAnswerer_ = std::move(answerer); }

 private:
  FolderAnswerer folderAnswerer_;
};

}  // namespace platform::win32
