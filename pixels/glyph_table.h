// SPDX-License-Identifier: MIT
// The 8 x 14 glyphs of the text grid, one per character code. The table is
// made from the console font at build time (make_glyph_table.py); nothing is
// read at run time. Codes outside printable ASCII have an empty glyph.
#pragma once

#include <array>
#include <cstdint>

namespace term {

// Rows top to bottom; in each row the top bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 14>;
using GlyphTable = std::array<Glyph, 256>;

extern const GlyphTable glyph_table;

inline const Glyph& glyph(char c) {
  return glyph_table[static_cast<unsigned char>(c)];
}

}  // namespace term
