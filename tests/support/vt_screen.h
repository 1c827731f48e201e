// SPDX-License-Identifier: MIT
// A small screen emulator for the terminal presentation's output: it knows
// only the sequences the presentation may send (and fails the test on any
// other), with auto-wrap off and a scroll region, as an xterm-like terminal
// shows them. Tests play the bytes written on a pty into it and compare the
// result with the screen model. Told the size of its cells in pixels, it
// shows sixel images too, as xterm as a VT340 does: at the cursor (the
// cursor then on the row below the image, which scrolls where that is past
// the scroll region) or, in sixel display mode, at the top left corner; a
// character written into a cell takes the image's pixels there away.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The test palette beside this file (the library has a palette.h of its own).
#include "palette.h"
#include "sixel_decode.h"

namespace test_vt {

// EGA colour of each standard SGR colour 30..37 (red 31 is EGA 4, blue 34 is EGA 1...).
constexpr std::array<int, 8> ega_of_sgr = {0, 4, 2, 6, 1, 5, 3, 7};

class Emulator {
 public:
  struct Cell {
    char ch = ' ';  // the first byte of the character
    int fg = -1;
    bool black_bg = false;
    std::string text = " ";  // the whole character, in UTF-8
  };
  static constexpr int w = 80;
  static constexpr int h = 25;

  // A terminal of `height` rows (at most h): a move below its last row fails
  // the test, as a real one would land on the last row instead.
  explicit Emulator(int height = h) : lines(height), bottom(height) {}

  // The colours that 24-bit and 256-colour sequences are read as.
  const std::array<std::array<int, 3>, 16>* palette = &test_palette::rgb;

  std::array<Cell, static_cast<std::size_t>(w) * h> grid{};
  int lines = h;
  int row = 1, col = 1, top = 1, bottom = h, fg = -1;
  bool black_bg = false, cursor_visible = true, alternate = false, wrap = true;
  bool application_keypad = false;
  bool bracketed_paste = false;
  int cursor_shape = 0;

