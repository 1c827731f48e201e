// SPDX-License-Identifier: MIT
#include "pixels/screen_picture.h"

#include <png.h>

#include <cstddef>
#include <stdexcept>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"

namespace term {

namespace {

// Makes RGBA pictures of the canvas and moves such pictures to and from PNG files. window_picture
// samples the canvas by nearest neighbour into a 4:3 image; icon_picture calls it at eight times
// the icon's width and averages the result down, so an icon's smoothness comes from that larger
// picture. The PNG functions use libpng's simplified interface, with offset's layout of four bytes
// a pixel and no padding between rows.
constexpr int canvas_width = ScreenModel::canvas_width;
constexpr int canvas_height = ScreenModel::canvas_height;

std::size_t offset(int width, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)) *
         4;
}

// The canvas pixel under the centre of picture pixel `i` of `count` that
// span `canvas` pixels.
int source_of(int i, int count, int canvas) {
  // This is (i + 1/2) * canvas / count kept in integers, so an i below count stays below canvas.
  // With 480 picture rows on 350 canvas rows, row 479 gives 959 * 350 / 960 = 349, the last one.
  return static_cast<int>((2 * static_cast<long>(i) + 1) * canvas / (2 * static_cast<long>(count)));
}

}  // namespace

RgbaImage window_picture(const ScreenModel& model, int width) {
  const std::vector<std::uint8_t> canvas = canvas_pixels(model);
  RgbaImage image{width, width * 3 / 4, {}};
  // The offset of the row just past the last is the size of the whole buffer.
  image.rgba.resize(offset(image.width, 0, image.height));
  for (int y = 0; y < image.height; ++y) {
    const int source_y = source_of(y, image.height, canvas_height);
    for (int x = 0; x < image.width; ++x) {
      const int source_x = source_of(x, image.width, canvas_width);
      const Rgb rgb = ega_rgb(canvas[static_cast<std::size_t>(source_y * canvas_width + source_x)]);
      std::uint8_t* const pixel = &image.rgba[offset(image.width, x, y)];
      pixel[0] = rgb.r;
      pixel[1] = rgb.g;
      pixel[2] = rgb.b;
      pixel[3] = 255;
    }
  }
  return image;
}

RgbaImage icon_picture(const ScreenModel& model, int size) {
  // A large 4:3 picture first, then each icon pixel the mean of the block
  // of it that the pixel covers.
  constexpr int factor = 8;
  const RgbaImage large = window_picture(model, size * factor);
  const int height = size * 3 / 4;
  const int top = (size - height) / 2;
  // Zero bytes are transparent, and the loop fills only the middle rows: at size 16 the picture is
  // 12 rows high from row 2, leaving two clear rows above and below.
  RgbaImage icon{size, size, std::vector<std::uint8_t>(offset(size, 0, size), 0)};
  for (int y = 0; y < height; ++y) {
    // Each block ends where the next begins, so no row is skipped or counted twice when the
    // heights don't divide evenly. At size 18, 108 rows go into 13: row 2 takes 16 to 23, row 3
    // takes 24 to 32.
    const int y0 = y * large.height / height;
    const int y1 = (y + 1) * large.height / height;
    for (int x = 0; x < size; ++x) {
      unsigned sums[3] = {0, 0, 0};
      unsigned count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x * factor; sx < (x + 1) * factor; ++sx) {
          const std::uint8_t* const pixel = &large.rgba[offset(large.width, sx, sy)];
          for (int c = 0; c < 3; ++c) sums[c] += pixel[c];
          ++count;
        }
      }
      std::uint8_t* const out = &icon.rgba[offset(size, x, top + y)];
      // Adding half of count rounds to nearest: with 64 pixels, a sum of 100 gives 132 / 64 = 2.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
      out[3] = 255;
    }
  }
  return icon;
}

void write_png(const RgbaImage& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write the PNG image " + path + ": " + png.message);
  }
}

RgbaImage read_png(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    throw std::runtime_error("cannot read the PNG image " + path + ": " + png.message);
  }
  // Set after the header is read, which fills in the file's own format, and before the size is
  // computed from it; libpng then converts any file to RGBA.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot read the PNG image " + path + ": " + png.message);
  }
  return image;
}

}  // namespace term
