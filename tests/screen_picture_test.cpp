// SPDX-License-Identifier: MIT
// The pictures of the screen for people: the 4:3 picture takes each pixel
// from the canvas pixel under its centre, the icon averages it into a
// square with transparent bands, and both survive a PNG file unchanged.
#include "pixels/screen_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "pixels/palette.h"

namespace term {
namespace {

std::array<std::uint8_t, 4> at(const RgbaImage& image, int x, int y) {
  const auto i = static_cast<std::size_t>(y * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

std::array<std::uint8_t, 4> opaque(std::uint8_t color) {
  const Rgb rgb = ega_rgb(color);
  return {rgb.r, rgb.g, rgb.b, 255};
}

TEST(WindowPicture, TakesTheCanvasPixelUnderEachCentre) {
  ScreenModel model;
  model.draw_pixel(0, 0, 14);
  model.draw_pixel(639, 349, 12);
  // Picture rows 1 and 2 have their centres over canvas row 1 (at 1.09 and
  // 1.82), row 3 over canvas row 2 (2.55), row 4 over canvas row 3.
  model.draw_pixel(320, 1, 10);
  model.draw_pixel(320, 2, 11);
  const RgbaImage picture = window_picture(model, 640);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_EQ(at(picture, 0, 0), opaque(14));
  EXPECT_EQ(at(picture, 639, 479), opaque(12));
  EXPECT_EQ(at(picture, 320, 1), opaque(10));
  EXPECT_EQ(at(picture, 320, 2), opaque(10));
  EXPECT_EQ(at(picture, 320, 3), opaque(11));
  EXPECT_EQ(at(picture, 320, 4), opaque(0));
  EXPECT_EQ(at(picture, 1, 0), opaque(0));
}

TEST(IconPicture, IsTheAveragedPictureBetweenTransparentBands) {
  ScreenModel model;
  for (int y = 0; y < ScreenModel::canvas_height; ++y) {
    for (int x = 0; x < ScreenModel::canvas_width / 2; ++x) model.draw_pixel(x, y, 15);
  }
  const RgbaImage icon = icon_picture(model, 64);
  ASSERT_EQ(icon.width, 64);
  ASSERT_EQ(icon.height, 64);
  // 64 x 48 in the middle: rows 8 to 55.
  EXPECT_EQ(at(icon, 10, 7)[3], 0);
  EXPECT_EQ(at(icon, 10, 56)[3], 0);
  EXPECT_EQ(at(icon, 10, 8), opaque(15));
  EXPECT_EQ(at(icon, 63, 55), opaque(0));
  // The column across the edge of the white half averages both.
  const ScreenModel half_pixel = [] {
    ScreenModel m;
    for (int y = 0; y < ScreenModel::canvas_height; ++y) {
      for (int x = 0; x < 5; ++x) m.draw_pixel(x, y, 15);
    }
    return m;
  }();
  const auto edge = at(icon_picture(half_pixel, 64), 0, 30);
  EXPECT_EQ(edge[3], 255);
  EXPECT_GT(edge[0], 0);
  EXPECT_LT(edge[0], 255);
}

TEST(PngFile, KeepsAnImageAsItWas) {
  ScreenModel model;
  for (int x = 0; x < 100; ++x) model.draw_pixel(x, x, static_cast<std::uint8_t>(x % 16));
  const RgbaImage icon = icon_picture(model, 64);
  const std::string path = testing::TempDir() + "picture_test.png";
  write_png(icon, path);
  EXPECT_EQ(read_png(path), icon);
}

TEST(PngFile, MissingFileIsAnError) {
  EXPECT_THROW(read_png(testing::TempDir() + "no_such_picture.png"), std::runtime_error);
}

}  // namespace
}  // namespace term
