#include <cstdio>

#include "commands.h"

namespace pack {

int CommandList(const Args&) {
  std::fprintf(stderr, "quillon-pack list: not available in this build yet\n");
  return 1;
}
int CommandExtract(const Args&) {
  std::fprintf(stderr, "quillon-pack extract: not available in this build yet\n");
  return 1;
}
int CommandTest(const Args&) {
  std::fprintf(stderr, "quillon-pack test: not available in this build yet\n");
  return 1;
}

}  // namespace pack
