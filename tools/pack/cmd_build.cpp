/*
 * Parses the build sub-command's arguments into BuildOptions, checks them, and hands them to
 * BuildMedia, which does the work; the result's warnings and a one-line summary are printed
 * afterwards. Options may come in any order and may be mixed with the two positional paths, so
 * checks that involve more than one option run only after the loop. Exit status is 2 for a usage
 * error, 1 when the build throws, and 0 on success.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "pack_error.h"
#include "package_build.h"

namespace pack {

namespace {

// Prints the reason and then the full usage to standard error; the 2 it returns keeps usage
// mistakes apart from build failures, which return 1.
int BadUsage(const std::string& message) {
  std::fprintf(stderr, "quillon-pack build: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: quillon-pack build SRC OUT [--layout single|disk-image|split] "
               "[--split-size BYTES]\n"
               "        [--encrypt-payload] [--compression mszip|none] [--qnexec FILE]\n"
               "  --qnexec FILE  the Windows build of qnexec.exe, which the installation\n"
               "                 copies into the Windows folder (default: $QUILLON_QNEXEC;\n"
               "                 a package's own support/qnexec.exe is kept)\n");
  return 2;
}

bool ParseSize(const std::string& text, std::uint64_t& value) {
  // Only plain decimal digits pass, so signs, spaces and suffixes fail; at most twelve digits
  // keeps strtoull far below the 64-bit limit, so no overflow check is needed.
  if (text.empty() || text.size() > 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

int CommandBuild(const Args& args) {
  BuildOptions options;
  std::vector<std::string> positional;
  bool split_size_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it again;
    // false when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--layout") {
      if (!value(v)) return BadUsage("--layout needs a value");
      if (v == "single")
        options.layout = MediaLayout::kSingle;
      else if (v == "disk-image")
        options.layout = MediaLayout::kDiskImage;
      else if (v == "split")
        options.layout = MediaLayout::kSplit;
      else
        return BadUsage("unknown layout '" + v + "'");
    } else if (arg == "--split-size") {
      if (!value(v) || !ParseSize(v, options.split_size))
        return BadUsage("--split-size needs a number of bytes");
      if (options.split_size < CabWriter::kMinSplitSize)
        return BadUsage("--split-size must be at least " +
                        std::to_string(CabWriter::kMinSplitSize));
      // Remembered separately because the size is checked against the layout only after all
      // options are read, so '--split-size' may come before '--layout split'.
      split_size_given = true;
    } else if (arg == "--qnexec") {
      if (!value(v)) return BadUsage("--qnexec needs a file");
      options.maintenance_program = v;
    } else if (arg == "--encrypt-payload") {
      options.encrypt_payload = true;
    } else if (arg == "--compression") {
      if (!value(v)) return BadUsage("--compression needs a value");
      if (v == "mszip")
        options.compression = CabCompression::kMsZip;
      else if (v == "none")
        options.compression = CabCompression::kNone;
      else
        return BadUsage("unknown compression '" + v + "'");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadUsage("unknown option '" + arg + "'");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return BadUsage("expected SRC and OUT");
  // The environment variable is read only when --qnexec was not given; an empty value counts as
  // unset.
  if (options.maintenance_program.empty()) {
    const char* fromEnvironment = std::getenv("QUILLON_QNEXEC");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
      options.maintenance_program = fromEnvironment;
  }
  if (split_size_given && options.layout != MediaLayout::kSplit)
    return BadUsage("--split-size applies to --layout split only");
  options.source = positional[0];
  options.output = positional[1];

  try {
    const BuildResult result = BuildMedia(options);
    for (const auto& warning : result.warnings)
      std::fprintf(stderr, "quillon-pack build: warning: %s\n", warning.c_str());
    std::string media;
    for (const auto& name : result.media_files) media += " " + name;
    // Each media name carries a leading space, so with one cabinet the line ends in 'support
    // files; file1.cab'.
    std::printf("%s: %zu payload files, %zu support files;%s\n", options.output.string().c_str(),
                result.payload_files, result.support_files, media.c_str());
    return 0;
  } catch (const PackError& e) {
    std::fprintf(stderr, "quillon-pack build: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillon-pack build: %s\n", e.what());
  }
  return 1;
}

}  // namespace pack
