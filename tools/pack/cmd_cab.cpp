// list, extract and test: cabinet inspection with the project's reader.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "archive/fdi.h"
#include "cab_reader_session.h"
#include "commands.h"

namespace pack {
namespace {

// Prints the session's numeric error, its standard text and the extra message, adding the ': '
// separator only when a message exists; the exit status is always 1.
int ReportFailure(const char* command, const CabSessionResult& result) {
  std::fprintf(stderr, "quillon-pack %s: error %d: %s%s%s\n", command, result.error_code,
               archive::FdiErrorText(result.error_code), result.message.empty() ? "" : ": ",
               result.message.c_str());
  return 1;
}

// Four fixed columns R, H, S, A, each '-' when its bit is clear, with ' X' appended for bit 0x40;
// for example 0x21 gives 'R--A'.
std::string AttributeText(uint16_t attributes) {
  std::string text = "----";
  if (attributes & 0x01) text[0] = 'R';
  if (attributes & 0x02) text[1] = 'H';
  if (attributes & 0x04) text[2] = 'S';
  if (attributes & 0x20) text[3] = 'A';
  if (attributes & 0x40) text += " X";
  return text;
}

}  // namespace

int CommandList(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: quillon-pack list CAB\n");
    return 2;
  }
  std::printf("%10s  %-19s  %-4s  %6s  %s\n", "size", "date/time", "attr", "folder", "name");
  CabSessionResult result = RunCabSession(args[0], CabMode::kList, "", [](const CabMember& m) {
    // A member whose data begins in an earlier cabinet has no size, date or folder here, so only
    // its name is printed, with dashes in the other columns.
    if (m.partial) {
      std::printf("%10s  %-19s  %-4s  %6s  %s (continued from the previous cabinet)\n", "-", "-",
                  "-", "-", m.name.c_str());
      return;
    }
    std::printf("%10u  %s  %s  %6u  %s\n", m.size, FormatDosDateTime(m.date, m.time).c_str(),
                AttributeText(m.attributes).c_str(), m.folder, m.name.c_str());
  });
  if (!result.ok) return ReportFailure("list", result);
  return 0;
}

int CommandExtract(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: quillon-pack extract CAB DIR\n");
    return 2;
  }
  std::error_code failed;
  // The output folder is created before the session so extraction has somewhere to write; an
  // existing folder is not an error.
  std::filesystem::create_directories(args[1], failed);
  if (failed) {
    std::fprintf(stderr, "quillon-pack extract: cannot create %s\n", args[1].c_str());
    return 1;
  }
  CabSessionResult result = RunCabSession(args[0], CabMode::kExtract, args[1], nullptr);
  if (!result.ok) return ReportFailure("extract", result);
  std::printf("%d file(s) extracted\n", result.files - result.skipped);
  // Exit status is 1 when any member was skipped, even though the session itself succeeded and the
  // other members were written.
  return result.skipped == 0 ? 0 : 1;
}

int CommandTest(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: quillon-pack test CAB\n");
    return 2;
  }
  CabSessionResult result = RunCabSession(args[0], CabMode::kTest, "", nullptr);
  if (!result.ok) return ReportFailure("test", result);
  std::printf("%d file(s) OK\n", result.files);
  return 0;
}

}  // namespace pack
