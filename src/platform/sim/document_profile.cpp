/*
 * Sends both profile calls to the one in-memory document, whatever file is named: reads are
 * answered by AnswerRead and writes go through ApplyWrite.
 */
#include "platform/sim/document_profile.h"

#include "platform/sim/profile_answers.h"

namespace platform::sim {

uint32_t DocumentProfile::GetString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, uint32_t size, const std::string& /*file*/) {
  return AnswerRead(document_, section, key, defaultValue, buffer, size);
}

bool DocumentProfile::WriteString(const char* section, const char* key, const char* value,
                                  const std::string& /*file*/) {
  // A write with no section changes nothing and reports failure.
  if (!section) return false;
  ApplyWrite(document_, section, key, value);
  return true;
}

}  // namespace platform::sim
