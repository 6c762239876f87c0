/*
 * Pins down how ScriptInt and ScriptFloat read script text as numbers: leading blanks and one sign
 * are taken, reading stops at the first character that doesn't fit, and text with no digits gives
 * 0. ScriptInt clamps values out of range to INT_MAX or INT_MIN. ScriptFloat takes only plain
 * decimals with an optional exponent, turning hex, inf and nan into 0, overflow into infinity and
 * underflow into 0.
 */
#include "engine/script_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using engine::ScriptFloat;
using engine::ScriptInt;

namespace {

TEST(ScriptInt, ReadsAsAtoiDoesWithoutOverflow) {
  EXPECT_EQ(ScriptInt("12"), 12);
  EXPECT_EQ(ScriptInt("  -7x"), -7);
  EXPECT_EQ(ScriptInt("+3"), 3);
  EXPECT_EQ(ScriptInt(""), 0);
  EXPECT_EQ(ScriptInt("abc"), 0);
  // The sign must be followed at once by a digit; the space ends the number before any digit is
  // read.
  EXPECT_EQ(ScriptInt("- 3"), 0);
  EXPECT_EQ(ScriptInt("0x10"), 0);
  EXPECT_EQ(ScriptInt("2147483647"), INT_MAX);
  EXPECT_EQ(ScriptInt("99999999999999999999"), INT_MAX);
  EXPECT_EQ(ScriptInt("-2147483648"), INT_MIN);
  EXPECT_EQ(ScriptInt("-99999999999999999999"), INT_MIN);
}

TEST(ScriptFloat, ReadsPlainDecimalsOnly) {
  // Reading stops at the second dot, so a version string gives only its first two parts.
  EXPECT_DOUBLE_EQ(ScriptFloat("5.1.2600"), 5.1);
  EXPECT_DOUBLE_EQ(ScriptFloat("2.10"), 2.1);
  EXPECT_DOUBLE_EQ(ScriptFloat(" \t-1.5e2x"), -150.0);
  EXPECT_DOUBLE_EQ(ScriptFloat(".5"), 0.5);
  EXPECT_DOUBLE_EQ(ScriptFloat("5."), 5.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("3e"), 3.0);  // an exponent needs digits
  EXPECT_DOUBLE_EQ(ScriptFloat("3e+"), 3.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("."), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("-"), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("inf"), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("nan"), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("0x1p3"), 0.0);
  EXPECT_TRUE(std::isinf(ScriptFloat("1e400")));
  EXPECT_TRUE(std::isinf(ScriptFloat(std::string(400, '9'))));
  EXPECT_DOUBLE_EQ(ScriptFloat("1e-400"), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_DOUBLE_EQ(ScriptFloat("1e99999999999"), HUGE_VAL);
}

}  // namespace
