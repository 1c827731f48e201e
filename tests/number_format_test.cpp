// SPDX-License-Identifier: MIT
// The number format: a table of values and their texts in both forms, the
// boundaries of the rounding and of the forms, the faults found so far, and
// a sweep over the whole float range.
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <version>

#include "support/test_names.h"

namespace {

using term::format_number;

// std::bit_cast, which the standard library of the WebAssembly build lacks.
template <typename To, typename From>
To same_bits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}
using term::Single;

struct FormatCase {
  Single value;
  const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.value << " -> \"" << c.text << '"';
}

// Each case is named after its value, in the shortest digits that give it
// back: 0.25 is "0Point25", -1e-20 is "Minus1eMinus20".
std::string value_name(const testing::TestParamInfo<FormatCase>& info) {
#if defined(__cpp_lib_to_chars)
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, info.param.value).ptr;
  return test_names::name_of(std::string(digits, end));
#else
  // A standard library without the float to_chars (the WebAssembly build's):
  // as to_chars does, the shorter of the fewest fixed and the fewest
  // exponent digits that read back as the value, fixed on a tie.
  const auto fewest = [value = info.param.value](const char* format) {
    char digits[64];
    for (int precision = 0;; ++precision) {
      std::snprintf(digits, sizeof digits, format, precision, static_cast<double>(value));
      if (std::strtof(digits, nullptr) == value) return std::string(digits);
    }
  };
  const std::string fixed = fewest("%.*f");
  const std::string exponent = fewest("%.*e");
  return test_names::name_of(fixed.size() <= exponent.size() ? fixed : exponent);
#endif
}

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesTheText) {
  EXPECT_EQ(format_number(GetParam().value), GetParam().text) << "value " << GetParam().value;
}

// Zero, also with the sign bit set, keeps its blank sign position.
TEST_P(FormatTable, NegatedValueDiffersOnlyInTheSignPosition) {
  const Single value = GetParam().value;
  std::string expected = format_number(value);
  if (value != 0) expected.front() = value > 0 ? '-' : ' ';
  EXPECT_EQ(format_number(-value), expected);
}

// Both forms: whole numbers, fractions, rounding to seven digits, the
// exponent form above and below the fixed form's reach.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormatTable,
    testing::Values(FormatCase{0.0f, " 0 "}, FormatCase{1.0f, " 1 "}, FormatCase{-1.0f, "-1 "},
                    FormatCase{0.5f, " .5 "}, FormatCase{-0.25f, "-.25 "},
                    FormatCase{2.5f, " 2.5 "}, FormatCase{10.0f, " 10 "},
                    FormatCase{1600.0f, " 1600 "}, FormatCase{250000.0f, " 250000 "},
                    FormatCase{1234567.0f, " 1234567 "}, FormatCase{9999999.0f, " 9999999 "},
                    FormatCase{12345678.0f, " 1.234568E+07 "},
                    FormatCase{12345675.0f, " 1.234568E+07 "}, FormatCase{10000000.0f, " 1E+07 "},
                    FormatCase{16777217.0f, " 1.677722E+07 "}, FormatCase{1234567.8f, " 1234568 "},
                    FormatCase{123456.7f, " 123456.7 "}, FormatCase{99999.99f, " 99999.99 "},
                    FormatCase{1234.5678f, " 1234.568 "}, FormatCase{123.456f, " 123.456 "},
                    FormatCase{3.14159265f, " 3.141593 "}, FormatCase{0.1f, " .1 "},
                    FormatCase{0.158f, " .158 "}, FormatCase{0.05f, " .05 "},
                    FormatCase{0.001f, " .001 "}, FormatCase{1.0f / 3.0f, " .3333333 "},
                    FormatCase{2.0f / 3.0f, " .6666667 "}, FormatCase{-2.0f / 3.0f, "-.6666667 "},
                    FormatCase{0.1234567f, " .1234567 "}, FormatCase{0.0000123f, " .0000123 "},
                    FormatCase{0.01234567f, " 1.234567E-02 "}, FormatCase{1e-8f, " 1E-08 "},
                    FormatCase{1e38f, " 1E+38 "}, FormatCase{-1e-20f, "-1E-20 "}),
    value_name);

