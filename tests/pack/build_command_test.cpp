// quillon-pack build: the demo package in every layout, checked member by
// member with cabextract and by decrypting the scripts; and every refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/engine_key.h"
#include "container/rijndael_file.h"
#include "pack_test_util.h"
#include "package_file_list.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using packtest::Quote;
using packtest::ScratchDir;
using testsupport::ReadExistingFile;

const fs::path kDemo = fs::path(QN_SOURCE_DIR) / "examples" / "demo";

// Runs the packer's build command through the shell, so each path in arguments must already have
// gone through Quote; the result carries the exit status and the captured output.
packtest::RunResult Build(const std::string& arguments) {
  return packtest::Run(Quote(QN_PACK_EXE) + " build " + arguments);
}

// The container's plain text, with the zero padding of its last block.
std::string DecryptRaw(const fs::path& container, const fs::path& plain) {
  container::CRijndaelFILE cipher;
  // The engine key has to be set on the cipher before DecryptContainer; the plain text is written
  // to the given path, overwriting it, and then read back whole.
  InitEngineKey(cipher);
  cipher.DecryptContainer(container.string(), plain.string());
  return ReadExistingFile(plain);
}

// Drops every trailing NUL left by the last block's padding, so a script such as "a1=X\r\n" padded
// out to a block boundary compares equal to its source; NULs that really ended the text would be
// dropped as well.
std::string Decrypt(const fs::path& container, const fs::path& plain) {
  std::string text = DecryptRaw(container, plain);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Records come back in data.inf order, and the position i of each is the index that the F<i>_
// member names use.
std::vector<pack::FileListRecord> DemoRecords() {
  return pack::ParseFileList(ReadExistingFile(kDemo / "data.inf")).records;
}

// data.inf holds backslash paths, so a source of files\a.txt becomes kDemo/files/a.txt on the
// host.
fs::path SourceOf(const pack::FileListRecord& record) {
  std::string path = record.source;
  for (char& c : path)
    if (c == '\\') c = '/';
  return kDemo / path;
}

class DemoBuild : public ::testing::Test {
 protected:
  ScratchDir dir_{"build"};

  // Always builds into dir_/media; a failed build is reported but the path is still returned, so
  // the later checks show what is missing.
  fs::path BuildLayout(const std::string& options) {
    const fs::path out = dir_ / "media";
    const auto run = Build(Quote(kDemo) + " " + Quote(out) + " " + options);
    EXPECT_EQ(run.status, 0) << run.output;
    return out;
  }

  // The scripts decrypt to the source with the layout's BUILDING values.
  void ExpectScripts(const fs::path& media, const std::string& current_build,
                     const std::string& packed_support) {
    // The decrypted copies are written into dir_ itself, which is why the scratch check below
    // walks dir_ and not only the media.
    const std::string setup = Decrypt(media / "setup.nsx", dir_ / "setup.inf");
    EXPECT_NE(setup.find("[BUILDING]\r\n"), std::string::npos);
    EXPECT_NE(setup.find("CURRENTBUILD=" + current_build + "\r\n"), std::string::npos) << setup;
    // The key 4 line carries packed_support: "Yes" for the single layout and "No" for the
    // disk-image and split layouts in these tests.
    EXPECT_NE(setup.find("\r\n4=" + packed_support + "\r\n"), std::string::npos);
    EXPECT_NE(setup.find("a1=Tallyo Notes\r\n"), std::string::npos);
    // data.nsx must decrypt to data.inf byte for byte once Decrypt has dropped the padding.
    EXPECT_EQ(Decrypt(media / "data.nsx", dir_ / "data.inf"), ReadExistingFile(kDemo / "data.inf"));
    EXPECT_EQ(ReadExistingFile(media / "theme" / "welcome.lcd"),
              ReadExistingFile(kDemo / "theme" / "welcome.lcd"));
    EXPECT_EQ(ReadExistingFile(media / "language.lan"), ReadExistingFile(kDemo / "language.lan"));
    // Nothing of the build's own scratch stays behind.
    for (const auto& name : packtest::ListFiles(dir_.path()))
      EXPECT_EQ(name.find(".building-"), std::string::npos) << name;
  }
};

TEST_F(DemoBuild, SingleLayoutPacksIndexedMembersAndSupportFiles) {
  if (!packtest::HaveTool("cabextract")) GTEST_SKIP() << "cabextract missing";
  // An empty option string selects the single-cabinet layout: CURRENTBUILD Compressed, no
  // DiskImage1 folder, everything in file1.cab.
  const fs::path media = BuildLayout("");
  ExpectScripts(media, "Compressed", "Yes");
  EXPECT_FALSE(fs::exists(media / "DiskImage1"));
  const auto run =
      packtest::Run("cabextract -q -d " + Quote(dir_ / "x") + " " + Quote(media / "file1.cab"));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto records = DemoRecords();
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string member = "F" + std::to_string(i) + "_" + records[i].file_name;
    expected.push_back(member);
    EXPECT_EQ(ReadExistingFile(dir_ / "x" / member), ReadExistingFile(SourceOf(records[i])))
        << member;
  }
  for (const auto& name : packtest::ListFiles(kDemo / "support")) {
    expected.push_back(name);
    EXPECT_EQ(ReadExistingFile(dir_ / "x" / name), ReadExistingFile(kDemo / "support" / name))
        << name;
  }
  // Sorted to match the order of the names ListFiles returns, so an extra or missing member fails
  // the comparison.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(packtest::ListFiles(dir_ / "x"), expected);
}

