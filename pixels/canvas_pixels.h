// SPDX-License-Identifier: MIT
// The canvas as pixels: the colour number of each of the 640 x 350 pixels
// that the screen model stands for. Each cell gives its glyph's pixels in
// its colour and the rest of the cell 0; every drawn pixel shows over that
// in its own colour. The window and the PNG image both show exactly this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/screen_model.h"

namespace term {

inline constexpr std::size_t canvas_pixel_count =
    static_cast<std::size_t>(ScreenModel::canvas_width) * ScreenModel::canvas_height;

// Row by row from the top left, one colour number 0..15 per pixel.
using CanvasPixels = std::span<std::uint8_t, canvas_pixel_count>;

// A rectangle of character cells, both ends included.
struct CellArea {
  int first_row = 1;
  int last_row = ScreenModel::rows;
  int first_col = 1;
  int last_col = ScreenModel::width;
};

void canvas_pixels(const ScreenModel& model, CanvasPixels out);
std::vector<std::uint8_t> canvas_pixels(const ScreenModel& model);
// The pixels of the cells in `area` alone; the rest of `out` stays as it is.
void canvas_pixels(const ScreenModel& model, const CellArea& area, CanvasPixels out);

}  // namespace term