// Boundaries of the rounding and of the two forms.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FormatTable,
    testing::Values(FormatCase{-0.0f, " 0 "},
                    // 9999999.5 is stored as 10000000.
                    FormatCase{9999999.5f, " 1E+07 "},
                    // Seven places before the point still fit the fixed form; eight do not.
                    FormatCase{1200000.0f, " 1200000 "}, FormatCase{12000000.0f, " 1.2E+07 "},
                    // The extremes of the range.
                    FormatCase{std::numeric_limits<Single>::max(), " 3.402823E+38 "},
                    FormatCase{std::numeric_limits<Single>::min(), " 1.175494E-38 "},
                    FormatCase{std::numeric_limits<Single>::denorm_min(), " 1.401298E-45 "}),
    value_name);

// No fault of the format has been found and fixed yet. Until one is, this
// group holds the cases that pin its trickiest boundaries; each fault found
// lands here with one line saying what it was.
INSTANTIATE_TEST_SUITE_P(Regression, FormatTable,
                         testing::Values(
                             // Half of the seventh digit rounds away from zero, not to even.
                             FormatCase{12345665.0f, " 1.234567E+07 "},
                             // The float just below 1 keeps seven nines; it does not round up to 1.
                             FormatCase{0.99999996f, " .9999999 "},
                             // 1E-20 is stored as 9.99999968E-21: rounding to seven digits
                             // carries into the next decade, and the exponent follows.
                             FormatCase{1e-20f, " 1E-20 "},
                             // A last digit at the seventh place after the point still fits the
                             // fixed form; one place further does not.
                             FormatCase{1e-7f, " .0000001 "}, FormatCase{1.5e-7f, " 1.5E-07 "},
                             FormatCase{1.2e-6f, " .0000012 "}, FormatCase{1.2e-7f, " 1.2E-07 "}),
                         value_name);

// The number a text stands for.
double read_back(const std::string& text) {
  std::string number = text.substr(1, text.size() - 2);
  if (number.front() == '.') number = "0" + number;
  const double magnitude = std::strtod(number.c_str(), nullptr);
  return text.front() == '-' ? -magnitude : magnitude;
}

// Over a spread of bit patterns across the whole finite range: the text has
// the sign position, the trailing blank and the form's length limit; it holds
// at most seven significant digits, no leading or trailing zeros, and reads back
// within half a unit of its seventh digit.
TEST(FormatNumber, EveryFiniteValueReadsBackWithinHalfAUnitOfTheSeventhDigit) {
  const std::uint32_t top = same_bits<std::uint32_t>(std::numeric_limits<Single>::max());
  for (std::uint32_t bits = 1; bits <= top; bits += 104729) {
    for (const Single value : {same_bits<Single>(bits), -same_bits<Single>(bits)}) {
      const std::string text = format_number(value);
      SCOPED_TRACE(text);
      ASSERT_GE(text.size(), 3u);
      EXPECT_EQ(text.front(), value < 0 ? '-' : ' ');
      EXPECT_EQ(text.back(), ' ');
      const bool exponent = text.find('E') != std::string::npos;
      EXPECT_LE(text.size(), exponent ? 14u : 10u);

      const std::string mantissa = text.substr(1, text.find_first_of("E ", 1) - 1);
      EXPECT_NE(mantissa.front(), '0');  // no zero before the point
      std::string digits;
      for (const char c : mantissa)
        if (c != '.') digits += c;
      digits.erase(0, digits.find_first_not_of('0'));
      digits.erase(digits.find_last_not_of('0') + 1);
      EXPECT_LE(digits.size(), 7u);
      // Zeros at the end only stand for the places before the point.
      if (exponent || mantissa.find('.') != std::string::npos) {
        EXPECT_NE(mantissa.back(), '0');
        EXPECT_NE(mantissa.back(), '.');
      }

      const double exact = value;
      const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(exact))) - 6);
      EXPECT_LE(std::fabs(read_back(text) - exact), unit * (0.5 + 1e-9));
    }
  }
}

}  // namespace
