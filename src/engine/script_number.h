// Numbers in script values, read as leniently as the C runtime's atoi and
// atof: leading blanks, an optional sign, then as many digits as there are;
// anything else reads as 0. Header-only so that the wizard driver can use
// it without linking the engine.
#pragma once

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace detail

// atoi, but an overflow is clamped instead of undefined.
inline int ScriptInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && detail::IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && detail::IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// atof over plain decimal notation only ("5.1.2600" reads 5.1, "2.10" reads
// 2.1, "abc" reads 0). Hexadecimal, "inf" and "nan" are not numbers here,
// so no comparison ever meets a NaN.
inline double ScriptFloat(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && detail::IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t start = i;
  size_t intDigits = 0;  // significant digits before the point, for range errors
  bool any = false;
  for (; i < text.size() && detail::IsDigit(text[i]); ++i) {
    any = true;
    if (intDigits > 0 || text[i] != '0') ++intDigits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && detail::IsDigit(text[i]); ++i) any = true;
  }
  if (!any) return 0.0;
  long exponent = 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    if (j < text.size() && detail::IsDigit(text[j])) {
      for (; j < text.size() && detail::IsDigit(text[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      if (expNegative) exponent = -exponent;
      end = j;
    }
  }
  double value = 0.0;
  auto [ptr, ec] =
      std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range)
    value = static_cast<long>(intDigits) + exponent > 0 ? HUGE_VAL : 0.0;
  else if (ec != std::errc())
    value = 0.0;
  return negative ? -value : value;
}

}  // namespace engine
