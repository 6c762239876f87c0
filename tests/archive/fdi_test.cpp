// One cabinet at a time: notifications, callback answers, checksums,
// versions, compression types and memory use.
#include "archive/fdi.h"

#include <gtest/gtest.h>

#include "cab_builder.h"
#include "extraction.h"

namespace archive_test {
namespace {

// Stores one built cabinet as t.cab in fresh files and copies it from there.
Extraction RunBuilt(const BuiltCabinet& cab, const Answers& answers = {}) {
  MemoryFiles files;
  files.files["t.cab"] = cab.Bytes();
  return RunCopy(files, "t.cab", "", answers);
}

TEST(FdiCopy, NotifiesInOrderAndWritesEachMember) {
  Bytes content = Pattern(70000, 1);
  // Three members over 70000 bytes; info: is empty because the cabinet names no next part, and
  // enum:3 counts its entries.
  Extraction run = RunBuilt(StoredCabinet(content, {100, 69800, 100}));
  ASSERT_TRUE(run.ok) << run.error.code;
  std::vector<std::string> expected = {"info:",           "enum:3",          "copy:file0.bin",
                                       "close:file0.bin", "copy:file1.bin",  "close:file1.bin",
                                       "copy:file2.bin",  "close:file2.bin", "enum:0"};
  EXPECT_EQ(run.events, expected);
  ASSERT_EQ(run.members.size(), 3u);
  EXPECT_EQ(run.members[1].data, Bytes(content.begin() + 100, content.begin() + 69900));
  EXPECT_EQ(run.members[2].data, Bytes(content.end() - 100, content.end()));
}

TEST(FdiCopy, RewindsTheFolderForAMemberBehindTheCurrentPosition) {
  Bytes content = Pattern(100000, 2);
  BuiltCabinet cab = StoredCabinet(content, {60000, 40000});
  // Swapping the entries puts the member at offset 60000 first, so the second member starts behind
  // the current decode position and the folder must be read again from its start.
  std::swap(cab.files[0], cab.files[1]);
  Extraction run = RunBuilt(cab);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.members[0].data, Bytes(content.begin() + 60000, content.end()));
  EXPECT_EQ(run.members[1].data, Bytes(content.begin(), content.begin() + 60000));
}

TEST(FdiCopy, CallerAnswersSkipAbortAndRefuseClose) {
  BuiltCabinet cab = StoredCabinet(Pattern(300, 3), {100, 200});
  Answers skip_first;
  skip_first.copy = [](const std::string& n) { return n == "file0.bin" ? "skip" : "copy"; };
  Extraction skipped = RunBuilt(cab, skip_first);
  ASSERT_TRUE(skipped.ok);
  ASSERT_EQ(skipped.members.size(), 1u);
  EXPECT_EQ(skipped.members[0].name, "file1.bin");

  Answers abort;
  abort.copy = [](const std::string&) { return "abort"; };
  Extraction aborted = RunBuilt(cab, abort);
  EXPECT_FALSE(aborted.ok);
  EXPECT_EQ(aborted.error.code, archive::kFdiErrorUserAbort);
  // Aborting inside copy-file must still close the cabinet handle.
  EXPECT_EQ(aborted.open_handles_after, 0);

  Answers refuse;
  // A close-file answer of 0 is a target-file error, and -1 is a user abort.
  refuse.close_answer = 0;
  EXPECT_EQ(RunBuilt(cab, refuse).error.code, archive::kFdiErrorTargetFile);
  refuse.close_answer = -1;
  EXPECT_EQ(RunBuilt(cab, refuse).error.code, archive::kFdiErrorUserAbort);
}

TEST(FdiCopy, ShortWriteIsATargetFileError) {
  BuiltCabinet cab = StoredCabinet(Pattern(5000, 4), {5000});
  MemoryFiles files;
  files.files["t.cab"] = cab.Bytes();
  // Writes are capped at 1000 bytes for a 5000-byte member, so the reader meets a short write.
  files.write_limit = 1000;
  Extraction run = RunCopy(files, "t.cab");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error.code, archive::kFdiErrorTargetFile);
}

