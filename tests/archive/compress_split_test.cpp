// The split build: a set of cabinets, possibly on several disks, unpacked
// into the installation folder during the installation run.
#include <filesystem>

#include "archive/extract_prompts.h"
#include "compress_fixture.h"

using namespace compress_test;

namespace {

using Lines = std::vector<std::string>;

// Files that span cabinets: with 48 KB cabinets, a.bin and c.bin cross at
// least one boundary each.
std::vector<Member> SplitPayload() {
  // Noise does not compress, so with 48 KB cabinets the 70000-byte and 120000-byte files each
  // cross at least one cabinet boundary. b.txt sits between them and d.txt comes after them.
  return {{"a.bin", Noise(70000, 11)},
          {"b.txt", "between the large ones", 0x3A6F, 0x6453, 0x21},
          {"c.bin", Noise(120000, 12)},
          {"d.txt", "last"}};
}

// 49152 bytes per cabinet.
constexpr uint64_t kCabinetSize = 48 * 1024;

// Reads the little-endian 16-bit value at header offsets 28 and 29, the number of files the
// cabinet holds. For example, bytes 0x02 0x00 give 2.
uint16_t FileCountOf(const std::string& cabinet) {
  return static_cast<uint16_t>(static_cast<unsigned char>(cabinet[28]) |
                               static_cast<unsigned char>(cabinet[29]) << 8);
}

}  // namespace

class SplitBuild : public CompressTest {
 protected:
  // Takes a cabinet off the media, as if its disk were not in the drive.
  void Eject(const std::string& name) {
    // Moves the file out to scratch_. rename throws if the source is absent, so Eject and Insert
    // must alternate for a given name.
    std::filesystem::rename(MediaHost(name), (scratch_ / name).string());
  }
  void Insert(const std::string& name) {
    std::filesystem::rename((scratch_ / name).string(), MediaHost(name));
  }
  // The cabinet's path as the machine sees the media, which is the form prompts use to name it.
  std::string OnMedia(const std::string& name) { return machine_->MediaRoot() + name; }
};

TEST_F(SplitBuild, UnpacksFilesSpanningCabinetsIntoTheInstallationFolder) {
  const auto members = SplitPayload();
  const auto cabinets = WriteCabinets(media_, members, kCabinetSize);
  // About 190 KB of payload at 48 KB per cabinet needs at least four cabinets.
  ASSERT_GE(cabinets.size(), 4u);
  // Read from file1.cab's header before extraction, to check the range against it.
  const int firstCount = FileCountOf(ReadHost(MediaHost("file1.cab")));

  auto compress = Make(/*split=*/true);
  ASSERT_EQ(compress->UnCompress(), 1);
  EXPECT_EQ(compress->FilesDone(), 4);
  for (const Member& m : members) EXPECT_EQ(Read(installFolder_ + m.name), m.data) << m.name;
  EXPECT_EQ(Files().GetAttributes(installFolder_ + "b.txt") & 0x27u, 0x21u);
  // A split build writes nothing to the run folder.
  EXPECT_FALSE(Files().Exists(runFolder_ + "a.bin"));

  // The range comes from the first cabinet alone; positions count every file.
  EXPECT_EQ(progress_.messages,
            (Lines{"range 0 " + std::to_string(firstCount), "pos 1", "pos 2", "pos 3", "pos 4"}));
  // Unlike a single archive, the caller's side logs UnCompress3 twice and then UnCompress4 before
  // UnCompress5.
  EXPECT_EQ(Checkpoints(),
            (Lines{"UnCompress", "CompactFilesTH1", "CompactFilesTH2", "CompactFilesTH3",
                   "CompactFilesTH4", "CompactFilesTH5", "CompactFilesTH6", "CompactFilesTH7",
                   "CompactFilesTH8", "UnCompress2", "UnCompress3", "UnCompress3", "UnCompress4",
                   "UnCompress5"}));
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(SplitBuild, RecordsEveryFileBeforeCreatingIt) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  ASSERT_EQ(Make(/*split=*/true)->UnCompress(), 1);
  Lines expected;
  for (const Member& m : SplitPayload()) expected.push_back("FILE=" + installFolder_ + m.name);
  EXPECT_EQ(engine_->lines, expected);
  // The recorder checks existence at the moment it is called. All false means each line was
  // written before its file appeared.
  EXPECT_EQ(engine_->existedWhenRecorded, std::vector<bool>(4, false));
}

TEST_F(SplitBuild, RecordsAFileEvenWhenCreatingItFails) {
  // An existing read-only b.txt makes creating the second file fail.
  WriteHost(Host(installFolder_ + "b.txt"), "kept");
  ASSERT_TRUE(Files().SetAttributes(installFolder_ + "b.txt", platform::kAttrReadOnly));
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
  // b.txt is recorded even though it was never created, and nothing after it is recorded.
  EXPECT_EQ(engine_->lines,
            (Lines{"FILE=" + installFolder_ + "a.bin", "FILE=" + installFolder_ + "b.txt"}));
  EXPECT_EQ(Read(installFolder_ + "b.txt"), "kept");
  // The first file, which spans cabinets, is complete despite the later failure.
  EXPECT_EQ(Read(installFolder_ + "a.bin"), SplitPayload()[0].data);
}

