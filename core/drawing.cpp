// SPDX-License-Identifier: MIT
// Lines and points on the 640 x 350 canvas.
//
// A coordinate becomes a whole pixel by rounding, halves to even; anything
// outside -2^31 .. 2^31 - 1 after rounding is an "Overflow". Such a pixel
// coordinate is used as it is: a line is clipped to the canvas with exact
// whole-number arithmetic, wide enough for any two ends in that range, so no
// line faults in clipping however far its ends lie.
//
// Clipping works on the exact line between the two rounded ends: the part of
// it inside the canvas runs between two points on the canvas edge (or the
// ends themselves), and each of these points is rounded to the nearest pixel
// (halves to even). The same pixels come out whichever end is given first.
// The clipped line is then drawn with Bresenham's method from the end with
// the smaller x, both ends included.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/terminal.h"
#include "core/terminal_record.h"
#include "core/wide_integer.h"

namespace term {

namespace {

// Products of two differences of 32-bit coordinates need 66 bits.
using Wide = Int128;

constexpr std::int64_t last_x = ScreenModel::canvas_width - 1;
constexpr std::int64_t last_y = ScreenModel::canvas_height - 1;

struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

std::int64_t to_pixel(Single coordinate, Where where) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double whole = std::nearbyint(static_cast<double>(coordinate));
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) raise_fault("Overflow", where);
  return static_cast<std::int64_t>(whole);
}

// num / den (den > 0) rounded to the nearest whole number, halves to even.
std::int64_t nearest(Wide num, std::int64_t den) {
  const auto d = static_cast<std::uint64_t>(den);
  FloorDivision q = floor_divide(num, d);
  // rest < den < 2^34, so twice the rest fits.
  const std::uint64_t twice = 2 * q.rest;
  if (twice > d || (twice == d && (q.quotient & 1) != 0)) q.quotient += 1;
  return q.quotient;
}

// A parameter t = num / den along the line, den > 0; both below 2^34 in
// magnitude.
struct Fraction {
  std::int64_t num = 0;
  std::int64_t den = 1;
};

bool less(const Fraction& a, const Fraction& b) {
  return Wide::product(a.num, b.den) < Wide::product(b.num, a.den);
}

// One edge condition of the form p * t <= q. Narrows [t_in, t_out]; false when
// nothing of the line is left.
bool narrow(std::int64_t p, std::int64_t q, Fraction& t_in, Fraction& t_out) {
  if (p == 0) return q >= 0;
  const Fraction t = p < 0 ? Fraction{-q, -p} : Fraction{q, p};
  if (p < 0) {
    if (less(t_in, t)) t_in = t;
  } else {
    if (less(t, t_out)) t_out = t;
  }
  return !less(t_out, t_in);
}

Point point_at(Point a, Point b, const Fraction& t) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  return Point{nearest(Wide::product(a.x, t.den) + Wide::product(dx, t.num), t.den),
               nearest(Wide::product(a.y, t.den) + Wide::product(dy, t.num), t.den)};
}

// The part of the line a-b inside the canvas, as two pixels; false when the
// line misses the canvas.
bool clip(Point& a, Point& b) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  Fraction t_in{0, 1};
  Fraction t_out{1, 1};
  if (!narrow(-dx, a.x, t_in, t_out) || !narrow(dx, last_x - a.x, t_in, t_out) ||
      !narrow(-dy, a.y, t_in, t_out) || !narrow(dy, last_y - a.y, t_in, t_out)) {
    return false;
  }
  const Point from = point_at(a, b, t_in);
  const Point to = point_at(a, b, t_out);
  a = from;
  b = to;
  return true;
}

void bresenham(Point a, Point b, std::uint8_t color, ScreenModel& canvas) {
  if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
  const auto x0 = static_cast<int>(a.x);
  const auto y0 = static_cast<int>(a.y);
  const auto x1 = static_cast<int>(b.x);
  const auto y1 = static_cast<int>(b.y);
  const int dx = x1 - x0;
  const int dy = std::abs(y1 - y0);
  const int y_step = y1 < y0 ? -1 : 1;
  if (dx >= dy) {
    int decision = 2 * dy - dx;
    for (int x = x0, y = y0; x <= x1; ++x) {
      canvas.draw_pixel(x, y, color);
      if (decision > 0) {
        y += y_step;
        decision -= 2 * dx;
      }
      decision += 2 * dy;
    }
  } else {
    int decision = 2 * dx - dy;
    for (int i = 0, x = x0, y = y0; i <= dy; ++i, y += y_step) {
      canvas.draw_pixel(x, y, color);
      if (decision > 0) {
        ++x;
        decision -= 2 * dy;
      }
      decision += 2 * dx;
    }
  }
}

}  // namespace

void draw_line(Single x1, Single y1, Single x2, Single y2, Where where) {
  Point a{to_pixel(x1, where), to_pixel(y1, where)};
  Point b{to_pixel(x2, where), to_pixel(y2, where)};
  ScreenModel& canvas = screen_record().screen;
  if (clip(a, b)) bresenham(a, b, static_cast<std::uint8_t>(canvas.color()), canvas);
}

void plot_point(Single x, Single y, int color, Where where) {
  const std::int64_t px = to_pixel(x, where);
  const std::int64_t py = to_pixel(y, where);
  if (color < 0 || color > 15) raise_fault("Illegal function call", where);
  ScreenModel& canvas = screen_record().screen;
  if (px < 0 || px > last_x || py < 0 || py > last_y) return;
  canvas.draw_pixel(static_cast<int>(px), static_cast<int>(py), static_cast<std::uint8_t>(color));
}

}  // namespace term
