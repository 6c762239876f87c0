// The single-archive layout: file1.cab unpacked into the run folder.
#include <chrono>

#include "compress_fixture.h"

using namespace compress_test;
using archive::kCompressCannotOpen;
using archive::kCompressCopyFailed;
using archive::kCompressNotCabinet;
using archive::kCompressRunning;

namespace {

using Lines = std::vector<std::string>;

// Checkpoint names a successful single-archive extraction writes, in order. The failure tests
// below share its opening and end in UnCompress6 instead.
const Lines kSuccessCheckpoints = {"UnCompress",      "CompactFilesTH1", "CompactFilesTH2",
                                   "CompactFilesTH3", "CompactFilesTH4", "CompactFilesTH5",
                                   "CompactFilesTH6", "CompactFilesTH7", "CompactFilesTH8",
                                   "UnCompress2",     "UnCompress3",     "UnCompress5"};

// 100-ns ticks since 1601 of a date and time, through the standard calendar.
uint64_t Ticks(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  // sys_days counts days since 1970-01-01 in the proleptic Gregorian calendar.
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  const auto since1970 = days.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second};
  // 11644473600 is the number of seconds between 1601-01-01 and 1970-01-01. For example,
  // Ticks(1980,1,1,0,0,0) = (315532800 + 11644473600) × 10^7 = 119600064000000000.
  return (duration_cast<seconds>(since1970).count() + 11644473600ull) * 10000000ull;
}

// Three members: a small text, a 70000-byte file and a 200000-byte file, each with its own stamp
// and attribute bits. One extraction checks content, times and attributes together.
std::vector<Member> Payload() {
  return {
      {"F1_readme.txt", "Read me first.\r\n", 0x3A6F, 0x6453, 0x21},  // read-only, archive
      {"F2_app.exe", Noise(70000, 2), 0x5A4C, 0x0000, 0x62},          // hidden, archive, run bit
      {"F3_data.bin", Noise(200000, 3), 0x21, 0x0000, 0x00},          // 1980-01-01, no attributes
  };
}

}  // namespace

class SingleArchive : public CompressTest {};

