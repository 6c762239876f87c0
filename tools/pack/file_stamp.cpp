/*
 * Converts a file's last-write time and owner-write permission into the DOS date, DOS time and
 * attribute bits a cabinet entry stores. StampOfFile reads the time and permissions and passes the
 * local time to StampFromLocalTime, which packs the fields.
 */
#include "file_stamp.h"

#include <chrono>
#include <system_error>

#include "cab_write_format.h"
#include "pack_error.h"

namespace pack {

FileStamp StampFromLocalTime(const std::tm& local, std::uint16_t attribs) {
  FileStamp stamp;
  stamp.attribs = attribs;
  int year = local.tm_year + 1900;
  if (year < 1980) return stamp;  // DOS dates start in 1980
  int month = local.tm_mon + 1, day = local.tm_mday;
  int hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec;
  if (year > 2107) year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  if (second > 59) second = 59;  // leap second
  // Year offset in bits 9-15, month in 5-8 and day in 0-4, so 2024-03-15 gives 44<<9 | 3<<5 | 15 =
  // 22639; the time keeps two-second resolution, so 13:45:31 stores 15 in bits 0-4.
  stamp.date = static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
  stamp.time = static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
  return stamp;
}

FileStamp StampOfFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) throw PackError("cannot read the date of '" + path.string() + "': " + ec.message());
  const auto status = std::filesystem::status(path, ec);
  if (ec) throw PackError("cannot read the attributes of '" + path.string() + "': " + ec.message());

  // Archive is always set; read-only is added only when the owner lacks write permission.
  std::uint16_t attribs = cab::kAttrArchive;
  using std::filesystem::perms;
  if ((status.permissions() & perms::owner_write) == perms::none) attribs |= cab::kAttrReadOnly;

  const auto system_time = std::chrono::file_clock::to_sys(written);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system_time);
  // The tool is single-threaded; localtime's shared buffer is safe here.
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return FileStamp{0x21, 0, attribs};
  return StampFromLocalTime(*local, attribs);
}

}  // namespace pack
