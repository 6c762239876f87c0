// The shared cabinet corpus: well-formed cabinets must give what cabextract
// gave (expected/*.manifest), malformed ones must fail with their code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "extraction.h"
#include "sha256.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;
// Root of the test data; the cabinets/, expected/ and regressions/ folders are all looked up under
// it.
const std::string kData = QN_TEST_DATA;

// Formats a DOS date and time pair as the text a manifest holds. In the packed DOS layout, date
// bits 15-9 are years since 1980, 8-5 the month and 4-0 the day; time bits 15-11 are the hour,
// 10-5 the minute and 4-0 the seconds halved. Date 14959 and time 25683 give 2009-03-15 12:34:38.
// Fields are printed as stored, without range checks.
std::string DosStamp(uint16_t date, uint16_t time) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", ((date >> 9) & 0x7F) + 1980,
                (date >> 5) & 0x0F, date & 0x1F, (time >> 11) & 0x1F, (time >> 5) & 0x3F,
                (time & 0x1F) * 2);
  return text;
}

// Puts every .cab file of the corpus into the in-memory files under its bare name, so a set's
// later parts can be found when a copy asks for them by name; other extensions are ignored.
void LoadAllCabinets(MemoryFiles& files) {
  for (const auto& entry : fs::directory_iterator(kData + "/cabinets")) {
    if (entry.path().extension() == ".cab") LoadCabinet(files, entry.path().filename().string());
  }
}

