// SPDX-License-Identifier: MIT
// The screen model: the 80 x 25 text grid over the 640 x 350 canvas, the
// cursor, the colour, and the pixels that were drawn. It holds the rules of
// the screen (the character rule, the line end, scrolling of rows 1 to 24)
// once; presentations only show it.
//
// Text and drawing share the canvas in this form: each cell keeps its
// character and colour, and a layer of drawn pixels keeps, per pixel, either a
// colour or `no_pixel`. Writing a character clears the layer inside its cell,
// so the cell shows exactly the glyph on colour 0; a drawn pixel shows over
// whatever the cell holds.
//
// The model also keeps what changed since its changes were last forgotten,
// which the library does right after each present: for each row the columns
// between the first and the last cell whose character, colour or drawn
// pixels changed, and for each cell whether any pixel is drawn in it. A
// presentation looks at those cells alone, so that a typed key costs one
// cell and not the screen. The cursor, the cursor mark and the colour are not
// part of it: they are few and read as they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/print_rules.h"

namespace term {

struct Cell {
  char ch = ' ';
  std::uint8_t color = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Where the line editor's cursor mark stands while a line is edited.
struct CursorMark {
  bool visible = false;
  bool insert = false;  // insert mode shows another shape
  int row = 1;
  int col = 1;
  friend bool operator==(const CursorMark&, const CursorMark&) = default;
};

// Told of the text of each row that scrolls off the top of a screen model,
// without its trailing blanks, and of each time the whole screen is cleared,
// in the order they happen: together they say what left the screen.
class ScrollObserver {
 public:
  virtual void row_scrolled_off(const std::string& row) = 0;
  virtual void screen_cleared() {}

 protected:
  ScrollObserver() = default;
  ScrollObserver(const ScrollObserver&) = default;
  ScrollObserver& operator=(const ScrollObserver&) = default;
  ~ScrollObserver() = default;
};

// The columns of a row whose cells changed: first..last, both included;
// none when first is 0. Cells between them may have stayed as they were.
struct ChangedColumns {
  int first = 0;
  int last = 0;
  bool any() const { return first != 0; }
  friend bool operator==(const ChangedColumns&, const ChangedColumns&) = default;
};

class ScreenModel final : public LineTarget {
 public:
  static constexpr int rows = 25;
  static constexpr int view_top = 1;
  static constexpr int view_bottom = 24;
  static constexpr int canvas_width = 640;
  static constexpr int canvas_height = 350;
  static constexpr int cell_width = 8;
  static constexpr int cell_height = 14;
  static constexpr std::uint8_t no_pixel = 0xFF;

  ScreenModel();

  // The graphics screen as set up at start-up: empty, cursor at 1,1, colour 15.
  void reset();
  // clear_screen: empties text and drawing (the key guide too),
  // cursor to 1,1, colour kept.
  void clear();

  void set_color(int color) { color_ = color; }
  int color() const { return color_; }
  void locate(int row, int col) {
    row_ = row;
    col_ = col;
  }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }  // 1..81

  // LineTarget: the character rule and the line end of the screen.
  int column() const override { return col_ - 1; }
  void put(char c) override;
  void line_end() override;

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // The 80 characters of a row, blanks included.
  std::string row_text(int row) const;
  // The row without its trailing blanks.
  std::string row_line(int row) const;

  std::uint8_t drawn_pixel(int x, int y) const {
    const std::uint16_t block = block_of_[index(y / cell_height + 1, x / cell_width + 1)];
    return block == 0 ? no_pixel : blocks_[pixel_index(block, x, y)];
  }
  void draw_pixel(int x, int y, std::uint8_t color) {
    const int row = y / cell_height + 1;
    const int col = x / cell_width + 1;
    std::uint16_t& block = block_of_[index(row, col)];
    if (block == 0) {
      if (color == no_pixel) return;
      block = new_block();
    }
    std::uint8_t& pixel = blocks_[pixel_index(block, x, y)];
    if (pixel == color) return;
    pixel = color;
    mark_changed(row, col, col);
  }
  // Whether any pixel of the cell is drawn, in whatever colour (0 too).
  bool has_drawing(int row, int col) const { return block_of_[index(row, col)] != 0; }

