// SPDX-License-Identifier: MIT
// The canvas scaled to a window's picture: below the canvas's size no pixel
// row or column is lost, a one-pixel line stays plainly visible wherever it
// falls, the palette's colours stay exact over areas of one colour, light
// adds up as on the display, and the picture pixels redrawn for a changed
// canvas pixel are exactly those that show it.
#include "pixels/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pixels/palette.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

struct AxisCase {
  const char* name;
  int source;
  int target;
};

class ScaleAxisTest : public testing::TestWithParam<AxisCase> {};

// The partial redraw rests on this: what is drawn again for a changed canvas
// pixel, begin(s) to end(s), is every picture pixel that reads it and no
// other; and a picture pixel's weights are the whole of it.
TEST_P(ScaleAxisTest, ThePicturePixelsOfACanvasPixelAreThoseThatReadIt) {
  const AxisCase& c = GetParam();
  const ScaleAxis axis(c.source, c.target);
  std::vector<std::vector<int>> readers(static_cast<std::size_t>(c.source));
  for (int t = 0; t < c.target; ++t) {
    int sum = 0;
    for (const ScaleAxis::Tap tap : axis.taps(t)) {
      ASSERT_GE(tap.source, 0) << t;
      ASSERT_LT(tap.source, c.source) << t;
      EXPECT_GT(tap.weight, 0) << t;
      sum += tap.weight;
      readers[static_cast<std::size_t>(tap.source)].push_back(t);
    }
    EXPECT_EQ(sum, axis.total()) << "picture pixel " << t;
  }
  for (int s = 0; s < c.source; ++s) {
    const std::vector<int>& read_by = readers[static_cast<std::size_t>(s)];
    // No canvas row or column is left out.
    ASSERT_FALSE(read_by.empty()) << "canvas pixel " << s << " is shown nowhere";
    EXPECT_EQ(axis.begin(s), read_by.front()) << "canvas pixel " << s;
    EXPECT_EQ(axis.end(s), read_by.back() + 1) << "canvas pixel " << s;
    EXPECT_EQ(static_cast<int>(read_by.size()), read_by.back() + 1 - read_by.front()) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleAxisTest,
    testing::Values(AxisCase{"WidthHalf", 640, 320}, AxisCase{"Width400", 640, 400},
                    AxisCase{"Width447", 640, 447}, AxisCase{"WidthOneShort", 640, 639},
                    AxisCase{"WidthSame", 640, 640}, AxisCase{"WidthDouble", 640, 1280},
                    AxisCase{"Height240", 350, 240}, AxisCase{"Height300", 350, 300},
                    AxisCase{"HeightOneShort", 350, 349}, AxisCase{"Height480", 350, 480}),
    test_names::by_name);

struct SizeCase {
  const char* name;
  int width;
  int height;
};

// Smaller than the canvas, the sizes of a small window's picture.
const auto small_sizes =
    testing::Values(SizeCase{"Half", 320, 175}, SizeCase{"Point7", 448, 245},
                    SizeCase{"Window400x300", 400, 300}, SizeCase{"Minimum320x240", 320, 240});

class SmallPictureTest : public testing::TestWithParam<SizeCase> {};

constexpr std::uint8_t red = 4;  // the colour of the graphs' crossing lines

// A red line one canvas pixel wide at each position of two cycles of the
// nearest neighbour's dropped columns and rows: a picture pixel that shows
// it has at least half of the red of the palette's red (0xAA), and every
// picture pixel that shows no part of it stays black.
TEST_P(SmallPictureTest, AOnePixelLineStaysVisibleWhereverItFalls) {
  const SizeCase& c = GetParam();
  const PictureScale scale(c.width, c.height);
  const std::uint8_t full = ega_rgb(red).r;
  for (int at = 96; at < 112; ++at) {
    const auto vertical = [&](int x, int) { return x == at ? red : std::uint8_t{0}; };
    const auto horizontal = [&](int, int y) { return y == at ? red : std::uint8_t{0}; };
    const int middle_row = c.height / 2;
    const int middle_column = c.width / 2;
    std::uint8_t brightest_column = 0;
    for (int px = 0; px < c.width; ++px) {
      const Rgb rgb = scale.pixel(px, middle_row, vertical);
      const bool shows = px >= scale.columns().begin(at) && px < scale.columns().end(at);
      if (!shows) {
        EXPECT_EQ(rgb, Rgb{}) << "column " << px << ", line at x " << at;
      }
      EXPECT_EQ(rgb.g, 0);
      brightest_column = std::max(brightest_column, rgb.r);
    }
    EXPECT_GE(brightest_column, full / 2) << "the line at x " << at << " fades";
    std::uint8_t brightest_row = 0;
    for (int py = 0; py < c.height; ++py) {
      const Rgb rgb = scale.pixel(middle_column, py, horizontal);
      const bool shows = py >= scale.rows().begin(at) && py < scale.rows().end(at);
      if (!shows) {
        EXPECT_EQ(rgb, Rgb{}) << "row " << py << ", line at y " << at;
      }
      brightest_row = std::max(brightest_row, rgb.r);
    }
    EXPECT_GE(brightest_row, full / 2) << "the line at y " << at << " fades";
  }
}

// An area of one colour keeps the palette's exact levels, however the
// weights of its picture pixels fall.
TEST_P(SmallPictureTest, AnAreaOfOneColourKeepsItsExactColour) {
  const SizeCase& c = GetParam();
  const PictureScale scale(c.width, c.height);
  for (int color = 0; color < 16; ++color) {
    const auto fill = [&](int, int) { return static_cast<std::uint8_t>(color); };
    for (int px = 0; px < c.width; ++px) {
      ASSERT_EQ(scale.pixel(px, c.height / 3, fill), ega_rgb(static_cast<std::uint8_t>(color)))
          << "colour " << color << ", column " << px;
    }
    for (int py = 0; py < c.height; ++py) {
      ASSERT_EQ(scale.pixel(c.width / 3, py, fill), ega_rgb(static_cast<std::uint8_t>(color)))
          << "colour " << color << ", row " << py;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallPictureTest, small_sizes, test_names::by_name);

// Light adds up as on the display: white and black columns side by side at
// half size give half the light, whose display value is about 188, not the
// 128 of averaged display values, which would dim every averaged stroke.
TEST(PictureScale, AveragesInLinearLight) {
  const PictureScale scale(320, 240);
  const auto stripes = [](int x, int) { return static_cast<std::uint8_t>(x % 2 == 0 ? 15 : 0); };
  const Rgb rgb = scale.pixel(100, 100, stripes);
  EXPECT_NEAR(rgb.r, 188, 1);
  EXPECT_EQ(rgb.g, rgb.r);
  EXPECT_EQ(rgb.b, rgb.r);
}

// At the canvas's size and above nothing is averaged: each picture pixel is
// the colour of the canvas pixel whose span s * T / S .. (s + 1) * T / S
// (rounded down) holds it, as the window has always scaled.
TEST(PictureScale, AtFullSizeAndAboveEachPixelShowsTheCanvasPixelItFallsOn) {
  const auto shown = [](int t, int source, int target) {
    int s = 0;
    while ((s + 1) * target / source <= t) ++s;
    return s;
  };
  const auto checks = [](int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 16); };
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 960}}) {
    const PictureScale scale(width, height);
    EXPECT_FALSE(scale.averages());
    for (int py = 0; py < height; py += 7) {
      for (int px = 0; px < width; px += 3) {
        const std::uint8_t want = checks(shown(px, 640, width), shown(py, 350, height));
        ASSERT_EQ(scale.pixel(px, py, checks), ega_rgb(want)) << px << "," << py;
      }
    }
  }
}

}  // namespace
}  // namespace term
