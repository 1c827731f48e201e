// SPDX-License-Identifier: MIT
// What a workbook's number cell holds and how it is formatted, for the
// digits the screen shows: the shortest decimal that reads back as the same
// float, and a number format with the screen's digits; in a page too,
// whose C++ library finds the shortest decimal with printf alone.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_format.h"
#include "documents/sheets.h"

namespace {

struct ValueCase {
  const char* name;
  float value;
  double cell;
};

class CellValue : public testing::TestWithParam<ValueCase> {};

TEST_P(CellValue, IsTheShortestDecimalThatShowsTheScreensDigits) {
  const ValueCase& c = GetParam();
  const double cell =
      std::strtod(documents::cell_decimal(c.value, term::format_number(c.value)).c_str(), nullptr);
  EXPECT_EQ(cell, c.cell);
  EXPECT_EQ(static_cast<float>(cell), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Workbook, CellValue,
    testing::Values(ValueCase{"NotWidened", 0.1f, 0.1}, ValueCase{"Whole", 500000.0f, 500000.0},
                    ValueCase{"Negative", -424553.0f, -424553.0}, ValueCase{"Large", 1E+20f, 1E+20},
                    ValueCase{"Small", 2E-20f, 2E-20},
                    // 66894.875 is the float itself; shown 66894.88, as a
                    // spreadsheet rounds it too.
                    ValueCase{"TieTheScreenRoundsUp", 66894.875f, 66894.875},
                    // 713.55115 reads back as 713.5511474609375, which the
                    // screen shows as 713.5511; a spreadsheet would show
                    // 713.5512 from 713.55115.
                    ValueCase{"TieTheScreenRoundsDown", 713.55115f, 713.551147},
                    // 775.12085 reads back as 775.120849609375, shown as
                    // 775.1208, whose 9 digits 775.120850 still end in the
                    // 5: a spreadsheet would show 775.1209 from either.
                    ValueCase{"TieBelowItsNinthDigit", 775.12085f, 775.12084},
                    ValueCase{"NegativeTieBelowItsNinthDigit", -775.12085f, -775.12084}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Workbook, NumberFormatsShowTheScreensDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {" 500000 ", "0"},         {"-1 ", "0"},
      {" .5 ", "0.0"},           {" 66894.88 ", "0.00"},
      {"-88.92233 ", "0.00000"}, {" 1.234568E+07 ", "0.000000E+00"},
      {" 1E-08 ", "0E+00"},      {"-5.5E+17 ", "0.0E+00"},
  };
  for (const auto& [shown, format] : cases) {
    EXPECT_EQ(documents::cell_number_format(shown), format) << shown;
  }
}

#if !defined(__EMSCRIPTEN__)
// The decimal found with printf and strtof is the one to_chars finds, for
// every power of two a float has and its neighbours (where the interval
// below is half the one above) and for floats spread over all of them.
TEST(Workbook, ShortestByPrintfIsTheShortestDecimal) {
  const auto check = [](std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (value != value || value - value != 0) return;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double shortest = 0;
    std::from_chars(digits, end, shortest);
    const std::string found = documents::shortest_by_printf(value);
    EXPECT_EQ(std::strtod(found.c_str(), nullptr), shortest) << std::string(digits, end);
  };
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (const std::uint32_t sign : {0U, 0x80000000U}) {
      const std::uint32_t power = sign | exponent << 23;
      check(power);
      check(power + 1);
      if (exponent > 0) check(power - 1);
    }
  }
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 65521) {
    check(static_cast<std::uint32_t>(bits));
  }
}
#endif

}  // namespace
