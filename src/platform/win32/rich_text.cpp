/*
 * Feeds a string to a rich-edit control as RTF through EM_STREAMIN. The control calls ReadChunk
 * repeatedly, and each call hands over the next slice of the string until none is left.
 */
#include "platform/win32/rich_text.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace platform::win32 {

namespace {

struct Reading {
  const std::string* text;
  size_t at;
};

DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* reading = reinterpret_cast<Reading*>(cookie);
  // The cookie is the Reading on StreamRichText's stack. It stays valid because EM_STREAMIN
  // returns only after the last callback.
  size_t left = reading->text->size() - reading->at;
  // A negative request is treated as zero. Giving 0 bytes with a zero return tells the control the
  // input has ended.
  size_t n = std::min(left, static_cast<size_t>(std::max<LONG>(wanted, 0)));
  std::memcpy(buffer, reading->text->data() + reading->at, n);
  reading->at += n;
  *given = static_cast<LONG>(n);
  return 0;
}

}  // namespace

bool StreamRichText(HWND control, const std::string& rtf) {
  Reading reading{&rtf, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&reading);
  stream.pfnCallback = ReadChunk;
  SendMessageA(control, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // An empty string is never consumed, so it reports false along with any reader error.
  return stream.dwError == 0 && reading.at > 0;
}

}  // namespace platform::win32
