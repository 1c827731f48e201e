// SPDX-License-Identifier: MIT
// The 16 colours of the canvas: the EGA default palette, in which each of
// red, green and blue has one of four levels. Every presentation shows a
// colour number through this one table, or, where the user asks for high
// contrast (--contrast high, the page's setting), through the high-contrast
// palette below.
#pragma once

#include <array>
#include <cstddef>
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

// How the colour numbers are shown: the EGA palette, or the high-contrast one.
enum class Contrast { normal, high };

using Palette = std::array<Rgb, 16>;

inline constexpr Palette ega_palette = [] {
  Palette palette{};
  for (std::size_t c = 0; c < palette.size(); ++c)
    palette[c] = ega_rgb(static_cast<std::uint8_t>(c));
  return palette;
}();

// For low vision: the background stays black, and every other colour has a
// contrast ratio of at least 4.5:1 against it (the dark blue of the EGA
// palette has 1.6:1, its dark grey 2.9:1), keeps its hue, and stays
// plainly apart from all the others (a CIEDE2000 difference of 16 or more
// between any two, the dark and light kin of a hue included). Each is a
// colour of the 256-colour palette that most terminals have, so that a
// terminal without 24-bit colour shows the same colours.
// clang-format off
inline constexpr Palette high_contrast_palette = {{
    {0x00, 0x00, 0x00}, {0x5F, 0x87, 0xFF}, {0x00, 0xAF, 0x00}, {0x00, 0xAF, 0xAF},
    {0xFF, 0x5F, 0x5F}, {0xD7, 0x5F, 0xD7}, {0xD7, 0x87, 0x00}, {0xB2, 0xB2, 0xB2},
    {0x80, 0x80, 0x80}, {0xAF, 0xD7, 0xFF}, {0x87, 0xFF, 0x5F}, {0x87, 0xFF, 0xFF},
    {0xFF, 0xAF, 0xAF}, {0xFF, 0xAF, 0xFF}, {0xFF, 0xFF, 0x5F}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

constexpr const Palette& palette_of(Contrast contrast) {
  return contrast == Contrast::high ? high_contrast_palette : ega_palette;
}

}  // namespace term
