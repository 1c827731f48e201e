// SPDX-License-Identifier: MIT
// The terminal presentation's sixel images (terminal/ansi_terminal.h): the
// start-up queries and a screen with drawn pixels shown as the canvas.
//
//   ESC [ 16 t            report the cell size in pixels: ESC [ 6 ; height ; width t
//   ESC [ 14 t            report the text area in pixels: ESC [ 4 ; height ; width t
//   ESC [ c               primary device attributes: ESC [ ? class ; ... c, 4 = sixel
//   ESC P 0;1;0 q ... ESC \   a sixel image at the cursor (terminal/sixel.h)
//   ESC [ r               scroll region the whole screen (an image shows inside it alone)
//   ESC [ ? 80 h          sixel display mode: an image at the top left corner, never scrolling
//   ESC [ ? 80 l          sixel scrolling mode again (the terminal's default)
//   ESC [ 1 ; 24 r        scroll region rows 1..24 again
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

bool AnsiTerminal::present_as_image(const ScreenModel& model, bool drawing) {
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
    if (!too_small_) repaint();
    return true;
  }
  // The cells that changed over the image: one image for each run of rows
  // with changes, from the leftmost changed column of any of them to the
  // rightmost (a scroll is one image of rows 1..24, a typed key one cell).
  bool hidden = false;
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
    if (too_small_) continue;
    if (!hidden && cursor_visible_ != 0) out_ += "\x1b[?25l";
    hidden = true;
    cursor_visible_ = 0;
    out_ += image_start;
    out_ += sixel_image(image_canvas_.data(), area, image_cell_, palette_of(options_.contrast));
    out_ += image_end;
    at_row_ = -1;
    at_col_ = -1;
  }
  if (!too_small_) send_cursor();
  return true;
}

void AnsiTerminal::send_whole_image() {
  out_ += image_start;
  out_ += sixel_image(image_canvas_.data(), CellArea{}, image_cell_, palette_of(options_.contrast));
  out_ += image_end;
  at_row_ = -1;
  at_col_ = -1;
}

}  // namespace term
