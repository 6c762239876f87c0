// libFuzzer target: the sim's HTTP client and the web layer over a hostile
// server. One input is a server's whole answer (status line, headers,
// body, chunks) after one control byte, which says how the bytes arrive
// (in pieces of which sizes) and whether the stream ends with a close or a
// failure. The answer goes through the response reader directly, through
// FetchWebText, and through a download into a file of a sim machine. Any
// answer must be read or refused, never crash, hang or overrun; a download
// that reports success must hold exactly the body the reader saw, and one
// that fails must leave no file.
//
// Build and run: tools/fuzz-http.sh SECONDS
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sim/http_response_reader.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/sim_machine.h"
#include "web/download.h"
#include "web/web_text.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The answer's bytes in pieces of 1 to 64 bytes (sizes from a small
// generator the control byte seeds), or whole.
class Script {
 public:
  Script(const uint8_t* data, size_t size) {
    if (size == 0) return;
    control_ = data[0];
    bytes_.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  const std::string& bytes() const { return bytes_; }
  bool failsAtEnd() const { return control_ & 1; }
  bool whole() const { return control_ & 2; }
  uint8_t seed() const { return control_; }

 private:
  uint8_t control_ = 0;
  std::string bytes_;
};

class ScriptedChannel : public platform::sim::HttpChannel {
 public:
  explicit ScriptedChannel(const Script& script) : script_(script), state_(script.seed() | 1) {}

  int64_t Receive(char* buffer, size_t size) override {
    const std::string& bytes = script_.bytes();
    if (at_ == bytes.size()) return script_.failsAtEnd() ? -1 : 0;
    size_t piece = bytes.size() - at_;
    if (!script_.whole()) {
      state_ = state_ * 1103515245u + 12345u;
      piece = std::min<size_t>(piece, 1 + (state_ >> 16) % 64);
    }
    piece = std::min(piece, size);
    std::copy_n(bytes.data() + at_, piece, buffer);
    at_ += piece;
    return int64_t(piece);
  }
  bool SendAll(const std::string&) override { return true; }
  void Abort() override {}

 private:
  const Script& script_;
  size_t at_ = 0;
  uint32_t state_;
};

// What the reader makes of the answer: the body, or nothing when it fails.
bool ReadDirectly(const Script& script, std::string* body) {
  ScriptedChannel channel(script);
  platform::sim::HttpResponseReader reader(channel);
  std::string why;
  if (!reader.ReadHead(&why)) return false;
  if (reader.status() < 100 || reader.status() > 999) Broken("status out of range");
  char buffer[777];
  for (int reads = 0;; ++reads) {
    const int64_t got = reader.ReadBody(buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) break;
    if (got > int64_t(sizeof buffer)) Broken("read more than asked");
    body->append(buffer, size_t(got));
    if (reads > (1 << 22)) Broken("a body that never ends");
  }
  if (reader.contentLength() && *reader.contentLength() != body->size())
    Broken("a body of another length than announced");
  // After the end, the end stays.
  if (reader.ReadBody(buffer, sizeof buffer) != 0) Broken("data after the end");
  return true;
}

platform::sim::SimMachine& Machine() {
  static std::unique_ptr<platform::sim::SimMachine> machine = [] {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qn-http-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    platform::sim::MachineOptions options;
    options.machineDir = folder.string();
    std::string error;
    auto made = platform::sim::SimMachine::Open(options, &error);
    if (!made) Broken("no sim machine");
    made->platform().files.MakeDirectory("C:\\Fuzz");
    return made;
  }();
  return *machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Script script(data, size);
  std::string body;
  const bool readable = ReadDirectly(script, &body);

  platform::sim::SimHttp http(
      [&script](const platform::HttpTarget&,
                std::string*) -> std::unique_ptr<platform::sim::HttpChannel> {
        return std::make_unique<ScriptedChannel>(script);
      });
  const std::string text = web::FetchWebText(http, "http://fuzz.example/value.txt");
  if (text.size() > web::kMaxWebText) Broken("web text over its limit");
  // A text cut at its limit may come from an answer that breaks later.
  if (!readable && !text.empty() && text.size() < web::kMaxWebText)
    Broken("text from an unreadable answer");

  platform::sim::SimMachine& machine = Machine();
  platform::Platform& base = machine.platform();
  platform::Platform platform{base.files,    base.profile, base.registry, base.system,
                              base.process,  base.events,  base.ui,       base.shell,
                              base.services, base.widgets, base.backdrop, http};
  const std::string target = "C:\\Fuzz\\file.bin";
  base.files.RemoveFile(target);
  web::DownloadHooks hooks;
  web::CDownload download(platform, hooks);
  const web::DownloadOutcome outcome = download.Run("http://fuzz.example/file.bin", target);
  const bool exists = base.files.Exists(target);
  if (base.files.Exists(target + web::kPartialSuffix)) Broken("a partial file left");
  if (outcome.result == web::DownloadResult::kDone) {
    if (!readable) Broken("a download from an unreadable answer");
    std::ifstream in(base.files.NativePath(target), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (saved != body) Broken("the saved file is not the body");
  } else if (exists) {
    Broken("a failed download left a file");
  }
  return 0;
}
