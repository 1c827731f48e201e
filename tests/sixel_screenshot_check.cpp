// SPDX-License-Identifier: MIT
// Compares a screenshot of a sixel terminal running a program with the
// screen model that the same typed keys give on the scripted presentation.
//
//   sixel_screenshot_check PROGRAM SCREEN SHOT.xwd CELL_WIDTH CELL_HEIGHT image|no-image
//                          [TYPED...]
//
// PROGRAM is obilniny or plowcost; each TYPED is one line ended with Enter,
// or, beginning with "+", keys typed without Enter. The model must be the
// screen SCREEN names (support/named_screens.h), or the check exits 3 at
// once, as no screenshot could agree. CELL_WIDTH x CELL_HEIGHT is the
// terminal's cell in pixels.
//
// image: the canvas, scaled so that each of its cells covers a cell of the
// terminal, stands in the screenshot from the top left of the text area (the
// terminal's border before it, up to 6 pixels): the screenshot pixel where
// each canvas pixel's scaled area begins is nearest in the palette to that
// canvas pixel's colour, the cell of the cursor left out; a cell without
// drawn pixels may instead show its character in the terminal's own font
// (as one typed over the image does): nothing but black and the cell's
// colour, and that colour where the cell holds a character. no-image: no
// pixel of the screenshot has the palette's red (170, 0, 0), which the
// terminal's own colours do not have. Exits 0 when so, 1 with a summary
// when not.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "support/named_screens.h"
#include "support/programs.h"
#include "support/reference_run.h"
#include "support/xwd_image.h"

namespace {

using term::Rgb;
using window_picture::Image;

int nearest_palette_entry(const Rgb& rgb) {
  int best = 0;
  long best_distance = -1;
  for (int color = 0; color < 16; ++color) {
    const Rgb entry = term::ega_rgb(static_cast<std::uint8_t>(color));
    const long dr = long{rgb.r} - entry.r;
    const long dg = long{rgb.g} - entry.g;
    const long db = long{rgb.b} - entry.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = color;
      best_distance = distance;
    }
  }
  return best;
}

// The first image pixel of canvas coordinate v scaled from `from` to `to`
// pixels: the smallest whose nearest canvas pixel is v.
int scaled(int v, int from, int to) {
  return static_cast<int>((static_cast<long>(v) * to + from - 1) / from);
}

struct Match {
  long differing = 0;
  int first_x = -1;
  int first_y = -1;
};

// How far a screenshot pixel is from a shade of `color` between black and
// the colour itself (the terminal's font is smoothed), and how bright a
// shade of it, 0 to 1.
struct Shade {
  double distance = 0;
  double level = 0;
};
Shade shade_of(const Rgb& pixel, const Rgb& color) {
  const double cr = color.r;
  const double cg = color.g;
  const double cb = color.b;
  const double level = std::clamp(
      (pixel.r * cr + pixel.g * cg + pixel.b * cb) / (cr * cr + cg * cg + cb * cb), 0.0, 1.0);
  const double dr = pixel.r - level * cr;
  const double dg = pixel.g - level * cg;
  const double db = pixel.b - level * cb;
  return Shade{std::sqrt(dr * dr + dg * dg + db * db), level};
}

bool shows_text_in(const Image& shot, int row, int col, int cell_w, int cell_h, int ox, int oy,
                   bool blank, const Rgb& color);

// xterm's own standard colours, by the EGA colour they stand for (the
// terminal shows a text's colour so unless it has 24-bit colour).
constexpr std::array<Rgb, 16> xterm_colors = {{{0, 0, 0},
                                               {0, 0, 0xEE},
                                               {0, 0xCD, 0},
                                               {0, 0xCD, 0xCD},
                                               {0xCD, 0, 0},
                                               {0xCD, 0, 0xCD},
                                               {0xCD, 0xCD, 0},
                                               {0xE5, 0xE5, 0xE5},
                                               {0x7F, 0x7F, 0x7F},
                                               {0x5C, 0x5C, 0xFF},
                                               {0, 0xFF, 0},
                                               {0, 0xFF, 0xFF},
                                               {0xFF, 0, 0},
                                               {0xFF, 0, 0xFF},
                                               {0xFF, 0xFF, 0},
                                               {0xFF, 0xFF, 0xFF}}};

// Whether the terminal cell shows the model's cell as the terminal's own
// text: nothing but shades of the cell's colour (the palette's or xterm's)
// on black, and the colour itself where the cell holds a character.
bool shows_as_text(const Image& shot, const term::ScreenModel& model, int row, int col, int cell_w,
                   int cell_h, int ox, int oy) {
  const term::Cell& cell = model.cell(row, col);
  const bool blank = cell.ch == ' ';
  const auto number = static_cast<std::uint8_t>(cell.color & 0x0F);
  for (const Rgb& color : {term::ega_rgb(number), xterm_colors[number]}) {
    if (shows_text_in(shot, row, col, cell_w, cell_h, ox, oy, blank, color)) return true;
  }
  return false;
}

