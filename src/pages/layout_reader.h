// Reads a layout file into a Layout without making any window, so the same
// rules serve the page builder, the tests and the fuzzer. Every count and
// length of the file is bounded here; what is cut is said in the notes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "pages/layout.h"
#include "platform/profile.h"

namespace pages {

// One value of the layout file, as a profile read into a buffer of `size`
// bytes answers it: empty when missing, cut to size - 1 bytes.
class LayoutKeys {
 public:
  virtual ~LayoutKeys() = default;
  virtual std::string Read(const std::string& section, const std::string& key,
                           uint32_t size) const = 0;
};

// The answers of a profile service for one file.
class ProfileLayoutKeys : public LayoutKeys {
 public:
  ProfileLayoutKeys(platform::Profile& profile, std::string file)
      : profile_(profile), file_(std::move(file)) {}
  std::string Read(const std::string& section, const std::string& key,
                   uint32_t size) const override {
    return profile_.Read(file_, section, key, size);
  }

 private:
  platform::Profile& profile_;
  std::string file_;
};

// `folder` (trailing backslash kept) is where names in braces and control
// pictures are found.
Layout ReadLayout(const LayoutKeys& keys, const std::string& folder);

}  // namespace pages
