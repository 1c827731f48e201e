// SPDX-License-Identifier: MIT
// Every byte sequence this file sends to the terminal:
//
//   ESC [ ? 1049 h        enter the alternate screen
//   ESC [ ? 1049 l        leave the alternate screen
//   ESC =                 application keypad (its Enter is no line feed)
//   ESC >                 numeric keypad again
//   ESC [ ? 2004 h        bracketed paste: a paste comes between marks, as text
//   ESC [ ? 2004 l        bracketed paste off again
//   ESC [ ? 7 l           auto-wrap off (a cell in column 80 never wraps or scrolls)
//   ESC [ ? 7 h           auto-wrap on again
//   ESC [ ? 25 l          hide the cursor
//   ESC [ ? 25 h          show the cursor
//   ESC [ 4 SP q          underline cursor (overwrite mode)
//   ESC [ 2 SP q          block cursor (insert mode)
//   ESC [ 0 SP q          the terminal's own cursor shape
//   ESC [ 1 ; 24 r        scroll region rows 1..24 (1..23 while a terminal of 24
//                         rows shows screen rows 2..25)
//   ESC [ r               scroll region the whole screen
//   ESC [ 2 J             erase the screen (in the black background)
//   ESC [ row H           cursor to column 1 of a row
//   ESC [ row ; col H     cursor to a cell
//   ESC [ n A, ESC [ n B  cursor up, down n rows inside the scroll region (n 1 left out)
//   ESC [ n C, ESC [ n D  cursor right, left n columns (n 1 left out)
//   CR, BS                cursor to column 1, one column left
//   LF                    with the cursor on rows 1..23: one row down
//   ESC [ 38;2;r;g;b m    foreground colour, 24-bit
//   ESC [ 48;2;0;0;0 m    black background, 24-bit
//   ESC [ 38;5;n m        foreground colour, of the 256-colour palette
//   ESC [ 48;5;16 m       black background, of the 256-colour palette
//   ESC [ 30..37 m        foreground colour, standard colours 0..7
//   ESC [ 90..97 m        foreground colour, bright colours 8..15
//   ESC [ 40 m            black background, standard colours
//   ESC [ 0 m             default colours
//   LF                    with the cursor on row 24: scroll rows 1..24 up one row
//   BEL                   the beep (once for a run of refused keys)
//   printable ASCII, and UTF-8 for characters outside it

#include "terminal/ansi_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/fault.h"
#include "messages/messages.h"
#include "pixels/palette.h"
#include "terminal/terminal_signals.h"

