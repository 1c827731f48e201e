// SPDX-License-Identifier: MIT
// What one character cell of a terminal shows.
#pragma once

#include <cstdint>

namespace term {

// A character (a Unicode code point) in a colour. A blank is shown in colour
// 0 whatever colour wrote it, since only its black background is seen.
struct ShownCell {
  char32_t glyph = U' ';
  std::uint8_t color = 0;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

}  // namespace term