bool shows_text_in(const Image& shot, int row, int col, int cell_w, int cell_h, int ox, int oy,
                   bool blank, const Rgb& color) {
  bool colored = false;
  for (int y = oy + (row - 1) * cell_h; y < oy + row * cell_h; ++y) {
    for (int x = ox + (col - 1) * cell_w; x < ox + col * cell_w; ++x) {
      if (x >= shot.width || y >= shot.height) return false;
      const Rgb& pixel = shot.at(x, y);
      if (nearest_palette_entry(pixel) == 0) continue;
      const Shade shade = shade_of(pixel, color);
      if (blank || shade.distance > 40) return false;
      colored = colored || shade.level > 0.75;
    }
  }
  return blank || colored;
}

Match compare(const Image& shot, const term::ScreenModel& model,
              const std::vector<std::uint8_t>& canvas, int cell_w, int cell_h, int ox, int oy) {
  constexpr int cw = term::ScreenModel::canvas_width;
  constexpr int ch = term::ScreenModel::canvas_height;
  constexpr int glyph_w = term::ScreenModel::cell_width;
  constexpr int glyph_h = term::ScreenModel::cell_height;
  const int image_w = term::ScreenModel::width * cell_w;
  const int image_h = term::ScreenModel::rows * cell_h;
  const term::CursorMark& mark = model.cursor_mark();
  Match m;
  for (int row = 1; row <= term::ScreenModel::rows; ++row) {
    for (int col = 1; col <= term::ScreenModel::width; ++col) {
      if (mark.visible && col == mark.col && row == mark.row) continue;
      Match cell;
      for (int y = (row - 1) * glyph_h; y < row * glyph_h; ++y) {
        const int sy = oy + scaled(y, ch, image_h);
        for (int x = (col - 1) * glyph_w; x < col * glyph_w; ++x) {
          const int sx = ox + scaled(x, cw, image_w);
          const bool inside = sx < shot.width && sy < shot.height;
          const int want = canvas[static_cast<std::size_t>(y * cw + x)];
          if ((!inside || nearest_palette_entry(shot.at(sx, sy)) != want) &&
              cell.differing++ == 0) {
            cell.first_x = x;
            cell.first_y = y;
          }
        }
      }
      if (cell.differing == 0) continue;
      // A cell without drawn pixels that was written after the image went
      // shows in the terminal's own font.
      if (!model.has_drawing(row, col) &&
          shows_as_text(shot, model, row, col, cell_w, cell_h, ox, oy)) {
        continue;
      }
      if (m.differing == 0) {
        m.first_x = cell.first_x;
        m.first_y = cell.first_y;
      }
      m.differing += cell.differing;
    }
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::cerr << "usage: sixel_screenshot_check PROGRAM SCREEN SHOT.xwd CELL_WIDTH CELL_HEIGHT "
                 "image|no-image [TYPED...]\n";
    return 2;
  }
  const std::function<void()>* const program = test_programs::named(argv[1]);
  const int cell_w = std::atoi(argv[4]);
  const int cell_h = std::atoi(argv[5]);
  const std::string mode = argv[6];
  if (program == nullptr || cell_w <= 0 || cell_h <= 0 || (mode != "image" && mode != "no-image")) {
    std::cerr << "sixel_screenshot_check: bad arguments\n";
    return 2;
  }
  try {
    std::string typed;
    for (int i = 7; i < argc; ++i) {
      const std::string arg = argv[i];
      typed += arg.starts_with("+") ? arg.substr(1) : arg + "\r";
    }
    // The program waits for the next key, as the terminal's does.
    const reference_run::Run run = reference_run::run(*program, term::keys_for(typed));
    const term::ScreenModel& model = run.shown;
    if (!named_screens::shows(model, named_screens::text_of(argv[2]))) {
      std::cout << "the model of these keys is not the screen " << argv[2] << " (\""
                << named_screens::text_of(argv[2]) << "\")\n";
      return 3;
    }
    const Image shot = xwd_image::read_xwd(argv[3]);
    if (mode == "no-image") {
      long red = 0;
      for (const Rgb& pixel : shot.pixels) {
        const auto near = [](int v, int want) { return v >= want - 10 && v <= want + 10; };
        if (near(pixel.r, 0xAA) && near(pixel.g, 0) && near(pixel.b, 0)) ++red;
      }
      std::cout << red << " pixels of the palette's red\n";
      return red == 0 ? 0 : 1;
    }
    const std::vector<std::uint8_t> canvas = term::canvas_pixels(model);
    Match best;
    best.differing = -1;
    int best_x = 0;
    int best_y = 0;
    for (int oy = 0; oy <= 6; ++oy) {
      for (int ox = 0; ox <= 6; ++ox) {
        const Match m = compare(shot, model, canvas, cell_w, cell_h, ox, oy);
        if (best.differing < 0 || m.differing < best.differing) {
          best = m;
          best_x = ox;
          best_y = oy;
        }
      }
    }
    std::cout << "screenshot " << shot.width << "x" << shot.height << ", cells " << cell_w << "x"
              << cell_h << ", image at " << best_x << "," << best_y << ": " << best.differing
              << " canvas pixels differ";
    if (best.differing > 0) {
      std::cout << " (the first at " << best.first_x << "," << best.first_y << ")";
    }
    std::cout << "\n";
    return best.differing == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "sixel_screenshot_check: " << error.what() << "\n";
    return 2;
  }
}
