// SPDX-License-Identifier: MIT
// Whether the screen emulator (vt_screen.h), fed what the terminal
// presentation wrote, shows what that presentation makes of the model: each
// cell's character on black in its colour, the pixels drawn in a blank cell
// as their braille pattern, and the cursor where the editor's mark stands,
// in its shape. On a terminal of fewer rows the emulator's first row shows
// the screen row `first`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/screen_model.h"
#include "terminal/ansi_terminal.h"
#include "vt_screen.h"

namespace terminal_shows {

inline std::string utf8(char32_t c) {
  std::string out;
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (c < 0x80) {
    out += byte(c);
  } else {
    // The terminal shows nothing but ASCII and braille (U+2800..U+28FF).
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
  return out;
}

// Whether a pixel other than colour 0 is drawn in the cell.
inline bool drawn_in(const term::ScreenModel& model, int row, int col) {
  using term::ScreenModel;
  for (int y = (row - 1) * ScreenModel::cell_height; y < row * ScreenModel::cell_height; ++y) {
    for (int x = (col - 1) * ScreenModel::cell_width; x < col * ScreenModel::cell_width; ++x) {
      const std::uint8_t pixel = model.drawn_pixel(x, y);
      if (pixel != ScreenModel::no_pixel && pixel != 0) return true;
    }
  }
  return false;
}

// The first thing the emulator shows otherwise, in words; empty when it
// shows the model exactly.
inline std::string differences(const test_vt::Emulator& emulator, const term::ScreenModel& model,
                               int first = 1) {
  using term::ScreenModel;
  std::ostringstream wrong;
  const int last = std::min(ScreenModel::rows, first + emulator.lines - 1);
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= ScreenModel::width; ++c) {
      const term::ShownCell want = term::shown_cell(model, r, c);
      const test_vt::Emulator::Cell& shown = emulator.at(r - first + 1, c);
      if (shown.text != utf8(want.glyph)) {
        wrong << "shows \"" << shown.text << "\" for \"" << utf8(want.glyph) << "\"";
      } else if (!shown.black_bg) {
        wrong << "no black background";
      } else if (want.glyph == U' ' && model.cell(r, c).ch == ' ' && drawn_in(model, r, c)) {
        wrong << "drawing not shown";
      } else if (want.glyph != U' ' && shown.fg != want.color) {
        wrong << "colour " << shown.fg << " for " << int{want.color};
      } else {
        continue;
      }
      wrong << " at " << r << "," << c << " of row \"" << model.row_line(r) << "\"";
      return wrong.str();
    }
  }
  const term::CursorMark& mark = model.cursor_mark();
  if (emulator.cursor_visible != mark.visible) {
    wrong << "cursor shown or hidden wrongly";
  } else if (mark.visible && (emulator.row != mark.row - first + 1 || emulator.col != mark.col)) {
    wrong << "cursor at " << emulator.row << "," << emulator.col << " for " << mark.row << ","
          << mark.col << " (screen row " << first << " on the first row)";
  } else if (mark.visible && emulator.cursor_shape != (mark.insert ? 2 : 4)) {
    wrong << "wrong cursor shape";
  } else {
    return {};
  }
  return wrong.str();
}

}  // namespace terminal_shows