TEST_F(DemoBuild, StoredCompressionStillExtracts) {
  if (!packtest::HaveTool("cabextract")) GTEST_SKIP() << "cabextract missing";
  const fs::path media = BuildLayout("--compression none");
  const auto run = packtest::Run("cabextract -q -t " + Quote(media / "file1.cab"));
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string cab = ReadExistingFile(media / "file1.cab");
  // With no reserved header area the first folder entry starts at offset 36, and its compression
  // type sits 6 bytes into it; 0 is the stored type.
  EXPECT_EQ(cab[36 + 6], 0) << "folder compression type";
}

TEST_F(DemoBuild, DiskImageLayoutCopiesIndexedFiles) {
  // The disk-image layout needs no cabextract: payload files are copied under their F<index>_
  // names into DiskImage1 and keep their source modification times.
  const fs::path media = BuildLayout("--layout disk-image");
  ExpectScripts(media, "Disk Image", "No");
  EXPECT_FALSE(fs::exists(media / "file1.cab"));
  const auto records = DemoRecords();
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string member = "F" + std::to_string(i) + "_" + records[i].file_name;
    expected.push_back(member);
    EXPECT_EQ(ReadExistingFile(media / "DiskImage1" / member),
              ReadExistingFile(SourceOf(records[i])));
    EXPECT_EQ(fs::last_write_time(media / "DiskImage1" / member),
              fs::last_write_time(SourceOf(records[i])));
  }
  for (const auto& name : packtest::ListFiles(kDemo / "support")) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(packtest::ListFiles(media / "DiskImage1"), expected);
}

