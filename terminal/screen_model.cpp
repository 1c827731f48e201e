/*
 * Keeps the screen's characters, colours and drawn pixels, and records which columns of each row
 * changed. Text goes through write_cell, which replaces any drawing in the cell, while scroll_view
 * moves cells, drawing flags and pixels together so that they stay in step. Whoever displays the
 * model reads the changed spans and then calls forget_changes. Rows and columns count from 1.
 */
#include "screen_model.h"

#include <algorithm>

namespace term {

ScreenModel::ScreenModel()
    : cells_(static_cast<std::size_t>(rows * width)),
      drawing_(static_cast<std::size_t>(rows * width), 0) {
  mark_all_changed(rows);
}

void ScreenModel::reset() {
  clear();
  color_ = 15;
  function_key_line_ = false;
  mark_ = CursorMark{};
}

void ScreenModel::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{});
  // Swapping with an empty vector releases the memory too; scroll_view takes an empty pixels_ to
  // mean there are no pixels to move.
  std::vector<std::uint8_t>().swap(pixels_);
  std::fill(drawing_.begin(), drawing_.end(), 0);
  mark_all_changed(rows);
  row_ = 1;
  col_ = 1;
  // Row 25 is cleared with the rest, the function-key line on it too.
  function_key_line_ = false;
}

void ScreenModel::write_cell(int row, int col, char c, int color) {
  const std::size_t i = index(row, col);
  const Cell written{c, static_cast<std::uint8_t>(color)};
  // Rewriting the same character in the same colour marks nothing, unless the cell has a drawing,
  // which the character must still wipe out.
  if (cells_[i] == written && drawing_[i] == 0) return;
  cells_[i] = written;
  mark_changed(row, col, col);
  if (drawing_[i] == 0) return;
  drawing_[i] = 0;
  const int x0 = (col - 1) * cell_width;
  const int y0 = (row - 1) * cell_height;
  for (int y = y0; y < y0 + cell_height; ++y) {
    // A set drawing_ flag must imply that pixels_ is allocated, since it is indexed here without a
    // check.
    auto* line = &pixels_[pixel_index(x0, y)];
    std::fill(line, line + cell_width, no_pixel);
  }
}

void ScreenModel::put(char c) {
  // The wrap waits for the next character: filling the last column leaves col_ at width + 1, so a
  // full bottom line does not scroll until more is printed.
  if (col_ > width) line_end();
  write_cell(row_, col_, c, color_);
  ++col_;
}

void ScreenModel::line_end() {
  col_ = 1;
  // A cursor below the view also scrolls it and comes back to view_bottom.
  if (row_ >= view_bottom) {
    scroll_view();
    row_ = view_bottom;
  } else {
    ++row_;
  }
}

void ScreenModel::scroll_view() {
  // The observer has to be told before the move below overwrites the top row.
  if (observer_.observer != nullptr) observer_.observer->row_scrolled_off(row_line(view_top));
  const auto row_cells = static_cast<std::ptrdiff_t>(width);
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index(view_top, 1));
  auto last = cells_.begin() + static_cast<std::ptrdiff_t>(index(view_bottom, 1)) + row_cells;
  std::move(first + row_cells, last, first);
  std::fill(last - row_cells, last, Cell{});
  auto dfirst = drawing_.begin() + static_cast<std::ptrdiff_t>(index(view_top, 1));
  auto dlast = drawing_.begin() + static_cast<std::ptrdiff_t>(index(view_bottom, 1)) + row_cells;
  std::move(dfirst + row_cells, dlast, dfirst);
  std::fill(dlast - row_cells, dlast, 0);

  if (!pixels_.empty()) {
    const auto row_pixels = static_cast<std::ptrdiff_t>(canvas_width * cell_height);
    // This block starts at the top of the canvas, so it matches the cell move only while view_top
    // is row 1.
    auto pfirst = pixels_.begin();
    auto plast = pixels_.begin() + row_pixels * view_bottom;
    std::move(pfirst + row_pixels, plast, pfirst);
    std::fill(plast - row_pixels, plast, no_pixel);
  }
  ++scrolls_;
  mark_all_changed(view_bottom);
}

void ScreenModel::mark_all_changed(int last_row) {
  for (int row = 1; row <= last_row; ++row) mark_changed(row, 1, width);
}

bool ScreenModel::changed() const {
  return std::any_of(changed_.begin(), changed_.end(),
                     [](const ChangedColumns& span) { return span.any(); });
}

void ScreenModel::forget_changes() {
  changed_.fill(ChangedColumns{});
}

std::string ScreenModel::row_text(int row) const {
  std::string text(static_cast<std::size_t>(width), ' ');
  for (int col = 1; col <= width; ++col)
    text[static_cast<std::size_t>(col - 1)] = cell(row, col).ch;
  return text;
}

std::string ScreenModel::row_line(int row) const {
  std::string text = row_text(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ScreenModel::write_bottom_row(std::string_view text, int color) {
  for (int col = 1; col <= width; ++col) {
    const auto i = static_cast<std::size_t>(col - 1);
    // Short text is padded with blanks to overwrite the old row, longer text is cut at width, and
    // the cursor does not move.
    write_cell(rows, col, i < text.size() ? text[i] : ' ', color);
  }
}

}  // namespace term
