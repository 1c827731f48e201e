// SPDX-License-Identifier: MIT
// Lines and points on the canvas: rounding, clipping, the pixels of a line,
// how text and drawing share the cells, and the faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/terminal.h"
#include "scripted/scripted.h"
#include "support/screen_checks.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

using screen_checks::drawn_pixels;
using screen_checks::Pixel;
using screen_checks::Pixels;

// drawn_by() selects this colour and checks for it, so a test that passes a colour of its own to
// plot_point has to pass this one.
constexpr int line_color = 14;

// The pixels `draw` sets on a fresh graphics screen in colour 14; each must be
// in that colour.
Pixels drawn_by(const std::function<void()>& draw) {
  ScriptedPresentation display;
  // A fault in draw() ends the run with status 1, as DrawingFault shows, so the check for 0 below
  // also catches a call that should have been accepted.
  const int status = run_scripted(display, [&] {
    set_graphics_screen();
    set_color(line_color);
    draw();
  });
  EXPECT_EQ(status, 0);
  Pixels drawn = drawn_pixels(display.shown());
  for (const auto& [x, y] : drawn) EXPECT_EQ(display.shown().drawn_pixel(x, y), line_color);
  return drawn;
}

struct LineCase {
  const char* name;
  // The ends are rounded to the nearest pixel, halves to the even one: from 100.5, 10.5 to 101.5,
  // 10.5 the line runs from 100, 10 to 102, 10, which is three pixels.
  Single x1, y1, x2, y2;
  // The pixels left after clipping, both ends included: x 100 to 600 gives 501, and -200 to 300
  // gives 301, from x 0 on.
  std::size_t count;
  // The two end pixels after clipping, by the smaller x first; unused when
  // nothing is drawn.
  Pixel from{}, to{};
  // Every pixel, where the case pins the line's shape.
  std::vector<Pixel> exactly{};
};

class Line : public testing::TestWithParam<LineCase> {};

