// The texts a download shows: its rate, the sizes done and in all, and the
// time left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace web {

// `bytesPerMs` as "N Bytes/Sec" below 1, "N.NN KB/Sec" below 10, "N KB/Sec"
// from there on.
std::string FormatRate(double bytesPerMs);
// "N Bytes", "N.N KB" or "N.NN MB".
std::string FormatSize(uint64_t bytes);
// "N sec" below a minute, else "N min" or "N min N sec".
std::string FormatTimeLeft(uint64_t seconds);
// "TIME (DONE of TOTAL copied)"; without a known total "unknown (DONE
// copied)".
std::string FormatProgress(std::optional<uint64_t> secondsLeft, uint64_t done,
                           std::optional<uint64_t> total);

}  // namespace web