TEST(FdiCopy, EnumerateAnswerCanShortenButNotExtendTheWalk) {
  BuiltCabinet cab = StoredCabinet(Pattern(300, 5), {100, 100, 100});
  Answers one;
  one.enumerate_count = 1;
  // An answer of 1 stops after the first entry; 500 is more than the 3 present, and the walk still
  // ends at 3.
  EXPECT_EQ(RunBuilt(cab, one).members.size(), 1u);
  Answers many;
  many.enumerate_count = 500;
  Extraction run = RunBuilt(cab, many);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.members.size(), 3u);
}

TEST(FdiCopy, RunAfterExtractionBitIsReportedAndRemoved) {
  BuiltCabinet cab = StoredCabinet(Pattern(10, 6), {10});
  // 0x40 | 0x21 is 0x61; the reader reports bit 0x40 through cb at close and hands back the
  // remaining 0x21.
  cab.files[0].attributes = 0x40 | 0x21;
  Extraction run = RunBuilt(cab);
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.members[0].execute);
  EXPECT_EQ(run.members[0].attributes, 0x21);
}

TEST(FdiCopy, ChecksumsAreCheckedUnlessZero) {
  // blocks[1] is used below, so the 40001 bytes span at least two blocks; the reserve gives the
  // block headers reserved bytes as well.
  BuiltCabinet cab = StoredCabinet(Pattern(40001, 7), {40001});  // odd tail bytes
  cab.reserve = true;
  cab.block_reserve = 3;
  EXPECT_TRUE(RunBuilt(cab).ok);
  // Flipping a checksum bit makes the stored sum disagree with the data.
  cab.folders[0].blocks[1].checksum_xor = 0x100;
  EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorCorruptCabinet);
  cab.folders[0].blocks[1].checksum_xor = 0;
  // A block stored without a checksum has a zero sum, which the reader does not verify, so the
  // changed byte is written unnoticed.
  cab.folders[0].blocks[1].checksum = false;
  cab.folders[0].blocks[1].data[5] ^= 0xFF;  // unchecked: goes through
  EXPECT_TRUE(RunBuilt(cab).ok);
}

TEST(FdiCopy, ReserveAreasOfEveryKindAreSkipped) {
  Bytes content = Pattern(50000, 8);
  BuiltCabinet cab = StoredCabinet(content, {50000});
  cab.reserve = true;
  // Reserve sizes of 1000 for the header and 255 for folders and blocks; the member must still
  // come out byte for byte.
  cab.header_reserve = 1000;
  cab.folder_reserve = 255;
  cab.block_reserve = 255;
  Extraction run = RunBuilt(cab);
  ASSERT_TRUE(run.ok) << run.error.code;
  EXPECT_EQ(run.members[0].data, content);
}

TEST(FdiCopy, RefusesVersionsOtherThan1Point3WithTheVersionAsDetail) {
  BuiltCabinet cab = StoredCabinet(Pattern(10, 9), {10});
  cab.version = 0x0102;
  Extraction run = RunBuilt(cab);
  EXPECT_EQ(run.error.code, archive::kFdiErrorUnknownCabinetVersion);
  // The rejected version word itself is returned as the detail.
  EXPECT_EQ(run.error.detail, 0x0102);
}

TEST(FdiCopy, UnknownMethodsAndBadWindowsAreRefused) {
  // Method numbers the reader does not know are refused as a bad compression type.
  for (uint16_t type : {0x0004, 0x000F, 0x0105}) {
    BuiltCabinet cab = StoredCabinet(Pattern(10, 10), {10});
    cab.folders[0].compression = type;
    EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorBadCompressionType) << type;
  }
  for (uint16_t type : {0x0E03, 0x1603, 0x0902, 0x1602}) {  // LZX 14/22, Quantum 9/22
    BuiltCabinet cab = StoredCabinet(Pattern(10, 10), {10});
    cab.folders[0].compression = type;
    // Known methods whose window is out of range fail as decompressor failures rather than as bad
    // types.
    EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorDecompressorFailure) << type;
  }
}

