// SPDX-License-Identifier: MIT
// The window's picture of the canvas, read back from the display: the
// picture is the largest 4:3 rectangle in the window, centred; outside it
// the window must be black. Each canvas pixel is read in the middle of the
// area it covers in the picture and must show its palette colour exactly;
// the cell of the editor's cursor mark is left out, as it blinks. A
// picture smaller than the canvas is compared with the canvas scaled down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/screen_model.h"
#include "pixels/palette.h"
#include "pixels/picture_scale.h"

namespace window_picture {

using term::Rgb;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Rect {
  int x, y, w, h;
};

inline Rect picture_in(int width, int height) {
  Rect r{0, 0, width, width * 3 / 4};
  if (r.h > height) {
    r.h = height;
    r.w = height * 4 / 3;
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

struct ScreenshotMatch {
  int dx = 0;
  int dy = 0;
  long differing = 0;
  int first_x = -1;  // the first differing canvas pixel
  int first_y = -1;
};

// The middle of the picture pixels that show canvas pixel s of `canvas`,
// in a picture of `count`: at the canvas's size or larger, canvas pixel s
// covers picture pixels s * count / canvas to (s + 1) * count / canvas,
// rounded down, the end excluded.
inline int middle_of(int s, int count, int canvas) {
  const auto first = static_cast<int>(static_cast<long>(s) * count / canvas);
  const auto end = static_cast<int>(static_cast<long>(s + 1) * count / canvas);
  return first + (end - first - 1) / 2;
}

inline ScreenshotMatch compare(const Image& shot, const std::vector<std::uint8_t>& canvas,
                               const term::CursorMark& mark, const Rect& picture, int dx, int dy,
                               term::Contrast contrast = term::Contrast::normal) {
  constexpr int cw = term::ScreenModel::canvas_width;
  constexpr int ch = term::ScreenModel::canvas_height;
  ScreenshotMatch result{dx, dy};
  for (int y = 0; y < ch; ++y) {
    const int sy = picture.y + dy + middle_of(y, picture.h, ch);
    for (int x = 0; x < cw; ++x) {
      if (mark.visible && x / 8 + 1 == mark.col && y / 14 + 1 == mark.row) continue;
      const int sx = picture.x + dx + middle_of(x, picture.w, cw);
      const bool inside = sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height;
      const Rgb want =
          term::palette_of(contrast)[canvas[static_cast<std::size_t>(y * cw + x)] & 0x0F];
      if (!inside || !(shot.at(sx, sy) == want)) {
        if (result.differing++ == 0) {
          result.first_x = x;
          result.first_y = y;
        }
      }
    }
  }
  return result;
}

// A picture smaller than the canvas in either direction averages
// (picture_scale.h): every pixel of it must be that of the picture scaled
// from the model, those that show part of the cursor mark's cell left out.
// The differing pixel is given in the picture's own pixels.
inline ScreenshotMatch compare_scaled(const Image& shot, const term::ScreenModel& model,
                                      const Rect& picture,
                                      term::Contrast contrast = term::Contrast::normal) {
  const term::PictureScale scale(picture.w, picture.h, contrast);
  const std::vector<Rgb> want = term::scaled_picture(model, scale);
  const term::CursorMark& mark = model.cursor_mark();
  const int mark_x =
      (std::clamp(mark.col, 1, term::ScreenModel::width) - 1) * term::ScreenModel::cell_width;
  const int mark_y =
      (std::clamp(mark.row, 1, term::ScreenModel::rows) - 1) * term::ScreenModel::cell_height;
  ScreenshotMatch result;
  for (int py = 0; py < picture.h; ++py) {
    for (int px = 0; px < picture.w; ++px) {
      if (mark.visible && px >= scale.columns().begin(mark_x) &&
          px < scale.columns().end(mark_x + term::ScreenModel::cell_width - 1) &&
          py >= scale.rows().begin(mark_y) &&
          py < scale.rows().end(mark_y + term::ScreenModel::cell_height - 1)) {
        continue;
      }
      const int sx = picture.x + px;
      const int sy = picture.y + py;
      const bool inside = sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height;
      if (!inside || !(shot.at(sx, sy) == want[static_cast<std::size_t>(py * picture.w + px)])) {
        if (result.differing++ == 0) {
          result.first_x = px;
          result.first_y = py;
        }
      }
    }
  }
  return result;
}

inline bool averages(const Rect& picture) {
  return picture.w < term::ScreenModel::canvas_width ||
         picture.h < term::ScreenModel::canvas_height;
}

// Pixels of the window more than one pixel outside the picture that are not black.
inline long lit_outside(const Image& shot, const Rect& picture) {
  long lit = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool outside = x < picture.x - 1 || x > picture.x + picture.w || y < picture.y - 1 ||
                           y > picture.y + picture.h;
      if (outside && !(shot.at(x, y) == Rgb{})) ++lit;
    }
  }
  return lit;
}

}  // namespace window_picture
