/*
 * Turns download figures into the texts shown: rates, sizes, time left and the combined progress
 * line.
 */
#include "web/transfer_text.h"

#include <cstdio>

namespace web {

namespace {

// Formats into a 64-character buffer; snprintf cuts longer output.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string FormatRate(double bytesPerMs) {
  // The rate in bytes per millisecond is printed as KB/Sec: 0.5 gives "512 Bytes/Sec", 4.25 gives
  // "4.25 KB/Sec", 43.7 gives "44 KB/Sec".
  if (bytesPerMs < 1) return Printf("%0.0f", bytesPerMs * 1024) + " Bytes/Sec";
  if (bytesPerMs < 10) return Printf("%0.2f", bytesPerMs) + " KB/Sec";
  return Printf("%0.0f", bytesPerMs) + " KB/Sec";
}

std::string FormatSize(uint64_t bytes) {
  // E.g. 1023 gives "1023 Bytes", 1536 "1.5 KB" and 1048576 "1.00 MB".
  if (bytes < 1024) return std::to_string(bytes) + " Bytes";
  if (bytes < 1048576) return Printf("%0.1f", double(bytes) / 1024) + " KB";
  return Printf("%0.2f", double(bytes) / 1048576) + " MB";
}

std::string FormatTimeLeft(uint64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + " sec";
  // E.g. 125 seconds gives "2 min 5 sec" and 120 gives "2 min".
  const uint64_t minutes = seconds / 60, rest = seconds % 60;
  if (rest == 0) return std::to_string(minutes) + " min";
  return std::to_string(minutes) + " min " + std::to_string(rest) + " sec";
}

std::string FormatProgress(std::optional<uint64_t> secondsLeft, uint64_t done,
                           std::optional<uint64_t> total) {
  if (!total || !secondsLeft) return "unknown (" + FormatSize(done) + " copied)";
  return FormatTimeLeft(*secondsLeft) + " (" + FormatSize(done) + " of " + FormatSize(*total) +
         " copied)";
}

}  // namespace web
