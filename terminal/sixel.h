// SPDX-License-Identifier: MIT
// True pixels in a terminal that shows sixel images: the canvas scaled so
// that each of its 8 x 14 cells covers one character cell of the terminal,
// encoded as sixel images; whether a terminal shows them, and how big its
// cells are, it tells in its replies (core/terminal_replies.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/terminal_replies.h"
#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"

namespace term {

// The canvas pixel shown at pixel x, y of the terminal's 80 x 25 cells when
// each cell is `cell`: the nearest canvas pixel, and where the image is
// smaller than the canvas and that one is black, the first pixel of another
// colour in the canvas pixels the image pixel stands for, so that no line
// of one pixel drops out.
std::uint8_t scaled_pixel(const std::uint8_t* canvas, int x, int y, CellSize cell);

// Where a sixel image's top left corner stands: at the screen's (for a
// terminal that puts images there) or at the area's own (for one that puts
// them at the cursor, which is moved there first).
enum class ImageOrigin { screen, area };

// The cells `area` of the canvas (640 x 350, one colour number a pixel), each
// cell `cell` pixels, as one sixel image whose top left corner is `origin`:
// DCS P q, the raster attributes (aspect 1:1, the size: from the origin to
// the area's bottom right corner), the palette colours the area uses, the
// bands of six pixel rows, ST. Every pixel of the area is painted, in colour
// 0 where it is black; the image's pixels outside it are left as the
// terminal shows them. The colours are those of `palette`.
std::string sixel_image(const std::uint8_t* canvas, const CellArea& area, CellSize cell,
                        const Palette& palette = ega_palette,
                        ImageOrigin origin = ImageOrigin::screen);

}  // namespace term
