// quillon-pack encrypt IN OUT / decrypt IN OUT: a plain file to a script
// container and back, with the engine's fixed key. Decrypting
// keeps the padding (0 to 15 zero bytes), as the engine does.
#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "container/engine_key.h"
#include "container/rijndael_file.h"

namespace pack {

namespace {

enum class Direction { kEncrypt, kDecrypt };

int Run(Direction direction, const Args& args) {
  const char* name = direction == Direction::kEncrypt ? "encrypt" : "decrypt";
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: quillon-pack %s IN OUT\n", name);
    return 2;
  }
  try {
    container::CRijndaelFILE cipher;  // host paths, used as given
    container::InitEngineKey(cipher);
    if (direction == Direction::kEncrypt) {
      cipher.EncryptContainer(args[0], args[1]);
    } else {
      cipher.DecryptContainer(args[0], args[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillon-pack %s: %s\n", name, e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int CommandEncrypt(const Args& args) {
  return Run(Direction::kEncrypt, args);
}
int CommandDecrypt(const Args& args) {
  return Run(Direction::kDecrypt, args);
}

}  // namespace pack
