// container_bench: times the script container with the engine's key.
//   container_bench encrypt PLAIN CONTAINER
//   container_bench decrypt CONTAINER PLAIN [--portable]
// Prints the seconds and MiB/s of the operation (of the container's
// ciphertext for decrypt). bench/container_bench.sh drives it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "container/engine_key.h"
#include "container/rijndael_file.h"

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "encrypt") != 0 && std::strcmp(argv[1], "decrypt") != 0)) {
    std::fprintf(stderr,
                 "usage: container_bench encrypt PLAIN CONTAINER\n"
                 "       container_bench decrypt CONTAINER PLAIN [--portable]\n");
    return 2;
  }
  const bool encrypt = std::strcmp(argv[1], "encrypt") == 0;
  if (argc > 4 && std::strcmp(argv[4], "--portable") == 0) container::SetFastPathEnabled(false);
  try {
    container::CRijndaelFILE cipher;
    container::InitEngineKey(cipher);
    std::error_code ec;
    auto size = std::filesystem::file_size(argv[2], ec);
    if (ec) size = 0;
    if (!encrypt && size >= 32) size -= 32;
    const auto start = std::chrono::steady_clock::now();
    if (encrypt) {
      cipher.EncryptContainer(argv[2], argv[3]);
    } else {
      cipher.DecryptContainer(argv[2], argv[3]);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %.3f s %.1f MiB/s (%s)\n", argv[1], seconds,
                static_cast<double>(size) / (1024.0 * 1024.0) / seconds,
                cipher.UsesFastPath() ? "AES instructions" : "portable tables");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "container_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
