// SPDX-License-Identifier: MIT
#include "pixels/canvas_pixels.h"

#include "pixels/glyph_table.h"

namespace term {

// Paints the cells of `area` into `out`, choosing for each pixel the drawn colour if there is one,
// else the cell's colour where the glyph has a bit set, else 0. The two shorter overloads lead
// here with the whole grid. Rows and columns count from 1 and must lie within the grid, as no
// bounds are checked.
void canvas_pixels(const ScreenModel& model, const CellArea& area, CanvasPixels out) {
  constexpr int width = ScreenModel::canvas_width;
  for (int row = area.first_row; row <= area.last_row; ++row) {
    for (int col = area.first_col; col <= area.last_col; ++col) {
      const Cell& cell = model.cell(row, col);
      const Glyph& shape = glyph(cell.ch);
      const bool drawn_in = model.has_drawing(row, col);
      const int left = (col - 1) * ScreenModel::cell_width;
      const int top = (row - 1) * ScreenModel::cell_height;
      for (int dy = 0; dy < ScreenModel::cell_height; ++dy) {
        const unsigned bits = shape[static_cast<std::size_t>(dy)];
        const int y = top + dy;
        // Cells are 8 x 14 pixels, so row 2, column 3 starts at y = 14, x = 16, which is offset 14
        // * 640 + 16 = 8976.
        std::uint8_t* line = out.data() + static_cast<std::ptrdiff_t>(y * width + left);
        for (int dx = 0; dx < ScreenModel::cell_width; ++dx) {
          const std::uint8_t drawn =
              drawn_in ? model.drawn_pixel(left + dx, y) : ScreenModel::no_pixel;
          if (drawn != ScreenModel::no_pixel) {
            line[dx] = drawn;
          } else {
            line[dx] = (bits & (0x80U >> dx)) != 0 ? cell.color : std::uint8_t{0};
          }
        }
      }
    }
  }
}

void canvas_pixels(const ScreenModel& model, CanvasPixels out) {
  canvas_pixels(model, CellArea{}, out);
}

std::vector<std::uint8_t> canvas_pixels(const ScreenModel& model) {
  std::vector<std::uint8_t> pixels(canvas_pixel_count);
  canvas_pixels(model, CanvasPixels(pixels.data(), pixels.size()));
  return pixels;
}

}  // namespace term
