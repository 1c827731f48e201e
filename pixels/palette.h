// SPDX-License-Identifier: MIT
// The 16 colours of the canvas: the EGA default palette, in which each of
// red, green and blue has one of four levels. Every presentation shows a
// colour number through this one table.
#pragma once

#include <array>
#include <cstdint>

namespace term {

// Red, green and blue levels 0..3 of each colour number.
// clang-format off
inline constexpr std::array<std::array<int, 3>, 16> ega_levels = {{
    {0, 0, 0}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2},
    {2, 0, 0}, {2, 0, 2}, {2, 1, 0}, {2, 2, 2},
    {1, 1, 1}, {1, 1, 3}, {1, 3, 1}, {1, 3, 3},
    {3, 1, 1}, {3, 1, 3}, {3, 3, 1}, {3, 3, 3},
}};
// clang-format on

// The 8-bit intensity of each level: off, one third, two thirds, full.
inline constexpr std::array<int, 4> level_value = {0x00, 0x55, 0xAA, 0xFF};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb ega_rgb(std::uint8_t color) {
  const auto& levels = ega_levels[color & 0x0F];
  const auto value = [](int level) {
    return static_cast<std::uint8_t>(level_value[static_cast<std::size_t>(level)]);
  };
  return Rgb{value(levels[0]), value(levels[1]), value(levels[2])};
}

}  // namespace term