  // Writes a text on row 25 from column 1 without moving the cursor and
  // blanks the rest of the row (the editor's key guide).
  void write_bottom_row(std::string_view text, int color);
  bool key_guide() const { return key_guide_shown_; }
  void set_key_guide(bool shown) { key_guide_shown_ = shown; }

  CursorMark& cursor_mark() { return mark_; }
  const CursorMark& cursor_mark() const { return mark_; }

  // How many times rows 1 to 24 have scrolled since the model was made; a
  // presentation scrolls what it shows by the difference.
  std::uint64_t scroll_count() const { return scrolls_; }

  // What changed since the changes were last forgotten (a new model has
  // changed everywhere). A scroll counts as a change of rows 1 to 24 whole,
  // and clear() as a change of every row: a presentation that scrolls what
  // it shows by the scroll count still finds the rows changed and compares.
  ChangedColumns changed_columns(int row) const {
    return changed_[static_cast<std::size_t>(row - 1)];
  }
  bool changed() const;
  // Called right after a present: from now on only new changes count. A
  // model is presented by one presentation, which relies on every change
  // since its last present being recorded.
  void forget_changes();

  // `observer` is told of each row that scrolls off; null tells nobody. It
  // stays with this model: a copy starts without one and an assignment keeps
  // the observer of the model assigned to, so copying a model copies the
  // screen and nothing else.
  void observe_scrolling(ScrollObserver* observer) { observer_.observer = observer; }

 private:
  struct ObserverSlot {
    ScrollObserver* observer = nullptr;
    ObserverSlot() = default;
    ObserverSlot(const ObserverSlot&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing at all.
    ObserverSlot& operator=(const ObserverSlot&) { return *this; }
    ~ObserverSlot() = default;
  };

  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * width + (col - 1));
  }
  static constexpr auto block_size = static_cast<std::size_t>(cell_width * cell_height);
  static std::size_t pixel_index(std::uint16_t block, int x, int y) {
    return (block - 1U) * block_size +
           static_cast<std::size_t>(y % cell_height * cell_width + x % cell_width);
  }
  // A block of the cell's pixels, all no_pixel: a freed one or a new one.
  std::uint16_t new_block();
  void free_block(std::uint16_t& block);
  void write_cell(int row, int col, char c, int color);
  void scroll_view();
  void mark_changed(int row, int first, int last) {
    ChangedColumns& span = changed_[static_cast<std::size_t>(row - 1)];
    span.first = span.any() ? std::min(span.first, first) : first;
    span.last = std::max(span.last, last);
    changes_ = true;
  }
  void mark_all_changed(int last_row);

  std::vector<Cell> cells_;
  // The drawn pixels, kept for the cells that hold any: per cell the number
  // of its block of 8 x 14 pixels in blocks_ (from 1), 0 for a cell where
  // nothing is drawn, whose pixels are all no_pixel. A graph draws in a few
  // hundred cells, and a screen of text alone holds no block at all.
  std::vector<std::uint16_t> block_of_;
  std::vector<std::uint8_t> blocks_;
  // Blocks of cells that were written or scrolled off, for the next drawing.
  std::vector<std::uint16_t> free_blocks_;
  std::array<ChangedColumns, rows> changed_{};
  // Whether any row has changed: a present after a key that changed nothing
  // (a refused key in a paste) looks at no row.
  bool changes_ = false;
  int row_ = 1;
  int col_ = 1;
  int color_ = 15;
  bool key_guide_shown_ = false;
  CursorMark mark_;
  std::uint64_t scrolls_ = 0;
  ObserverSlot observer_;
};

}  // namespace term
