// SPDX-License-Identifier: MIT
// Which rows of the 80 x 25 screen a terminal shows, by its height.
//
// Rows 1 to 24 are the whole screen the programs print on; row 25 holds only
// the key guide that Ctrl+T switches on (and pixels drawn below the
// graphs' frames, which come only from costs far below zero). So a terminal
// of 24 rows, the size most terminals open at, shows rows 1 to 24, and
// while row 25 holds text it shows rows 2 to 25 instead: the user asked for
// the key guide and switches it off again, and the screen then looks as if
// it had scrolled one row, the line being edited still in sight. A line
// edited on row 1 is never hidden: there the guide waits until the edit
// has moved on. Drawn pixels alone in row 25 do not cost row 1, which holds
// the top of both graphs' frames.
#pragma once

namespace term {

struct ShownRows {
  int first = 1;  // the screen row on the terminal's row 1
  int last = 25;  // the last screen row shown
  friend constexpr bool operator==(const ShownRows&, const ShownRows&) = default;
};

// The fewest terminal rows the screen is shown on.
constexpr int least_terminal_rows = 24;

// For a terminal of `height` rows (at least least_terminal_rows): whether
// row 25 holds any character, and whether a line is being edited on row 1.
constexpr ShownRows shown_rows(int height, bool bottom_row_has_text, bool editing_on_row_1) {
  if (height > least_terminal_rows) return {1, 25};
  if (bottom_row_has_text && !editing_on_row_1) return {2, 25};
  return {1, 24};
}

}  // namespace term
