#include <cstdio>

#include "commands.h"

namespace pack {

int CommandEncrypt(const Args&) {
  std::fprintf(stderr, "quillon-pack encrypt: not available in this build yet\n");
  return 1;
}
int CommandDecrypt(const Args&) {
  std::fprintf(stderr, "quillon-pack decrypt: not available in this build yet\n");
  return 1;
}

}  // namespace pack
