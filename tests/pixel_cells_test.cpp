// SPDX-License-Identifier: MIT
// Drawn pixels in a terminal without braille: the choice of characters from
// the locale's character set and the terminal, and the character a cell's
// pixels make.
#include "terminal/pixel_cells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/pty.h"
#include "support/test_names.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_names::PrintTo;

struct ChoiceCase {
  const char* name;
  const char* codeset;
  const char* term;
  bool virtual_console;
  PixelCells cells;
};

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FollowsTheCharacterSetAndTheTerminal) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(choose_pixel_cells(c.codeset, c.term, c.virtual_console), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    testing::Values(
        ChoiceCase{"Utf8Xterm", "UTF-8", "xterm-256color", false, PixelCells::braille},
        ChoiceCase{"Utf8SpeltLower", "utf8", "tmux-256color", false, PixelCells::braille},
        ChoiceCase{"NamedLocaleNotInstalled", "en_US.UTF-8", "xterm", false, PixelCells::braille},
        ChoiceCase{"CLocale", "ANSI_X3.4-1968", "xterm-256color", false, PixelCells::ascii},
        ChoiceCase{"Latin2", "ISO-8859-2", "xterm", false, PixelCells::ascii},
        ChoiceCase{"Unknown", "", "xterm", false, PixelCells::ascii},
        ChoiceCase{"ConsoleInCLocale", "ANSI_X3.4-1968", "linux", true, PixelCells::ascii},
        ChoiceCase{"ConsoleByTerm", "UTF-8", "linux", false, PixelCells::console_lines},
        ChoiceCase{"ConsoleByTermVariant", "UTF-8", "linux-16color", false,
                   PixelCells::console_lines},
        ChoiceCase{"ConsoleByDevice", "UTF-8", "xterm", true, PixelCells::console_lines}),
    test_names::by_name);

// Pixels inside the cell at row 2, column 3 (x 16..23, y 14..27).
using Pixels = std::vector<std::pair<int, int>>;

Pixels row_of(int y, int from = 0, int to = 7) {
  Pixels p;
  for (int x = from; x <= to; ++x) p.emplace_back(x, y);
  return p;
}
Pixels column_of(int x, int from = 0, int to = 13) {
  Pixels p;
  for (int y = from; y <= to; ++y) p.emplace_back(x, y);
  return p;
}
Pixels joined(Pixels a, const Pixels& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A line over the whole cell, one pixel per row, rising or falling to the right.
Pixels diagonal(bool rising) {
  Pixels p;
  for (int y = 0; y < 14; ++y) p.emplace_back(rising ? 7 - y * 8 / 14 : y * 8 / 14, y);
  return p;
}
Pixels whole_cell() {
  Pixels p;
  for (int y = 0; y < 14; ++y) p = joined(p, row_of(y));
  return p;
}

struct ShapeCase {
  const char* name;
  Pixels red;    // colour 4
  Pixels green;  // colour 2, drawn after the red pixels
  char32_t ascii;
  char32_t console;
  std::uint8_t color;
};

class Shape : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shape, CellShowsTheShapeOfItsPixels) {
  const ShapeCase& c = GetParam();
  ScreenModel model;
  model.reset();
  for (const auto& [x, y] : c.red) model.draw_pixel(16 + x, 14 + y, 4);
  for (const auto& [x, y] : c.green) model.draw_pixel(16 + x, 14 + y, 2);
  const char32_t blank = U' ';
  const std::uint8_t shown_color = c.ascii == blank ? 0 : c.color;
  EXPECT_EQ(shown_cell(model, 2, 3, PixelCells::ascii), (ShownCell{c.ascii, shown_color}));
  EXPECT_EQ(shown_cell(model, 2, 3, PixelCells::console_lines),
            (ShownCell{c.console, shown_color}));
  // The cells around stay blank: each cell shows its own pixels alone.
  EXPECT_EQ(shown_cell(model, 2, 2, PixelCells::ascii), ShownCell{});
  EXPECT_EQ(shown_cell(model, 3, 3, PixelCells::ascii), ShownCell{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shape,
    testing::Values(
        ShapeCase{"Nothing", {}, {}, U' ', U' ', 0},
        ShapeCase{"LineAlongTheMiddle", row_of(4), {}, U'-', U'\u2500', 4},
        ShapeCase{"LineAlongTheTop", row_of(0), {}, U'-', U'\u2500', 4},
        ShapeCase{"LineAlongTheBottom", row_of(12), {}, U'_', U'_', 4},
        ShapeCase{"TwoRowsThick", joined(row_of(6), row_of(7)), {}, U'-', U'\u2500', 4},
        ShapeCase{"LineAcross", column_of(3), {}, U'|', U'\u2502', 4},
        ShapeCase{"ShortLineAcross", column_of(7, 0, 6), {}, U'|', U'\u2502', 4},
        ShapeCase{"CornerDownFromALine",
                  joined(row_of(4, 0, 3), column_of(3, 4, 13)),
                  {},
                  U'+',
                  U'\u253C',
                  4},
        ShapeCase{"Rising", diagonal(true), {}, U'/', U'/', 4},
        ShapeCase{"Falling", diagonal(false), {}, U'\\', U'\\', 4},
        ShapeCase{"DotHigh", {{3, 1}}, {}, U'\'', U'\'', 4},
        ShapeCase{"DotInTheMiddle", {{3, 7}, {4, 7}}, {}, U'-', U'\u2500', 4},
        ShapeCase{"DotLow", {{5, 12}, {5, 13}}, {}, U'.', U'.', 4},
        ShapeCase{"Filled", whole_cell(), {}, U'#', U'\u2588', 4},
        // The colour of most pixels, and the shape of its pixels alone: a
        // green dot low in a red line along the middle.
        ShapeCase{
            "ShapeOfTheColourOfMostPixels", row_of(4), {{0, 12}, {1, 12}}, U'-', U'\u2500', 4},
        ShapeCase{"GreenLineOverRedDot", {{2, 2}}, row_of(10), U'_', U'_', 2}),
    test_names::by_name);

TEST(Shape, ColourZeroPixelsShowNothing) {
  ScreenModel model;
  model.reset();
  for (const auto& [x, y] : row_of(4)) model.draw_pixel(16 + x, 14 + y, 0);
  EXPECT_EQ(shown_cell(model, 2, 3, PixelCells::ascii), ShownCell{});
}

TEST(Shape, TheTerminalSendsAsciiAloneForAsciiCells) {
  const test_pty::Pty pty;
  AnsiTerminalOptions options{.truecolor = true, .handle_signals = false};
  options.pixel_cells = PixelCells::ascii;
  AnsiTerminal terminal(pty.slave, options);
  pty.output();
  ScreenModel model;
  model.reset();
  for (int i = 0; i < 100; ++i) {
    model.draw_pixel(i, 100 - i, 14);   // a line rising to the right
    model.draw_pixel(300, 100 + i, 2);  // a line down
  }
  terminal.present(model);
  const std::string sent = pty.output();
  for (const char c : sent) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << sent;
  // The rising line in yellow, two cells of it next to each other on a row.
  EXPECT_NE(sent.find("\x1b[38;2;255;255;85m"), std::string::npos);
  EXPECT_NE(sent.find("//"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[38;2;0;170;0m|"), std::string::npos);
}

}  // namespace
}  // namespace term
