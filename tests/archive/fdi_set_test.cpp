// Cabinet sets: data continued across cabinets, the next-cabinet dialogue
// and the checks on the cabinets a set brings in.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/fdi.h"
#include "cab_builder.h"
#include "extraction.h"

namespace archive_test {
namespace {

// Folder 0 holds A (0..1000), B (1000..6000, spanning all three cabinets,
// its first block split between cabinets 1 and 2) and C (6000..6700);
// cabinet 3 adds folder 1 with D.
struct ThreePartSet {
  // The bytes of folder 0; A, B and C are consecutive slices of it, so each member can be checked
  // against a range.
  Bytes folder0 = Pattern(6700, 21);
  Bytes d = Pattern(300, 22);
  BuiltCabinet cab[3];

  ThreePartSet() {
    auto slice = [&](size_t from, size_t to) {
      return Bytes(folder0.begin() + from, folder0.begin() + to);
    };
    // All three parts share set id 4242 and carry their position as index; the first has no
    // previous name and the last no next name.
    for (int i = 0; i < 3; ++i) {
      cab[i].set_id = 4242;
      cab[i].index = static_cast<uint16_t>(i);
      if (i > 0)
        cab[i].prev_cabinet = "cab" + std::to_string(i) + ".cab", cab[i].prev_disk = "disk";
      if (i < 2)
        cab[i].next_cabinet = "cab" + std::to_string(i + 2) + ".cab", cab[i].next_disk = "disk";
    }
    // The folder's second block is split: its first 1000 bytes end cabinet 1 with a stated size of
    // 0, and 500 more open cabinet 2 with 1500, the size of the block once joined.
    cab[0].folders = {
        BuiltFolder{0, {BuiltBlock{slice(0, 3000), 3000}, BuiltBlock{slice(3000, 4000), 0}}}};
    cab[1].folders = {
        BuiltFolder{0, {BuiltBlock{slice(4000, 4500), 1500}, BuiltBlock{slice(4500, 5500), 1000}}}};
    cab[2].folders = {BuiltFolder{0, {BuiltBlock{slice(5500, 6700), 1200}}},
                      BuiltFolder{0, {BuiltBlock{d, 300}}}};
    // B is listed in every part with the same 5000 size and 1000 offset, but with a different
    // folder index in each.
    cab[0].files = {BuiltFile{"A", 1000, 0, 0}, BuiltFile{"B", 5000, 1000, 0xFFFE}};
    cab[1].files = {BuiltFile{"B", 5000, 1000, 0xFFFF}};
    cab[2].files = {BuiltFile{"B", 5000, 1000, 0xFFFD}, BuiltFile{"C", 700, 6000, 0},
                    BuiltFile{"D", 300, 0, 1}};
  }
  // The optional prefix stores the parts under another path.
  void Load(MemoryFiles& files, const std::string& folder = "") {
    for (int i = 0; i < 3; ++i)
      files.files[folder + "cab" + std::to_string(i + 1) + ".cab"] = cab[i].Bytes();
  }
};

TEST(FdiSet, OneCopyFollowsTheSetThroughEveryPart) {
  ThreePartSet set;
  MemoryFiles files;
  set.Load(files);
  Extraction run = RunCopy(files, "cab1.cab");
  ASSERT_TRUE(run.ok) << run.error.code;
  // enum:2 counts cabinet 1's two entries. info:cab3.cab and info: are the next names of parts 2
  // and 3, the last having none, and B closes only after both next-cabinet steps.
  std::vector<std::string> expected = {
      "info:cab2.cab", "enum:2",        "copy:A",        "close:A", "copy:B",
      "next:cab2.cab", "info:cab3.cab", "next:cab3.cab", "info:",   "close:B",
      "copy:C",        "close:C",       "copy:D",        "close:D", "enum:0"};
  EXPECT_EQ(run.events, expected);
  ASSERT_EQ(run.members.size(), 4u);
  EXPECT_EQ(run.members[0].data, Bytes(set.folder0.begin(), set.folder0.begin() + 1000));
  EXPECT_EQ(run.members[1].data, Bytes(set.folder0.begin() + 1000, set.folder0.begin() + 6000));
  EXPECT_EQ(run.members[2].data, Bytes(set.folder0.begin() + 6000, set.folder0.end()));
  EXPECT_EQ(run.members[3].data, set.d);
  // Both next-cabinet requests came without an error.
  EXPECT_EQ(run.next_cabinet_errors, (std::vector<int>{0, 0}));
  EXPECT_EQ(run.open_handles_after, 0);
}

TEST(FdiSet, SkippedSpanningFileStaysInItsCabinet) {
  ThreePartSet set;
  MemoryFiles files;
  set.Load(files);
  Answers skip_b;
  skip_b.copy = [](const std::string& n) { return n == "B" ? "skip" : "copy"; };
  Extraction run = RunCopy(files, "cab1.cab", "", skip_b);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.members.size(), 1u);
  // With B skipped the copy never needs cabinet 2, so no next-cabinet request is made and C and D
  // in cabinet 3 are never reached.
  EXPECT_TRUE(run.next_cabinet_errors.empty());
}

TEST(FdiSet, MissingPartIsAskedForAgainWithTheError) {
  ThreePartSet set;
  MemoryFiles files;
  set.Load(files);
  files.files.erase("cab2.cab");
  Extraction aborted = RunCopy(files, "cab1.cab");
  EXPECT_FALSE(aborted.ok);
  EXPECT_EQ(aborted.error.code, archive::kFdiErrorUserAbort);
  // The first request is the normal one; the second repeats it with the not-found error, which the
  // default answer turns into an abort.
  EXPECT_EQ(aborted.next_cabinet_errors, (std::vector<int>{0, archive::kFdiErrorCabinetNotFound}));
  EXPECT_EQ(aborted.open_handles_after, 0);

  // The caller points the reader at another folder ("insert disk 2").
  files.files["disk2/cab2.cab"] = set.cab[1].Bytes();
  files.files["disk2/cab3.cab"] = set.cab[2].Bytes();
  Answers moved;
  moved.next_cabinet = [](archive::FdiNotification* n) -> intptr_t {
    // psz3 holds the path the reader searches; rewriting it and answering 0 makes the reader retry
    // there.
    if (n->fdie == archive::kFdiErrorCabinetNotFound) std::strcpy(n->psz3, "disk2/");
    return n->fdie == 0 || n->fdie == archive::kFdiErrorCabinetNotFound ? 0 : -1;
  };
  Extraction found = RunCopy(files, "cab1.cab", "", moved);
  ASSERT_TRUE(found.ok) << found.error.code;
  EXPECT_EQ(found.members.size(), 4u);
}

TEST(FdiSet, PartOfAnotherSetOrPositionIsTheWrongCabinet) {
  ThreePartSet set;
  set.cab[1].set_id = 1;
  MemoryFiles files;
  set.Load(files);
  Extraction run = RunCopy(files, "cab1.cab");
  // Only the error handed to the callback is checked here, not the copy's own result.
  EXPECT_EQ(run.next_cabinet_errors, (std::vector<int>{0, archive::kFdiErrorWrongCabinet}));

  ThreePartSet swapped;
  MemoryFiles swappedFiles;
  swapped.Load(swappedFiles);
  // cab3's bytes under cab2's name carry the right set id but index 2 where 1 is expected.
  swappedFiles.files["cab2.cab"] = swapped.cab[2].Bytes();
  EXPECT_EQ(RunCopy(swappedFiles, "cab1.cab").next_cabinet_errors,
            (std::vector<int>{0, archive::kFdiErrorWrongCabinet}));
}

TEST(FdiSet, PartWithOtherReserveSizesIsRefused) {
  ThreePartSet set;
  set.cab[1].reserve = true;
  // Part 2 declares a block reserve that the first part lacks.
  set.cab[1].block_reserve = 4;
  MemoryFiles files;
  set.Load(files);
  Extraction run = RunCopy(files, "cab1.cab");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.next_cabinet_errors, (std::vector<int>{0, archive::kFdiErrorReserveMismatch}));
}

TEST(FdiSet, CopyStartingInALaterPartAnnouncesContinuedFilesAsPartial) {
  ThreePartSet set;
  MemoryFiles files;
  set.Load(files);
  Extraction run = RunCopy(files, "cab3.cab");
  // Events 0 and 1 are info and enumerate; B, continued from earlier parts, comes next as partial.
  EXPECT_EQ(run.events[2], "partial:B");
  // C lies in the folder begun in cabinet 2: without that part it cannot be
  // decoded, and the copy says so rather than writing wrong bytes.
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error.code, archive::kFdiErrorCorruptCabinet);
  EXPECT_TRUE(run.members.empty());
}

}  // namespace
}  // namespace archive_test
