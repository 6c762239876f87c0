// The platform services an extraction uses, and the event-log line writer
// (archive/ sits below the application, so it receives the writer).
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace archive {

// A file time read as local time, turned into UTC; false when it cannot be.
using LocalToUtc = std::function<bool(platform::FileTime local, platform::FileTime* utc)>;

struct CompressServices {
  platform::Files& files;
  platform::Ui& ui;
  platform::Process& process;
  // One diagnostic checkpoint per call; safe from any thread. May be empty.
  std::function<void(const std::string&)> logEvent;
  // Empty: the stamps in the cabinet are taken as UTC (the sim's clock).
  LocalToUtc localToUtc;
  // Set when nobody is there to answer a disk prompt (a silent run): told
  // the prompt it could not ask, and the extraction fails rather than wait
  // for a disk nobody will insert. Safe from any thread.
  std::function<void(const std::string& prompt)> nobodyToAsk;

  static CompressServices From(platform::Platform& platform,
                               std::function<void(const std::string&)> logEvent) {
    return CompressServices{platform.files,      platform.ui, platform.process,
                            std::move(logEvent), {},          {}};
  }
};

}  // namespace archive
