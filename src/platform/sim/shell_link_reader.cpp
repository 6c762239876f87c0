/*
 * Decodes a .lnk byte buffer into a ShellLinkFile, front to back, checking each read against the
 * bytes at hand before making it. ByteReader reads little-endian numbers from a cursor without
 * checks of its own, so every step calls Has first. ParseShellLink reads the fixed header, skips
 * the target ID list, hands the link-info block to ParseLinkInfo and then reads the counted
 * strings in their fixed order with ReadCounted. Any failure returns false with a short reason in
 * error, and Target later picks a path from the fields filled in.
 */
#include "platform/sim/shell_link_reader.h"

#include <cstring>

#include "platform/sim/shell_link_text.h"

namespace platform::sim {

std::string ShellLinkFile::Target() const {
  // The local base path plus the suffix comes first; a network share joins its suffix with a
  // backslash, so share S and suffix a.txt give S\a.txt; without either, the relative path is
  // used.
  if (!localBasePath.empty()) return localBasePath + commonPathSuffix;
  if (!netName.empty())
    return commonPathSuffix.empty() ? netName : netName + "\\" + commonPathSuffix;
  return relativePath;
}

namespace {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Written as n <= size_ - pos_ so a huge n cannot wrap around; this relies on pos_ never passing
  // size_, which holds while each read and Skip is preceded by Has.
  bool Has(size_t n) const { return n <= size_ - pos_; }
  // No bounds check: the caller must make sure two bytes remain.
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | static_cast<uint32_t>(U16()) << 16;
  }
  uint64_t U64() {
    uint64_t lo = U32();
    return lo | static_cast<uint64_t>(U32()) << 32;
  }
  void Skip(size_t n) { pos_ += n; }
  size_t pos() const { return pos_; }
  const uint8_t* here() const { return data_ + pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A zero-terminated ANSI string at `offset` inside a block of `size` bytes.
bool AnsiAt(const uint8_t* block, size_t size, uint32_t offset, std::string* out) {
  // The string must end with a zero inside the block, and the zero is not copied; an offset at or
  // past size is refused, so memchr's length cannot underflow.
  if (offset >= size) return false;
  const uint8_t* start = block + offset;
  const void* end = std::memchr(start, 0, size - offset);
  if (end == nullptr) return false;
  out->assign(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start);
  return true;
}

bool ParseLinkInfo(const uint8_t* block, size_t size, ShellLinkFile* link, std::string* error) {
  ByteReader r(block, size);
  if (!r.Has(0x1C)) {
    *error = "link info shorter than its header";
    return false;
  }
  // Size, header size, flags and four offsets are seven 32-bit fields, exactly the 0x1C bytes
  // checked above.
  r.Skip(4);  // the size, already checked by the caller
  uint32_t headerSize = r.U32();
  uint32_t flags = r.U32();
  uint32_t volumeOffset = r.U32();
  uint32_t baseOffset = r.U32();
  uint32_t netOffset = r.U32();
  uint32_t suffixOffset = r.U32();
  if (headerSize < 0x1C || headerSize > size) {
    *error = "link info header size out of range";
    return false;
  }
  if (flags & kVolumeIdAndLocalBasePath) {
    // Only the volume offset's range is checked, leaving room for 4 bytes; the volume data itself
    // is not read.
    if (volumeOffset < headerSize || volumeOffset > size - 4 ||
        !AnsiAt(block, size, baseOffset, &link->localBasePath)) {
      *error = "link info local path out of range";
      return false;
    }
  }
  if (flags & kCommonNetworkRelativeLinkAndPathSuffix) {
    // This leaves room for the 20-byte network header read next; size - 0x14 cannot wrap, since
    // size is at least headerSize, which is at least 0x1C.
    if (netOffset < headerSize || netOffset > size - 0x14) {
      *error = "network link out of range";
      return false;
    }
    ByteReader n(block + netOffset, size - netOffset);
    uint32_t netSize = n.U32();
    n.Skip(4);
    uint32_t nameOffset = n.U32();
    // The share name must lie inside the network block's own declared size.
    if (netSize < 0x14 || netSize > size - netOffset ||
        !AnsiAt(block + netOffset, netSize, nameOffset, &link->netName)) {
      *error = "network name out of range";
      return false;
    }
  }
  // The suffix is read whatever the flags say, so every link-info block needs a zero-terminated
  // suffix at a valid offset.
  if (!AnsiAt(block, size, suffixOffset, &link->commonPathSuffix)) {
    *error = "common path suffix out of range";
    return false;
  }
  return true;
}

bool ReadCounted(ByteReader& r, bool unicode, std::string* out, const char* what,
                 std::string* error) {
  if (!r.Has(2)) {
    *error = std::string("file ends before the ") + what;
    return false;
  }
  uint16_t count = r.U16();
  // count is in characters: a Unicode count of 3 needs 6 bytes.
  size_t bytes = unicode ? size_t{count} * 2 : count;
  if (!r.Has(bytes)) {
    *error = std::string("the ") + what + " runs past the end of the file";
    return false;
  }
  if (unicode) {
    std::u16string wide(count, u'\0');
    for (auto& c : wide) c = r.U16();
    *out = Utf16ToCp1252(wide);
  } else {
    out->assign(reinterpret_cast<const char*>(r.here()), count);
    r.Skip(count);
  }
  return true;
}

}  // namespace

bool ParseShellLink(const uint8_t* data, size_t size, ShellLinkFile* link, std::string* error) {
  *link = ShellLinkFile();
  ByteReader r(data, size);
  if (!r.Has(kLinkHeaderSize)) {
    *error = "shorter than a link header";
    return false;
  }
  // Size 4, CLSID 16, flags 4, attributes 4, three times 24, file size 4, icon 4, show command 4,
  // hot key 2 and 10 skipped bytes make 0x4C, all covered by the check above.
  if (r.U32() != kLinkHeaderSize || std::memcmp(r.here(), kLinkClsid, 16) != 0) {
    *error = "not a shell link";
    return false;
  }
  r.Skip(16);
  link->flags = r.U32();
  link->fileAttributes = r.U32();
  link->creationTime = r.U64();
  link->accessTime = r.U64();
  link->writeTime = r.U64();
  link->fileSize = r.U32();
  link->iconIndex = static_cast<int32_t>(r.U32());
  link->showCommand = r.U32();
  link->hotKey = r.U16();
  r.Skip(10);

  if (link->flags & kHasLinkTargetIdList) {
    if (!r.Has(2)) {
      *error = "file ends before the target ID list";
      return false;
    }
    link->idListSize = r.U16();
    if (!r.Has(link->idListSize)) {
      *error = "target ID list runs past the end of the file";
      return false;
    }
    // The ID list itself is skipped; only its size is kept.
    r.Skip(link->idListSize);
  }
  if (link->flags & kHasLinkInfo) {
    if (!r.Has(4)) {
      *error = "file ends before the link info";
      return false;
    }
    const uint8_t* block = r.here();
    // The block's size is read without moving r, and ParseLinkInfo gets the whole block, that
    // field included.
    uint32_t infoSize = ByteReader(block, 4).U32();
    if (infoSize < 0x1C || !r.Has(infoSize)) {
      *error = "link info size out of range";
      return false;
    }
    if (!ParseLinkInfo(block, infoSize, link, error)) return false;
    r.Skip(infoSize);
  }
  const bool unicode = (link->flags & kIsUnicode) != 0;
  struct Field {
    uint32_t flag;
    std::string* out;
    const char* what;
  } fields[] = {{kHasName, &link->description, "description"},
                {kHasRelativePath, &link->relativePath, "relative path"},
                {kHasWorkingDir, &link->workingFolder, "working folder"},
                {kHasArguments, &link->arguments, "arguments"},
                {kHasIconLocation, &link->iconLocation, "icon location"}};
  // The strings follow in this order, each present only when its flag is set.
  for (const Field& f : fields) {
    if ((link->flags & f.flag) && !ReadCounted(r, unicode, f.out, f.what, error)) return false;
  }
  return true;
}

}  // namespace platform::sim
