/*
 * Checks DosStampToFileTime, which turns a packed DOS date and time into FileTime ticks of 100
 * nanoseconds since 1601. Valid stamps must match what std::chrono's calendar gives, and
 * impossible ones must be refused without touching the output.
 */
#include "archive/extract_dos_time.h"

#include <gtest/gtest.h>

#include <chrono>

using archive::DosStampToFileTime;

namespace {

// Packs a date as DOS stores it, with no range check, so the refusal test can build impossible
// months and days; Date(2009, 3, 15) is 29<<9 | 3<<5 | 15 = 14959.
constexpr uint16_t Date(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t Time(int hour, int minute, int second) {
  // The seconds field keeps two-second units, so odd seconds round down; every case below uses
  // even seconds.
  return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The same instant through the standard calendar: seconds since 1970 plus
// the 369 years from 1601.
uint64_t Expected(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  const auto since1970 = days.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second};
  return (duration_cast<seconds>(since1970).count() + 11644473600ull) * 10000000ull;
}

}  // namespace

TEST(DosStampToFileTime, MatchesTheCalendar) {
  struct Case {
    // The cases cover 1980 and 2107, the first and last years the 7-bit field can hold, the leap
    // days of 2000 and 2024, and both late and early times.
    int year, month, day, hour, minute, second;
  } cases[] = {{1980, 1, 1, 0, 0, 0},      {2009, 3, 15, 12, 34, 38}, {2000, 2, 29, 23, 59, 58},
               {2107, 12, 31, 23, 59, 58}, {1999, 12, 31, 7, 5, 2},   {2024, 2, 29, 1, 1, 0}};
  for (const Case& c : cases) {
    platform::FileTime time;
    ASSERT_TRUE(
        DosStampToFileTime(Date(c.year, c.month, c.day), Time(c.hour, c.minute, c.second), &time))
        << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(time.ticks, Expected(c.year, c.month, c.day, c.hour, c.minute, c.second))
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(DosStampToFileTime, RefusesStampsThatCannotExist) {
  // Preset to 77 so the last check can see that no refusal wrote to the output.
  platform::FileTime time{77};
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 0, 1), 0, &time));         // month 0
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 13, 1), 0, &time));        // month 13
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 3, 0), 0, &time));         // day 0
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 2, 29), 0, &time));        // not a leap year
  EXPECT_FALSE(DosStampToFileTime(Date(1900 + 100, 4, 31), 0, &time));  // 31 April
  // The fields can hold hours up to 31 and minutes up to 63, so 24 and 60 are encodable and must
  // be refused by their value.
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 3, 1), Time(24, 0, 0), &time));
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 3, 1), Time(23, 60, 0), &time));
  EXPECT_FALSE(DosStampToFileTime(Date(2009, 3, 1), 0x1E, &time));  // 60 seconds
  EXPECT_EQ(time.ticks, 77u);                                       // untouched
}
