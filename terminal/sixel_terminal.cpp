// SPDX-License-Identifier: MIT
// The terminal presentation's sixel images (terminal/ansi_terminal.h): the
// start-up queries and a screen with drawn pixels shown as the canvas.
//
//   ESC [ 16 t            report the cell size in pixels: ESC [ 6 ; height ; width t
//   ESC [ 14 t            report the text area in pixels: ESC [ 4 ; height ; width t
//   ESC [ c               primary device attributes: ESC [ ? class ; ... c, 4 = sixel
//   ESC P 0;1;0 q ... ESC \   a sixel image (terminal/sixel.h): in sixel scrolling
//                         mode at the cursor, which then goes to the row below it
//   ESC [ row ; col H     cursor to the cell where an image of cells begins
//   ESC [ r               scroll region the whole screen (an image shows inside it alone;
//                         the row below an image of row 24 is inside it)
//   ESC [ ? 80 h          sixel display mode: an image at the top left corner, never scrolling
//   ESC [ ? 80 l          sixel scrolling mode again (the terminal's default)
//   ESC [ 1 ; 24 r        scroll region rows 1..24 again
//   text, as terminal/ansi_terminal.cpp sends it: a character written into a
//                         cell replaces the image's pixels there
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "terminal/ansi_terminal.h"

namespace term {

namespace {

// An image between the two starts at the top left corner of the screen and
// scrolls nothing, wherever the cursor is: at the cursor, an image whose
// last band reaches below the scroll region would scroll the screen. It is
// cut off at the end of the scroll region, which is the whole screen
// meanwhile, so that row 25 shows too.
constexpr std::string_view image_start = "\x1b[r\x1b[?80h";
constexpr std::string_view image_end = "\x1b[?80l\x1b[1;24r";

// The cell when the terminal tells neither its cells nor its text area in
// pixels: the canvas's own.
constexpr CellSize guessed_cell{ScreenModel::cell_width, ScreenModel::cell_height};

// Long enough for a terminal at the far end of a slow connection; a reply
// that comes later is a key like any other, and images are not shown.
constexpr auto reply_wait = std::chrono::seconds(3);

}  // namespace

void AnsiTerminal::query_terminal() {
  // Every terminal answers the device attributes, and answers in order: once
  // their reply is in, so is any other.
  out_ += "\x1b[16t\x1b[14t\x1b[c";
  replies_.watcher.await();
  replies_.asked = std::chrono::steady_clock::now();
  decoder_.set_observer(&replies_);
}

bool AnsiTerminal::Replies::awaiting() {
  if (watcher.awaiting() && std::chrono::steady_clock::now() - asked > reply_wait) {
    watcher.stop_awaiting();
  }
  return watcher.awaiting();
}

bool AnsiTerminal::Replies::take(const ControlSequence& sequence) {
  return !byte_before_queries && awaiting() && watcher.take(sequence);
}

void AnsiTerminal::take_waiting_input() {
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) return;
    std::array<unsigned char, 256> bytes{};
    const ssize_t got = ::read(fd_, bytes.data(), bytes.size());
    // An end or an error is read_key's to report.
    if (got <= 0) return;
    keys_came_ = BellRate::Clock::now();
    for (ssize_t i = 0; i < got; ++i) feed_typed(bytes[static_cast<std::size_t>(i)]);
  }
}

