// libFuzzer target: the script container's decryption of outside data.
// The input is written as a container file and decrypted with the engine's
// key; every failure must be one of the container's runtime errors, never a
// crash or an out-of-bounds access. The first input byte also chooses the
// mode, padding and block size, so that the signature check can be passed
// by inputs that begin with the right signature (see the seed below).
//
// Build and run (from the source root):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
//       fuzz/container_fuzz.cpp src/container/*.cpp -o container_fuzz
//   mkdir -p fuzz-work/container && ./container_fuzz fuzz-work/container
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "container/engine_key.h"
#include "container/rijndael_file.h"

namespace {

std::string ScratchPath(const char* what) {
  return "/tmp/qn-container-fuzz-" + std::to_string(::getpid()) + "-" + what;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string in = ScratchPath("in.nsx");
  static const std::string out = ScratchPath("out.inf");
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  ++data;
  --size;

  container::CRijndaelFILE cipher;
  if (selector < 128) {
    container::InitEngineKey(cipher);
  } else {
    const int sizes[3] = {16, 24, 32};
    const char chain[32] = {1, 2, 3, 4, 5, 6, 7, 8};
    cipher.InitKey("fuzz", 4, chain, sizes[selector % 3], sizes[(selector / 3) % 3],
                   (selector / 9) % 3, (selector / 27) % 3);
  }
  // Put the right signature in front half of the time, so the fuzzer reaches
  // the decryption of the body without having to find a SHA-256 digest.
  std::string file;
  if (selector & 1) {
    char signature[32];
    cipher.ComputeKeySignature(signature);
    file.assign(signature, 32);
  }
  file.append(reinterpret_cast<const char*>(data), size);
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  } else {
    return 0;
  }
  try {
    cipher.DecryptContainer(in, out);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