TEST_F(SplitBuild, AsksForAMissingCabinetUntilItAppears) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  Eject("file3.cab");
  int asked = 0;
  AnswerPrompts([&](const Prompt&) -> std::optional<int> {
    // The third prompt puts the cabinet back before answering retry, so exactly three prompts are
    // seen.
    if (++asked == 3) Insert("file3.cab");
    return platform::kIdRetry;
  });
  ASSERT_EQ(Make(/*split=*/true)->UnCompress(), 1);
  const auto prompts = Prompts();
  ASSERT_EQ(prompts.size(), 3u);
  for (const Prompt& p : prompts) {
    // Each prompt names the disk and the full media path of the missing cabinet.
    EXPECT_EQ(p.text, "Please insert Disk 3.\r\nFile: " + OnMedia("file3.cab"));
    EXPECT_EQ(p.type, archive::kNextDiskPromptType);
    EXPECT_EQ(p.type, 0x1035u);  // retry/cancel, exclamation, system-modal
  }
  for (const Member& m : SplitPayload()) EXPECT_EQ(Read(installFolder_ + m.name), m.data);
}

TEST_F(SplitBuild, RefusingADiskEndsTheProcessAndKeepsWhatWasWritten) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  Eject("file3.cab");
  // Cancel is given at the first prompt.
  AnswerPrompts([](const Prompt&) { return std::optional<int>(platform::kIdCancel); });
  auto compress = Make(/*split=*/true);
  // Refusing ends the process. TestProcess throws TerminatedSelf where a real process would end,
  // and counts the call.
  EXPECT_THROW(compress->UnCompress(), TerminatedSelf);
  EXPECT_EQ(process_.terminations, 1);
  EXPECT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Read(installFolder_ + "a.bin"), SplitPayload()[0].data);
  // Nothing after the worker's start ran on the calling side.
  const Lines log = Checkpoints();
  // UnCompress2 is logged by the caller after the worker ends, so its absence shows termination
  // came before that point.
  EXPECT_EQ(std::count(log.begin(), log.end(), "UnCompress2"), 0);
}

TEST_F(SplitBuild, WithNobodyToAskAMissingDiskFailsTheExtractionInsteadOfWaiting) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  Eject("file3.cab");
  Lines told;
  archive::CompressServices services = Services();
  // With this service set, the prompt text goes to it instead of to a message box, and the missing
  // disk fails the run.
  services.nobodyToAsk = [&](const std::string& prompt) { told.push_back(prompt); };
  // The object is built directly so the service is kept, and the observers are attached by hand.
  archive::CCompress compress(std::move(services), Media(/*split=*/true));
  compress.SetProgressWindow(&progress_);
  compress.SetEngine(engine_.get());
  EXPECT_EQ(compress.UnCompress(), 0);
  EXPECT_EQ(told, (Lines{"Please insert Disk 3.\r\nFile: " + OnMedia("file3.cab")}));
  EXPECT_TRUE(Prompts().empty());
  // The run returns 0 rather than ending the process.
  EXPECT_EQ(process_.terminations, 0);  // the run fails through its own path
}

TEST_F(SplitBuild, AsksForDiskOneBackAfterTheSet) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  Eject("file4.cab");
  // The answer depends on the prompt text. The DISK1 prompt gets file1.cab back and answers OK.
  // The prompt for file4.cab simulates a swap by removing file1.cab and inserting file4.cab, then
  // retries.
  AnswerPrompts([&](const Prompt& p) -> std::optional<int> {
    if (p.text.find("DISK1") != std::string::npos) {
      Insert("file1.cab");
      return platform::kIdOk;
    }
    Eject("file1.cab");  // the disk swap
    Insert("file4.cab");
    return platform::kIdRetry;
  });
  ASSERT_EQ(Make(/*split=*/true)->UnCompress(), 1);
  const auto prompts = Prompts();
  // The first prompt is for file4.cab, the second asks for disk one after the set is done.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1].text, "Please insert DISK1...\r\n" + OnMedia("file1.cab"));
  // 0x1031 differs from the next-disk type by offering OK instead of retry.
  EXPECT_EQ(prompts[1].type, 0x1031u);  // OK/cancel, exclamation, system-modal
  const Lines log = Checkpoints();
  // UnCompress3 appears three times here, one more than in the run with no prompts.
  EXPECT_EQ(Lines(log.end() - 6, log.end()), (Lines{"UnCompress2", "UnCompress3", "UnCompress3",
                                                    "UnCompress3", "UnCompress4", "UnCompress5"}));
}

TEST_F(SplitBuild, RefusingDiskOneEndsTheProcess) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  Eject("file4.cab");
  AnswerPrompts([&](const Prompt& p) -> std::optional<int> {
    // Cancelling the disk-one request, even after the whole set is unpacked, still ends the
    // process.
    if (p.text.find("DISK1") != std::string::npos) return platform::kIdCancel;
    Eject("file1.cab");
    Insert("file4.cab");
    return platform::kIdRetry;
  });
  auto compress = Make(/*split=*/true);
  EXPECT_THROW(compress->UnCompress(), TerminatedSelf);
  EXPECT_EQ(process_.terminations, 1);
  // Termination came before UnCompress4 was logged.
  EXPECT_EQ(Checkpoints().back(), "UnCompress3");
}