  // Sixel images: each pixel's colour register as the images painted it,
  // -1 where none did or a character took it away; empty until shown.
  int cell_w = 0;
  int cell_h = 0;
  std::vector<int> pixels;
  bool sixel_display = false;
  // An image at the cursor scrolled the screen.
  bool image_scrolled = false;
  void show_images(int cell_width, int cell_height) {
    cell_w = cell_width;
    cell_h = cell_height;
    pixels.assign(static_cast<std::size_t>(w * cell_w * h * cell_h), -1);
  }
  int& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y * w * cell_w + x)]; }
  int pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * w * cell_w + x)]; }
  // Whether every pixel of the cell is an image's.
  bool cell_is_image(int r, int c) const {
    if (pixels.empty()) return false;
    for (int y = (r - 1) * cell_h; y < r * cell_h; ++y) {
      for (int x = (c - 1) * cell_w; x < c * cell_w; ++x) {
        if (pixel(x, y) < 0) return false;
      }
    }
    return true;
  }

  Cell& at(int r, int c) { return grid[static_cast<std::size_t>((r - 1) * w + (c - 1))]; }
  const Cell& at(int r, int c) const {
    return grid[static_cast<std::size_t>((r - 1) * w + (c - 1))];
  }

  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char b = bytes[i];
      if (b == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        if (bytes[i + 1] == '=' || bytes[i + 1] == '>') {
          application_keypad = bytes[i + 1] == '=';
          ++i;
          continue;
        }
        if (bytes[i + 1] == 'P') {
          const std::size_t end = bytes.find("\x1b\\", i);
          ASSERT_NE(end, std::string::npos) << "a DCS string without its end";
          image(bytes.substr(i, end + 2 - i));
          i = end + 1;
          continue;
        }
        ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end;
      } else if (b == '\n') {
        if (row == bottom) {
          scroll();
        } else if (row < lines) {
          ++row;
        }
      } else if (b == '\r') {
        col = 1;
      } else if (b == '\b') {
        col = std::max(1, col - 1);
      } else if (b == '\a') {
      } else {
        const std::size_t length = utf8_length(bytes, i);
        ASSERT_NE(length, 0u) << "byte " << int(b) << " at " << i;
        ASSERT_FALSE(wrap) << "text while auto-wrap is on";
        at(row, col) = Cell{b, fg, black_bg, bytes.substr(i, length)};
        erase_pixels(row, row, col);
        i += length - 1;
        // Auto-wrap is off: the cursor stays in the last column.
        if (col < w) ++col;
      }
    }
  }

 private:
  // The length of the printable character at i: ASCII or a UTF-8 sequence of
  // 2 to 4 bytes; 0 for anything else.
  static std::size_t utf8_length(const std::string& bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead >= 0x20 && lead <= 0x7E) return 1;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
  }
  static std::vector<int> numbers(const std::string& params) {
    std::vector<int> n;
    std::size_t pos = 0;
    while (pos <= params.size()) {
      const std::size_t semi = std::min(params.find(';', pos), params.size());
      n.push_back(semi == pos ? 0 : std::stoi(params.substr(pos, semi - pos)));
      pos = semi + 1;
    }
    return n;
  }
  void clear() {
    for (Cell& c : grid) c = Cell{' ', -1, black_bg, " "};
    std::fill(pixels.begin(), pixels.end(), -1);
  }
  void erase_pixels(int first_row, int last_row, int only_col = 0) {
    if (pixels.empty()) return;
    for (int y = (first_row - 1) * cell_h; y < last_row * cell_h; ++y) {
      for (int x = 0; x < w * cell_w; ++x) {
        if (only_col == 0 || x / cell_w + 1 == only_col) pixel(x, y) = -1;
      }
    }
  }
  void scroll() {
    for (int r = top; r < bottom; ++r) {
      for (int c = 1; c <= w; ++c) at(r, c) = at(r + 1, c);
    }
    for (int c = 1; c <= w; ++c) at(bottom, c) = Cell{' ', -1, black_bg, " "};
    if (pixels.empty()) return;
    const auto row_pixels = static_cast<std::ptrdiff_t>(w * cell_w * cell_h);
    std::move(pixels.begin() + top * row_pixels, pixels.begin() + bottom * row_pixels,
              pixels.begin() + (top - 1) * row_pixels);
    erase_pixels(bottom, bottom);
  }
  void image(const std::string& dcs) {
    ASSERT_FALSE(pixels.empty()) << "a sixel image on a terminal that shows none";
    test_sixel::Decoded d;
    try {
      d = test_sixel::decode(dcs);
    } catch (const std::exception& error) {
      FAIL() << error.what();
    }
    const int x0 = sixel_display ? 0 : (col - 1) * cell_w;
    const int y0 = sixel_display ? 0 : (row - 1) * cell_h;
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        if (d.at(x, y) < 0) continue;
        ASSERT_TRUE(x0 + x < w * cell_w && y0 + y < lines * cell_h) << "a pixel off the screen";
        pixel(x0 + x, y0 + y) = d.at(x, y);
      }
    }
    if (sixel_display) return;
    // The cursor goes to the row below the image's last.
    row += (d.height + cell_h - 1) / cell_h - 1;
    ASSERT_LE(row, lines) << "an image below the screen";
    if (row == bottom) {
      scroll();
      image_scrolled = true;
    } else if (row < lines) {
      ++row;
    }
  }
  void csi(const std::string& params, char final_byte) {
    if (!params.empty() && params[0] == '?') {
      const int mode = std::stoi(params.substr(1));
      const bool on = final_byte == 'h';
      ASSERT_TRUE(final_byte == 'h' || final_byte == 'l');
      if (mode == 1049) {
        alternate = on;
        if (on) clear();
      } else if (mode == 7) {
        wrap = on;
      } else if (mode == 25) {
        cursor_visible = on;
      } else if (mode == 2004) {
        bracketed_paste = on;
      } else if (mode == 80) {
        sixel_display = on;
      } else {
        FAIL() << "mode " << mode;
      }
      return;
    }
    if (final_byte == 'q') {
      ASSERT_EQ(params.back(), ' ');
      cursor_shape = std::stoi(params);
      return;
    }
    const std::vector<int> n = numbers(params);
    switch (final_byte) {
      case 'H':
        row = std::max(1, n[0]);
        col = n.size() > 1 ? n[1] : 1;
        ASSERT_TRUE(row <= lines && col >= 1 && col <= w) << params;
        break;
      // Relative moves: a count of 0 or none is 1; up and down stop at the
      // scroll region's edge when they start inside it.
      case 'A':
        ASSERT_EQ(n.size(), 1u) << params;
        row = std::max(row >= top ? top : 1, row - std::max(n[0], 1));
        break;
      case 'B':
        ASSERT_EQ(n.size(), 1u) << params;
        row = std::min(row <= bottom ? bottom : lines, row + std::max(n[0], 1));
        break;
      case 'C':
        ASSERT_EQ(n.size(), 1u) << params;
        col = std::min(w, col + std::max(n[0], 1));
        break;
      case 'D':
        ASSERT_EQ(n.size(), 1u) << params;
        col = std::max(1, col - std::max(n[0], 1));
        break;
      case 'J':
        ASSERT_EQ(n[0], 2);
        clear();
        break;
      case 'r':
        top = params.empty() ? 1 : n[0];
        bottom = params.empty() ? lines : n[1];
        row = 1;
        col = 1;
        break;
      case 'm':
        sgr(n);
        break;
      default:
        FAIL() << "CSI " << params << final_byte;
    }
  }
  void sgr(const std::vector<int>& n) {
    if (n[0] == 38 || n[0] == 48) {
      // 24-bit, or an entry of the 256-colour palette beyond the standard
      // colours.
      ASSERT_TRUE(n.size() > 1 && (n[1] == 2 || n[1] == 5));
      ASSERT_EQ(n.size(), n[1] == 5 ? 3u : 5u);
      if (n[1] == 5) {
        ASSERT_GE(n[2], 16);
      }
      const std::array<int, 3> rgb =
          n[1] == 5 ? test_palette::xterm_256_rgb(n[2]) : std::array<int, 3>{n[2], n[3], n[4]};
      if (n[0] == 48) {
        black_bg = rgb == std::array<int, 3>{0, 0, 0};
        return;
      }
      fg = -1;
      for (int i = 0; i < 16; ++i) {
        if ((*palette)[static_cast<std::size_t>(i)] == rgb) fg = i;
      }
      return;
    }
    ASSERT_EQ(n.size(), 1u);
    const int v = n[0];
    // The terminal's own colours show another palette's only by chance.
    if (v != 0) {
      ASSERT_EQ(palette, &test_palette::rgb) << "SGR " << v;
    }
    if (v == 0) {
      fg = -1;
      black_bg = false;
    } else if (v == 40) {
      black_bg = true;
    } else if (v >= 30 && v <= 37) {
      fg = ega_of_sgr[static_cast<std::size_t>(v - 30)];
    } else if (v >= 90 && v <= 97) {
      fg = ega_of_sgr[static_cast<std::size_t>(v - 90)] + 8;
    } else {
      FAIL() << "SGR " << v;
    }
  }
};

}  // namespace test_vt
