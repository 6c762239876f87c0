/*
 * Turns a ShellLinkData and facts about its target into .lnk bytes: a fixed header, a LinkInfo
 * block when the target is a drive or UNC path, counted UTF-16 strings, then a zero terminator.
 * LocalLinkInfo and NetworkLinkInfo build that block in a vector of their own, which
 * BuildShellLink copies in after the header. The flags word decides which strings follow, so the
 * flag tests and the string writes must stay in step.
 */
#include "platform/sim/shell_link_writer.h"

#include "platform/sim/shell_link_text.h"

namespace platform::sim {
namespace {

// Writes through a reference to a vector it does not own, so that vector must outlive the writer.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>* out) : out_(*out) {}
  // Low byte first: 0x1234 goes out as 0x34, 0x12; U32 and U64 build on this, low half first.
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void Bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
  void Ansi(const std::string& s) {  // zero-terminated
    out_.insert(out_.end(), s.begin(), s.end());
    out_.push_back(0);
  }
  // The count is in UTF-16 code units after conversion and is cut to 16 bits.
  void Counted(const std::string& s) {  // StringData: count, then UTF-16 without a zero
    std::u16string wide = Cp1252ToUtf16(s);
    U16(static_cast<uint16_t>(wide.size()));
    for (char16_t c : wide) U16(c);
  }
  size_t size() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

// Needs a letter, a colon and a backslash: "C:" or the drive-relative "C:x" fail and end up stored
// as a relative path.
bool IsDrivePath(const std::string& p) {
  return p.size() >= 3 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
         p[1] == ':' && p[2] == '\\';
}

// "\\server\share\rest" -> ("\\server\share", "rest").
bool SplitNetworkPath(const std::string& p, std::string* net, std::string* suffix) {
  // A path under five characters, an empty server name or an empty share name is refused;
  // "\\srv\sh" with nothing after the share gives an empty suffix.
  if (p.size() < 5 || p[0] != '\\' || p[1] != '\\') return false;
  size_t server = p.find('\\', 2);
  if (server == std::string::npos || server == 2) return false;
  size_t share = p.find('\\', server + 1);
  if (share == server + 1) return false;
  *net = p.substr(0, share);
  *suffix = share == std::string::npos ? "" : p.substr(share + 1);
  return true;
}

// Offsets count from the block's start. For "C:\a.exe" (8 characters) the VolumeID starts at 0x1C,
// the path at 0x2D, the empty suffix at 0x36, and the block is 0x37 bytes long.
std::vector<uint8_t> LocalLinkInfo(const std::string& path) {
  std::vector<uint8_t> info;
  ByteWriter w(&info);
  const uint32_t headerSize = 0x1C;
  const uint32_t volumeSize = 0x10 + 1;  // fixed part and an empty label
  const uint32_t baseOffset = headerSize + volumeSize;
  const uint32_t suffixOffset = baseOffset + static_cast<uint32_t>(path.size()) + 1;
  const uint32_t total = suffixOffset + 1;
  w.U32(total);
  w.U32(headerSize);
  w.U32(kVolumeIdAndLocalBasePath);
  w.U32(headerSize);  // VolumeID
  w.U32(baseOffset);
  w.U32(0);  // no network link
  w.U32(suffixOffset);
  w.U32(volumeSize);
  w.U32(kDriveFixed);
  w.U32(0);     // serial number
  // The empty label written next sits 0x10 bytes in, just after the four fixed fields.
  w.U32(0x10);  // label offset within the VolumeID
  w.Ansi("");
  w.Ansi(path);
  w.Ansi("");
  return info;
}

// For "\\srv\sh" and "a\b", the network part is 0x14 fixed bytes plus 8 for the name, so the
// suffix starts at 0x38 and the block is 0x3C bytes.
std::vector<uint8_t> NetworkLinkInfo(const std::string& net, const std::string& suffix) {
  std::vector<uint8_t> info;
  ByteWriter w(&info);
  const uint32_t headerSize = 0x1C;
  const uint32_t netSize = 0x14 + static_cast<uint32_t>(net.size()) + 1;
  const uint32_t suffixOffset = headerSize + netSize;
  const uint32_t total = suffixOffset + static_cast<uint32_t>(suffix.size()) + 1;
  w.U32(total);
  w.U32(headerSize);
  w.U32(kCommonNetworkRelativeLinkAndPathSuffix);
  w.U32(0);  // no VolumeID
  w.U32(0);  // no local base path
  w.U32(headerSize);
  w.U32(suffixOffset);
  w.U32(netSize);
  w.U32(0);     // neither device nor provider type given
  w.U32(0x14);  // NetName offset
  w.U32(0);     // no device name
  w.U32(0);     // provider type
  w.Ansi(net);
  w.Ansi(suffix);
  return info;
}

}  // namespace

// All checks run before `bytes` is cleared, so a refused link leaves the caller's vector
// untouched.
bool BuildShellLink(const ShellLinkData& link, const LinkTargetFacts& facts,
                    std::vector<uint8_t>* bytes, std::string* error) {
  if (link.target.empty()) {
    *error = "the link has no target";
    return false;
  }
  struct Limit {
    const std::string& text;
    size_t max;
    const char* what;
  } limits[] = {{link.target, kMaxLinkPath, "target"},
                {link.workingFolder, kMaxLinkPath, "working folder"},
                {link.iconPath, kMaxLinkPath, "icon location"},
                {link.arguments, kMaxLinkText, "arguments"},
                {link.description, kMaxLinkText, "description"}};
  for (const Limit& l : limits) {
    // A limit counts a terminator: with a max of 10, nine characters pass, ten fail, and the
    // message says nine.
    if (l.text.size() >= l.max) {
      *error = std::string("the ") + l.what + " is longer than " + std::to_string(l.max - 1) +
               " characters";
      return false;
    }
  }

  std::vector<uint8_t> info;
  std::string net, suffix;
  uint32_t flags = kIsUnicode;
  if (IsDrivePath(link.target)) {
    info = LocalLinkInfo(link.target);
  } else if (SplitNetworkPath(link.target, &net, &suffix)) {
    info = NetworkLinkInfo(net, suffix);
  }
  // A target that is neither a drive path nor a UNC path gets no LinkInfo and is written as a
  // relative path, so exactly one of these two flags is set.
  if (!info.empty()) flags |= kHasLinkInfo;
  if (info.empty()) flags |= kHasRelativePath;
  if (!link.description.empty()) flags |= kHasName;
  if (!link.workingFolder.empty()) flags |= kHasWorkingDir;
  if (!link.arguments.empty()) flags |= kHasArguments;
  if (!link.iconPath.empty()) flags |= kHasIconLocation;

  bytes->clear();
  ByteWriter w(bytes);
  w.U32(kLinkHeaderSize);
  w.Bytes(kLinkClsid, sizeof kLinkClsid);
  w.U32(flags);
  w.U32(facts.attributes);
  w.U64(0);  // creation
  w.U64(0);  // access
  w.U64(facts.writeTime);
  w.U32(static_cast<uint32_t>(facts.size));  // the low 32 bits, as stored
  w.U32(static_cast<uint32_t>(link.iconIndex));
  // Zero means unset and becomes kShowNormal; any other value is written unchecked.
  uint32_t show = link.showCommand == 0 ? kShowNormal : static_cast<uint32_t>(link.showCommand);
  w.U32(show);
  w.U16(0);  // hot key
  w.U16(0);
  w.U32(0);
  w.U32(0);
  w.Bytes(info.data(), info.size());
  // These strings must come in this order, the one in which the format reads them.
  if (flags & kHasName) w.Counted(link.description);
  if (flags & kHasRelativePath) w.Counted(link.target);
  if (flags & kHasWorkingDir) w.Counted(link.workingFolder);
  if (flags & kHasArguments) w.Counted(link.arguments);
  if (flags & kHasIconLocation) w.Counted(link.iconPath);
  w.U32(0);  // terminal extra-data block
  return true;
}

}  // namespace platform::sim