namespace term {

namespace {

using terminal_signals::restore_sequence;
constexpr std::string_view enter_sequence = "\x1b[?1049h\x1b[?7l\x1b=\x1b[?2004h";

constexpr int escape_wait_ms = 50;
constexpr int closed_status = 129;

// The standard colours number red 1, green 2, blue 4; EGA numbers blue 1,
// green 2, red 4.
int standard_sgr(std::uint8_t color) {
  const int rgb = ((color & 1) << 2) | (color & 2) | ((color & 4) >> 2);
  return (color >= 8 ? 90 : 30) + rgb;
}

// The high-contrast colours (palette.h) in the 256-colour palette.
constexpr std::array<int, 16> high_contrast_indexes = {16,  69,  34,  37,  203, 170, 172, 249,
                                                       244, 153, 119, 123, 217, 219, 227, 231};

// The terminal's descriptor does not block (terminal/terminal_signals.h):
// a write waits in poll, where any signal's handler can come.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return false;
      pollfd room{fd, POLLOUT, 0};
      if (::poll(&room, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void append_int(std::string& out, int value) {
  out += std::to_string(value);
}

void append_utf8(std::string& out, char32_t c) {
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

[[noreturn]] void throw_errno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int open_controlling_terminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw_errno("cannot open /dev/tty");
  return fd;
}

}  // namespace

ShownCell shown_cell(const ScreenModel& model, int row, int col, PixelCells cells) {
  const Cell& cell = model.cell(row, col);
  if (cell.ch == ' ') {
    // Only a cell with pixels drawn in it can show a pattern.
    return model.has_drawing(row, col) ? drawn_pixels_cell(model, row, col, cells) : ShownCell{};
  }
  const auto byte = static_cast<unsigned char>(cell.ch);
  const char32_t glyph = byte >= 0x21 && byte <= 0x7E ? char32_t{byte} : U'?';
  return ShownCell{glyph, static_cast<std::uint8_t>(cell.color & 0x0F)};
}

std::vector<std::string> size_request_rows(int term_width, int term_height) {
  constexpr int width = ScreenModel::width;
  const std::array<std::string, 3> lines = {
      filled(translated("This program needs a terminal of at least %s x %s;"),
             {std::to_string(width), std::to_string(least_terminal_rows)}),
      filled(translated("this one is %s x %s."),
             {std::to_string(term_width), std::to_string(term_height)}),
      translated("Please enlarge it."),
  };
  // Each line word-wrapped to the width there is (auto-wrap is off).
  const auto line_width = static_cast<std::size_t>(std::max(term_width, 1));
  std::vector<std::string> rows;
  for (const std::string& text : lines) {
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<int>(rows.size()) < term_height) {
      std::size_t end = std::min(text.size(), pos + line_width);
      if (end < text.size()) {
        const std::size_t blank = text.rfind(' ', end);
        if (blank != std::string::npos && blank > pos) end = blank;
      }
      rows.push_back(text.substr(pos, end - pos));
      pos = end;
      while (pos < text.size() && text[pos] == ' ') ++pos;
    }
  }
  return rows;
}

termios raw_mode_of(const termios& found) {
  termios raw = found;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

AnsiTerminalOptions AnsiTerminalOptions::from_environment(int tty_fd) {
  AnsiTerminalOptions options;
  const char* colorterm = std::getenv("COLORTERM");
  const std::string_view value = colorterm != nullptr ? colorterm : "";
  options.truecolor = value == "truecolor" || value == "24bit";
  const char* term = std::getenv("TERM");
  options.keypad = term != nullptr && std::string_view(term).starts_with("linux")
                       ? KeypadTable::linux_console
                       : KeypadTable::xterm;
  options.pixel_cells = pixel_cells_of_terminal(tty_fd);
  options.query_terminal = true;
  return options;
}

AnsiTerminal::AnsiTerminal(Contrast contrast)
    : AnsiTerminal(open_controlling_terminal(), contrast) {}

AnsiTerminal::AnsiTerminal(int tty_fd, Contrast contrast)
    : AnsiTerminal(tty_fd, [&] {
        AnsiTerminalOptions options = AnsiTerminalOptions::from_environment(tty_fd);
        options.contrast = contrast;
        return options;
      }()) {}

AnsiTerminal::AnsiTerminal(int tty_fd, const AnsiTerminalOptions& options)
    : fd_(tty_fd),
      options_(options),
      wanted_(static_cast<std::size_t>(cells)),
      shown_(static_cast<std::size_t>(cells)),
      decoder_(options.keypad) {
  try {
    start();
  } catch (...) {
    if (wake_read_ >= 0) ::close(wake_read_);
    if (wake_write_ >= 0) ::close(wake_write_);
    ::close(fd_);
    throw;
  }
}

void AnsiTerminal::start() {
  if (::tcgetattr(fd_, &saved_) != 0) throw_errno("not a terminal");
  raw_ = raw_mode_of(saved_);

  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw_errno("pipe");
  wake_read_ = wake[0];
  wake_write_ = wake[1];

  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
    throw_errno("cannot set the terminal non-blocking");
  }
  if (options_.handle_signals) terminal_signals::install(fd_, wake_write_, saved_, raw_);
  if (::tcsetattr(fd_, TCSADRAIN, &raw_) != 0) {
    const int error = errno;
    if (options_.handle_signals) terminal_signals::uninstall();
    errno = error;
    throw_errno("cannot set the terminal to raw mode");
  }
  if (options_.handle_signals) terminal_signals::taken();
  // Keys typed before this moment went through the terminal's own mode:
  // there Enter became a line feed, which the editor would ignore.
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
  if ((saved_.c_iflag & ICRNL) != 0) typed_before_start_ = static_cast<std::size_t>(waiting);
  // Nothing typed before the queries can be a reply to them.
  replies_.bytes_before_queries = static_cast<std::size_t>(waiting);

  enter_screen();
  check_size();
  if (options_.query_terminal) query_terminal();
  if (too_small_) {
    show_too_small();
  } else {
    repaint();
  }
  flush();
}

AnsiTerminal::~AnsiTerminal() {
  restore();
  ::close(fd_);
  ::close(wake_read_);
  ::close(wake_write_);
}

void AnsiTerminal::enter_screen() {
  out_ += enter_sequence;
}

void AnsiTerminal::check_size() {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    term_width_ = size.ws_col;
    term_height_ = size.ws_row;
  } else {
    // A device that does not know its size is taken to be big enough.
    term_width_ = width;
    term_height_ = rows;
  }
  too_small_ = term_width_ < width || term_height_ < least_terminal_rows;
}

ShownRows AnsiTerminal::rows_to_show() const {
  return shown_rows(term_height_, bottom_text_, wanted_cursor_.visible && wanted_cursor_.row == 1);
}

void AnsiTerminal::handle_events() {
  // The handlers' flags alone: the self-pipe that woke read_key is read
  // there, only when it is readable.
  if (!options_.handle_signals || !terminal_signals::events_waiting()) return;
  const terminal_signals::Events events = terminal_signals::take_events();
  if (events.continued) {
    // Back from a stop: the shell has had the terminal in the meantime.
    // Continued in the background, this stops the run again until it is
    // in the foreground.
    if (::tcsetattr(fd_, TCSADRAIN, &raw_) == 0) terminal_signals::taken();
    enter_screen();
  } else if (!events.resized) {
    return;
  }
  std::string typed_ahead;
  terminal_signals::take_typed_ahead(typed_ahead);
  if (!typed_ahead.empty()) keys_came_ = BellRate::Clock::now();
  for (const char byte : typed_ahead) feed_typed(static_cast<unsigned char>(byte));
  check_size();
  if (too_small_) {
    show_too_small();
  } else {
    repaint();
  }
}

void AnsiTerminal::repaint(TerminalState state) {
  rows_shown_ = rows_to_show();
  out_ += "\x1b[?25l";
  if (state == TerminalState::unknown) {
    out_ += black_background();
    // After a stop the shell may have reset colours and the cursor shape.
    color_ = -1;
    cursor_insert_ = -1;
  }
  // Setting the scroll region puts the cursor at the top left.
  out_ += "\x1b[2J\x1b[1;";
  append_int(out_, terminal_row(ScreenModel::view_bottom));
  out_ += 'r';
  cursor_visible_ = 0;
  at_row_ = rows_shown_.first;
  at_col_ = 1;
  std::fill(shown_.begin(), shown_.end(), ShownCell{});
  to_compare_.fill(ChangedColumns{1, width});
  if (image_shown_) {
    send_whole_image();
  } else {
    send_changes();
  }
  send_cursor();
}

void AnsiTerminal::show_too_small() {
  out_ += "\x1b[r\x1b[?25l";
  out_ += black_background();
  out_ += "\x1b[2J";
  cursor_visible_ = 0;
  color_ = -1;
  set_color(15);
  int row = 1;
  for (const std::string& text : size_request_rows(term_width_, term_height_)) {
    out_ += "\x1b[";
    append_int(out_, row++);
    out_ += 'H';
    out_ += text;
  }
  at_row_ = -1;
  at_col_ = -1;
}

void AnsiTerminal::present(const ScreenModel& model) {
  handle_events();
  // A key that changed nothing (refused, ignored, a line feed) sends
  // nothing: the terminal shows what the model does.
  const CursorMark& mark = model.cursor_mark();
  const Cursor cursor{mark.visible, mark.insert, std::clamp(mark.row, 1, rows),
                      std::clamp(mark.col, 1, width)};
  if (!model.changed() && cursor == wanted_cursor_ && model.scroll_count() == last_scroll_count_ &&
      !too_small_ && shown_is_current_) {
    if (!decoder_.has_keys() && !flush()) throw DisplayClosed{closed_status};
    return;
  }
  wanted_cursor_ = cursor;
  present_changes(model);
  // Keys already typed come before the screen: what they change goes with
  // this, in one write (a paste is echoed a read at a time).
  if (!decoder_.has_keys() && !flush()) throw DisplayClosed{closed_status};
}

void AnsiTerminal::present_changes(const ScreenModel& model) {
  // Only the cells the model has changed since the last present can differ
  // from what was wanted then.
  for (int row = 1; row <= rows && model.changed(); ++row) {
    const ChangedColumns changed = model.changed_columns(row);
    if (!changed.any()) continue;
    if (row == rows) {
      bottom_text_ = false;
      for (int col = 1; col <= width && !bottom_text_; ++col) {
        bottom_text_ = model.cell(row, col).ch != ' ';
      }
    }
    for (int col = changed.first; col <= changed.last; ++col) {
      at(wanted_, row, col) = shown_cell(model, row, col, options_.pixel_cells);
      auto& drawn = drawn_[static_cast<std::size_t>((row - 1) * width + (col - 1))];
      const bool now = model.has_drawing(row, col);
      drawn_cells_ += static_cast<int>(now) - static_cast<int>(drawn);
      drawn = now;
    }
    ChangedColumns& compare = to_compare_[static_cast<std::size_t>(row - 1)];
    compare.first = compare.any() ? std::min(compare.first, changed.first) : changed.first;
    compare.last = std::max(compare.last, changed.last);
  }

  // A model made after the last present (a new run) counts from 0 again.
  const std::uint64_t count = model.scroll_count();
  const std::uint64_t scrolled = count >= last_scroll_count_ ? count - last_scroll_count_ : 0;
  last_scroll_count_ = count;

  if (!present_as_image(model, drawn_cells_ > 0,
                        static_cast<int>(std::min<std::uint64_t>(scrolled, rows))) &&
      !too_small_) {
    constexpr auto view_rows = static_cast<std::uint64_t>(ScreenModel::view_bottom);
    // Row 25 coming into sight or going on a terminal of 24 rows moves
    // every row: the screen is sent anew.
    if (scrolled >= view_rows || rows_to_show() != rows_shown_ ||
        clearing_is_cheaper(static_cast<int>(scrolled))) {
      repaint(TerminalState::as_left);
    } else {
      if (scrolled > 0) scroll_shown(static_cast<int>(scrolled));
      send_changes();
      send_cursor();
    }
  }
  shown_is_current_ = !too_small_;
}

bool AnsiTerminal::clearing_is_cheaper(int scrolled) const {
  // Blanking many cells one by one (after clear_screen) costs more than
  // erasing the screen and sending what is not blank.
  constexpr int margin = 32;
  int candidates = 0;
  for (int row = rows_shown_.first; row <= rows_shown_.last; ++row) {
    const ChangedColumns& compare = to_compare_[static_cast<std::size_t>(row - 1)];
    if (compare.any()) candidates += compare.last - compare.first + 1;
  }
  if (candidates <= margin) return false;
  // What the terminal will show once rows 1..24 have scrolled.
  constexpr int bottom = ScreenModel::view_bottom;
  const auto shown_after = [&](int row, int col) {
    if (row > bottom) return at(shown_, row, col);
    return row + scrolled <= bottom ? at(shown_, row + scrolled, col) : ShownCell{};
  };
  int changed = 0;
  int filled = 0;
  for (int row = rows_shown_.first; row <= rows_shown_.last; ++row) {
    for (int col = 1; col <= width; ++col) {
      const ShownCell& want = at(wanted_, row, col);
      if (want != shown_after(row, col)) ++changed;
      if (want.glyph != U' ') ++filled;
    }
  }
  return changed > filled + margin;
}

void AnsiTerminal::scroll_shown(int count) {
  // One line feed on row 24 at a time; a row that comes in at the bottom and
  // ends higher up is written right after its line feed, so that a scrolled
  // line costs its text and a line end.
  constexpr int bottom = ScreenModel::view_bottom;
  const auto row_cells = static_cast<std::ptrdiff_t>(width);
  const auto view_end = shown_.begin() + static_cast<std::ptrdiff_t>(bottom * width);
  for (int step = 1; step <= count; ++step) {
    move_to(bottom, 1);
    out_ += '\n';
    std::move(shown_.begin() + row_cells, view_end, shown_.begin());
    std::fill(view_end - row_cells, view_end, ShownCell{});
    if (step < count) send_row(bottom, bottom - (count - step), 1, width);
  }
}

void AnsiTerminal::send_changes() {
  for (int row = 1; row <= rows; ++row) {
    ChangedColumns& compare = to_compare_[static_cast<std::size_t>(row - 1)];
    if (!compare.any()) continue;
    // A row out of sight is sent when it comes into sight, with the rest.
    if (is_shown(row)) send_row(row, row, compare.first, compare.last);
    compare = ChangedColumns{};
  }
}

void AnsiTerminal::send_row(int row, int wanted_row, int first, int last) {
  // The cells in the colour in force (and blanks, which show no colour) go
  // first, then those of each other colour in turn: on a row of a graph,
  // where the colours of the axes, the curves and the labels alternate, a
  // colour is set once rather than at every change.
  int pass_color = color_;
  do {
    int next_color = -1;
    for (int col = first; col <= last; ++col) {
      const ShownCell& want = at(wanted_, wanted_row, col);
      ShownCell& shown = at(shown_, row, col);
      if (want == shown) continue;
      if (want.glyph != U' ' && want.color != pass_color) {
        if (next_color < 0) next_color = want.color;
        continue;
      }
      put_cell(row, col, want);
      shown = want;
    }
    pass_color = next_color;
  } while (pass_color >= 0);
}

void AnsiTerminal::put_cell(int row, int col, const ShownCell& want) {
  move_to(row, col);
  if (want.glyph != U' ') set_color(want.color);
  append_utf8(out_, want.glyph);
  // Past column 80 the terminal's cursor stays on column 80.
  at_col_ = col < width ? col + 1 : -1;
}

void AnsiTerminal::send_cursor() {
  const Cursor& want = wanted_cursor_;
  if (!want.visible) {
    if (cursor_visible_ != 0) out_ += "\x1b[?25l";
    cursor_visible_ = 0;
    return;
  }
  if (cursor_insert_ != static_cast<int>(want.insert)) {
    out_ += want.insert ? "\x1b[2 q" : "\x1b[4 q";
    cursor_insert_ = static_cast<int>(want.insert);
  }
  move_to(std::clamp(want.row, rows_shown_.first, rows_shown_.last), want.col);
  if (cursor_visible_ != 1) out_ += "\x1b[?25h";
  cursor_visible_ = 1;
}

namespace {

// CSI n and a final byte; n = 1 is left out, as it is the default.
std::string csi_count(int n, char final_byte) {
  std::string move = "\x1b[";
  if (n != 1) append_int(move, n);
  move += final_byte;
  return move;
}

void take_if_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string AnsiTerminal::absolute_move(int row, int col) const {
  std::string move = "\x1b[";
  append_int(move, terminal_row(row));
  if (col != 1) {
    move += ';';
    append_int(move, col);
  }
  move += 'H';
  return move;
}

std::string AnsiTerminal::forward(int row, int from, int to) const {
  if (to == from) return {};
  std::string best = csi_count(to - from, 'C');
  // Over an image a cell written again would lose its pixels.
  if (image_shown_) return best;
  // Writing the cells in between again moves as well, where they look the
  // same in the current colour (a blank shows only the black background).
  std::string again;
  for (int col = from; col < to && again.size() < best.size(); ++col) {
    const ShownCell& gap = at(shown_, row, col);
    if (gap.glyph != U' ' && gap.color != color_) return best;
    append_utf8(again, gap.glyph);
  }
  take_if_shorter(best, std::move(again));
  return best;
}

std::string AnsiTerminal::along_row(int row, int from, int to) const {
  // A column not known (after column 80) is left with a carriage return.
  if (from < 0) return "\r" + forward(row, 1, to);
  if (to >= from) return forward(row, from, to);
  const int back = from - to;
  std::string best = csi_count(back, 'D');
  if (back < static_cast<int>(best.size())) best.assign(static_cast<std::size_t>(back), '\b');
  take_if_shorter(best, "\r" + forward(row, 1, to));
  return best;
}

void AnsiTerminal::move_to(int row, int col) {
  if (at_row_ == row && at_col_ == col) return;
  std::string best = absolute_move(row, col);
  constexpr int bottom = ScreenModel::view_bottom;
  if (at_row_ == row) {
    take_if_shorter(best, along_row(row, at_col_, col));
  } else if (at_row_ >= rows_shown_.first && at_row_ <= bottom && row <= bottom) {
    // Up and down inside the scroll region, where neither a line feed (row
    // 24 would scroll) nor a move can leave it; row 25 is reached directly.
    std::string vertical;
    if (row > at_row_) {
      const int down = row - at_row_;
      vertical = csi_count(down, 'B');
      if (down < static_cast<int>(vertical.size())) {
        vertical.assign(static_cast<std::size_t>(down), '\n');
      }
    } else {
      vertical = csi_count(at_row_ - row, 'A');
    }
    take_if_shorter(best, vertical + along_row(row, at_col_, col));
  }
  out_ += best;
  at_row_ = row;
  at_col_ = col;
}

void AnsiTerminal::set_color(std::uint8_t color) {
  if (color_ == color) return;
  color_ = color;
  out_ += "\x1b[";
  if (options_.truecolor) {
    const Rgb rgb = palette_of(options_.contrast)[color & 0x0F];
    out_ += "38;2";
    for (const int value : {int{rgb.r}, int{rgb.g}, int{rgb.b}}) {
      out_ += ';';
      append_int(out_, value);
    }
  } else if (options_.contrast == Contrast::high) {
    out_ += "38;5;";
    append_int(out_, high_contrast_indexes[color & 0x0F]);
  } else {
    append_int(out_, standard_sgr(color));
  }
  out_ += 'm';
}

std::string_view AnsiTerminal::black_background() const {
  if (options_.truecolor) return "\x1b[48;2;0;0;0m";
  // The 256-colour palette's black is black; the standard colour 0 is often
  // a dark grey of the terminal's theme.
  return options_.contrast == Contrast::high ? "\x1b[48;5;16m" : "\x1b[40m";
}

bool AnsiTerminal::flush() {
  const bool written = write_all(fd_, out_);
  out_.clear();
  return written;
}

Key AnsiTerminal::read_key() {
  for (;;) {
    if (ending_signal() != 0) throw DisplayClosed{128 + ending_signal()};
    handle_events();
    if (report_unseen_ && too_small_) {
      report_unseen_ = false;
      return Key::of(KeyCode::ignored);
    }
    if (Key key; decoder_.take(key)) {
      // Nothing of the screen can be seen: only Ctrl+C still counts.
      if (too_small_ && key.code != KeyCode::ctrl_c) continue;
      // The program acts on a line as soon as it is ended, and may be busy
      // a while (a printer that takes nothing): what the keys before it
      // changed is shown first.
      if (key.code == KeyCode::enter && !flush()) throw DisplayClosed{closed_status};
      return key;
    }
    if (!flush()) throw DisplayClosed{closed_status};
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), decoder_.waiting() ? escape_wait_ms : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw DisplayClosed{closed_status};
    }
    if (ready == 0) {
      decoder_.timeout();
      continue;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      char drain[64];
      while (::read(wake_read_, drain, sizeof drain) > 0) {
      }
    }
    if ((fds[0].revents & POLLNVAL) != 0) throw DisplayClosed{closed_status};
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    // As much as a paste brings at once: its echo goes in one write.
    std::array<unsigned char, 4096> bytes{};
    const ssize_t got = ::read(fd_, bytes.data(), bytes.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of file or an I/O error: the terminal has gone away.
    if (got <= 0) throw DisplayClosed{closed_status};
    keys_came_ = BellRate::Clock::now();
    for (ssize_t i = 0; i < got; ++i) feed_typed(bytes[static_cast<std::size_t>(i)]);
  }
}

void AnsiTerminal::feed_typed(unsigned char byte) {
  if (typed_before_start_ > 0) {
    --typed_before_start_;
    if (byte == '\n') byte = '\r';
  }
  replies_.byte_before_queries = replies_.bytes_before_queries > 0;
  if (replies_.byte_before_queries) --replies_.bytes_before_queries;
  decoder_.feed(byte);
}

bool AnsiTerminal::break_pressed() {
  take_waiting_input();
  return decoder_.holds(KeyCode::ctrl_c);
}

void AnsiTerminal::beep() {
  // A refused key asks for its beep when it came: the keys of one read (a
  // paste) came at once, and the clock is read once for them.
  if (!bell_.rings(keys_came_)) return;
  out_ += '\a';
  if (!decoder_.has_keys()) flush();
}

void AnsiTerminal::settle_and_discard_keys() {
  // The report is shown for the pause, however many keys were typed ahead.
  flush();
  timespec left{0, std::chrono::nanoseconds(fault_report_settle).count()};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  ::tcflush(fd_, TCIFLUSH);
  decoder_.reset();
  // Nobody could read the report, and the key that stopped the run was
  // already pressed: a second press is not asked for.
  report_unseen_ = too_small_;
}

void AnsiTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  out_.clear();
  // However long the terminal takes, a signal that ends the run still
  // gives it back and ends it at once; a stop waits until it is given back
  // here, and then stops the process as it would have.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&stops, sig);
  sigset_t old_mask;
  ::sigprocmask(SIG_BLOCK, &stops, &old_mask);
  if (options_.handle_signals) terminal_signals::leaving();
  write_all(fd_, restore_sequence);
  ::tcsetattr(fd_, TCSADRAIN, &saved_);
  if (options_.handle_signals) terminal_signals::uninstall();
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

}  // namespace term