void AnsiTerminal::decide_images() {
  if (images_decided_ || replies_.awaiting()) return;
  images_decided_ = true;
  const TerminalReplies& replies = replies_.watcher.replies();
  if (!replies.sixel) return;
  CellSize cell = replies.cell;
  winsize size{};
  if (!cell.known() && ::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    cell = CellSize{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
  }
  if (!cell.known() && term_width_ > 0 && term_height_ > 0) {
    cell = CellSize{replies.text_area.width / term_width_, replies.text_area.height / term_height_};
  }
  if (!cell.known()) cell = guessed_cell;
  image_cell_ = cell;
  image_canvas_.assign(canvas_pixel_count, 0);
}

bool AnsiTerminal::present_as_image(const ScreenModel& model, bool drawing, int scrolled) {
  if (!options_.query_terminal) return false;
  if (drawing && !images_decided_) {
    // The first drawing: the replies have most likely come long ago.
    take_waiting_input();
    decide_images();
  }
  if (!image_cell_.known()) return false;
  // An image of the whole screen needs all its rows: on a terminal of 24
  // the screen shows in text cells, and comes back as an image, whole, on
  // one that is tall enough (a resize sends the whole screen anew).
  if (term_height_ < rows) {
    image_shown_ = false;
    return false;
  }
  const CanvasPixels canvas(image_canvas_.data(), image_canvas_.size());
  // A terminal too small for the screen shows the request to enlarge it;
  // the image is kept up to date for when the screen comes back.
  if (!drawing) {
    if (!image_shown_) return false;
    // The text cells again; erasing the screen takes the image away.
    image_shown_ = false;
    if (!too_small_) repaint();
    return true;
  }
  if (!image_shown_) {
    canvas_pixels(model, canvas);
    image_shown_ = true;
    if (too_small_) return true;
    repaint();
    // The text typed next, an answer's, comes in the colour in force.
    set_color(static_cast<std::uint8_t>(model.color() & 0x0F));
    return true;
  }
  if (scrolled > 0) {
    // Rows 1..24 moved: one image for each run of rows with changes, from
    // the leftmost changed column of any of them to the rightmost.
    for (int row = 1; row <= rows; ++row) {
      ChangedColumns changed = model.changed_columns(row);
      if (!changed.any()) continue;
      const int first_row = row;
      while (row < rows && model.changed_columns(row + 1).any()) {
        ++row;
        const ChangedColumns next = model.changed_columns(row);
        changed.first = std::min(changed.first, next.first);
        changed.last = std::max(changed.last, next.last);
      }
      const CellArea area{first_row, row, changed.first, changed.last};
      canvas_pixels(model, area, canvas);
      if (!too_small_) send_image(area, ImageOrigin::screen);
    }
  } else {
    present_cells_over_image(model, canvas);
  }
  if (!too_small_) send_cursor();
  return true;
}

void AnsiTerminal::present_cells_over_image(const ScreenModel& model, CanvasPixels canvas) {
  // Each changed cell that shows otherwise than it did: one with drawn
  // pixels goes as an image, one without as the text a text screen sends.
  std::array<ChangedColumns, rows> as_image{};
  std::vector<std::pair<int, int>> as_text;
  for (int row = 1; row <= rows; ++row) {
    const ChangedColumns changed = model.changed_columns(row);
    for (int col = changed.first; changed.any() && col <= changed.last; ++col) {
      const std::size_t cell = cell_index(row, col);
      const bool pixels_changed = update_cell_pixels(model, row, col, canvas);
      if (model.has_drawing(row, col)) {
        if (!pixels_changed && !over_image_[cell]) continue;
        ChangedColumns& span = as_image[static_cast<std::size_t>(row - 1)];
        span.first = span.any() ? span.first : col;
        span.last = col;
      } else if (over_image_[cell] ? *over_image_[cell] != at(wanted_, row, col) : pixels_changed) {
        as_text.emplace_back(row, col);
      }
    }
  }
  if (too_small_) return;
  // One image for each run of rows with such cells, as narrow as they are;
  // the cells of text inside it go in it too.
  std::vector<CellArea> images;
  for (int row = 1; row <= rows; ++row) {
    ChangedColumns span = as_image[static_cast<std::size_t>(row - 1)];
    if (!span.any()) continue;
    const int first_row = row;
    while (row < rows && as_image[static_cast<std::size_t>(row)].any()) {
      ++row;
      const ChangedColumns next = as_image[static_cast<std::size_t>(row - 1)];
      span.first = std::min(span.first, next.first);
      span.last = std::max(span.last, next.last);
    }
    images.push_back(CellArea{first_row, row, span.first, span.last});
    send_image(images.back(), ImageOrigin::area);
  }
  for (const std::pair<int, int>& cell : as_text) {
    const int row = cell.first;
    const int col = cell.second;
    const bool in_image = std::any_of(images.begin(), images.end(), [&](const CellArea& area) {
      return row >= area.first_row && row <= area.last_row && col >= area.first_col &&
             col <= area.last_col;
    });
    if (in_image) continue;
    // Written over the image, a character replaces its pixels in the cell.
    const ShownCell& want = at(wanted_, row, col);
    put_cell(row, col, want);
    over_image_[cell_index(row, col)] = want;
  }
}

bool AnsiTerminal::update_cell_pixels(const ScreenModel& model, int row, int col,
                                      CanvasPixels canvas) {
  constexpr int cell_w = ScreenModel::cell_width;
  constexpr int cell_h = ScreenModel::cell_height;
  constexpr int canvas_w = ScreenModel::canvas_width;
  const auto first = static_cast<std::size_t>((row - 1) * cell_h * canvas_w + (col - 1) * cell_w);
  std::array<std::uint8_t, static_cast<std::size_t>(cell_w * cell_h)> before{};
  for (int y = 0; y < cell_h; ++y) {
    const auto line = first + static_cast<std::size_t>(y * canvas_w);
    std::copy_n(canvas.begin() + static_cast<std::ptrdiff_t>(line), cell_w,
                before.begin() + static_cast<std::ptrdiff_t>(y * cell_w));
  }
  canvas_pixels(model, CellArea{row, row, col, col}, canvas);
  for (int y = 0; y < cell_h; ++y) {
    const auto line = first + static_cast<std::size_t>(y * canvas_w);
    if (!std::equal(before.begin() + static_cast<std::ptrdiff_t>(y * cell_w),
                    before.begin() + static_cast<std::ptrdiff_t>((y + 1) * cell_w),
                    canvas.begin() + static_cast<std::ptrdiff_t>(line))) {
      return true;
    }
  }
  return false;
}

void AnsiTerminal::send_image(const CellArea& area, ImageOrigin origin) {
  if (cursor_visible_ != 0) out_ += "\x1b[?25l";
  cursor_visible_ = 0;
  const Palette& palette = palette_of(options_.contrast);
  // At the cursor (sixel scrolling mode, the terminal's default) the image
  // is as small as its cells; the cursor then goes to the row below it,
  // which scrolls the screen when that row is past the scroll region's
  // end. An image that reaches the terminal's last row is put at the top
  // left corner instead, and reaches from there.
  if (origin == ImageOrigin::area && area.last_row >= term_height_) origin = ImageOrigin::screen;
  if (origin == ImageOrigin::screen) {
    out_ += image_start;
    out_ += sixel_image(image_canvas_.data(), area, image_cell_, palette);
    out_ += image_end;
  } else {
    const bool in_region = area.last_row < ScreenModel::view_bottom;
    if (!in_region) out_ += "\x1b[r";
    out_ += absolute_move(area.first_row, area.first_col);
    out_ += sixel_image(image_canvas_.data(), area, image_cell_, palette, ImageOrigin::area);
    if (!in_region) out_ += "\x1b[1;24r";
  }
  at_row_ = -1;
  at_col_ = -1;
  for (int row = area.first_row; row <= area.last_row; ++row) {
    for (int col = area.first_col; col <= area.last_col; ++col) {
      over_image_[cell_index(row, col)].reset();
    }
  }
}

void AnsiTerminal::send_whole_image() {
  send_image(CellArea{}, ImageOrigin::screen);
}

}  // namespace term
