// SPDX-License-Identifier: MIT
#include "core/screen_model.h"

#include <algorithm>

namespace term {

ScreenModel::ScreenModel()
    : cells_(static_cast<std::size_t>(rows * width)),
      block_of_(static_cast<std::size_t>(rows * width), 0) {
  mark_all_changed(rows);
}

void ScreenModel::reset() {
  clear();
  color_ = 15;
  key_guide_shown_ = false;
  mark_ = CursorMark{};
}

void ScreenModel::clear() {
  if (observer_.observer != nullptr) observer_.observer->screen_cleared();
  std::fill(cells_.begin(), cells_.end(), Cell{});
  std::fill(block_of_.begin(), block_of_.end(), 0);
  // Swapping with an empty vector gives the memory back, where clear() would keep it. free_blocks_
  // must go too, or new_block would hand out numbers past the end of blocks_.
  std::vector<std::uint8_t>().swap(blocks_);
  std::vector<std::uint16_t>().swap(free_blocks_);
  mark_all_changed(rows);
  row_ = 1;
  col_ = 1;
  // Row 25 is cleared with the rest, the key guide on it too.
  key_guide_shown_ = false;
}

std::uint16_t ScreenModel::new_block() {
  if (!free_blocks_.empty()) {
    const std::uint16_t block = free_blocks_.back();
    free_blocks_.pop_back();
    // A freed block still holds its old pixels, so it is refilled. Numbers start at 1: block 3
    // begins at 2 x 112 = 224.
    const auto first = blocks_.begin() + static_cast<std::ptrdiff_t>((block - 1U) * block_size);
    std::fill(first, first + block_size, no_pixel);
    return block;
  }
  // Room for a block in every cell, which is the most there can be: the
  // blocks never move, and only the pages of the blocks in use are touched.
  if (blocks_.empty()) blocks_.reserve(block_of_.size() * block_size);
  blocks_.resize(blocks_.size() + block_size, no_pixel);
  // The first block grows blocks_ to 112 bytes and gets number 1; with 2000 cells at most, the
  // number fits 16 bits.
  return static_cast<std::uint16_t>(blocks_.size() / block_size);
}

void ScreenModel::free_block(std::uint16_t& block) {
  if (block == 0) return;
  free_blocks_.push_back(block);
  block = 0;
}

void ScreenModel::write_cell(int row, int col, char c, int color) {
  const std::size_t i = index(row, col);
  const Cell written{c, static_cast<std::uint8_t>(color)};
  // The same character over a drawing is still a change, since the drawn pixels go.
  if (cells_[i] == written && block_of_[i] == 0) return;
  cells_[i] = written;
  mark_changed(row, col, col);
  free_block(block_of_[i]);
}

void ScreenModel::put(char c) {
  // The 80th character leaves col_ at 81 and the row ends only when another comes, so a line end
  // after a full row leaves no empty row.
  if (col_ > width) line_end();
  write_cell(row_, col_, c, color_);
  ++col_;
}

void ScreenModel::line_end() {
  col_ = 1;
  // From row 25 too, rows 1 to 24 scroll and the cursor goes to row 24; row 25 keeps its content.
  if (row_ >= view_bottom) {
    scroll_view();
    row_ = view_bottom;
  } else {
    ++row_;
  }
}

void ScreenModel::scroll_view() {
  if (observer_.observer != nullptr) observer_.observer->row_scrolled_off(row_line(view_top));
  const auto row_cells = static_cast<std::ptrdiff_t>(width);
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index(view_top, 1));
  auto last = cells_.begin() + static_cast<std::ptrdiff_t>(index(view_bottom, 1)) + row_cells;
  std::move(first + row_cells, last, first);
  std::fill(last - row_cells, last, Cell{});
  auto bfirst = block_of_.begin() + static_cast<std::ptrdiff_t>(index(view_top, 1));
  auto blast = block_of_.begin() + static_cast<std::ptrdiff_t>(index(view_bottom, 1)) + row_cells;
  // The top row's blocks are freed before the move overwrites their numbers, or they could not be
  // used again.
  std::for_each(bfirst, bfirst + row_cells, [this](std::uint16_t& block) { free_block(block); });
  std::move(bfirst + row_cells, blast, bfirst);
  // Row 24's block numbers now belong to row 23; left here as well, two cells would share one
  // block.
  std::fill(blast - row_cells, blast, 0);
  ++scrolls_;
  mark_all_changed(view_bottom);
}

void ScreenModel::mark_all_changed(int last_row) {
  for (int row = 1; row <= last_row; ++row) mark_changed(row, 1, width);
}

bool ScreenModel::changed() const {
  return changes_;
}

void ScreenModel::forget_changes() {
  if (!changes_) return;
  changed_.fill(ChangedColumns{});
  changes_ = false;
}

std::string ScreenModel::row_text(int row) const {
  std::string text(static_cast<std::size_t>(width), ' ');
  for (int col = 1; col <= width; ++col)
    text[static_cast<std::size_t>(col - 1)] = cell(row, col).ch;
  return text;
}

std::string ScreenModel::row_line(int row) const {
  std::string text = row_text(row);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ScreenModel::write_bottom_row(std::string_view text, int color) {
  for (int col = 1; col <= width; ++col) {
    const auto i = static_cast<std::size_t>(col - 1);
    // Text beyond 80 characters is cut off.
    write_cell(rows, col, i < text.size() ? text[i] : ' ', color);
  }
}

}  // namespace term
