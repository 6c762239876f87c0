// The demo package's own media, built by quillon-pack, unpacked through
// CCompress: the single file1.cab into the run folder, the split set into
// the installation folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compress_fixture.h"

using namespace compress_test;
namespace fs = std::filesystem;

namespace {

struct PayloadFile {
  std::string name;  // the file name the build gives the member
  std::string source;
};

// The payload files the demo's data.inf lists, in list order.
std::vector<PayloadFile> DemoPayload() {
  const fs::path demo = fs::path(QN_SOURCE_DIR) / "examples" / "demo";
  std::ifstream in(demo / "data.inf", std::ios::binary);
  std::vector<PayloadFile> files;
  std::string line;
  for (int i = 0; std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (i % 2 != 0 || line.empty()) continue;
    std::string relative = line;
    for (char& c : relative)
      if (c == '\\') c = '/';
    files.push_back({relative.substr(relative.find_last_of('/') + 1), (demo / relative).string()});
  }
  return files;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

class DemoMedia : public CompressTest {
 protected:
  void Build(const std::string& layout) {
    fs::path out = scratch_ / ("demo-" + layout);
    std::string command = std::string("'") + QN_PACK_BINARY + "' build '" + QN_SOURCE_DIR +
                          "/examples/demo' '" + out.string() + "' --layout " + layout +
                          " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".cab")
        fs::copy_file(entry.path(), media_ / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
  }
};

TEST_F(DemoMedia, SingleCabinetUnpacksEveryPayloadFileIntoTheRunFolder) {
  Build("single");
  const auto payload = DemoPayload();
  ASSERT_GE(payload.size(), 5u);
  auto compress = Make(/*split=*/false);
  ASSERT_EQ(compress->UnCompress(), 1) << "status " << compress->Status();
  for (size_t i = 0; i < payload.size(); ++i) {
    std::string member = "F" + std::to_string(i) + "_" + payload[i].name;
    EXPECT_EQ(Read(runFolder_ + member), ReadAll(payload[i].source)) << member;
  }
  // The bar's range is the cabinet's member count and the last position
  // reaches it.
  ASSERT_GE(progress_.messages.size(), 2u);
  const std::string range = progress_.messages.front();
  EXPECT_EQ(range.rfind("range 0 ", 0), 0u) << range;
  EXPECT_EQ("pos " + range.substr(8), progress_.messages.back());
}

TEST_F(DemoMedia, SplitSetUnpacksIntoTheInstallationFolderWithFileRecords) {
  Build("split");
  // The demo's payload fits one cabinet; sets that span cabinets are
  // covered with larger payloads in the split-build tests.
  const auto payload = DemoPayload();
  auto compress = Make(/*split=*/true);
  ASSERT_EQ(compress->UnCompress(), 1) << "status " << compress->Status();
  for (const PayloadFile& f : payload)
    EXPECT_EQ(Read(installFolder_ + f.name), ReadAll(f.source)) << f.name;
  for (const PayloadFile& f : payload) {
    std::string record = "FILE=" + installFolder_ + f.name;
    EXPECT_NE(std::find(engine_->lines.begin(), engine_->lines.end(), record), engine_->lines.end())
        << record;
  }
}
