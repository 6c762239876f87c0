/*
 * Implements the CompressTest fixture, which runs CCompress against a simulated machine. SetUp
 * makes a per-test scratch folder with a media folder and opens the machine on it. It wraps the
 * machine's files in a SpyFiles, creates run and installation folders inside the machine, and adds
 * a recording engine. Make joins Services and Media into a CCompress wired to the fixture's
 * progress window and engine. Prompt and checkpoint callbacks append under mutex_, and their
 * accessors return copies under that lock.
 */
#include "compress_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "cab_writer.h"

namespace compress_test {

namespace fs = std::filesystem;

// The name joins suite, test and process id so separate test processes get separate folders;
// leftovers from an earlier run are removed first.
void CompressTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  scratch_ = fs::temp_directory_path() / ("qn-compress-" + std::string(info->test_suite_name()) +
                                          "-" + info->name() + "-" + std::to_string(::getpid()));
  fs::remove_all(scratch_);
  media_ = scratch_ / "media";
  fs::create_directories(media_);
  platform::sim::MachineOptions options;
  options.machineDir = (scratch_ / "machine").string();
  options.mediaDir = media_.string();
  std::string error;
  machine_ = platform::sim::SimMachine::Open(options, &error);
  ASSERT_TRUE(machine_) << error;
  files_ = std::make_unique<SpyFiles>(machine_->platform().files);
  // By default each prompt is recorded and answered with an empty optional.
  AnswerPrompts([](const Prompt&) { return std::optional<int>(); });
  // Machine paths use backslashes and end in one, so file names can be appended directly.
  runFolder_ = P().system.TempPath() + "qn123456\\";
  ASSERT_TRUE(Files().MakeDirectory(runFolder_));
  installFolder_ = "C:\\Program Files\\Demo App\\";
  ASSERT_TRUE(Files().MakeDirectory(installFolder_));
  engine_ = std::make_unique<RecordingEngine>(Files());
}

void CompressTest::TearDown() {
  // The spy built from the machine's files is released before the machine; the error_code overload
  // keeps a failed removal from throwing.
  files_.reset();
  machine_.reset();
  std::error_code ec;
  fs::remove_all(scratch_, ec);
}

archive::CompressServices CompressTest::Services() {
  return archive::CompressServices{Files(),
                                   P().ui,
                                   process_,
                                   [this](const std::string& line) {
                                     std::lock_guard<std::mutex> lock(mutex_);
                                     checkpoints_.push_back(line);
                                   },
                                   {},
                                   {}};
}

archive::CompressMedia CompressTest::Media(bool split) const {
  archive::CompressMedia media;
  media.setupFolder = machine_->MediaRoot();
  media.tempFolder = machine_->platform().system.TempPath();
  media.runFolder = runFolder_;
  media.installFolder = installFolder_;
  media.splitBuild = split ? platform::kSet : 0;
  return media;
}

std::unique_ptr<archive::CCompress> CompressTest::Make(bool split) {
  return Make(Media(split));
}

// The progress window and engine are fixture members passed by pointer, so the CCompress must not
// outlive the fixture.
std::unique_ptr<archive::CCompress> CompressTest::Make(const archive::CompressMedia& media) {
  auto compress = std::make_unique<archive::CCompress>(Services(), media);
  compress->SetProgressWindow(&progress_);
  compress->SetEngine(engine_.get());
  return compress;
}

void CompressTest::WriteHost(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string CompressTest::ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void CompressTest::WriteBuilt(const std::string& name, const BuiltCabinet& cabinet) {
  const std::vector<uint8_t> bytes = cabinet.Bytes();
  WriteHost(MediaHost(name), std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> CompressTest::MachineFiles() const {
  std::vector<std::string> found;
  // Lists every regular file under the whole scratch folder, including host-side sources and
  // media.
  for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
    if (entry.is_regular_file()) found.push_back(entry.path().string());
  }
  return found;
}

void CompressTest::AnswerPrompts(std::function<std::optional<int>(const Prompt&)> answer) {
  // answer is captured by copy, and the lock is released before calling it, so an answerer can
  // call Prompts without deadlocking on mutex_.
  machine_->ui().SetPromptAnswerer([this, answer](const std::string&, const std::string& text,
                                                  unsigned type) -> std::optional<int> {
    Prompt prompt{text, type};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      prompts_.push_back(prompt);
    }
    return answer(prompt);
  });
}

std::vector<Prompt> CompressTest::Prompts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return prompts_;
}

std::vector<std::string> CompressTest::Checkpoints() {
  std::lock_guard<std::mutex> lock(mutex_);
  return checkpoints_;
}

std::vector<std::string> CompressTest::WriteCabinets(const fs::path& folder,
                                                     const std::vector<Member>& members,
                                                     uint64_t maxCabinetSize, uint16_t setId) {
  const fs::path sources = scratch_ / "sources";
  fs::create_directories(sources);
  pack::CabSetOptions options;
  options.folder = folder;
  // Cabinet and disk names come from the number the writer passes.
  options.cabinet_name = [](int n) { return "file" + std::to_string(n) + ".cab"; };
  options.disk_name = [](int n) { return "Disk " + std::to_string(n); };
  options.max_cabinet_size = maxCabinetSize;
  options.set_id = setId;
  pack::CabWriter writer(options);
  int index = 0;
  for (const Member& member : members) {
    // Each member's data goes to its own numbered source file first, because AddFile takes a
    // source path.
    const fs::path source = sources / std::to_string(index++);
    WriteHost(source.string(), member.data);
    writer.AddFile(source, member.name, pack::FileStamp{member.date, member.time, member.attribs});
  }
  std::vector<std::string> written;
  // Only file names are returned, not full paths.
  for (const auto& path : writer.Finish()) written.push_back(path.filename().string());
  return written;
}

std::string Noise(size_t size, uint32_t seed) {
  std::string out(size, '\0');
  // The same size and seed give the same string; each char is the top byte of the state after
  // three shift-and-xor steps.
  uint32_t state = seed * 2654435761u + 1;
  for (char& c : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state >> 24);
  }
  return out;
}

}  // namespace compress_test
