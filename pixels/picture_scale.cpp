// SPDX-License-Identifier: MIT
#include "pixels/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "pixels/canvas_pixels.h"

namespace term {

ScaleAxis::ScaleAxis(int source, int target)
    : source_(source),
      target_(target),
      // A picture pixel at 1x or more shows one canvas pixel; smaller, it
      // covers parts of S / T + 1 of them at most, S + T in all.
      taps_(static_cast<std::size_t>(averages() ? source + target : target)),
      first_tap_(static_cast<std::size_t>(target) + 1) {
  std::size_t taps = 0;
  for (int t = 0; t < target; ++t) {
    first_tap_[static_cast<std::size_t>(t)] = static_cast<int>(taps);
    if (!averages()) {
      // The canvas pixel whose span s * T / S .. (s + 1) * T / S holds t.
      taps_[taps++] = Tap{static_cast<int>((static_cast<long>(t + 1) * source - 1) / target), 1};
      continue;
    }
    // In units of 1 / (S * T) of the whole: picture pixel t covers t * S to
    // (t + 1) * S, canvas pixel s covers s * T to (s + 1) * T.
    const long from = static_cast<long>(t) * source;
    const long to = from + source;
    for (long s = from / target; s * target < to; ++s) {
      const long covered = std::min(to, (s + 1) * target) - std::max(from, s * target);
      taps_[taps++] = Tap{static_cast<int>(s), static_cast<int>(covered)};
    }
  }
  first_tap_[static_cast<std::size_t>(target)] = static_cast<int>(taps);
  taps_.resize(taps);
}

int ScaleAxis::begin(int s) const {
  return static_cast<int>(static_cast<long>(s) * target_ / source_);
}

int ScaleAxis::end(int s) const {
  const long edge = static_cast<long>(s + 1) * target_;
  // Rounded up where picture pixels average: the one that covers the end
  // of the canvas pixel shows part of it.
  return static_cast<int>(averages() ? (edge + source_ - 1) / source_ : edge / source_);
}

std::span<const ScaleAxis::Tap> ScaleAxis::taps(int t) const {
  const auto first = static_cast<std::size_t>(first_tap_[static_cast<std::size_t>(t)]);
  const auto last = static_cast<std::size_t>(first_tap_[static_cast<std::size_t>(t) + 1]);
  return std::span<const Tap>(taps_).subspan(first, last - first);
}

namespace picture_light {

namespace {

// The display's transfer curve (sRGB), both ways.
float to_linear(float value) {
  return value <= 0.04045F ? value / 12.92F : std::pow((value + 0.055F) / 1.055F, 2.4F);
}
float from_linear(float value) {
  return value <= 0.0031308F ? value * 12.92F : 1.055F * std::pow(value, 1.0F / 2.4F) - 0.055F;
}

// Fine enough that every palette level comes back as itself, and that the
// steps are well below one 8-bit level where the curve is steepest.
constexpr int encode_steps = 1 << 14;

// std::lround of `value` times `most` (in float), `value` taken from 0 to
// 1: a product of 0 or more plus a half, exact in a double, rounded down.
long nearest(float value, float most) {
  return static_cast<long>(
      std::floor(static_cast<double>(std::clamp(value, 0.0F, 1.0F) * most) + 0.5));
}

}  // namespace

const std::array<std::array<float, 3>, 16>& linear_palette(Contrast contrast) {
  const auto linear = [](const Palette& palette) {
    std::array<std::array<float, 3>, 16> table{};
    for (std::size_t color = 0; color < table.size(); ++color) {
      const Rgb rgb = palette[color];
      const std::array<std::uint8_t, 3> values = {rgb.r, rgb.g, rgb.b};
      for (std::size_t c = 0; c < 3; ++c) {
        table[color][c] = to_linear(static_cast<float>(values[c]) / 255.0F);
      }
    }
    return table;
  };
  static const auto normal = linear(ega_palette);
  static const auto high = linear(high_contrast_palette);
  return contrast == Contrast::high ? high : normal;
}

std::uint8_t encode(float linear) {
  static const auto table = [] {
    std::vector<std::uint8_t> values(encode_steps + 1);
    for (int i = 0; i <= encode_steps; ++i) {
      const float display = from_linear(static_cast<float>(i) / encode_steps);
      values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nearest(display, 255.0F));
    }
    return values;
  }();
  const long step = nearest(linear, encode_steps);
  return table[static_cast<std::size_t>(step)];
}

}  // namespace picture_light

PictureScale::PictureScale(int width, int height, Contrast contrast)
    : columns_(ScreenModel::canvas_width, width),
      rows_(ScreenModel::canvas_height, height),
      contrast_(contrast) {}

std::vector<Rgb> scaled_picture(const ScreenModel& model, const PictureScale& scale) {
  const std::vector<std::uint8_t> canvas = canvas_pixels(model);
  const auto color_at = [&](int x, int y) {
    return canvas[static_cast<std::size_t>(y) * ScreenModel::canvas_width +
                  static_cast<std::size_t>(x)];
  };
  std::vector<Rgb> picture;
  picture.reserve(static_cast<std::size_t>(scale.width()) *
                  static_cast<std::size_t>(scale.height()));
  for (int y = 0; y < scale.height(); ++y) {
    for (int x = 0; x < scale.width(); ++x) picture.push_back(scale.pixel(x, y, color_at));
  }
  return picture;
}

}  // namespace term
