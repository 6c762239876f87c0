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

// Asked for, the usage goes to standard output and is no error.
int Usage(std::FILE* out = stderr) {
  std::fprintf(out, "usage: quillon-pack COMMAND ...\n");
  for (const auto& c : kCommands) std::fprintf(out, "  quillon-pack %s\n", c.usage);
  return out == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return Usage(stdout);
  for (const auto& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(pack::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "quillon-pack: unknown command '%s'\n", argv[1]);
  return Usage();
}
