// Date, time and attributes of a source file as a cabinet entry carries them:
// DOS date and time in local time, and the Windows attribute bits.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace pack {

struct FileStamp {
  std::uint16_t date = 0x21;  // 1980-01-01
  std::uint16_t time = 0;
  std::uint16_t attribs = 0x20;  // archive
};

// DOS date/time of a broken-down local time; years outside 1980..2107 clamp.
FileStamp StampFromLocalTime(const std::tm& local, std::uint16_t attribs);

// The stamp of a file on disk: its last-write time and read-only state.
FileStamp StampOfFile(const std::filesystem::path& path);

}  // namespace pack
