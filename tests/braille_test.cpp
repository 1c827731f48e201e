// SPDX-License-Identifier: MIT
// Drawn pixels in the terminal presentation: a blank cell shows them as a
// braille pattern of 2 x 4 dots in their colour.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty.h"
#include "support/test_names.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_names::PrintTo;

struct BrailleCase {
  const char* name;
  std::vector<std::pair<int, int>> pixels;  // x, y inside the cell at row 2, column 3
  std::vector<std::uint8_t> colors;         // one per pixel, or one for all
  ShownCell shows;
};

class Braille : public testing::TestWithParam<BrailleCase> {};

TEST_P(Braille, BlankCellShowsItsDrawnPixelsAsDots) {
  const BrailleCase& c = GetParam();
  ScreenModel model;
  model.reset();
  constexpr int x0 = 16;  // column 3
  constexpr int y0 = 14;  // row 2
  for (std::size_t i = 0; i < c.pixels.size(); ++i) {
    const auto color = c.colors[c.colors.size() == 1 ? 0 : i];
    model.draw_pixel(x0 + c.pixels[i].first, y0 + c.pixels[i].second, color);
  }
  // A pixel of the next cell's block stays in that cell.
  model.draw_pixel(x0 + 8, y0, 9);
  EXPECT_EQ(shown_cell(model, 2, 3), c.shows);
  EXPECT_EQ(shown_cell(model, 2, 4), (ShownCell{U'\u2801', 9}));
}

std::vector<std::pair<int, int>> whole_cell() {
  std::vector<std::pair<int, int>> all;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) all.emplace_back(x, y);
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Braille,
    testing::Values(
        BrailleCase{"Nothing", {}, {0}, ShownCell{}},
        BrailleCase{"OnlyColourZero", {{0, 0}, {5, 9}}, {0}, ShownCell{}},
        BrailleCase{"TopLeftDot1", {{3, 3}}, {4}, {U'\u2801', 4}},
        BrailleCase{"SecondRowRightDot5", {{4, 4}, {7, 6}}, {4}, {U'\u2810', 4}},
        BrailleCase{"ThirdRowLeftDot3", {{0, 7}, {2, 10}}, {4}, {U'\u2804', 4}},
        BrailleCase{"BottomRowDots7And8", {{0, 11}, {7, 13}}, {4}, {U'\u28C0', 4}},
        BrailleCase{"FullCell", whole_cell(), {10}, {U'\u28FF', 10}},
        BrailleCase{
            "ColourOfMostPixels", {{0, 0}, {1, 0}, {2, 0}, {4, 13}}, {2, 2, 2, 4}, {U'\u2881', 2}},
        BrailleCase{"ZeroPixelsDoNotCount", {{0, 0}, {1, 0}, {4, 13}}, {0, 0, 4}, {U'\u2880', 4}}),
    test_names::by_name);

TEST(Braille, ACharacterHidesTheDrawingOverIt) {
  ScreenModel model;
  model.reset();
  model.set_color(11);
  model.put('A');
  model.draw_pixel(1, 1, 4);
  EXPECT_EQ(shown_cell(model, 1, 1), (ShownCell{U'A', 11}));
}

TEST(Braille, TheTerminalReceivesThePatternAsUtf8InItsColour) {
  const test_pty::Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.truecolor = true, .handle_signals = false});
  pty.output();
  ScreenModel model;
  model.reset();
  model.draw_pixel(0, 0, 4);    // dot 1 of row 1, column 1, red
  model.draw_pixel(15, 27, 2);  // dot 8 of row 2, column 2, green
  terminal.present(model);
  const std::string sent = pty.output();
  EXPECT_NE(sent.find("\x1b[38;2;170;0;0m\xE2\xA0\x81"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[38;2;0;170;0m\xE2\xA2\x80"), std::string::npos);
}

}  // namespace
}  // namespace term
