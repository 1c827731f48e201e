// SPDX-License-Identifier: MIT
// What the tests read off a screen model and a run's transcript: lines of
// text at their columns, the drawn pixels (all of them or those of one
// colour), and lines found by their text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/screen_model.h"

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

// Rows 1 to 25 of the screen, each without its trailing blanks.
inline Lines screen_lines(const term::ScreenModel& model) {
  Lines lines;
  for (int row = 1; row <= term::ScreenModel::rows; ++row) lines.push_back(model.row_line(row));
  return lines;
}

// The drawn pixels whose colour `wanted` accepts.
template <typename Wanted>
Pixels pixels_where(const term::ScreenModel& model, Wanted wanted) {
  Pixels found;
  for (int y = 0; y < term::ScreenModel::canvas_height; ++y) {
    for (int x = 0; x < term::ScreenModel::canvas_width; ++x) {
      const std::uint8_t pixel = model.drawn_pixel(x, y);
      if (pixel != term::ScreenModel::no_pixel && wanted(pixel)) found.insert({x, y});
    }
  }
  return found;
}

// Every pixel drawn in `color`.
inline Pixels pixels_of(const term::ScreenModel& model, int color) {
  return pixels_where(model, [color](std::uint8_t pixel) { return pixel == color; });
}

// Every drawn pixel, whatever its colour.
inline Pixels drawn_pixels(const term::ScreenModel& model) {
  return pixels_where(model, [](std::uint8_t) { return true; });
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

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Index of the first line equal to `text` at or after `from`; lines.size()
// when there is none.
inline std::size_t index_of(const Lines& lines, std::string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == text) return i;
  }
  return lines.size();
}

// The `count` lines from index `from` on (fewer at the end).
inline Lines lines_at(const Lines& lines, std::size_t from, std::size_t count) {
  const std::size_t begin = std::min(from, lines.size());
  const std::size_t end = std::min(lines.size(), begin + count);
  return Lines(lines.begin() + static_cast<std::ptrdiff_t>(begin),
               lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// The `count` lines right after the first `anchor` at or after `from`.
inline Lines after(const Lines& lines, std::string_view anchor, std::size_t count,
                   std::size_t from = 0) {
  const std::size_t found = index_of(lines, anchor, from);
  if (found == lines.size()) return {"<no line \"" + std::string(anchor) + "\">"};
  return lines_at(lines, found + 1, count);
}

// The last `count` lines (all of them when there are fewer).
inline Lines last_lines(const Lines& lines, std::size_t count) {
  return lines_at(lines, lines.size() - std::min(count, lines.size()), count);
}

inline std::size_t count_of(const Lines& lines, std::string_view text) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace screen_checks
