// SPDX-License-Identifier: MIT
// Compares a screenshot of a program's window with the screen model that
// the same typed answers give on the scripted presentation.
//
//   window_screenshot_check PROGRAM SCREEN SHOT.xwd MODEL.png [ANSWER...]
//
// PROGRAM is obilniny or plowcost; each ANSWER is one typed line ended with
// Enter. The model must be the screen SCREEN names (support/named_screens.h),
// or the check exits 3 at once, as no screenshot could agree. SHOT.xwd is the
// window's client area as xwd writes it. The model's PNG is written to
// MODEL.png for a look at a failure.
//
// The picture is the largest 4:3 rectangle in the window, centred; outside
// it the window must be black. Each canvas pixel is read in the middle of
// the area it covers in the picture and must show its palette colour
// exactly; the cell of the editor's cursor mark is left out, as it blinks.
// The picture may stand one pixel off in either direction. A picture
// smaller than the canvas must be the canvas scaled down (picture_scale.h),
// and, whatever the scaling, show every line of the model: each run of 24
// or more pixels of one colour in a canvas row or column is lit along at
// least 90 % of its length in one of the picture rows or columns that show
// it. Exits 0 when the screenshot agrees, 1 with a summary when it does
// not.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "pixels/png_image.h"
#include "support/named_screens.h"
#include "support/programs.h"
#include "support/reference_run.h"
#include "support/window_picture.h"
#include "support/xwd_image.h"

namespace {

using term::Rgb;
using window_picture::compare;
using window_picture::Image;
using window_picture::lit_outside;
using window_picture::picture_in;
using window_picture::Rect;
using window_picture::ScreenshotMatch;
using xwd_image::read_xwd;

// A line of the canvas: a run of pixels of one colour along a row or a
// column.
struct Line {
  bool horizontal;
  int at;  // its row or column
  int from;
  int to;  // the last pixel
};

constexpr int shortest_line = 24;

std::vector<Line> lines_of(const std::vector<std::uint8_t>& canvas) {
  constexpr int w = term::ScreenModel::canvas_width;
  constexpr int h = term::ScreenModel::canvas_height;
  const auto color = [&](int x, int y) { return canvas[static_cast<std::size_t>(y * w + x)]; };
  std::vector<Line> lines;
  const auto runs = [&](bool horizontal, int count, int length) {
    for (int at = 0; at < count; ++at) {
      const auto pixel = [&](int i) { return horizontal ? color(i, at) : color(at, i); };
      for (int i = 0; i < length;) {
        int end = i + 1;
        while (end < length && pixel(end) == pixel(i)) ++end;
        if (pixel(i) != 0 && end - i >= shortest_line) {
          lines.push_back(Line{horizontal, at, i, end - 1});
        }
        i = end;
      }
    }
  };
  runs(true, h, w);
  runs(false, w, h);
  return lines;
}

// The picture pixels of `count` that show any part of canvas pixels
// `first` to `last` of `canvas`: first and last included.
std::array<int, 2> shown_by(int first, int last, int count, int canvas) {
  return {first * count / canvas, ((last + 1) * count + canvas - 1) / canvas - 1};
}

bool lit(const Rgb& rgb) {
  return std::max({rgb.r, rgb.g, rgb.b}) >= 0x40;
}

// The lines of the model that the picture does not show.
std::vector<Line> lines_not_shown(const Image& shot, const std::vector<std::uint8_t>& canvas,
                                  const Rect& picture) {
  constexpr int w = term::ScreenModel::canvas_width;
  constexpr int h = term::ScreenModel::canvas_height;
  std::vector<Line> missing;
  for (const Line& line : lines_of(canvas)) {
    const auto across = line.horizontal ? shown_by(line.at, line.at, picture.h, h)
                                        : shown_by(line.at, line.at, picture.w, w);
    const auto along = line.horizontal ? shown_by(line.from, line.to, picture.w, w)
                                       : shown_by(line.from, line.to, picture.h, h);
    bool shown = false;
    for (int a = across[0]; a <= across[1] && !shown; ++a) {
      int count = 0;
      for (int b = along[0]; b <= along[1]; ++b) {
        const int x = picture.x + (line.horizontal ? b : a);
        const int y = picture.y + (line.horizontal ? a : b);
        if (x < shot.width && y < shot.height && lit(shot.at(x, y))) ++count;
      }
      shown = count * 10 >= (along[1] - along[0] + 1) * 9;
    }
    if (!shown) missing.push_back(line);
  }
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: window_screenshot_check PROGRAM SCREEN SHOT.xwd MODEL.png [ANSWER...]\n";
    return 2;
  }
  const std::function<void()>* const program = test_programs::named(argv[1]);
  if (program == nullptr) {
    std::cerr << "unknown program " << argv[1] << "\n";
    return 2;
  }
  try {
    std::string typed;
    for (int i = 5; i < argc; ++i) typed += std::string(argv[i]) + "\r";
    // The program waits for the next answer, as the window's does, or holds
    // its last screen.
    const reference_run::Run run = reference_run::run(*program, term::keys_for(typed));
    const term::ScreenModel& model = run.shown;
    term::write_png(model, argv[4]);
    if (!named_screens::shows(model, named_screens::text_of(argv[2]))) {
      std::cout << "the model of these answers is not the screen " << argv[2] << " (\""
                << named_screens::text_of(argv[2]) << "\"): see " << argv[4] << "\n";
      return 3;
    }
    const std::vector<std::uint8_t> canvas = term::canvas_pixels(model);

    const Image shot = read_xwd(argv[3]);
    const Rect picture = picture_in(shot.width, shot.height);
    ScreenshotMatch best;
    best.differing = -1;
    if (window_picture::averages(picture)) {
      best = window_picture::compare_scaled(shot, model, picture);
    } else {
      // The picture where it should be first, then one pixel off.
      constexpr std::array<std::array<int, 2>, 9> offsets = {
          {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
      for (const auto& [dx, dy] : offsets) {
        const ScreenshotMatch c = compare(shot, canvas, model.cursor_mark(), picture, dx, dy);
        if (best.differing < 0 || c.differing < best.differing) best = c;
      }
    }
    const std::vector<Line> missing = lines_not_shown(shot, canvas, picture);
    const long lit = lit_outside(shot, picture);
    std::cout << "window " << shot.width << "x" << shot.height << ", picture " << picture.w << "x"
              << picture.h << " at " << picture.x << "," << picture.y << "; offset " << best.dx
              << "," << best.dy << ": " << best.differing
              << (window_picture::averages(picture) ? " picture" : " canvas") << " pixels differ";
    if (best.differing > 0) {
      std::cout << " (the first at " << best.first_x << "," << best.first_y << ")";
    }
    std::cout << "; " << lit << " lit pixels outside the picture; " << missing.size() << " of "
              << lines_of(canvas).size() << " lines not shown";
    if (!missing.empty()) {
      const Line& first = missing.front();
      std::cout << " (the first " << (first.horizontal ? "along row " : "along column ") << first.at
                << " from " << first.from << " to " << first.to << ")";
    }
    std::cout << "\n";
    return best.differing == 0 && lit == 0 && missing.empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "window_screenshot_check: " << error.what() << "\n";
    return 2;
  }
}