TEST_F(SingleArchive, UnpacksEveryFileWithItsStampAndAttributes) {
  const auto members = Payload();
  // With no size limit, the whole payload fits in one cabinet.
  ASSERT_EQ(WriteCabinets(media_, members), std::vector<std::string>{"file1.cab"});
  auto compress = Make();
  ASSERT_EQ(compress->UnCompress(), 1);
  EXPECT_EQ(compress->Status(), kCompressRunning);
  EXPECT_EQ(compress->FilesDone(), 3);

  for (const Member& m : members) {
    const std::string path = runFolder_ + m.name;
    EXPECT_EQ(Read(path), m.data) << m.name;
    // Only the bits in 0x27 are compared. 0x40, the run bit, falls outside the mask and is checked
    // separately below.
    EXPECT_EQ(Files().GetAttributes(path) & 0x27u, m.attribs & 0x27u) << m.name;
  }
  platform::FileTime time;
  ASSERT_TRUE(Files().GetLastWriteTime(runFolder_ + "F1_readme.txt", &time));
  EXPECT_EQ(time.ticks, Ticks(2009, 3, 15, 12, 34, 38));
  ASSERT_TRUE(Files().GetLastWriteTime(runFolder_ + "F2_app.exe", &time));
  // The expected time is what the member's stamp 0x5A4C/0x0000 must become.
  EXPECT_EQ(time.ticks, Ticks(2025, 2, 12, 0, 0, 0));
  ASSERT_TRUE(Files().GetLastWriteTime(runFolder_ + "F3_data.bin", &time));
  EXPECT_EQ(time.ticks, Ticks(1980, 1, 1, 0, 0, 0));

  // The run-after-extraction bit never reaches the file.
  for (const auto& [path, attributes] : files_->attributeCalls) {
    // Every SetAttributes call the extraction made is inspected, not only the file's final state.
    EXPECT_EQ(attributes & 0x40u, 0u) << path;
  }
  EXPECT_TRUE(engine_->lines.empty());  // only split builds record files
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(SingleArchive, ReportsProgressOnTheUserInterfaceThread) {
  WriteCabinets(media_, Payload());
  auto compress = Make();
  ASSERT_EQ(compress->UnCompress(), 1);
  // The range is the cabinet's file count, followed by one position per finished file, counting
  // from 1.
  EXPECT_EQ(progress_.messages, (Lines{"range 0 3", "pos 1", "pos 2", "pos 3"}));
  // Progress messages must arrive on the thread that called UnCompress, here the test's own.
  for (const auto& thread : progress_.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(compress->FileTotal(), 3);
}

TEST_F(SingleArchive, WritesEveryCheckpointInOrder) {
  WriteCabinets(media_, Payload());
  ASSERT_EQ(Make()->UnCompress(), 1);
  EXPECT_EQ(Checkpoints(), kSuccessCheckpoints);
}

TEST_F(SingleArchive, ALaterExtractionKeepsTheFirstRange) {
  WriteCabinets(media_, Payload());
  auto compress = Make();
  ASSERT_EQ(compress->UnCompress(), 1);
  // Clearing the messages lets the second run's messages be checked on their own.
  progress_.messages.clear();
  WriteCabinets(media_, {{"F1_one.txt", "one"}, {"F2_two.txt", "two"}});
  // file1.cab now holds two files, but the object keeps its first range: no range message is sent,
  // and FileTotal stays 3.
  ASSERT_EQ(compress->UnCompress(), 1);
  EXPECT_EQ(progress_.messages, (Lines{"pos 1", "pos 2"}));
  EXPECT_EQ(compress->FileTotal(), 3);

  // The range belongs to the object, not the process: another one sets its own.
  progress_.messages.clear();
  // A fresh object sees the two-file cabinet and sets a range of 0 to 2.
  auto another = Make();
  ASSERT_EQ(another->UnCompress(), 1);
  EXPECT_EQ(progress_.messages, (Lines{"range 0 2", "pos 1", "pos 2"}));
  EXPECT_EQ(another->FileTotal(), 2);
  EXPECT_EQ(compress->FileTotal(), 3);
}

TEST_F(SingleArchive, TheSameObjectCanExtractAgainAfterAFailure) {
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);  // no cabinet yet
  EXPECT_EQ(compress->Status(), kCompressCannotOpen);
  // -1 means no count was taken. The failed open does not use up the one-time range, since the
  // next run still sets it.
  EXPECT_EQ(compress->FileTotal(), -1);  // nothing was counted
  WriteCabinets(media_, Payload());
  EXPECT_EQ(compress->UnCompress(), 1);
  EXPECT_EQ(compress->Status(), kCompressRunning);
  EXPECT_EQ(compress->FileTotal(), 3);
}

TEST_F(SingleArchive, EntryWithAFolderPartIsCreatedAndStampedUnderItsName) {
  // 0x21 here is read-only with archive, as in Payload's first member.
  WriteCabinets(media_, {{"sub\\a.txt", "inner", 0x3A6F, 0x6453, 0x21}});
  ASSERT_EQ(Make()->UnCompress(), 1);
  EXPECT_EQ(Read(runFolder_ + "a.txt"), "inner");
  // The folder part is dropped, not created, so the file lands directly in the run folder.
  EXPECT_FALSE(Files().Exists(runFolder_ + "sub"));
  EXPECT_EQ(Files().GetAttributes(runFolder_ + "a.txt") & 0x27u, 0x21u);
  platform::FileTime time;
  ASSERT_TRUE(Files().GetLastWriteTime(runFolder_ + "a.txt", &time));
  EXPECT_EQ(time.ticks, Ticks(2009, 3, 15, 12, 34, 38));
  // There is exactly one stamp call, on the flattened path.
  EXPECT_EQ(files_->timeCalls, Lines{runFolder_ + "a.txt"});
}

TEST_F(SingleArchive, AnImpossibleStampLeavesTheTimeButSetsAttributes) {
  // The month field in this date is 13, so the time is skipped while the attributes are still
  // applied.
  WriteCabinets(media_, {{"F1_a.txt", "a", /*month 13*/ 0x3BAF, 0, 0x21}});
  ASSERT_EQ(Make()->UnCompress(), 1);
  EXPECT_TRUE(files_->timeCalls.empty());
  EXPECT_EQ(Files().GetAttributes(runFolder_ + "F1_a.txt") & 0x27u, 0x21u);
}

TEST_F(SingleArchive, StampsAreTurnedFromLocalTimeIntoUtc) {
  WriteCabinets(media_, {{"F1_a.txt", "a", 0x3A6F, 0x6453, 0x20}});
  archive::CompressServices services = Services();
  // 3600 seconds in 100-ns ticks is 36000000000.
  const uint64_t hour = 3600ull * 10000000ull;
  services.localToUtc = [hour](platform::FileTime local, platform::FileTime* utc) {
    utc->ticks = local.ticks - 2 * hour;  // two hours east of UTC
    return true;
  };
  // The object is built directly so the replaced localToUtc is used; the observers that Make
  // attaches are not set here.
  archive::CCompress compress(services, Media());
  ASSERT_EQ(compress.UnCompress(), 1);
  platform::FileTime time;
  ASSERT_TRUE(Files().GetLastWriteTime(runFolder_ + "F1_a.txt", &time));
  // 12:34:38 local time minus two hours gives 10:34:38 UTC.
  EXPECT_EQ(time.ticks, Ticks(2009, 3, 15, 10, 34, 38));
}

TEST_F(SingleArchive, AnExistingLongerHiddenFileIsReplacedWhole) {
  // 5000 bytes are followed by a 5-byte member, so any leftover tail would show in the read below.
  WriteHost(Host(runFolder_ + "F1_a.txt"), std::string(5000, 'x'));
  ASSERT_TRUE(Files().SetAttributes(runFolder_ + "F1_a.txt", platform::kAttrHidden));
  WriteCabinets(media_, {{"F1_a.txt", "short"}});
  ASSERT_EQ(Make()->UnCompress(), 1);
  EXPECT_EQ(Read(runFolder_ + "F1_a.txt"), "short");
  // The member's default attributes, 0x20, replace the hidden bit.
  EXPECT_EQ(Files().GetAttributes(runFolder_ + "F1_a.txt") & 0x27u, 0x20u);
}

TEST_F(SingleArchive, AReadOnlyDestinationFileFailsTheCopyAndKeepsEarlierFiles) {
  WriteHost(Host(runFolder_ + "F2_b.txt"), "old");
  // The read-only file cannot be written, so the second member fails.
  ASSERT_TRUE(Files().SetAttributes(runFolder_ + "F2_b.txt", platform::kAttrReadOnly));
  WriteCabinets(media_, {{"F1_a.txt", "a"}, {"F2_b.txt", "new"}, {"F3_c.txt", "c"}});
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressCopyFailed);
  EXPECT_EQ(Read(runFolder_ + "F1_a.txt"), "a");
  EXPECT_EQ(Read(runFolder_ + "F2_b.txt"), "old");
  // Files are written behind the reader: the failure still stops the
  // extraction at that file, nothing after it is made, and it is named.
  EXPECT_FALSE(Files().Exists(runFolder_ + "F3_c.txt"));
  // Only the first file counts as done.
  EXPECT_EQ(compress->FilesDone(), 1);
  EXPECT_EQ(compress->Problem(), "cannot create " + runFolder_ + "F2_b.txt");
  const Lines log = Checkpoints();
  ASSERT_GE(log.size(), 3u);
  // The last three checkpoints: the worker stops after TH6, then the caller logs UnCompress2 and
  // the failure checkpoint UnCompress6.
  EXPECT_EQ(Lines(log.end() - 3, log.end()),
            (Lines{"CompactFilesTH6", "UnCompress2", "UnCompress6"}));
}

