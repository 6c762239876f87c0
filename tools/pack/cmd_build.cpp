#include <cstdio>

#include "commands.h"

namespace pack {

int CommandBuild(const Args&) {
  std::fprintf(stderr, "quillon-pack build: not available in this build yet\n");
  return 1;
}

}  // namespace pack
