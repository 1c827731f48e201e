// SPDX-License-Identifier: MIT
// The canvas scaled to the size of the picture a window shows, each
// direction on its own.
//
// At the canvas's own size or larger, every picture pixel shows the one
// canvas pixel it falls on (the nearest neighbour), so that glyphs stay
// sharp; canvas pixel s covers picture pixels s * T / S to (s + 1) * T / S
// (rounded down), S canvas and T picture pixels in that direction.
//
// Smaller than the canvas, the nearest neighbour would drop whole pixel
// rows and columns, and with them frame lines and glyph strokes. There each
// picture pixel is the mean of the canvas pixels it covers, each weighted by
// the part of it covered, in linear light (as the light of the pixels adds
// up on the display): a one-pixel line keeps its whole light, spread over
// the one or two picture pixels it falls on, so at half size or more it
// shows at no less than a quarter of it (half of its display value), and a
// glyph's strokes keep their gaps apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/screen_model.h"
#include "pixels/palette.h"

namespace term {

// One direction: `source` canvas pixels onto `target` picture pixels.
class ScaleAxis {
 public:
  struct Tap {
    int source = 0;  // a canvas pixel
    int weight = 0;  // the part of it the picture pixel covers
  };

  ScaleAxis(int source, int target);

  int source() const { return source_; }
  int target() const { return target_; }
  // Fewer picture pixels than canvas pixels: each picture pixel averages.
  bool averages() const { return target_ < source_; }
  // The picture pixels that show canvas pixel s: from begin(s) to end(s),
  // end excluded (none for no s at 1x or more, where each shows one).
  int begin(int s) const;
  int end(int s) const;
  // The canvas pixels picture pixel t shows, with their weights; the weights
  // of every t add up to total().
  std::span<const Tap> taps(int t) const;
  int total() const { return averages() ? source_ : 1; }

 private:
  int source_;
  int target_;
  std::vector<Tap> taps_;
  std::vector<int> first_tap_;  // of each picture pixel, and one past the last
};

namespace picture_light {
// Each colour's red, green and blue in linear light, 0..1, in the palette
// of `contrast`.
const std::array<std::array<float, 3>, 16>& linear_palette(Contrast contrast);
// A linear-light level 0..1 as an 8-bit display value.
std::uint8_t encode(float linear);
}  // namespace picture_light

class PictureScale {
 public:
  // The canvas as a picture of width x height pixels, in the colours of
  // `contrast`'s palette.
  PictureScale(int width, int height, Contrast contrast = Contrast::normal);

  int width() const { return columns_.target(); }
  int height() const { return rows_.target(); }
  // Either direction averages (the picture is narrower than the canvas or
  // lower); otherwise every picture pixel shows one canvas pixel.
  bool averages() const { return columns_.averages() || rows_.averages(); }
  const ScaleAxis& columns() const { return columns_; }
  const ScaleAxis& rows() const { return rows_; }
  Contrast contrast() const { return contrast_; }

  // The colour of picture pixel (x, y); color_at(cx, cy) gives the colour
  // number of canvas pixel (cx, cy).
  template <typename ColorAt>
  Rgb pixel(int x, int y, const ColorAt& color_at) const;

 private:
  ScaleAxis columns_;
  ScaleAxis rows_;
  Contrast contrast_;
};

// The whole canvas as a picture (the window's picture inside its black
// bars), row by row from the top left; the cursor mark is not shown.
std::vector<Rgb> scaled_picture(const ScreenModel& model, const PictureScale& scale);

template <typename ColorAt>
Rgb PictureScale::pixel(int x, int y, const ColorAt& color_at) const {
  const auto& linear = picture_light::linear_palette(contrast_);
  std::array<float, 3> sum{};
  for (const ScaleAxis::Tap row : rows_.taps(y)) {
    for (const ScaleAxis::Tap column : columns_.taps(x)) {
      const std::uint8_t color = color_at(column.source, row.source) & 0x0F;
      if (color == 0) continue;  // black adds no light
      const auto weight = static_cast<float>(static_cast<long>(row.weight) * column.weight);
      const auto& rgb = linear[color];
      for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += weight * rgb[c];
    }
  }
  const auto whole = static_cast<float>(static_cast<long>(rows_.total()) * columns_.total());
  return Rgb{picture_light::encode(sum[0] / whole), picture_light::encode(sum[1] / whole),
             picture_light::encode(sum[2] / whole)};
}

}  // namespace term
