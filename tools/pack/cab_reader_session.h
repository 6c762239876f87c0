// Runs the project's cabinet reader over a cabinet file and, when asked,
// over the rest of its set, for the list, extract and test commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pack {

struct CabMember {
  std::string name;  // as stored
  uint32_t size = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint16_t attributes = 0;
  uint16_t folder = 0;
  bool partial = false;  // continued from an earlier cabinet: name only
};

enum class CabMode { kList, kExtract, kTest };

struct CabSessionResult {
  bool ok = false;
  int error_code = 0;
  std::string message;  // what failed, for the user
  int files = 0;
  int skipped = 0;  // entries refused for their names
};

// kList walks only the named cabinet; kExtract and kTest follow the set.
// `on_member` is called for every member handed out (before writing).
CabSessionResult RunCabSession(const std::string& cabinet, CabMode mode, const std::string& out_dir,
                               const std::function<void(const CabMember&)>& on_member);

std::string FormatDosDateTime(uint16_t date, uint16_t time);

}  // namespace pack
