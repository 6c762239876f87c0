// What the system's profile functions answer from one parsed INI file:
// the bytes GetPrivateProfileStringA copies and the edit
// WritePrivateProfileStringA makes. The file itself is the caller's.
#pragma once

#include <cstdint>

#include "platform/sim/ini_document.h"

namespace platform::sim {

// Profile::GetString over `document`.
uint32_t AnswerRead(const IniDocument& document, const char* section, const char* key,
                    const char* defaultValue, char* buffer, uint32_t size);

// Profile::WriteString's edit (section not null); true when the document
// changed.
bool ApplyWrite(IniDocument& document, const char* section, const char* key, const char* value);

}  // namespace platform::sim
