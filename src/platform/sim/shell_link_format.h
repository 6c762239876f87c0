// The binary shell-link (.lnk) format: the header, the link-info block and
// the counted strings that follow it. Numbers are little-endian.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sim {

constexpr uint32_t kLinkHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} as stored.
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlag : uint32_t {
  kHasLinkTargetIdList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
};

enum LinkInfoFlag : uint32_t {
  kVolumeIdAndLocalBasePath = 0x1,
  kCommonNetworkRelativeLinkAndPathSuffix = 0x2,
};

constexpr uint32_t kShowNormal = 1;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kShowMinNoActive = 7;
constexpr uint32_t kDriveFixed = 3;

// Longest texts the link object takes: MAX_PATH for paths, INFOTIPSIZE for
// the description and the arguments (terminating zero included).
constexpr size_t kMaxLinkPath = 260;
constexpr size_t kMaxLinkText = 1024;

// A link as stored in the file.
struct ShellLinkFile {
  uint32_t flags = 0;
  uint32_t fileAttributes = 0;
  uint64_t creationTime = 0, accessTime = 0, writeTime = 0;
  uint32_t fileSize = 0;
  int32_t iconIndex = 0;
  uint32_t showCommand = kShowNormal;
  uint16_t hotKey = 0;
  uint16_t idListSize = 0;  // bytes of the target ID list, when present
  std::string localBasePath;
  std::string netName;  // the share of a network target
  std::string commonPathSuffix;
  std::string description;
  std::string relativePath;
  std::string workingFolder;
  std::string arguments;
  std::string iconLocation;

  // The target path the link-info block (or, without one, the relative
  // path) names.
  std::string Target() const;
};

}  // namespace platform::sim