TEST_F(SingleArchive, TheDecryptedPayloadIsTakenFromTheTempFolder) {
  WriteCabinets(media_, {{"F1_a.txt", "from the media"}});
  // A second cabinet with different content goes into the machine's temp folder, so the read below
  // shows which one was used.
  WriteCabinets(Host(P().system.TempPath()), {{"F1_a.txt", "from the temp folder"}});
  archive::CompressMedia media = Media();
  // With decryptedPayload set, file1.cab is taken from the temp folder instead of the media.
  media.decryptedPayload = platform::kSet;
  ASSERT_EQ(Make(media)->UnCompress(), 1);
  EXPECT_EQ(Read(runFolder_ + "F1_a.txt"), "from the temp folder");
}

TEST_F(SingleArchive, AFileThatIsNotACabinetGivesStatusThree) {
  WriteHost(MediaHost("file1.cab"), "This is a text file, not an archive.");
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressNotCabinet);
  // The header check fails after TH4, before any file is counted, so no progress is reported.
  EXPECT_EQ(Checkpoints(),
            (Lines{"UnCompress", "CompactFilesTH1", "CompactFilesTH2", "CompactFilesTH3",
                   "CompactFilesTH4", "UnCompress2", "UnCompress6"}));
  EXPECT_TRUE(progress_.messages.empty());
}

