// A profile service whose every file is one INI document held in memory:
// tests and fuzz targets read text with the system's answers and without a
// machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "platform/sim/ini_document.h"

namespace platform::sim {

class DocumentProfile : public Profile {
 public:
  explicit DocumentProfile(std::string_view bytes) : document_(IniDocument::FromBytes(bytes)) {}

  // The file name is not looked at.
  uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     uint32_t size, const std::string& file) override;
  bool WriteString(const char* section, const char* key, const char* value,
                   const std::string& file) override;

  const IniDocument& document() const { return document_; }

 private:
  IniDocument document_;
};

}  // namespace platform::sim
