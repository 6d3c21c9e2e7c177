// Numbers written for messages and operation arguments: the same text
// std::to_string gives, without printf.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/log.h"
#include "platform/core/value.h"

namespace {

TEST(DecimalText, WritesWhatToStringWrites) {
  // Covers signed zero, values that round away to nothing, a carry into the whole part (0.9999996
  // becomes 1.000000), decimal halves that binary cannot hold exactly, and the largest double
  // below 2^64.
  const double cases[] = {0.0, -0.0, 1.0, -1.25, 0.5, 3.14159265, 0.0000004, 0.0000005, 0.9999996, -0.9999996,
                          12345.678901, 1e15, 123456789012345678.0, 0.0000015, 0.0000025, 0.1234565,
                          -2.5e-7, 60.0 / 7.0, 9.5, 18446744073709549568.0};
  for (double value : cases) EXPECT_EQ(engine::decimal_text(value), std::to_string(value)) << value;
}

TEST(DecimalText, HugeNumbersKeepTheirLeadingDigits) {
  // All three are beyond 2^64 in size, where the text must match in length and to about 14 digits,
  // but not digit for digit.
  for (double value : {1e300, -3.7e25, 18446744073709551616.0 * 3}) {
    const std::string text = engine::decimal_text(value);
    EXPECT_EQ(text.size(), std::to_string(value).size()) << text;
    EXPECT_NEAR(std::stod(text) / value, 1.0, 1e-14) << text;
    // Doubles this large have no fraction, so the last seven characters are the point and six
    // zeros.
    EXPECT_EQ(text.substr(text.size() - 7), ".000000") << text;
  }
}

TEST(DecimalText, NotANumberAndInfinity) {
  EXPECT_EQ(engine::decimal_text(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(engine::decimal_text(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(engine::decimal_text(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(DecimalText, FormatAndValuesUseIt) {
  // A float gets six decimals and an int none.
  EXPECT_EQ(engine::format("{0} and {1}", 2.5f, 7), "2.500000 and 7");
  EXPECT_EQ(engine::value_as_string(engine::Value(0.75f)), "0.750000");
}

}  // namespace
