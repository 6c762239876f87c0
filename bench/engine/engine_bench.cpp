// Installs built media on a fresh sim machine and prints the time of each
// phase: unpacking file1.cab into the run folder, cp -r of the unpacked
// files, and the engine's phases from its status texts.
// usage: engine_bench MEDIA_DIR SETUP_INF DATA_INF WORK_DIR
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/compress.h"
#include "engine/engine.h"
#include "engine/folder_path.h"
#include "platform/sim/sim_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts the gap between two steady-clock readings into seconds, as a double so short phases
// keep their fractions.
double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Progress sink that stores each status text with the time it arrived. A phase lasts until the
// next mark, and the last phase lasts until Install returns. Range and position updates are
// dropped.
struct TimedPage : engine::EngineProgress {
  std::vector<std::pair<std::string, Clock::time_point>> marks;
  void SetStatus(const std::string& text) override { marks.emplace_back(text, Clock::now()); }
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
};

void CopyHostFile(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: engine_bench MEDIA_DIR SETUP_INF DATA_INF WORK_DIR\n");
    return 2;
  }
  const std::filesystem::path work = argv[4];
  // Deleting the machine folder first makes every run start from a fresh sim machine instead of
  // one that still holds an earlier install.
  std::filesystem::remove_all(work / "machine");
  platform::sim::MachineOptions options;
  options.machineDir = (work / "machine").string();
  options.mediaDir = argv[1];
  std::string error;
  auto machine = platform::sim::SimMachine::Open(options, &error);
  if (!machine) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::Platform& p = machine->platform();
  engine::EngineRunState state;
  state.folders = engine::LoadMachineFolders(p, true, nullptr);
  state.folders.productName = "Bench";
  state.folders.productCode = "{BE0C0000-0000-4000-8000-000000000000}";
  state.folders.installDir = "C:\\Program Files\\Bench\\";
  state.folders.defaultInstallDir = state.folders.installDir;
  state.runFolderName = "qn000000";
  // The run folder is the temp folder joined with the run folder name, plus a trailing backslash.
  // If tempFolder were "C:\Temp\", the script would be "C:\Temp\qn000000\setup.inf".
  const std::string run = state.folders.tempFolder + state.runFolderName + "\\";
  state.scriptFile = run + "setup.inf";
  state.dataScriptFile = run + "data.inf";
  // The run folder must exist in the sim's files before the host scripts are copied to its native
  // path, because copy_file throws when the target directory is missing.
  engine::CreateFolderPath(p.files, run);
  CopyHostFile(argv[2], p.files.NativePath(state.scriptFile));
  CopyHostFile(argv[3], p.files.NativePath(state.dataScriptFile));

  const auto t0 = Clock::now();
  archive::CompressMedia media;
  media.setupFolder = state.folders.currentDirectory;
  media.tempFolder = state.folders.tempFolder;
  media.runFolder = state.folders.tempFolder + state.runFolderName;
  archive::CCompress unpack(archive::CompressServices::From(p, {}), media);
  // Only a return of 1 counts as success. Any other value ends the bench before anything is
  // printed.
  if (unpack.UnCompress() != 1) {
    std::fprintf(stderr, "file1.cab could not be unpacked\n");
    return 1;
  }
  const auto t1 = Clock::now();

  // The same files copied by cp -r, in this run, for comparison.
  const std::string hostRun = p.files.NativePath(run);
  const std::string cpTarget = (work / "cp-copy").string();
  std::filesystem::remove_all(cpTarget);
  // Each timed copy starts with nothing dirty left by the one before, so
  // neither pays for writing back the other's files.
  sync();
  const auto c0 = Clock::now();
  // cp's exit status is kept and only shown as "(cp failed)" in the output, so the other timings
  // still print. Both paths are single-quoted for the shell.
  const int cp = std::system(("cp -r '" + hostRun + "' '" + cpTarget + "'").c_str());
  const auto c1 = Clock::now();
  std::filesystem::remove_all(cpTarget);

  TimedPage page;
  // The engine is built before the clock starts, so only Install is timed.
  engine::CQNEngine engine(p, state, &page, {});
  sync();
  const auto e0 = Clock::now();
  engine.Install();
  const auto e1 = Clock::now();

  // Adds up the sizes of the regular files under the installed folder on the host. Every
  // throughput figure below divides this total.
  uint64_t bytes = 0;
  const std::string installed = p.files.NativePath(state.folders.installDir);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(installed))
    if (entry.is_regular_file()) bytes += entry.file_size();

  std::printf("files: %d, installed bytes: %llu\n", engine.fileCount(),
              static_cast<unsigned long long>(bytes));
  std::printf("%-36s %8.3f s\n", "unpack file1.cab (start page)", Seconds(t0, t1));
  for (size_t i = 0; i < page.marks.size(); ++i) {
    // Each mark ends at the next mark's time, and the last mark ends at e1. Marks at 0.0, 0.4 and
    // 1.5 s with Install ending at 2.0 s print 0.4, 1.1 and 0.5 s.
    const auto end = i + 1 < page.marks.size() ? page.marks[i + 1].second : e1;
    std::printf("%-36s %8.3f s\n", page.marks[i].first.c_str(), Seconds(page.marks[i].second, end));
  }
  // The copy phase is found by its exact status text, and a later match overwrites an earlier one.
  // If the text never has a following mark, copyPhase stays 0.
  double copyPhase = 0;
  for (size_t i = 0; i + 1 < page.marks.size(); ++i)
    if (page.marks[i].first == "Please Wait, Copying Files...")
      copyPhase = Seconds(page.marks[i].second, page.marks[i + 1].second);
  const double cpTime = Seconds(c0, c1);
  std::printf("%-36s %8.3f s\n", "engine total (Install)", Seconds(e0, e1));
  std::printf("%-36s %8.3f s%s\n", "cp -r of the unpacked files", cpTime,
              cp == 0 ? "" : " (cp failed)");
  std::printf("copy phase throughput: %.1f MB/s; cp -r: %.1f MB/s; copy phase / cp -r = %.2f\n",
              bytes / 1e6 / copyPhase, bytes / 1e6 / cpTime, copyPhase / cpTime);
  // This span runs from the start of unpacking to the end of Install, so it also includes the cp
  // -r and both sync calls.
  std::printf("total throughput (unpack + install): %.1f MB/s\n", bytes / 1e6 / Seconds(t0, e1));
  return 0;
}
