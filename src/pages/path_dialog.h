// CPathDialog: the folder browser with an editable path field. It accepts
// only drive-letter paths with valid folder names, and offers to create a
// folder that does not exist yet.
#pragma once

#include <string>

#include "platform/platform.h"

namespace pages {

class CPathDialog {
 public:
  static constexpr int kAccepted = 1;
  static constexpr int kNotAccepted = 255;
  // The path buffer: the text and its terminating zero.
  static constexpr size_t kResultSize = 260;

  CPathDialog(platform::Platform& platform, std::string caption, std::string prompt,
              std::string initialFolder)
      : platform_(platform),
        caption_(std::move(caption)),
        prompt_(std::move(prompt)),
        initialFolder_(std::move(initialFolder)) {}

  // kAccepted when the user chose a folder that passed the checks.
  int DoModal();
  const std::string& path() const { return path_; }

  // What OK does with the text of the path field: true closes the browser
  // with this folder, false keeps it open (after saying why, unless the
  // user refused to create the folder).
  bool ValidatePath(const std::string& typed);

 private:
  bool CreateFolders(const std::string& path);
  void Complain(const std::string& ending, const std::string& path);

  platform::Platform& platform_;
  std::string caption_, prompt_, initialFolder_;
  std::string path_;
};

// "X:\" followed by folder names that are not empty, do not begin or end
// with a blank, a tab or a full stop and hold none of \ / : * ? " < > |.
// A single closing backslash is allowed.
bool IsValidFolderPath(const std::string& path);

}  // namespace pages
