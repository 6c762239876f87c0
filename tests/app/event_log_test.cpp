/*
 * Checks the event log's line format and that writers on several threads each deliver whole lines.
 * A capturing sink collects delivered lines under its own mutex, and a fixed clock answers every
 * system query with an empty or zero value except Now, so each time stamp is known in advance.
 */
#include "app/event_log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Lines may arrive from several threads at once, so push_back is guarded; the test reads them only
// after every thread is joined.
class CapturingSink : public platform::EventSink {
 public:
  void Deliver(const std::string& line) override {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

class FixedClock : public platform::System {
 public:
  platform::VersionInfo Version() const override { return {}; }
  std::string WindowsDirectory() const override { return {}; }
  std::string SystemDirectory() const override { return {}; }
  std::string TempPath() const override { return {}; }
  uint64_t TotalPhysicalMemory() const override { return 0; }
  int ScreenWidth() const override { return 0; }
  int ScreenHeight() const override { return 0; }
  int ColorBits() const override { return 0; }
  std::string UserName() const override { return {}; }
  uint16_t SystemDefaultUILanguage() const override { return 0; }
  bool IsAdministrator() const override { return false; }
  std::optional<platform::CpuidRegisters> CpuId(uint32_t) const override { return {}; }
  uint64_t TimeStampCounter() const override { return 0; }
  uint64_t PerformanceCounter() const override { return 0; }
  uint64_t PerformanceFrequency() const override { return 0; }
  // Only hour, minute and second reach a line, so this time gives the "(09:03:07) -" prefix
  // checked below.
  platform::LocalTime Now() const override { return {2026, 12, 8, 9, 3, 7, 0}; }
  bool StartSockets() override { return true; }
  std::optional<std::string> GetEnvironment(const std::string&) const override { return {}; }
  bool SetEnvironment(const std::string&, const std::string&) override { return false; }
};

}  // namespace

TEST(EventLog, LineIsTimeStampTextAndStar) {
  EXPECT_EQ(app::EventLog::FormatLine({2026, 1, 2, 12, 3, 7, 0}, "START INSTALL NOW"),
            "(12:03:07) -START INSTALL NOW*");
  EXPECT_EQ(app::EventLog::FormatLine({2026, 1, 2, 0, 0, 0, 0}, ""), "(00:00:00) -*");
  // Texts are passed through untouched, paths and percent signs included.
  EXPECT_EQ(app::EventLog::FormatLine({2026, 1, 2, 23, 59, 59, 0}, "C:\\Temp\\qn1%s\\"),
            "(23:59:59) -C:\\Temp\\qn1%s\\*");
}

TEST(EventLog, EveryThreadsLinesArriveWhole) {
  CapturingSink sink;
  FixedClock clock;
  app::EventLog log(sink, clock);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) log.LogEvent("worker " + std::to_string(t));
    });
  for (auto& t : threads) t.join();
  // Four threads times 100 calls: a lost line changes this count of 400.
  ASSERT_EQ(sink.lines.size(), 400u);
  for (const auto& line : sink.lines) {
    // rfind at position 0 is a prefix test; each line must start with the time and text and end
    // with the star, so no two lines were interleaved.
    EXPECT_EQ(line.rfind("(09:03:07) -worker ", 0), 0u) << line;
    EXPECT_EQ(line.back(), '*');
  }
}
