/*
 * Stands in for starting programs and loading libraries. Each start, wait, restart, shell open,
 * close request and library call appends one tab-separated line to the launch log, stamped with
 * the sim's clock and written under a mutex. Only EndProcess acts on the host, ending this
 * process.
 */
#include "platform/sim/sim_process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/windows_text.h"

namespace platform::sim {

namespace {

class SimProcessHandle : public ProcessHandle {
 public:
  explicit SimProcessHandle(int number) : number(number) {}
  int number;
};

}  // namespace

void SimProcess::SplitCommandLine(const std::string& commandLine, std::string* program,
                                  std::string* arguments) {
  size_t i = 0;
  while (i < commandLine.size() && commandLine[i] == ' ') ++i;
  size_t end;
  if (i < commandLine.size() && commandLine[i] == '"') {
    end = commandLine.find('"', i + 1);
    *program =
        commandLine.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    end = end == std::string::npos ? commandLine.size() : end + 1;
  } else {
    end = commandLine.find(' ', i);
    if (end == std::string::npos) end = commandLine.size();
    *program = commandLine.substr(i, end - i);
  }
  while (end < commandLine.size() && commandLine[end] == ' ') ++end;
  *arguments = commandLine.substr(end);
}

// Callers hold mutex_. The log is opened and closed for each line, so every line is on disk even
// when the process later ends through _Exit. A log that cannot be opened loses the line.
void SimProcess::Record(const std::string& fields) {
  LocalTime t = system_.Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  if (std::FILE* f = std::fopen(logPath_.c_str(), "ab")) {
    std::fprintf(f, "%s\t%s\n", stamp, fields.c_str());
    std::fclose(f);
  }
}

std::unique_ptr<ProcessHandle> SimProcess::Start(const std::string& commandLine,
                                                 const std::string& folder, ShowMode show) {
  std::string program, arguments;
  SplitCommandLine(commandLine, &program, &arguments);
  if (program.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Processes are numbered from 1 in start order.
  int number = ++started_;
  Record("start\t#" + std::to_string(number) + "\tprogram=" + program + "\targs=" + arguments +
         "\tfolder=" + folder + "\tshow=" + std::to_string(static_cast<int>(show)));
  return std::make_unique<SimProcessHandle>(number);
}

uint32_t SimProcess::WaitPumping(ProcessHandle& handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The handle must be one that Start returned, because it is cast to SimProcessHandle.
  Record("wait\t#" + std::to_string(static_cast<SimProcessHandle&>(handle).number) + "\texit=0");
  return 0;
}

bool SimProcess::RestartSystem() {
  std::lock_guard<std::mutex> lock(mutex_);
  Record(std::string("restart\tflags=6\t") + (restartRefused_ ? "refused" : "accepted"));
  return !restartRefused_;
}

void SimProcess::SayWhyEnding(const std::string& reason) {
  std::fprintf(stderr, "quillon-setup: %s\n", reason.c_str());
  std::fflush(stderr);
}

void SimProcess::EndProcess(uint32_t exitStatus) {
  // The hook runs first so a test can leave by an exception. fflush(nullptr) flushes every C
  // stream, which _Exit would not do.
  if (terminateHook_) terminateHook_();
  std::fflush(nullptr);
  // The host keeps the low byte: 1603 reads 67, as Linux does with any status.
  std::_Exit(static_cast<int>(exitStatus));
}

void SimProcess::RecordShellExecute(const std::string& verb, const std::string& file,
                                    const std::string& parameters, const std::string& folder,
                                    int show) {
  RecordEvent("shell\tverb=" + verb + "\tfile=" + file + "\targs=" + parameters +
              "\tfolder=" + folder + "\tshow=" + std::to_string(show));
}

void SimProcess::RecordEvent(const std::string& fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record(fields);
}

void SimProcess::RecordCloseRequest(const std::string& className) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("close\tclass=" + className);
}

bool SimProcess::CanLoadLibrary(const std::string& name) {
  // Paths and case are dropped, and ".dll" is added when the name has no dot: "C:\Sys\Foo" looks
  // up "foo.dll". A library listed as false cannot load.
  std::string key = LowerName(name);
  size_t slash = key.find_last_of("\\/");
  if (slash != std::string::npos) key = key.substr(slash + 1);
  if (key.find('.') == std::string::npos) key += ".dll";
  auto it = system_.config().libraries.find(key);
  return it != system_.config().libraries.end() && it->second;
}

}  // namespace platform::sim

namespace platform::sim {

std::optional<int> SimProcess::CallLibrary(const std::string& library, const std::string& function,
                                           std::string& buffer) {
  // The buffer is cut to kLibraryBufferSize - 1 bytes, leaving room for a terminator. The model is
  // asked before the lock is taken.
  if (buffer.size() >= kLibraryBufferSize) buffer.resize(kLibraryBufferSize - 1);
  std::optional<int> result = libraryModel_ ? libraryModel_(library, function) : std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  Record("library\tfile=" + library + "\tfunction=" + function + "\tbuffer=" + buffer +
         "\tresult=" + (result ? std::to_string(*result) : std::string("not found")));
  return result;
}

}  // namespace platform::sim