TEST(FdiCopy, BlocksMustDecodeToTheirStatedSize) {
  BuiltCabinet cab = StoredCabinet(Pattern(100, 11), {100});
  // A stated size one byte short of what the data holds is a decode mismatch.
  cab.folders[0].blocks[0].uncompressed_size = 99;
  EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorDecompressorFailure);
  cab.folders[0].blocks[0].uncompressed_size = 40000;  // beyond the block buffer
  EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorCorruptCabinet);
}

TEST(FdiCopy, MemberBeyondTheFolderDataIsCorrupt) {
  BuiltCabinet cab = StoredCabinet(Pattern(100, 12), {100});
  // One byte past the 100 the folder holds.
  cab.files[0].size = 101;
  EXPECT_EQ(RunBuilt(cab).error.code, archive::kFdiErrorCorruptCabinet);
}

TEST(FdiCopy, MissingCabinetIsNotFound) {
  MemoryFiles files;
  Extraction run = RunCopy(files, "none.cab");
  EXPECT_EQ(run.error.code, archive::kFdiErrorCabinetNotFound);
  // A 300-character name gets the same not-found code rather than some other error.
  EXPECT_EQ(RunCopy(files, std::string(300, 'x')).error.code, archive::kFdiErrorCabinetNotFound);
}

TEST(FdiMemory, PeakAllocationDoesNotGrowWithThePayload) {
  int64_t peaks[2];
  // 4000000 is a hundred times 40000, so equal peaks show the reader passes members through fixed
  // buffers.
  size_t sizes[2] = {40000, 4000000};
  for (int i = 0; i < 2; ++i) {
    MemoryFiles files;
    files.files["t.cab"] =
        StoredCabinet(Pattern(sizes[i], 13), {static_cast<uint32_t>(sizes[i])}).Bytes();
    ASSERT_TRUE(RunCopy(files, "t.cab").ok);
    peaks[i] = files.peak_allocated;
  }
  EXPECT_EQ(peaks[0], peaks[1]);
  // Those fixed buffers stay under 200000 bytes in all.
  EXPECT_LT(peaks[0], 200000);
}

// The documented callback shape carries no context, so its functions reach
// the test's files through this pointer.
MemoryFiles* g_plainFiles = nullptr;

// Each forwarder calls the matching MemoryFiles member, so memory and handle counts are kept just
// as in the context-taking runs.
void* PlainAlloc(uint32_t size) {
  return g_plainFiles->Alloc(size);
}
void PlainFree(void* memory) {
  g_plainFiles->Free(memory);
}
intptr_t PlainOpen(const char* name, int flags, int permission) {
  return g_plainFiles->Open(name, flags, permission);
}
uint32_t PlainRead(intptr_t handle, void* buffer, uint32_t count) {
  return g_plainFiles->Read(handle, buffer, count);
}
uint32_t PlainWrite(intptr_t handle, const void* buffer, uint32_t count) {
  return g_plainFiles->Write(handle, buffer, count);
}
int PlainClose(intptr_t handle) {
  return g_plainFiles->Close(handle);
}
int32_t PlainSeek(intptr_t handle, int32_t distance, int origin) {
  return g_plainFiles->Seek(handle, distance, origin);
}

