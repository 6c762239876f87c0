// A sim machine with media, a run folder and an installation folder, and
// observers for everything an extraction reports: checkpoints, progress
// messages, uninstall records, prompts and the end of the process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/compress.h"
#include "cab_builder.h"
#include "platform/sim/sim_machine.h"

namespace compress_test {

using archive_test::BuiltCabinet;
using archive_test::StoredCabinet;

// What the test process throws where the real one would end.
struct TerminatedSelf {};

class TestProcess : public platform::Process {
 public:
  std::unique_ptr<platform::ProcessHandle> Start(const std::string&, const std::string&,
                                                 platform::ShowMode) override {
    return nullptr;
  }
  uint32_t WaitPumping(platform::ProcessHandle&) override { return 0; }
  bool RestartSystem() override { return false; }
  [[noreturn]] void EndProcess(uint32_t) override {
    ++terminations;
    throw TerminatedSelf{};
  }
  bool CanLoadLibrary(const std::string&) override { return false; }
  int terminations = 0;
};

// The machine's files, with a record of the stamps and attributes set.
class SpyFiles : public platform::Files {
 public:
  explicit SpyFiles(platform::Files& inner) : inner_(inner) {}
  std::string NativePath(const std::string& p) const override { return inner_.NativePath(p); }
  uint32_t GetAttributes(const std::string& p) const override { return inner_.GetAttributes(p); }
  bool SetAttributes(const std::string& p, uint32_t attributes) override {
    std::lock_guard<std::mutex> lock(mutex_);
    attributeCalls.push_back({p, attributes});
    return inner_.SetAttributes(p, attributes);
  }
  bool GetLastWriteTime(const std::string& p, platform::FileTime* t) const override {
    return inner_.GetLastWriteTime(p, t);
  }
  bool SetLastWriteTime(const std::string& p, platform::FileTime t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    timeCalls.push_back(p);
    return inner_.SetLastWriteTime(p, t);
  }
  bool MakeDirectory(const std::string& p) override { return inner_.MakeDirectory(p); }
  bool RemoveEmptyDirectory(const std::string& p) override {
    return inner_.RemoveEmptyDirectory(p);
  }
  bool RemoveFile(const std::string& p) override { return inner_.RemoveFile(p); }
  bool Copy(const std::string& from, const std::string& to, bool failIfExists) override {
    return inner_.Copy(from, to, failIfExists);
  }
  bool Move(const std::string& from, const std::string& to) override {
    return inner_.Move(from, to);
  }
  bool RemoveTree(const std::string& p) override { return inner_.RemoveTree(p); }
  std::vector<platform::FindEntry> Find(const std::string& pattern) const override {
    return inner_.Find(pattern);
  }
  std::string CurrentDirectory() const override { return inner_.CurrentDirectory(); }
  bool ChangeDirectory(const std::string& p) override { return inner_.ChangeDirectory(p); }

  std::vector<std::pair<std::string, uint32_t>> attributeCalls;
  std::vector<std::string> timeCalls;

 private:
  platform::Files& inner_;
  std::mutex mutex_;
};

// The progress bar: records each message and the thread it arrived on.
class RecordingProgress : public archive::ExtractProgress {
 public:
  void SetRange(int lower, int upper) override {
    Record("range " + std::to_string(lower) + " " + std::to_string(upper));
  }
  void SetPosition(int position) override { Record("pos " + std::to_string(position)); }
  std::vector<std::string> messages;
  std::vector<std::thread::id> threads;

 private:
  void Record(const std::string& message) {
    messages.push_back(message);
    threads.push_back(std::this_thread::get_id());
  }
};

// The engine's uninstall log; notes whether each file existed when recorded.
class RecordingEngine : public archive::UninstallRecorder {
 public:
  explicit RecordingEngine(platform::Files& files) : files_(files) {}
  void LogUninstall(const std::string& kind, const std::string& value) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.push_back(kind + "=" + value);
    existedWhenRecorded.push_back(files_.Exists(value));
  }
  std::vector<std::string> lines;
  std::vector<bool> existedWhenRecorded;

 private:
  platform::Files& files_;
  std::mutex mutex_;
};

struct Member {
  std::string name;
  std::string data;
  uint16_t date = 0x3A6F;  // 2009-03-15
  uint16_t time = 0x6453;  // 12:34:38
  uint16_t attribs = 0x20;
};

struct Prompt {
  std::string text;
  unsigned type = 0;
};

class CompressTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::Platform& P() { return machine_->platform(); }
  platform::Files& Files() { return *files_; }
  archive::CompressServices Services();
  archive::CompressMedia Media(bool split = false) const;
  // Extraction with the observers attached.
  std::unique_ptr<archive::CCompress> Make(bool split = false);
  std::unique_ptr<archive::CCompress> Make(const archive::CompressMedia& media);

  // Host paths of Windows paths and of the media folder.
  std::string Host(const std::string& windowsPath) { return Files().NativePath(windowsPath); }
  std::string MediaHost(const std::string& name) const { return (media_ / name).string(); }
  void WriteHost(const std::string& path, const std::string& bytes);
  std::string ReadHost(const std::string& path);
  std::string Read(const std::string& windowsPath) { return ReadHost(Host(windowsPath)); }
  // Writes file1.cab (and file2.cab ... when a size limit splits the set)
  // with the project's cabinet writer; returns the cabinet names.
  std::vector<std::string> WriteCabinets(const std::filesystem::path& folder,
                                         const std::vector<Member>& members,
                                         uint64_t maxCabinetSize = 0, uint16_t setId = 7);
  // Writes a hand-made cabinet onto the media under `name`.
  void WriteBuilt(const std::string& name, const BuiltCabinet& cabinet);
  // Every regular file under the machine folder, as host paths.
  std::vector<std::string> MachineFiles() const;

  // Answers prompts on the test's behalf; no answer gives the default.
  void AnswerPrompts(std::function<std::optional<int>(const Prompt&)> answer);
  std::vector<Prompt> Prompts();
  std::vector<std::string> Checkpoints();

  std::filesystem::path scratch_;
  std::filesystem::path media_;
  std::unique_ptr<platform::sim::SimMachine> machine_;
  std::unique_ptr<SpyFiles> files_;
  TestProcess process_;
  RecordingProgress progress_;
  std::unique_ptr<RecordingEngine> engine_;
  std::string runFolder_;
  std::string installFolder_;

 private:
  std::mutex mutex_;
  std::vector<std::string> checkpoints_;
  std::vector<Prompt> prompts_;
};

// Bytes that do not compress, so cabinet sizes follow file sizes.
std::string Noise(size_t size, uint32_t seed);

}  // namespace compress_test
