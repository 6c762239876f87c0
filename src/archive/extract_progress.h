// What an extraction reports to the page that shows it: the messages its
// progress bar control receives. Calls arrive on the user-interface thread.
#pragma once

namespace archive {

class ExtractProgress {
 public:
  virtual ~ExtractProgress() = default;
  virtual void SetRange(int lower, int upper) = 0;
  // An absolute count of files created.
  virtual void SetPosition(int position) = 0;
};

}  // namespace archive
