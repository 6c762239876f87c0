// lnk_tool: the sim's .lnk writer and reader on host files, so the Windows
// tests can hand links across: one the system wrote is read here, one
// written here is read by the system.
//   lnk_tool write FILE TARGET ARGS FOLDER DESCRIPTION ICON INDEX SHOW
//   lnk_tool read FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sim/shell_link_reader.h"
#include "platform/sim/shell_link_writer.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 10) {
    platform::ShellLinkData link{
        argv[3], argv[4], argv[5], argv[6], argv[7], std::atoi(argv[8]), std::atoi(argv[9])};
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::sim::BuildShellLink(link, {}, &bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return 0;
  }
  if (mode == "read" && argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    platform::sim::ShellLinkFile link;
    std::string error;
    if (!platform::sim::ParseShellLink(bytes.data(), bytes.size(), &link, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("target=%s\narguments=%s\nfolder=%s\ndescription=%s\nicon=%s,%d\nshow=%u\n",
                link.Target().c_str(), link.arguments.c_str(), link.workingFolder.c_str(),
                link.description.c_str(), link.iconLocation.c_str(), link.iconIndex,
                link.showCommand);
    return 0;
  }
  std::fprintf(stderr, "usage: lnk_tool write|read FILE ...\n");
  return 2;
}
