// quillon-pack: turns a package source folder into setup media, and
// inspects media.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const pack::Args&);
  const char* usage;
};

const Command kCommands[] = {
    {"build", pack::CommandBuild,
     "build SRC OUT [--layout single|disk-image|split] [--split-size BYTES]\n"
     "        [--encrypt-payload] [--compression mszip|none]"},
    {"encrypt", pack::CommandEncrypt, "encrypt IN OUT"},
    {"decrypt", pack::CommandDecrypt, "decrypt IN OUT"},
    {"list", pack::CommandList, "list CAB"},
    {"extract", pack::CommandExtract, "extract CAB DIR"},
    {"test", pack::CommandTest, "test CAB"},
};

int Usage() {
  std::fprintf(stderr, "usage: quillon-pack COMMAND ...\n");
  for (const auto& c : kCommands) std::fprintf(stderr, "  quillon-pack %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const auto& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(pack::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "quillon-pack: unknown command '%s'\n", argv[1]);
  return Usage();
}