// Each line is drawn twice on fresh screens, the second time with its ends swapped. The two pixel
// sets must be equal, so the later checks need to look at one of them only.
TEST_P(Line, DrawsTheClippedLineTheSameFromEitherEnd) {
  const LineCase& c = GetParam();
  const Pixels forward = drawn_by([&] { draw_line(c.x1, c.y1, c.x2, c.y2); });
  const Pixels backward = drawn_by([&] { draw_line(c.x2, c.y2, c.x1, c.y1); });
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward.size(), c.count);
  // Without pixels, from and to are still their defaults of 0, 0, which the checks below would
  // look for in vain.
  if (c.count == 0) return;
  // Clipping keeps the slope: the line from -200, 50 to 300, 150 reaches x 0 at y 50 + 200 * 100 /
  // 500 = 90, so its first pixel is 0, 90.
  EXPECT_TRUE(forward.contains(c.from));
  EXPECT_TRUE(forward.contains(c.to));
  // One pixel per step along the longer axis, inside the box of the ends.
  const int span = std::max(c.to.first - c.from.first, std::abs(c.to.second - c.from.second));
  // For the line from 0, 0 to 1, 3 the span is the larger of 1 and 3, so four pixels. The x
  // difference needs no abs because from has the smaller x.
  EXPECT_EQ(forward.size(), static_cast<std::size_t>(span) + 1);
  for (const auto& [x, y] : forward) {
    EXPECT_TRUE(x >= c.from.first && x <= c.to.first) << x << "," << y;
    // A falling line has the larger y in from, as 10, 13 to 13, 10 does, hence the min and max.
    EXPECT_TRUE(y >= std::min(c.from.second, c.to.second) &&
                y <= std::max(c.from.second, c.to.second))
        << x << "," << y;
  }
  if (!c.exactly.empty()) {
    EXPECT_EQ(forward, Pixels(c.exactly.begin(), c.exactly.end()));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    testing::Values(
        LineCase{"Row10From100To600", 100, 10, 600, 10, 501, {100, 10}, {600, 10}},
        LineCase{"HorizontalFromMinus200To300", -200, 20, 300, 20, 301, {0, 20}, {300, 20}},
        LineCase{"SlopingFromMinus200To300", -200, 50, 300, 150, 301, {0, 90}, {300, 150}},
        LineCase{"EntirelyAboveTheCanvas", 10, -5, 600, -50, 0},
        LineCase{"PastTheCornerOutside", 630, -10, 660, 20, 0},
        LineCase{"EdgeCrossingRoundedToNearest", -10, 0, 20, 20, 21, {0, 7}, {20, 20}},
        LineCase{"BothEndsClipped", -320, -175, 960, 525, 639, {0, 0}, {638, 349}},
        LineCase{"AlongTheBottomEdge", 0, 349, 639, 349, 640, {0, 349}, {639, 349}},
        LineCase{"HorizontalAcrossThe32BitRange", -2147483648.0f, 5, 2147483520.0f, 5,
                 640, {0, 5}, {639, 5}},
        LineCase{"VerticalFarBeyondTheCanvas", 7, -2e9f, 7, 2e9f, 350, {7, 0}, {7, 349}},
        LineCase{"SlopingAcrossThe32BitRange", -2147483648.0f, -2147483648.0f,
                 2147483520.0f, 2147483008.0f, 350, {256, 0}, {605, 349}},
        LineCase{"HalvesRoundedToEven", 100.5f, 10.5f, 101.5f, 10.5f, 3, {100, 10}, {102, 10}},
        LineCase{"MinusHalfRoundedToZero", -0.5f, 2.5f, -0.5f, 5.5f, 5, {0, 2}, {0, 6}},
        LineCase{"SinglePoint", 5, 5, 5, 5, 1, {5, 5}, {5, 5}},
        LineCase{"SinglePointOffTheCanvas", 640, 5, 640, 5, 0},
        LineCase{"ShallowNearestPixels", 0, 0, 3, 1, 4, {0, 0}, {3, 1},
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        LineCase{"SteepNearestPixels", 0, 0, 1, 3, 4, {0, 0}, {1, 3},
                 {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        LineCase{"Falling", 10, 13, 13, 10, 4, {10, 13}, {13, 10},
                 {{10, 13}, {11, 12}, {12, 11}, {13, 10}}}),
    test_names::by_name);
// clang-format on

struct PointCase {
  const char* name;
  Single x, y;
  bool drawn;
  // Read only when drawn is true.
  Pixel at{};
};

class Point : public testing::TestWithParam<PointCase> {};

TEST_P(Point, SetsTheRoundedPixelWhenItIsOnTheCanvas) {
  const PointCase& c = GetParam();
  const Pixels drawn = drawn_by([&] { plot_point(c.x, c.y, line_color); });
  // Comparing whole sets also rules out stray pixels beside the expected one; a point off the
  // canvas must leave the set empty and is no fault.
  EXPECT_EQ(drawn, c.drawn ? Pixels{c.at} : Pixels{});
}

// The rounded position decides whether a point is on the canvas: -0.5 becomes 0 and is drawn,
// 639.4 becomes 639, the last column, and 639.5 becomes 640 and is not drawn.
INSTANTIATE_TEST_SUITE_P(Cases, Point,
                         testing::Values(PointCase{"HalfAbove33", 33.5f, 286, true, {34, 286}},
                                         PointCase{"HalfAbove32", 32.5f, 286, true, {32, 286}},
                                         PointCase{"MinusHalf", -0.5f, 0, true, {0, 0}},
                                         PointCase{"LastPixel", 639.4f, 349.4f, true, {639, 349}},
                                         PointCase{"RoundedOffTheRight", 639.5f, 10, false},
                                         PointCase{"LeftOfTheCanvas", -1, 10, false},
                                         PointCase{"FarBelow", 10, 1e9f, false}),
                         test_names::by_name);

TEST(Drawing, EachPixelTakesTheLastColourDrawnOnIt) {
  ScriptedPresentation display;
  run_scripted(display, [] {
    set_graphics_screen();
    set_color(2);
    draw_line(0, 5, 10, 5);
    plot_point(5, 5, 4);  // its own colour; the current one stays 2
    plot_point(6, 5, 0);
    // Crosses the row drawn first at 8, 5, in the same colour; the next line crosses it at 9, 5 in
    // colour 10 and must win there.
    draw_line(8, 0, 8, 10);
    set_color(10);
    draw_line(9, 0, 9, 10);
  });
  const ScreenModel& shown = display.shown();
  EXPECT_EQ(shown.drawn_pixel(4, 5), 2);
  EXPECT_EQ(shown.drawn_pixel(5, 5), 4);
  EXPECT_EQ(shown.drawn_pixel(6, 5), 0);
  // This pixel was drawn after the two points in colours 4 and 0, so a 2 here shows that
  // plot_point left the current colour alone.
  EXPECT_EQ(shown.drawn_pixel(8, 0), 2);
  EXPECT_EQ(shown.drawn_pixel(9, 5), 10);
  EXPECT_EQ(shown.drawn_pixel(10, 5), 2);
}

// Row 2 of the text grid covers pixel rows 14 to 27, column c pixel columns
// 8(c-1) to 8c-1.
TEST(Drawing, TextOverADrawingBlanksTheWrittenCellsOnly) {
  ScriptedPresentation display;
  run_scripted(display, [] {
    set_graphics_screen();
    // Pixel row 20 lies within text row 2, so the line passes through all the cells written below.
    draw_line(0, 20, 639, 20);
    locate(2, 5);
    print_text("abc");  // columns 5 to 7: x 32 to 55
    tab_to(12);         // blanks in columns 8 to 11: x 56 to 87
  });
  Pixels expected;
  for (int x = 0; x < 640; ++x) {
    // Columns 5 to 11 are written, blanks included: 8 * 4 = 32 up to 8 * 11 - 1 = 87. The line
    // must survive on both sides of them.
    if (x < 32 || x > 87) expected.insert({x, 20});
  }
  EXPECT_EQ(drawn_pixels(display.shown()), expected);
  EXPECT_EQ(display.shown().row_line(2), "    abc");
}

TEST(Drawing, DrawingOverTextChangesOnlyItsPixels) {
  ScriptedPresentation display;
  run_scripted(display, [] {
    set_graphics_screen();
    set_color(10);
    locate(2, 5);
    print_text("abc");
    set_color(4);
    // Pixel row 15 is in text row 2 too, and x 30 to 57 overlaps the text's 32 to 55 by two pixels
    // at either end.
    draw_line(30, 15, 57, 15);
  });
  const ScreenModel& shown = display.shown();
  Pixels expected;
  for (int x = 30; x <= 57; ++x) expected.insert({x, 15});
  // The letters are not in this set: drawn_pixels() reports the line's pixels alone, while the
  // text is checked through its cells.
  EXPECT_EQ(drawn_pixels(shown), expected);
  EXPECT_EQ(shown.row_line(2), "    abc");
  // The cells keep the colour the text was printed in, although the line across them is in colour
  // 4.
  for (int col = 5; col <= 7; ++col) EXPECT_EQ(shown.cell(2, col).color, 10);
}

struct FaultCase {
  const char* name;
  std::function<void()> call;
  // How the report must begin; the test adds the name of this source file after it.
  const char* text;
};

class DrawingFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DrawingFault, EndsTheRunWithTheReportAtTheCaller) {
  // The one key answers the pause at the end of the report, "Hit any key to return to system".
  ScriptedPresentation display(keys_for(" "));
  const int status = run_scripted(display, [&] {
    set_graphics_screen();
    GetParam().call();
    // If the call returned, this line would appear in the transcript and the run would not end
    // with the fault's status.
    print_text("not reached", line_end);
  });
  EXPECT_EQ(status, 1);
  const auto lines = display.transcript();
  // Has to be an ASSERT, as lines[1] and lines[3] are read below.
  ASSERT_EQ(lines.size(), 4U);
  // The report names the place of the faulty call in this file, not one inside the drawing code.
  // The line number after the colon is left open, so the table can move.
  EXPECT_TRUE(lines[1].starts_with(std::string(GetParam().text) + " in drawing_test.cpp:"))
      << lines[1];
  EXPECT_EQ(lines[3], "Hit any key to return to system");
}

// 2147483648 is 2^31, the first value past a signed 32-bit integer, whereas Line draws with ends
// at -2147483648 and 2147483520. The last case shows that a bad colour is a fault even for a point
// off the canvas.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingFault,
    testing::Values(
        FaultCase{"LineEndPast32Bits", [] { draw_line(0, 0, 2147483648.0f, 0); }, "Overflow"},
        FaultCase{"LineEndBelow32Bits", [] { draw_line(0, -3e9f, 0, 0); }, "Overflow"},
        FaultCase{"PointPast32Bits", [] { plot_point(0, 2147483648.0f, 4); }, "Overflow"},
        FaultCase{"Colour16", [] { plot_point(10, 10, 16); }, "Illegal function call"},
        FaultCase{"ColourNegative", [] { plot_point(10, 10, -1); }, "Illegal function call"},
        FaultCase{"Colour16OffTheCanvas", [] { plot_point(-5, 1000, 16); },
                  "Illegal function call"}),
    test_names::by_name);

}  // namespace
}  // namespace term
