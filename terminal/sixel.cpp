// SPDX-License-Identifier: MIT
#include "terminal/sixel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "pixels/palette.h"

namespace term {

namespace {

constexpr int canvas_w = ScreenModel::canvas_width;
constexpr int canvas_h = ScreenModel::canvas_height;

void append_int(std::string& out, int value) {
  out += std::to_string(value);
}

// A run of one sixel character: repeated up to three times, else "!count".
void append_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    append_int(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::uint8_t scaled_pixel(const std::uint8_t* canvas, int x, int y, CellSize cell) {
  // Both cell sizes must be above 0, as the image sizes are divisors below.
  const int image_w = ScreenModel::width * cell.width;
  const int image_h = ScreenModel::rows * cell.height;
  const int x0 = x * canvas_w / image_w;
  const int y0 = y * canvas_h / image_h;
  const std::uint8_t nearest = canvas[static_cast<std::size_t>(y0 * canvas_w + x0)];
  if (nearest != 0) return nearest;
  // With cells 4 pixels wide the image is 320 across, so x = 1 stands for canvas columns 2 and 3
  // (x0 = 2, x1 = 4). In an enlarged image the quotient can equal x0, and max keeps the block at
  // least one pixel wide.
  const int x1 = std::max(x0 + 1, (x + 1) * canvas_w / image_w);
  const int y1 = std::max(y0 + 1, (y + 1) * canvas_h / image_h);
  for (int sy = y0; sy < y1; ++sy) {
    for (int sx = x0; sx < x1; ++sx) {
      const std::uint8_t pixel = canvas[static_cast<std::size_t>(sy * canvas_w + sx)];
      if (pixel != 0) return pixel;
    }
  }
  return 0;
}

std::string sixel_image(const std::uint8_t* canvas, const CellArea& area, CellSize cell,
                        const Palette& palette, ImageOrigin origin) {
  const int left = (area.first_col - 1) * cell.width;
  const int top = (area.first_row - 1) * cell.height;
  // w and h are the right and bottom edges on the screen, not sizes: columns 3 to 5 at width 10
  // give left 20, w 50 and area_w 30.
  const int w = area.last_col * cell.width;
  const int h = area.last_row * cell.height;
  const int area_w = w - left;
  // The image's top left corner in the terminal's pixels.
  const int origin_x = origin == ImageOrigin::area ? left : 0;
  const int origin_y = origin == ImageOrigin::area ? top : 0;
  // The area's pixels; the image's pixels above and left of it are left
  // out.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(area_w) *
                                  static_cast<std::size_t>(h - top));
  std::array<bool, 16> used{};
  for (int y = top; y < h; ++y) {
    for (int x = left; x < w; ++x) {
      // The mask keeps the number within the 16 entries of used and palette.
      const std::uint8_t color = scaled_pixel(canvas, x, y, cell) & 0x0F;
      image[static_cast<std::size_t>((y - top) * area_w + (x - left))] = color;
      used[color] = true;
    }
  }

  // P2 = 1: pixels the image leaves out keep what the terminal shows there.
  std::string out = "\x1bP0;1;0q\"1;1;";
  append_int(out, w - origin_x);
  out += ';';
  append_int(out, h - origin_y);
  for (int color = 0; color < 16; ++color) {
    if (!used[static_cast<std::size_t>(color)]) continue;
    out += '#';
    append_int(out, color);
    out += ";2";
    const Rgb rgb = palette[static_cast<std::size_t>(color)];
    for (const int value : {int{rgb.r}, int{rgb.g}, int{rgb.b}}) {
      out += ';';
      // Adding 127 rounds to the nearest percent: 170 gives 17127 / 255 = 67.
      append_int(out, (value * 100 + 127) / 255);  // percent
    }
  }
  std::vector<char> row(static_cast<std::size_t>(area_w));
  for (int band = 0; origin_y + band * 6 < h; ++band) {
    if (band > 0) out += '-';
    const int band_top = origin_y + band * 6;
    // The "-" above is sent even for a band that is skipped, since it moves down six rows. With
    // top = 28 and the origin at the screen's corner, bands 0 to 3 stay empty and band 4, rows 24
    // to 29, is the first with pixels.
    if (band_top + 6 <= top) continue;
    bool first = true;
    for (int color = 0; color < 16; ++color) {
      if (!used[static_cast<std::size_t>(color)]) continue;
      int last = -1;  // the last column of the area with a pixel of this colour
      for (int x = 0; x < area_w; ++x) {
        unsigned bits = 0;
        for (int dy = 0; dy < 6; ++dy) {
          const int y = band_top + dy;
          // Rows outside the area leave their bit at 0, so the terminal keeps what it shows there.
          if (y < top || y >= h) continue;
          if (image[static_cast<std::size_t>((y - top) * area_w + x)] == color) bits |= 1U << dy;
        }
        // The lowest bit is the top row of the band: pixels in its first and third rows give bits
        // 5, and '?' + 5 is 'D'.
        row[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
        if (bits != 0) last = x;
      }
      if (last < 0) continue;
      // "$" goes back to the band's left edge, so each further colour is laid over the same six
      // rows.
      if (!first) out += '$';
      first = false;
      out += '#';
      append_int(out, color);
      // Empty sixels step over the columns left of the area without painting them; with the origin
      // at the area there are none.
      if (left > origin_x) append_run(out, '?', left - origin_x);
      int x = 0;
      // Stopping at last leaves out the empty columns after this colour's final pixel.
      while (x <= last) {
        const char sixel = row[static_cast<std::size_t>(x)];
        int run = 1;
        while (x + run <= last && row[static_cast<std::size_t>(x + run)] == sixel) ++run;
        append_run(out, sixel, run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace term