TEST_F(SingleArchive, AnUnknownCabinetVersionGivesStatusThree) {
  WriteCabinets(media_, {{"F1_a.txt", "a"}});
  std::string bytes = ReadHost(MediaHost("file1.cab"));
  // Offset 24 of a cabinet header is its minor version byte; changing it gives version 1.2.
  bytes[24] = 2;  // version 1.2
  WriteHost(MediaHost("file1.cab"), bytes);
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressNotCabinet);
}

TEST_F(SingleArchive, AMissingCabinetGivesStatusTwo) {
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressCannotOpen);
  // A missing file stops one checkpoint earlier than a bad header, after TH3.
  EXPECT_EQ(Checkpoints(), (Lines{"UnCompress", "CompactFilesTH1", "CompactFilesTH2",
                                  "CompactFilesTH3", "UnCompress2", "UnCompress6"}));
}

TEST_F(SingleArchive, DamagedDataFailsTheCopyWithStatusFour) {
  WriteCabinets(media_, {{"F1_a.txt", "a"}, {"F2_big.bin", Noise(100000, 9)}});
  std::string bytes = ReadHost(MediaHost("file1.cab"));
  // XOR with 0x5A flips four bits inside the last data block. The copy fails before TH7, and the
  // run ends on UnCompress6.
  bytes[bytes.size() - 500] ^= 0x5A;  // inside the last data block
  WriteHost(MediaHost("file1.cab"), bytes);
  auto compress = Make();
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressCopyFailed);
  const Lines log = Checkpoints();
  EXPECT_EQ(std::count(log.begin(), log.end(), "CompactFilesTH7"), 0);
  EXPECT_EQ(log.back(), "UnCompress6");
}

TEST_F(SingleArchive, ADestinationTooLongForItsBufferIsRefused) {
  archive::CompressMedia media = Media();
  // A 260-character folder name makes the destination longer than its buffer. The run is refused
  // right after TH1, with no later TH checkpoint.
  media.runFolder = "C:\\" + std::string(260, 'x') + "\\";
  WriteCabinets(media_, {{"F1_a.txt", "a"}});
  auto compress = Make(media);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), kCompressCopyFailed);
  EXPECT_EQ(Checkpoints(), (Lines{"UnCompress", "CompactFilesTH1", "UnCompress2", "UnCompress6"}));
}

TEST_F(SingleArchive, AnEngineWorkerCallsWhileTheInterfaceThreadPumps) {
  WriteCabinets(media_, Payload());
  auto compress = Make();
  // This tells the object its caller is a worker thread, not the interface thread.
  compress->SetCalledFromWorker(true);
  std::atomic<bool> done{false};
  int result = -1;
  // The worker is registered before the thread starts, so the pump below sees a running worker
  // from the start.
  P().ui.WorkerStarted();
  std::thread engine([&] {
    // result is read only after join, which orders this write before that read.
    result = compress->UnCompress();
    done.store(true);
    P().ui.WorkerEnded();
  });
  // The test thread pumps interface work until the worker finishes; the worker's progress reaches
  // the bar through this pump.
  P().ui.PumpUntil([&] { return done.load(); });
  engine.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(progress_.messages, (Lines{"range 0 3", "pos 1", "pos 2", "pos 3"}));
  // Every message still arrives on the test thread, not on the engine thread.
  for (const auto& thread : progress_.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}
