// SPDX-License-Identifier: MIT
// Sixel images read back, as a terminal paints them: the raster size, and
// per pixel the colour register it was painted in.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_sixel {

// A sixel image read back: its raster size and, per pixel, the RGB it was
// painted in (percent values as sent), or none.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<int> pixel;  // colour register per pixel, -1 where none was painted
  std::vector<std::array<int, 3>> registers = std::vector<std::array<int, 3>>(256, {-1, -1, -1});
  int at(int x, int y) const { return pixel[static_cast<std::size_t>(y * width + x)]; }
};

inline int number(std::string_view s, std::size_t& i) {
  int value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return value;
}

inline Decoded decode(std::string_view image) {
  const std::string_view start = "\x1bP0;1;0q";
  if (!image.starts_with(start) || !image.ends_with("\x1b\\")) {
    throw std::runtime_error("not a DCS sixel string");
  }
  const std::string_view s = image.substr(start.size(), image.size() - start.size() - 2);
  Decoded d;
  std::size_t i = 0;
  if (s.empty() || s[0] != '"') throw std::runtime_error("no raster attributes");
  ++i;
  const int pan = number(s, i);
  ++i;
  const int pad = number(s, i);
  ++i;
  d.width = number(s, i);
  ++i;
  d.height = number(s, i);
  if (pan != 1 || pad != 1) throw std::runtime_error("aspect not 1:1");
  d.pixel.assign(static_cast<std::size_t>(d.width * d.height), -1);
  int color = 0;
  int x = 0;
  int band = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      color = number(s, i);
      if (i < s.size() && s[i] == ';') {
        ++i;
        if (number(s, i) != 2) throw std::runtime_error("not an RGB colour");
        for (int& v : d.registers[static_cast<std::size_t>(color)]) {
          ++i;
          v = number(s, i);
        }
      }
      continue;
    }
    if (c == '$' || c == '-') {
      x = 0;
      if (c == '-') ++band;
      ++i;
      continue;
    }
    int count = 1;
    if (c == '!') {
      ++i;
      count = number(s, i);
    }
    const int bits = s[i++] - '?';
    if (bits < 0 || bits > 63) throw std::runtime_error("not a sixel character");
    for (int k = 0; k < count; ++k, ++x) {
      for (int b = 0; b < 6; ++b) {
        if ((bits & (1 << b)) == 0) continue;
        const int y = band * 6 + b;
        if (x >= d.width || y >= d.height) throw std::runtime_error("a pixel outside the image");
        d.pixel[static_cast<std::size_t>(y * d.width + x)] = color;
      }
    }
  }
  return d;
}

}  // namespace test_sixel
