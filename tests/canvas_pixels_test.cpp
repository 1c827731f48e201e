// SPDX-License-Identifier: MIT
// The canvas as pixels and its PNG image: glyphs from the console font in
// their cell's colour, drawn pixels over them, blanks over drawing, and the
// exact palette levels in the image.
#include "pixels/canvas_pixels.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/screen_model.h"
#include "pixels/glyph_table.h"
#include "pixels/png_image.h"
#include "support/palette.h"

namespace term {
namespace {

constexpr int W = ScreenModel::canvas_width;
constexpr int H = ScreenModel::canvas_height;

std::uint8_t at(const std::vector<std::uint8_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * W + x)];
}

void write_at(ScreenModel& model, int row, int col, char c, int color) {
  model.set_color(color);
  model.locate(row, col);
  model.put(c);
}

// Two glyphs of the 8 x 14 console font, rows top to bottom, '#' lit.
// clang-format off
const std::array<const char*, 14> glyph_F = {
    "........", "........", ".######.", ".#......", ".#......", ".#......", ".####...",
    ".#......", ".#......", ".#......", ".#......", ".#......", "........", "........"};
const std::array<const char*, 14> glyph_7 = {
    "........", "........", ".######.", "......#.", "......#.", ".....#..", ".....#..",
    "....#...", "....#...", "...#....", "...#....", "...#....", "........", "........"};
// clang-format on

TEST(CanvasPixels, CharactersShowTheirGlyphInTheirColourAndAllElseIsBlack) {
  struct Placed {
    int row, col;
    char ch;
    int color;
    const std::array<const char*, 14>& shape;
  };
  const std::vector<Placed> placed = {{1, 1, 'F', 14, glyph_F}, {25, 80, '7', 2, glyph_7}};
  ScreenModel model;
  std::vector<std::uint8_t> expected(canvas_pixel_count, 0);
  for (const Placed& p : placed) {
    write_at(model, p.row, p.col, p.ch, p.color);
    for (int dy = 0; dy < 14; ++dy) {
      for (int dx = 0; dx < 8; ++dx) {
        if (p.shape[static_cast<std::size_t>(dy)][dx] == '#') {
          const int x = (p.col - 1) * 8 + dx;
          const int y = (p.row - 1) * 14 + dy;
          expected[static_cast<std::size_t>(y * W + x)] = static_cast<std::uint8_t>(p.color);
        }
      }
    }
  }
  EXPECT_EQ(canvas_pixels(model), expected);
}

TEST(CanvasPixels, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<Glyph> seen;
  for (int c = 33; c <= 126; ++c) {
    const Glyph& g = glyph(static_cast<char>(c));
    EXPECT_NE(g, Glyph{}) << "no glyph for '" << static_cast<char>(c) << "'";
    EXPECT_TRUE(seen.insert(g).second) << "'" << static_cast<char>(c) << "' repeats a glyph";
  }
  EXPECT_EQ(glyph(' '), Glyph{});
}

TEST(CanvasPixels, DrawnPixelsShowOverTextAndBlanksClearDrawing) {
  ScreenModel model;
  write_at(model, 3, 5, 'F', 15);              // cell pixels x 32..39, y 28..41
  const int lit_x = 32 + 1, lit_y = 28 + 2;    // a lit pixel of 'F'
  const int dark_x = 32 + 5, dark_y = 28 + 8;  // a dark one
  model.draw_pixel(lit_x, lit_y, 4);
  model.draw_pixel(dark_x, dark_y, 10);
  model.draw_pixel(300, 200, 5);  // on no text
  auto pixels = canvas_pixels(model);
  EXPECT_EQ(at(pixels, lit_x, lit_y), 4);
  EXPECT_EQ(at(pixels, dark_x, dark_y), 10);
  EXPECT_EQ(at(pixels, 300, 200), 5);
  EXPECT_EQ(at(pixels, lit_x + 1, lit_y), 15);  // the rest of the glyph is kept
  EXPECT_EQ(at(pixels, dark_x + 1, dark_y), 0);

  // A blank over the drawing: the whole cell is black again, the drawing
  // beside it stays.
  model.draw_pixel(40, 28, 12);  // first pixel of the next cell
  write_at(model, 3, 5, ' ', 15);
  pixels = canvas_pixels(model);
  for (int y = 28; y < 42; ++y) {
    for (int x = 32; x < 40; ++x) EXPECT_EQ(at(pixels, x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(at(pixels, 40, 28), 12);
  EXPECT_EQ(at(pixels, 300, 200), 5);
}

TEST(PngImage, ReadsBackAsTheCanvasInTheExactPalette) {
  ScreenModel model;
  const std::string text = "Unit cost 895.5311";
  for (std::size_t i = 0; i < text.size(); ++i) {
    write_at(model, 12, 10 + static_cast<int>(i), text[i], 1 + static_cast<int>(i % 15));
  }
  for (int c = 0; c < 16; ++c) {
    for (int x = 0; x < 40; ++x)
      model.draw_pixel(c * 40 + x, 300 + c, static_cast<std::uint8_t>(c));
  }
  const auto path = std::filesystem::temp_directory_path() /
                    ("canvas_pixels_test_" + std::to_string(::getpid()) + ".png");
  write_png(model, path.string());

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  ASSERT_EQ(image.width, static_cast<png_uint_32>(W));
  ASSERT_EQ(image.height, static_cast<png_uint_32>(H));
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
  std::filesystem::remove(path);

  const auto pixels = canvas_pixels(model);
  int differing = 0;
  for (std::size_t i = 0; i < canvas_pixel_count; ++i) {
    const auto& want = test_palette::rgb[pixels[i]];
    for (std::size_t k = 0; k < 3; ++k) {
      if (rgb[i * 3 + k] != want[k]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace term