TEST_F(DemoBuild, SplitLayoutWritesAContinuedSetWithPlainNames) {
  if (!packtest::HaveTool("cabextract")) GTEST_SKIP() << "cabextract missing";
  // Stored data and the smallest limit force the 15 KB program and the rest
  // over more than one cabinet.
  const fs::path media = BuildLayout("--layout split --compression none --split-size 49152");
  // Split members carry their plain names with no F<index>_ prefix, and extracting from file1.cab
  // must follow the continued set to its last cabinet.
  ExpectScripts(media, "Split Files", "No");
  const auto run =
      packtest::Run("cabextract -q -d " + Quote(dir_ / "x") + " " + Quote(media / "file1.cab"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> expected;
  for (const auto& record : DemoRecords()) {
    expected.push_back(record.file_name);
    EXPECT_EQ(ReadExistingFile(dir_ / "x" / record.file_name), ReadExistingFile(SourceOf(record)));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(packtest::ListFiles(dir_ / "x"), expected);
  // The split layout still writes a DiskImage1 folder, which must hold license.rtf.
  EXPECT_TRUE(fs::exists(media / "DiskImage1" / "license.rtf"));
}

// A package source in a scratch folder, to break in one way per test.
class BrokenPackage : public ::testing::Test {
 protected:
  ScratchDir dir_{"refuse"};
  // Source and output both live in the scratch folder; out_ does not exist until a build creates
  // it.
  fs::path src_ = dir_ / "src";
  fs::path out_ = dir_ / "out";

  void SetUp() override {
    testsupport::WriteFile(src_ / "setup.inf", "[APPINFO]\r\na1=Broken\r\n");
    testsupport::WriteFile(src_ / "theme" / "welcome.lcd", "[INFO]\r\nTOTAL=0\r\n");
    testsupport::WriteFile(src_ / "files" / "a.txt", "a");
    testsupport::WriteFile(
        src_ / "data.inf",
        "files\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n"
        "files\\missing.dll\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n");
  }

  packtest::RunResult BuildIt(const std::string& options = "") {
    return Build(Quote(src_) + " " + Quote(out_) + " " + options);
  }
};

// A build that fails on its input exits with 1, names the file and its line, and leaves no OUT;
// the count of 4 matches the four files SetUp wrote, so nothing of the build stays behind.
TEST_F(BrokenPackage, MissingPayloadFileIsNamedWithItsLine) {
  const auto run = BuildIt();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("files\\missing.dll"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(out_)) << "half-built media left as OUT";
  EXPECT_EQ(packtest::ListFiles(dir_.path()).size(), 4u) << "scratch files left behind";
}

TEST_F(BrokenPackage, MissingSourceFolderIsRefused) {
  const auto run = Build(Quote(dir_ / "nowhere") + " " + Quote(out_));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("nowhere"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("does not exist"), std::string::npos) << run.output;
}

// Option errors exit with 2 and print the usage text, unlike build failures, which exit with 1;
// the cases are unknown values, a split size too small or not a number, an unknown option and
// --layout with no value.
TEST_F(BrokenPackage, BadOptionsAreRefusedWithUsage) {
  for (const char* options :
       {"--layout floppy", "--compression lzx", "--split-size 100 --layout split",
        "--split-size many --layout split", "--frobnicate", "--layout"}) {
    const auto run = BuildIt(options);
    EXPECT_EQ(run.status, 2) << options << ": " << run.output;
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << options;
  }
  // A source with no OUT argument is a usage error too.
  const auto run = Build(Quote(src_));
  EXPECT_EQ(run.status, 2) << "OUT missing";
}

TEST_F(BrokenPackage, UnwritableOutputIsRefused) {
  // A single valid record, so only the output path can make these builds fail.
  testsupport::WriteFile(src_ / "data.inf",
                         "files\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n");
  // A file where OUT's parent folder should be stops any user, root included.
  testsupport::WriteFile(dir_ / "plainfile", "x");
  auto run = Build(Quote(src_) + " " + Quote(dir_ / "plainfile" / "media"));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("plainfile"), std::string::npos) << run.output;
  // OUT itself a file: not media, never replaced.
  run = Build(Quote(src_) + " " + Quote(dir_ / "plainfile"));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(ReadExistingFile(dir_ / "plainfile"), "x");

  fs::create_directories(dir_ / "locked");
  // The owner may list and enter the folder but not create files in it.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // If the probe can be created anyway, as when running as root, the permission check cannot fail,
  // so the rest is skipped.
  if (packtest::Run("touch " + Quote(dir_ / "locked" / "probe")).status == 0) return;  // root
  run = Build(Quote(src_) + " " + Quote(dir_ / "locked" / "media"));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("locked"), std::string::npos) << run.output;
}

TEST_F(BrokenPackage, ExistingFolderThatIsNotMediaIsKept) {
  testsupport::WriteFile(src_ / "data.inf",
                         "files\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n");
  // An existing OUT holding something that is not media makes the build fail with 1 and leaves
  // that file in place.
  testsupport::WriteFile(out_ / "precious.txt", "keep me");
  const auto run = BuildIt();
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(ReadExistingFile(out_ / "precious.txt"), "keep me");
  // Media from an earlier build is replaced.
  fs::remove(out_ / "precious.txt");
  // Once the folder is empty the build succeeds, and a second build with another layout replaces
  // that media: the first build's cabinet is gone and the disk-image copy is present.
  EXPECT_EQ(BuildIt().status, 0);
  const auto again = BuildIt("--layout disk-image");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_FALSE(fs::exists(out_ / "file1.cab"));
  EXPECT_TRUE(fs::exists(out_ / "DiskImage1" / "F0_a.txt"));
}

TEST_F(BrokenPackage, MalformedRecordsAndEscapingPathsAreRefused) {
  struct Case {
    const char* data;
    const char* expect;
  } cases[] = {
      {"files\\a.txt\r\nno stars here\r\n", "line 2"},
      {"files\\a.txt\r\n", "line 1"},
      {"..\\..\\etc\\passwd\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n", "leaves"},
      {"C:\\work\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n", "absolute"},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile(src_ / "data.inf", c.data);
    const auto run = BuildIt();
    EXPECT_EQ(run.status, 1) << c.data;
    EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
  }
}

TEST_F(BrokenPackage, EncryptedPayloadNeedsThePasswordAndTheSingleLayout) {
  testsupport::WriteFile(src_ / "data.inf",
                         "files\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n");
  // Payload encryption is refused while setup.inf has no [PASSWORD] section turned on, and the
  // message names PASSWORD.
  auto run = BuildIt("--encrypt-payload");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("PASSWORD"), std::string::npos) << run.output;

  testsupport::WriteFile(src_ / "setup.inf", "[APPINFO]\r\na1=Locked\r\n[PASSWORD]\r\na1=Yes\r\n");
  // With the password section present it is still refused for the split layout.
  run = BuildIt("--encrypt-payload --layout split");
  EXPECT_EQ(run.status, 1) << run.output;
  run = BuildIt("--encrypt-payload");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(out_ / "file1.cab"));
  // The encrypted payload is file1.tar in place of file1.cab; DecryptRaw keeps every byte, since
  // stripping trailing zeros could remove real cabinet bytes, and the padded result must start
  // with the MSCF signature and still extract.
  const std::string cab = DecryptRaw(out_ / "file1.tar", dir_ / "file1.cab");
  EXPECT_EQ(cab.substr(0, 4), "MSCF");
  if (packtest::HaveTool("cabextract")) {
    testsupport::WriteFile(dir_ / "plain.cab", cab);
    const auto list =
        packtest::Run("cabextract -q -d " + Quote(dir_ / "x") + " " + Quote(dir_ / "plain.cab"));
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(ReadExistingFile(dir_ / "x" / "F0_a.txt"), "a");
  }
}

