// What the tests read off a screen model: lines of text at their columns,
// the drawn pixels of a colour, and the typed answers that take the planner
// through its walk-through.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen_model.h"

namespace screen_checks {

using Lines = std::vector<std::string>;
using Pixel = std::pair<int, int>;  // x, y
using Pixels = std::set<Pixel>;

constexpr int green = 2;
constexpr int red = 4;
constexpr int light_green = 10;
constexpr int light_cyan = 11;
constexpr int yellow = 14;

// A screen line built from texts at their columns, without trailing blanks.
inline std::string at(const std::vector<std::pair<int, std::string>>& items) {
  std::string line(80, ' ');
  for (const auto& [col, text] : items)
    line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

inline Pixels pixels_of(const term::ScreenModel& model, int color) {
  Pixels found;
  for (int y = 0; y < term::ScreenModel::canvas_height; ++y) {
    for (int x = 0; x < term::ScreenModel::canvas_width; ++x) {
      if (model.drawn_pixel(x, y) == color) found.insert({x, y});
    }
  }
  return found;
}

inline Pixels horizontal(int y, int x1, int x2) {
  Pixels line;
  for (int x = x1; x <= x2; ++x) line.insert({x, y});
  return line;
}

inline Pixels vertical(int x, int y1, int y2) {
  Pixels line;
  for (int y = y1; y <= y2; ++y) line.insert({x, y});
  return line;
}

}  // namespace screen_checks

// The planner's walk-through that follows every title, answered plainly: the
// pauses of pages A to D, step 2 (S, D, Km, Y/N, pause), step 3 (Wd, T07,
// K07, Y/N, two pauses), step 4 (transport: combine, vehicle, two pauses, no
// change; straw: combine, pause, no change) and the step-5 pause. A macro,
// so that it joins the string literals of a key script.
#define PLANNER_WALK_THROUGH \
  "\r\r\r\r"                 \
  "1000\r10\r0.8\rY\r\r"     \
  "125\r10\r0.7\rY\r\r\r"    \
  "1\r1\r\r\r2\r"            \
  "1\r\r2\r"                 \
  "\r"
