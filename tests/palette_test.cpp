// SPDX-License-Identifier: MIT
// The two palettes: the default one is the EGA palette, and the
// high-contrast one keeps every colour readable on the black background
// (a contrast ratio of 4.5:1 or more, as text of normal size needs) and
// every two colours plainly apart (CIEDE2000), so that the curves, the
// frame and the crossing lines of a graph stay told apart.
#include "pixels/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "support/palette.h"

namespace term {
namespace {

// The relative luminance of a colour, and the contrast ratio of two
// luminances, as the accessibility guidelines define them.
double linear(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const Rgb& rgb) {
  return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}
double contrast_ratio(const Rgb& a, const Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Lab {
  double l, a, b;
};
// CIE L*a*b* of an sRGB colour under D65.
Lab lab_of(const Rgb& rgb) {
  const double r = linear(rgb.r);
  const double g = linear(rgb.g);
  const double b = linear(rgb.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
  };
  return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}
double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// The CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double ciede2000(const Lab& one, const Lab& two) {
  const double c_mean = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
  const double c7 = std::pow(c_mean, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.a;
  const double a2 = (1 + g) * two.a;
  const double c1 = std::hypot(a1, one.b);
  const double c2 = std::hypot(a2, two.b);
  const auto hue = [](double b, double a) {
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = c1 == 0 ? 0 : hue(one.b, a1);
  const double h2 = c2 == 0 ? 0 : hue(two.b, a2);
  double dh = 0;
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double d_l = two.l - one.l;
  const double d_c = c2 - c1;
  const double d_h = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
  const double l_mean = (one.l + two.l) / 2;
  const double cp_mean = (c1 + c2) / 2;
  double h_mean = h1 + h2;
  if (c1 * c2 != 0) {
    if (std::abs(h1 - h2) <= 180) {
      h_mean = (h1 + h2) / 2;
    } else {
      h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(radians(h_mean - 30)) +
                   0.24 * std::cos(radians(2 * h_mean)) + 0.32 * std::cos(radians(3 * h_mean + 6)) -
                   0.20 * std::cos(radians(4 * h_mean - 63));
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double cp7 = std::pow(cp_mean, 7);
  const double r_c = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double s_l =
      1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
  const double s_c = 1 + 0.045 * cp_mean;
  const double s_h = 1 + 0.015 * cp_mean * t;
  const double r_t = -std::sin(radians(2 * d_theta)) * r_c;
  return std::sqrt(std::pow(d_l / s_l, 2) + std::pow(d_c / s_c, 2) + std::pow(d_h / s_h, 2) +
                   r_t * (d_c / s_c) * (d_h / s_h));
}

TEST(ColourDifference, GivesThePublishedValues) {
  // Pairs 1 and 17 of Sharma, Wu and Dalal's test data.
  EXPECT_NEAR(ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
  EXPECT_NEAR(contrast_ratio(Rgb{0x76, 0x76, 0x76}, Rgb{0xFF, 0xFF, 0xFF}), 4.54, 0.01);
}

TEST(Palette, TheDefaultIsTheEgaPalette) {
  for (std::size_t c = 0; c < 16; ++c) {
    const auto& want = test_palette::rgb[c];
    EXPECT_EQ(palette_of(Contrast::normal)[c],
              (Rgb{static_cast<std::uint8_t>(want[0]), static_cast<std::uint8_t>(want[1]),
                   static_cast<std::uint8_t>(want[2])}))
        << "colour " << c;
  }
}

TEST(Palette, HighContrastKeepsEveryColourReadableOnTheBackground) {
  const Palette& palette = palette_of(Contrast::high);
  EXPECT_EQ(palette[0], (Rgb{0, 0, 0})) << "the background stays black";
  for (std::size_t c = 1; c < 16; ++c) {
    EXPECT_GE(contrast_ratio(palette[c], palette[0]), 4.5) << "colour " << c;
  }
}

TEST(Palette, HighContrastColoursAreAllPlainlyApart) {
  const Palette& palette = palette_of(Contrast::high);
  for (std::size_t one = 0; one < 16; ++one) {
    for (std::size_t two = one + 1; two < 16; ++two) {
      EXPECT_GE(ciede2000(lab_of(palette[one]), lab_of(palette[two])), 15.0)
          << "colours " << one << " and " << two;
    }
  }
}

}  // namespace
}  // namespace term
