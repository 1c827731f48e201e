// SPDX-License-Identifier: MIT
#include "results/record.h"

#include <algorithm>

#include "core/number_format.h"

namespace results {

// Makes cells from texts and numbers, finds a curve's point at a tick, and sets a line of cells
// out in rows of 80 by their columns. Trimming and the lookup return a view or pointer into the
// caller's data, valid only while that data stays unchanged.
std::string_view Cell::trimmed() const {
  std::string_view s = shown;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

const Point* point_at(const Curve& curve, const Tick& tick) {
  const auto at = std::find_if(curve.points.begin(), curve.points.end(),
                               [&tick](const Point& p) { return p.x == tick.value; });
  return at == curve.points.end() ? nullptr : &*at;
}

Cell text_cell(std::string_view text, int column) {
  return {std::string(text), std::nullopt, column};
}

Cell number_cell(Single value, int column) {
  return {term::format_number(value), value, column};
}

std::vector<std::string> laid_out(const Line& line) {
  constexpr std::size_t width = 80;
  std::string all;
  for (const Cell& cell : line) {
    // Columns count from 1, so column 81 is offset 80, the start of the second row.
    const auto at = static_cast<std::size_t>(std::max(cell.column, 1) - 1);
    if (all.size() < at + cell.shown.size()) all.resize(at + cell.shown.size(), ' ');
    all.replace(at, cell.shown.size(), cell.shown);
  }
  std::vector<std::string> rows;
  // The test for no rows yet gives an empty line one empty row.
  for (std::size_t from = 0; from < all.size() || rows.empty(); from += width) {
    std::string row = all.substr(from, width);
    // In an all-blank row nothing is found, and npos + 1 wraps to 0, which erases the whole row.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace results