TEST(FileList, RecordsParseAndLineEndsBecomeCrLf) {
  // Mixes LF and CRLF line ends and ends with a blank line, which yields no record.
  const auto list = pack::ParseFileList(
      "bin/app.exe\nDestination Computer\\<InstallDir>*17*3*0|Core\n"
      "http://example.com/x.zip\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"
      "rcsemptyfolder\r\nDestination Computer\\<InstallDir>\\Notes*0*0*0|\r\n"
      "https://example.com/dir/y.zip\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n\r\n");
  ASSERT_EQ(list.records.size(), 4u);
  // Source slashes become backslashes, and the file name is the part after the last one.
  EXPECT_EQ(list.records[0].source, "bin\\app.exe");
  EXPECT_EQ(list.records[0].file_name, "app.exe");
  EXPECT_EQ(list.records[0].options, 17u);
  EXPECT_EQ(list.records[0].feature, "Core");
  // Both http and https sources are web records whose address is kept unchanged; rcsemptyfolder
  // marks a record that only creates a folder.
  EXPECT_EQ(list.records[1].kind, pack::FileListRecord::Kind::kWeb);
  EXPECT_EQ(list.records[2].kind, pack::FileListRecord::Kind::kEmptyFolder);
  EXPECT_EQ(list.records[2].line, 5u);
  EXPECT_EQ(list.records[3].kind, pack::FileListRecord::Kind::kWeb);
  EXPECT_EQ(list.records[3].source, "https://example.com/dir/y.zip");
  // The stored text has every line end turned into CRLF.
  EXPECT_EQ(list.text.substr(0, 13), "bin\\app.exe\r\n");
  // A destination with two stars instead of three, and a control character in the feature name,
  // both throw.
  EXPECT_THROW(pack::ParseFileList("a\r\nb*1*2|x\r\n"), std::runtime_error);
  EXPECT_THROW(pack::ParseFileList(std::string("a\r\nb*1*2*3|x\x01\r\n")), std::runtime_error);
}

// The maintenance program travels with the support files, so that the
// installation can copy it into the Windows folder; a missing one is an
// error, not a package without it.
TEST_F(DemoBuild, MaintenanceProgramJoinsTheSupportFiles) {
  const fs::path program = dir_ / "qnexec.exe";
  testsupport::WriteFile(program, "MZ maintenance");
  // --qnexec takes the path of the maintenance program, and the build copies it unchanged into
  // DiskImage1.
  const fs::path media = BuildLayout("--layout disk-image --qnexec " + Quote(program));
  EXPECT_EQ(ReadExistingFile(media / "DiskImage1" / "qnexec.exe"), "MZ maintenance");
  const auto missing =
      Build(Quote(kDemo) + " " + Quote(dir_ / "other") + " --qnexec " + Quote(dir_ / "none.exe"));
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("maintenance program"), std::string::npos) << missing.output;
}

// Names Windows refuses would fail at install time: the build refuses them
// with their line.
TEST(FileList, NamesWindowsRefusesAreRefusedWithTheirLine) {
  const std::string record = "\r\nDestination Computer\\<InstallDir>*0*0*0|Core\r\n";
  for (const char* name : {"a|b.txt", "CON", "aux.txt", "Com1.log", "trail. . ", "x.txt.",
                           "q\"uote", "less<", "a:b"}) {
    const std::string text = std::string("ok.txt") + record + "files\\" + name + record;
    try {
      pack::ParseFileList(text);
      ADD_FAILURE() << name << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("data.inf line 3: file name"), std::string::npos)
          << e.what();
    }
  }
  // Only the file name is checked: a folder named con.d holding console.txt is accepted.
  EXPECT_EQ(pack::ParseFileList(std::string("con.d\\console.txt") + record).records.size(), 1u);
}

}  // namespace