TEST_F(SplitBuild, ACabinetOfAnotherSetFailsTheCopyWithoutAsking) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize, /*setId=*/7);
  std::filesystem::create_directories(scratch_ / "other");
  // A second set with set id 8 and the same layout; its file2.cab replaces the one from set 7.
  WriteCabinets(scratch_ / "other", SplitPayload(), kCabinetSize, /*setId=*/8);
  std::filesystem::copy_file(scratch_ / "other" / "file2.cab", MediaHost("file2.cab"),
                             std::filesystem::copy_options::overwrite_existing);
  auto compress = Make(/*split=*/true);
  // The mismatched set id fails the copy with no prompt.
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(SplitBuild, DamagedDataInALaterCabinetFailsTheCopy) {
  WriteCabinets(media_, SplitPayload(), kCabinetSize);
  std::string bytes = ReadHost(MediaHost("file3.cab"));
  // One bit is flipped near the end of the third cabinet's data.
  bytes[bytes.size() - 100] ^= 0x01;
  WriteHost(MediaHost("file3.cab"), bytes);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
}

// Hand-built stored cabinets in which each file lies wholly inside one cabinet, so moving to the
// next cabinet happens between files, not inside one.
class SetOnFileBoundaries : public SplitBuild {
 protected:
  static constexpr uint16_t kSetId = 4242;

  // Three cabinets whose folders all end with their cabinet.
  void WriteSet(uint16_t secondSetId = kSetId) {
    BuiltCabinet one = StoredCabinet({{"a.txt", "first"}, {"b.txt", "second"}});
    one.set_id = kSetId;
    one.next_cabinet = "file2.cab";
    one.next_disk = "Disk 2";
    BuiltCabinet two = StoredCabinet({{"c.txt", "third"}});
    two.set_id = secondSetId;
    // index 1 and 2 mark the second and third cabinets of the set, and each cabinet names its
    // neighbours by file and disk.
    two.index = 1;
    two.prev_cabinet = "file1.cab";
    two.prev_disk = "Disk 1";
    two.next_cabinet = "file3.cab";
    two.next_disk = "Disk 3";
    BuiltCabinet three = StoredCabinet({{"d.txt", "fourth", 0x3A6F, 0x6453, 0x23}});
    three.set_id = secondSetId;
    three.index = 2;
    three.prev_cabinet = "file2.cab";
    three.prev_disk = "Disk 2";
    WriteBuilt("file1.cab", one);
    WriteBuilt("file2.cab", two);
    WriteBuilt("file3.cab", three);
  }
};

TEST_F(SetOnFileBoundaries, GoesOnWithTheNextCabinet) {
  WriteSet();
  auto compress = Make(/*split=*/true);
  ASSERT_EQ(compress->UnCompress(), 1);
  EXPECT_EQ(Read(installFolder_ + "a.txt"), "first");
  EXPECT_EQ(Read(installFolder_ + "b.txt"), "second");
  EXPECT_EQ(Read(installFolder_ + "c.txt"), "third");
  EXPECT_EQ(Read(installFolder_ + "d.txt"), "fourth");
  EXPECT_EQ(Files().GetAttributes(installFolder_ + "d.txt") & 0x27u, 0x23u);
  // The range is 2, taken from the first cabinet's two files, while the positions go on through
  // all four.
  EXPECT_EQ(progress_.messages, (Lines{"range 0 2", "pos 1", "pos 2", "pos 3", "pos 4"}));
  // Each of the four files is recorded.
  EXPECT_EQ(engine_->lines.size(), 4u);
}

TEST_F(SetOnFileBoundaries, AsksForTheNextCabinetWhenItIsMissing) {
  WriteSet();
  Eject("file2.cab");
  AnswerPrompts([&](const Prompt&) -> std::optional<int> {
    Insert("file2.cab");
    return platform::kIdRetry;
  });
  ASSERT_EQ(Make(/*split=*/true)->UnCompress(), 1);
  ASSERT_EQ(Prompts().size(), 1u);
  // The prompt names Disk 2, taken from the first cabinet's next_disk.
  EXPECT_EQ(Prompts()[0].text, "Please insert Disk 2.\r\nFile: " + OnMedia("file2.cab"));
  EXPECT_EQ(Read(installFolder_ + "d.txt"), "fourth");
}

TEST_F(SetOnFileBoundaries, RefusesACabinetOfAnotherSet) {
  WriteSet(/*secondSetId=*/999);
  auto compress = Make(/*split=*/true);
  EXPECT_EQ(compress->UnCompress(), 0);
  EXPECT_EQ(compress->Status(), archive::kCompressCopyFailed);
  // The foreign cabinet is refused before c.txt is written.
  EXPECT_FALSE(Files().Exists(installFolder_ + "c.txt"));
}
