// SPDX-License-Identifier: MIT
// Conversion of typed lines: number lines accepted, refused and too large,
// text lines, and the faults found so far.
#include "core/line_convert.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "support/test_names.h"

namespace {

using term::convert_number_line;
using term::convert_text_line;
using term::NumberLineStatus;
using term::Single;

constexpr auto accepted = NumberLineStatus::accepted;
constexpr auto refused = NumberLineStatus::refused;
constexpr auto overflow = NumberLineStatus::overflow;

struct NumberCase {
  std::string line;
  NumberLineStatus status;
  Single value = 0;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

// Each case is named after its line: "-.5" is "MinusPoint5".
template <typename Case>
std::string line_name(const testing::TestParamInfo<Case>& info) {
  return test_names::name_of(info.param.line);
}

class NumberLineTable : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberLineTable, Converts) {
  const NumberCase& c = GetParam();
  const term::NumberLine result = convert_number_line(c.line);
  ASSERT_EQ(result.status, c.status);
  if (c.status == accepted) {
    EXPECT_EQ(result.value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, NumberLineTable,
    testing::Values(NumberCase{"7", accepted, 7}, NumberCase{"  7  ", accepted, 7},
                    NumberCase{"\t7\t", accepted, 7}, NumberCase{"+4", accepted, 4},
                    NumberCase{"-.5", accepted, -0.5f}, NumberCase{"2.", accepted, 2},
                    NumberCase{"0.1", accepted, 0.1f}, NumberCase{"123.456", accepted, 123.456f},
                    // Blanks between the characters are ignored.
                    NumberCase{"1 2", accepted, 12}, NumberCase{"1 000", accepted, 1000},
                    NumberCase{"- 2 .5", accepted, -2.5f}, NumberCase{"1 E 2 3", accepted, 1e23f},
                    // Exponents: E or D in either case, optional sign, digits optional.
                    NumberCase{"3e2", accepted, 300}, NumberCase{"3E+2", accepted, 300},
                    NumberCase{"3d2", accepted, 300}, NumberCase{"3D-2", accepted, 0.03f},
                    NumberCase{"1.5e-3", accepted, 0.0015f}, NumberCase{"1E", accepted, 1},
                    NumberCase{"1e-", accepted, 1},
                    // Without any digit the value is 0.
                    NumberCase{"", accepted, 0}, NumberCase{"   ", accepted, 0},
                    NumberCase{"-", accepted, 0}, NumberCase{"+", accepted, 0},
                    NumberCase{".", accepted, 0}, NumberCase{"E", accepted, 0},
                    NumberCase{"d", accepted, 0}, NumberCase{"-.E+", accepted, 0},
                    NumberCase{"&", accepted, 0}, NumberCase{"&H", accepted, 0},
                    // Zeros are not significant digits; a zero mantissa is 0 at any exponent.
                    NumberCase{"000000000000000000000001.5", accepted, 1.5f},
                    NumberCase{".0000000000000000000000012345", accepted, 1.2345e-24f},
                    NumberCase{"0E999", accepted, 0},
                    // Rounded once to the nearest Single: 16777217 is a half, to even;
                    // 1 + 2^-24 + 4.6e-18 is above the half between 1 and 1 + 2^-23.
                    NumberCase{"16777217", accepted, 16777216},
                    NumberCase{"123456789012345678901234", accepted, 1.23456789e23f},
                    // Largest and smallest magnitudes; below the range gives 0 or a tiny value.
                    NumberCase{"3.4028235E38", accepted, std::numeric_limits<Single>::max()},
                    NumberCase{"-3.4028235E38", accepted, -std::numeric_limits<Single>::max()},
                    NumberCase{"1.4E-45", accepted, std::numeric_limits<Single>::denorm_min()},
                    NumberCase{"1E-50", accepted, 0},
                    NumberCase{"1E-99999999999999999999", accepted, 0},
                    // Hexadecimal and octal whole numbers, either case, optional sign.
                    NumberCase{"&H1F", accepted, 31}, NumberCase{"&hff", accepted, 255},
                    NumberCase{"&HE", accepted, 14}, NumberCase{"&O17", accepted, 15},
                    NumberCase{"&o777", accepted, 511}, NumberCase{"&17", accepted, 15},
                    NumberCase{"-&H10", accepted, -16}, NumberCase{" & H 1 0 ", accepted, 16},
                    NumberCase{"&HFFFFFFFF", accepted, 4294967296.0f},
                    NumberCase{"&O37777777777", accepted, 4294967296.0f},
                    NumberCase{"&H1000001", accepted, 16777216.0f},
                    NumberCase{"&O100000003", accepted, 16777220.0f}),
    line_name<NumberCase>);

INSTANTIATE_TEST_SUITE_P(
    Refused, NumberLineTable,
    testing::Values(
        NumberCase{"1,5", refused}, NumberCase{"12abc", refused}, NumberCase{"5 6x", refused},
        NumberCase{"1.2.3", refused}, NumberCase{"..", refused}, NumberCase{"--5", refused},
        NumberCase{"+-5", refused}, NumberCase{"1-2", refused}, NumberCase{"1e2e3", refused},
        NumberCase{"1e2.5", refused}, NumberCase{"1e--2", refused}, NumberCase{"x", refused},
        NumberCase{",", refused},
        // A type mark after the number.
        NumberCase{"5!", refused}, NumberCase{"5#", refused}, NumberCase{"5%", refused},
        NumberCase{"5&", refused},
        // Whole-number forms take no point, exponent or foreign digit.
        NumberCase{"&H1.5", refused}, NumberCase{"&O8", refused}, NumberCase{"&9", refused},
        NumberCase{"&H1G", refused}, NumberCase{"&HE+5", refused}, NumberCase{"&O1E2", refused},
        NumberCase{"&X1", refused}, NumberCase{"&-5", refused}, NumberCase{"1&H1", refused}),
    line_name<NumberCase>);

INSTANTIATE_TEST_SUITE_P(
    Overflow, NumberLineTable,
    testing::Values(NumberCase{"1E39", overflow}, NumberCase{"-1E39", overflow},
                    NumberCase{"3.5e38", overflow}, NumberCase{"1E9223372036854775808", overflow},
                    NumberCase{"340282357000000000000000000000000000000", overflow},
                    NumberCase{"&H" + std::string(32, 'F'), overflow},
                    NumberCase{"&O" + std::string(43, '7'), overflow}),
    line_name<NumberCase>);

// No fault of the number line has been found and fixed yet. Until one is,
// this group holds the cases that pin its trickiest boundaries; each fault
// found lands here with one line saying what it was.
INSTANTIATE_TEST_SUITE_P(
    Regression, NumberLineTable,
    testing::Values(
        // 1 + 2^-24 + 4.6e-18 lies above the half between 1 and 1 + 2^-23: the
        // value is rounded once, from all 18 digits, not through a double.
        NumberCase{"1.00000005960464478", accepted, 1.00000012f},
        // Only the first 18 significant digits count: the cut-off puts the value
        // below the half, though the digits after it would lift it above.
        NumberCase{"1.000000059604644775999", accepted, 1.0f}),
    line_name<NumberCase>);

struct TextCase {
  std::string line;
  std::optional<std::string> text;  // nothing: refused
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

class TextLineTable : public testing::TestWithParam<TextCase> {};

TEST_P(TextLineTable, Converts) {
  EXPECT_EQ(convert_text_line(GetParam().line), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextLineTable,
    testing::Values(TextCase{"", ""}, TextCase{"   ", ""}, TextCase{"y", "y"}, TextCase{"N", "N"},
                    TextCase{"  yes  ", "yes"}, TextCase{"a b  c ", "a b  c"},
                    TextCase{"it\"s", "it\"s"},
                    // A comma outside quotes refuses the line.
                    TextCase{"y,n", std::nullopt}, TextCase{"yes,", std::nullopt},
                    TextCase{",", std::nullopt},
                    // Quoted: up to the next quote or the end, blanks and commas kept;
                    // only blanks after the closing quote.
                    TextCase{"\"a, b\"", "a, b"}, TextCase{"  \"  a,b \"  ", "  a,b "},
                    TextCase{"\"open, ended ", "open, ended "}, TextCase{"\"\"", ""},
                    TextCase{"\"a\"b", std::nullopt}, TextCase{"\"a\",b", std::nullopt},
                    TextCase{"\"a\" \"b\"", std::nullopt}),
    line_name<TextCase>);

INSTANTIATE_TEST_SUITE_P(Regression, TextLineTable,
                         testing::Values(
                             // Tabs at the end of a text answer were taken off with the spaces;
                             // blanks of both kinds lead, but only spaces come off the end.
                             TextCase{"\tyes\t", "yes\t"}, TextCase{"yes\t  ", "yes\t"}),
                         line_name<TextCase>);

}  // namespace
