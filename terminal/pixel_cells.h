// SPDX-License-Identifier: MIT
// How a terminal shows the pixels drawn in a blank character cell.
//
// A terminal in a UTF-8 locale shows them as braille patterns of 2 x 4 dots.
// Elsewhere braille would be garbage: a locale whose character set is not
// UTF-8 gets a printable ASCII character whose shape follows the pixels
// (a line along the cell, across it, either diagonal, a corner, a dot high,
// in the middle or low), and the Linux console, whose fonts have no braille
// and of the block elements only the full block and two shades, gets the
// same shapes with its box-drawing lines, which every console font has.
// Whatever the characters, a cell takes the colour most of its drawn pixels
// have, and only the pixels in that colour give its shape.
#pragma once

#include <string_view>

#include "core/screen_model.h"
#include "terminal/shown_cell.h"

namespace term {

enum class PixelCells {
  braille,        // U+2800..U+28FF
  console_lines,  // ASCII with U+2500, U+2502, U+253C and U+2588 in place of - | + #
  ascii,          // printable ASCII alone
};

// The characters for a terminal: `codeset` is the character set of the
// user's LC_CTYPE locale (nl_langinfo(CODESET), "" when not known), `term`
// the value of TERM, `virtual_console` whether the terminal device is one of
// the Linux console's.
PixelCells choose_pixel_cells(std::string_view codeset, std::string_view term,
                              bool virtual_console);

// choose_pixel_cells for the terminal device `tty_fd`, from the process's
// environment (LC_ALL, LC_CTYPE, LANG; TERM). The process's own locale is
// left as it is: numbers are formatted the same in every locale.
PixelCells pixel_cells_of_terminal(int tty_fd);

// What the blank cell at row, col shows of the pixels drawn in it: nothing
// (a blank) when no pixel other than colour 0 is drawn there.
ShownCell drawn_pixels_cell(const ScreenModel& model, int row, int col, PixelCells cells);

}  // namespace term