TEST(FdiCallbacks, SevenPlainFunctionsDriveTheReaderAndGetEveryBlockBack) {
  MemoryFiles files;
  g_plainFiles = &files;
  Bytes content = Pattern(50000, 15);
  files.files["t.cab"] = StoredCabinet(content, {50000}).Bytes();
  archive::FdiErrorRecord error;
  archive::FdiContext* fdi =
      archive::FDICreate(PlainAlloc, PlainFree, PlainOpen, PlainRead, PlainWrite, PlainClose,
                         PlainSeek, archive::kFdiCpu80386, &error);
  ASSERT_NE(fdi, nullptr);
  // The lambda captures nothing, so it converts to a plain function pointer; it reaches the files
  // through the global instead.
  auto notify = [](archive::FdiNotificationType type, archive::FdiNotification*) -> intptr_t {
    if (type == archive::kFdintCopyFile) return g_plainFiles->NewMemberHandle();
    return type == archive::kFdintCloseFileInfo ? 1 : 0;
  };
  // No context pointer is passed, because this notify function does not read one.
  EXPECT_TRUE(archive::FDICopy(fdi, "t.cab", "", 0, notify, nullptr, nullptr)) << error.code;
  EXPECT_TRUE(archive::FDIDestroy(fdi));
  // The reader and its buffers were freed through the same functions.
  EXPECT_EQ(files.allocated, 0);
  EXPECT_TRUE(files.open.empty());
  ASSERT_EQ(files.written.size(), 1u);
  EXPECT_EQ(files.written.begin()->second, content);

  // A table with a function missing gives no reader.
  EXPECT_EQ(archive::FDICreate(PlainAlloc, PlainFree, PlainOpen, PlainRead, PlainWrite, PlainClose,
                               nullptr, archive::kFdiCpu80386, &error),
            nullptr);
  // A null seek function makes creation fail with the allocation-failure code, and nothing is left
  // allocated.
  EXPECT_EQ(error.code, archive::kFdiErrorAllocFail);
  EXPECT_EQ(files.allocated, 0);
  // Cleared so that a later test cannot reach files that have gone out of scope.
  g_plainFiles = nullptr;
}

TEST(FdiIsCabinet, ReportsTheHeaderOrWhyNot) {
  MemoryFiles files;
  BuiltCabinet cab = StoredCabinet(Pattern(10, 14), {10});
  cab.next_cabinet = "b.cab";
  cab.next_disk = "disk 2";
  cab.index = 3;
  files.files["t.cab"] = cab.Bytes();
  // Changed after t.cab's bytes were taken, so only old.cab carries the old version.
  cab.version = 0x0102;
  files.files["old.cab"] = cab.Bytes();
  // Twenty bytes are too few for a cabinet header.
  files.files["short.cab"] = Bytes(20, 'M');

  archive::FdiErrorRecord error;
  archive::FdiContext* fdi = archive::FDICreate(files, archive::kFdiCpu80386, &error);
  ASSERT_NE(fdi, nullptr);
  auto check = [&](const char* name, archive::FdiCabinetInfo& info) {
    intptr_t h = files.Open(name, archive::kFdiOpenBinary, 0);
    bool ok = archive::FDIIsCabinet(fdi, h, &info);
    files.Close(h);
    return ok;
  };
  archive::FdiCabinetInfo info;
  ASSERT_TRUE(check("t.cab", info));
  EXPECT_EQ(info.cFiles, 1);
  EXPECT_EQ(info.cFolders, 1);
  EXPECT_EQ(info.iCabinet, 3);
  EXPECT_TRUE(info.hasnext);
  EXPECT_FALSE(info.hasprev);
  // cbCabinet is the whole file's size as built.
  EXPECT_EQ(info.cbCabinet, static_cast<int32_t>(files.files["t.cab"].size()));

  EXPECT_FALSE(check("short.cab", info));
  // A file too short to be a cabinet is a plain no, with no error recorded.
  EXPECT_FALSE(error.error);
  EXPECT_FALSE(check("old.cab", info));
  EXPECT_EQ(error.code, archive::kFdiErrorUnknownCabinetVersion);
  EXPECT_EQ(error.detail, 0x0102);
  EXPECT_TRUE(archive::FDIDestroy(fdi));
}

}  // namespace
}  // namespace archive_test
