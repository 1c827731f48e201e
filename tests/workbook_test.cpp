// SPDX-License-Identifier: MIT
// What a workbook's number cell holds and how it is formatted, for the
// digits the screen shows: the shortest decimal that reads back as the same
// float, and a number format with the screen's digits.
#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <string>

#include "core/number_format.h"

namespace {

struct ValueCase {
  const char* name;
  float value;
  double cell;
};

class CellValue : public testing::TestWithParam<ValueCase> {};

TEST_P(CellValue, IsTheShortestDecimalThatShowsTheScreensDigits) {
  const ValueCase& c = GetParam();
  const double cell = workbook::cell_value(c.value, term::format_number(c.value));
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
    EXPECT_EQ(workbook::cell_number_format(shown), format) << shown;
  }
}

}  // namespace
