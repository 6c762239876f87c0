// MSZIP cabinets made by gcab from data generated here, read back by the
// reader and, when cabextract is installed, compared with its output too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "cab_builder.h"
#include "extraction.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

// Asks the shell's command -v, which exits 0 only when the program is found on the path, so
// std::system returns 0 exactly then.
bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Builds size bytes of word-like text that compresses well: each byte of Pattern(size, seed) picks
// one of the eight words, and words are appended until size is reached.
Bytes TextLike(size_t size, uint32_t seed) {
  static const char* words[] = {"setup ", "install ",   "folder ", "the ",
                                "file ",  "registry\n", "of ",     "key "};
  Bytes out;
  Bytes noise = Pattern(size, seed);
  for (size_t i = 0; out.size() < size; ++i) {
    const char* w = words[noise[i % size] % 8];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  // The last word may overshoot, so the result is cut back to exactly size bytes.
  out.resize(size);
  return out;
}

class GcabCabinet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("gcab")) GTEST_SKIP() << "gcab not installed";
    // One folder per process and test: ctest runs these side by side, and
    // an unseeded rand() gives every process the same number.
    dir_ = fs::temp_directory_path() /
           ("qn_gcab_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "in");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // gcab packs the file on disk, and the read-back is checked against the copy in inputs_. Adding
  // the same name twice keeps only the later data.
  void Add(const std::string& name, const Bytes& data) {
    std::ofstream(dir_ / "in" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), data.size());
    inputs_[name] = data;
  }
  // Runs from the in folder so gcab stores bare member names. With -z the data is
  // MSZIP-compressed; without it, the data is stored. Members are passed in the map's sorted name
  // order.
  std::string Make(bool compress) {
    std::string cab = (dir_ / "t.cab").string();
    std::string cmd = "cd '" + (dir_ / "in").string() + "' && gcab -c " + (compress ? "-z " : "") +
                      "'" + cab + "'";
    for (const auto& [name, data] : inputs_) cmd += " '" + name + "'";
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
    return cab;
  }
  void ExpectReadBack(const std::string& cab) {
    MemoryFiles files;
    files.files["t.cab"] = ReadFileBytes(cab);
    Extraction run = RunCopy(files, "t.cab");
    ASSERT_TRUE(run.ok) << run.error.code;
    // An equal count, and then every member name found in inputs_ with equal data.
    ASSERT_EQ(run.members.size(), inputs_.size());
    for (const Member& m : run.members) {
      ASSERT_TRUE(inputs_.count(m.name)) << m.name;
      EXPECT_EQ(m.data, inputs_[m.name]) << m.name;
    }
  }
  fs::path dir_;
  std::map<std::string, Bytes> inputs_;
};

TEST_F(GcabCabinet, MszipDataOfEveryShapeReadsBack) {
  Add("empty.txt", {});
  Add("one.bin", {0x42});
  // 32768 bytes fill one MSZIP block exactly.
  Add("text_block.txt", TextLike(32768, 1));
  Add("text_large.txt", TextLike(300001, 2));
  // 32769 bytes spill one byte past a full block into a second.
  Add("random_edge.bin", Pattern(32769, 3));
  Add("random_large.bin", Pattern(200000, 4));
  // One long run of a single value.
  Add("zeros.bin", Bytes(100000, 0));
  ExpectReadBack(Make(true));
}

TEST_F(GcabCabinet, StoredDataReadsBack) {
  Add("a.txt", TextLike(70000, 5));
  Add("b.bin", Pattern(12345, 6));
  ExpectReadBack(Make(false));
}

TEST_F(GcabCabinet, SameBytesAsCabextract) {
  if (!HaveTool("cabextract")) GTEST_SKIP() << "cabextract not installed";
  Add("mixed.txt", TextLike(150000, 7));
  Add("noise.bin", Pattern(90000, 8));
  std::string cab = Make(true);
  fs::create_directories(dir_ / "ref");
  // cabextract writes the members into ref, and its bytes are the reference for each member the
  // reader returns.
  ASSERT_EQ(std::system(
                ("cabextract -q -d '" + (dir_ / "ref").string() + "' '" + cab + "' >/dev/null 2>&1")
                    .c_str()),
            0);
  MemoryFiles files;
  files.files["t.cab"] = ReadFileBytes(cab);
  Extraction run = RunCopy(files, "t.cab");
  ASSERT_TRUE(run.ok);
  for (const Member& m : run.members)
    EXPECT_EQ(m.data, ReadFileBytes((dir_ / "ref" / m.name).string())) << m.name;
}

}  // namespace
}  // namespace archive_test