// Names of the cabinets that have a manifest, sorted so the tests walk them in a fixed order.
std::vector<std::string> Manifests() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kData + "/expected")) {
    std::string name = entry.path().filename().string();
    // Cuts nine characters off without checking the suffix, so every entry in expected/ must be
    // named <cabinet>.manifest; "a.cab.manifest" gives "a.cab".
    names.push_back(name.substr(0, name.size() - std::string(".manifest").size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Pairs a malformed cabinet's file name with the error code the reader must report for it.
struct Malformed {
  const char* cabinet;
  int code;
};

// Why each fails: the name says what is broken; the code is what the reader
// must report for it.
const Malformed kMalformed[] = {
    {"bad_folderindex.cab", archive::kFdiErrorCorruptCabinet},  // entry names a missing folder
    {"bad_nofiles.cab", archive::kFdiErrorCorruptCabinet},
    {"bad_nofolders.cab", archive::kFdiErrorCorruptCabinet},
    {"bad_signature.cab", archive::kFdiErrorNotACabinet},
    {"cve-2010-2800-mszip-infinite-loop.cab", archive::kFdiErrorDecompressorFailure},
    {"cve-2014-9556-qtm-infinite-loop.cab", archive::kFdiErrorDecompressorFailure},
    {"cve-2014-9732-folders-segfault.cab", archive::kFdiErrorBadCompressionType},
    {"cve-2015-4470-mszip-over-read.cab", archive::kFdiErrorUnknownCabinetVersion},
    {"cve-2015-4471-lzx-under-read.cab", archive::kFdiErrorCorruptCabinet},  // truncated data
    {"cve-2017-11423-fname-overread.cab", archive::kFdiErrorCorruptCabinet},
    {"cve-2018-18584-qtm-max-size-block.cab", archive::kFdiErrorDecompressorFailure},
    {"filename-read-violation-1.cab", archive::kFdiErrorCorruptCabinet},  // empty member name
    {"filename-read-violation-2.cab", archive::kFdiErrorCorruptCabinet},
    {"filename-read-violation-3.cab", archive::kFdiErrorCorruptCabinet},
    {"filename-read-violation-4.cab", archive::kFdiErrorCorruptCabinet},
    {"hidden-file-bad-folderid.cab", archive::kFdiErrorCorruptCabinet},
    {"hidden-file-beyond-eof.cab", archive::kFdiErrorCorruptCabinet},
    {"lzx-main-tree-no-lengths.cab", archive::kFdiErrorDecompressorFailure},
    {"lzx-premature-matches.cab", archive::kFdiErrorDecompressorFailure},
    {"partial_nodata.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_nofiles.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_nofolder.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_shortextheader.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_shortfile1.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_shortfile2.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_shortfolder.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_shortheader.cab", archive::kFdiErrorNotACabinet},
    {"partial_str_nofname.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_noninfo.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_nonname.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_nopinfo.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_nopname.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_shortfname.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_shortninfo.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_shortnname.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_shortpinfo.cab", archive::kFdiErrorCorruptCabinet},
    {"partial_str_shortpname.cab", archive::kFdiErrorCorruptCabinet},
    // Cabinets embedded in other data: this reader does not search for them.
    {"search_basic.cab", archive::kFdiErrorNotACabinet},
    {"search_tricky1.cab", archive::kFdiErrorUnknownCabinetVersion},
};

// Guards the corpus itself: a .cab file added to cabinets/ with no manifest, no kMalformed entry
// and no listing here fails, so no cabinet goes untested by accident.
TEST(CabinetCorpus, EveryCabinetHasAnExpectedResult) {
  std::set<std::string> covered;
  for (const auto& name : Manifests()) covered.insert(name);
  for (const auto& m : kMalformed) covered.insert(m.cabinet);
  // Checked by its own test below rather than by a manifest.
  covered.insert("hidden-files.cab");
  // Parts 2 to 5 of the multi-part set have no manifest of their own; part 5 is checked by the
  // partial-file test below.
  for (int part = 2; part <= 5; ++part)
    covered.insert("cabd_multi_basic_pt" + std::to_string(part) + ".cab");
  for (const auto& entry : fs::directory_iterator(kData + "/cabinets")) {
    if (entry.path().extension() != ".cab") continue;
    EXPECT_TRUE(covered.count(entry.path().filename().string())) << entry.path().filename();
  }
}

// Each manifest line is the name, size, SHA-256 of the data, stamp and ro/rw, separated by tabs.
TEST(CabinetCorpus, WellFormedCabinetsGiveWhatCabextractGave) {
  for (const std::string& cabinet : Manifests()) {
    SCOPED_TRACE(cabinet);
    MemoryFiles files;
    // Every cabinet is loaded fresh for each run, so a set can reach its later parts and no
    // written data carries over from the previous cabinet.
    LoadAllCabinets(files);
    Extraction run = RunCopy(files, cabinet);
    ASSERT_TRUE(run.ok) << "error " << run.error.code;
    EXPECT_EQ(run.open_handles_after, 0);
    std::vector<std::string> got;
    for (const Member& m : run.members) {
      // Bit 0x01 is the DOS read-only flag; no other attribute bit appears in the line.
      got.push_back(m.name + "\t" + std::to_string(m.data.size()) + "\t" + Sha256Hex(m.data) +
                    "\t" + DosStamp(m.date, m.time) + "\t" + ((m.attributes & 0x01) ? "ro" : "rw"));
    }
    // Sorting makes the comparison independent of the order in which members come out. The
    // manifest lines are compared as read, so each file must already be in the same sorted byte
    // order.
    std::sort(got.begin(), got.end());
    std::ifstream manifest(kData + "/expected/" + cabinet + ".manifest");
    std::vector<std::string> expected;
    for (std::string line; std::getline(manifest, line);) expected.push_back(line);
    EXPECT_EQ(got, expected);
  }
}

// Runs each listed cabinet and requires both a failed copy and the exact code, printing the
// reader's text for the code it did give.
TEST(CabinetCorpus, MalformedCabinetsFailWithTheirCode) {
  for (const Malformed& m : kMalformed) {
    SCOPED_TRACE(m.cabinet);
    MemoryFiles files;
    LoadAllCabinets(files);
    Extraction run = RunCopy(files, m.cabinet);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.error.error);
    EXPECT_EQ(run.error.code, m.code) << archive::FdiErrorText(run.error.code);
    // Handles must be closed even when the copy fails part way.
    EXPECT_EQ(run.open_handles_after, 0);
  }
}

// This test requires only that the run ends without a crash, a hang or open handles, and it does
// not check the result or code; RunCopy still fails the test on memory left allocated.
TEST(CabinetCorpus, RegressionInputsFailCleanly) {
  // Inputs the fuzzer found: each must end without a crash, hang or leak.
  fs::path folder = kData + "/regressions";
  if (!fs::exists(folder)) GTEST_SKIP() << "no regression inputs";
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    MemoryFiles files;
    // Each input is stored under one fixed name, so the run sees only that file and any request
    // for another cabinet finds nothing.
    files.files["r.cab"] = ReadFileBytes(entry.path().string());
    Extraction run = RunCopy(files, "r.cab");
    EXPECT_EQ(run.open_handles_after, 0);
  }
}

TEST(CabinetCorpus, FileEntriesStartWhereTheHeaderSays) {
  // The header's first-file offset skips two entries placed right after the
  // folders; the format puts the entries at that offset, so the reader lists
  // hidden1/hidden2 where cabextract, reading on after the folders, lists
  // normal1/normal2.
  MemoryFiles files;
  LoadAllCabinets(files);
  Extraction run = RunCopy(files, "hidden-files.cab");
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.members.size(), 2u);
  EXPECT_EQ(run.members[0].name, "hidden1.txt");
  EXPECT_EQ(run.members[1].name, "hidden2.txt");
}

// The last part of a set starts with files continued from earlier parts; copying it alone must
// report them as partial and write nothing.
TEST(CabinetCorpus, SetPartsAfterTheFirstAnnounceTheirFilesAsPartial) {
  MemoryFiles files;
  LoadAllCabinets(files);
  Extraction run = RunCopy(files, "cabd_multi_basic_pt5.cab");
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.members.empty());
  // rfind with position 0 matches only at the start, so this counts the events beginning with
  // "partial:"; exactly three continued files are expected.
  EXPECT_EQ(std::count_if(run.events.begin(), run.events.end(),
                          [](const std::string& e) { return e.rfind("partial:", 0) == 0; }),
            3);
}

}  // namespace
}  // namespace archive_test
