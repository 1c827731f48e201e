// SPDX-License-Identifier: MIT
// The terminal presentation: the 80 x 25 screen shown in the user's own
// terminal with ANSI/xterm escape sequences.
//
// While it lives, the terminal is in raw mode (Ctrl+C arrives as a key) on
// the alternate screen, the keypad in application mode (so that its Enter
// is not a line feed, which the editor ignores, and its keys are told from
// the main keyboard's by key_decoder.h), with rows 1..24 as the scroll region so that a
// scroll of the model costs a line feed instead of a repaint. present() keeps
// a copy of what the terminal shows, looks at the cells the model changed
// since the last present, and sends those that differ, in one write, moving
// the cursor between them the cheapest way (a carriage return, backspaces,
// line feeds, the cells between written again, a relative move): a typed
// character costs one byte, a Backspace three. EGA colours are sent as
// 24-bit colour when the terminal says it has them (COLORTERM "truecolor" or
// "24bit"), as the 16 standard colours otherwise; the high-contrast palette
// (palette.h) as 24-bit colour or as the same colours of the 256-colour
// palette. Drawn pixels show in the
// blank cells as braille characters, or as ASCII or line characters where
// the locale or the terminal has no braille (terminal/pixel_cells.h); in a
// terminal that shows sixel images a screen with drawn pixels is shown as
// the canvas itself; then its changed cells with drawn pixels as images of
// those cells alone, at their place, and the others as text written into
// the image's cells, as on a text screen (terminal/sixel_terminal.cpp).
//
// Whatever ends the run leaves the terminal as it was found: restore(), the
// destructor, and handlers of every signal whose default action ends the
// process (which restore without waiting for the terminal and then die of
// the signal as they would have; terminal/terminal_signals.h). Keys typed
// before the presentation began are read as the user meant them. A stop
// (SIGTSTP, SIGTTIN, SIGTTOU) restores before it happens and comes back to
// the screen when continued; a stop the kernel discards (a shell without
// job control) comes back at once. SIGWINCH repaints. A terminal of 24 rows shows rows 1 to 24,
// or 2 to 25 while row 25 holds the key guide (terminal/shown_rows.h); a
// terminal smaller than 80 x 24 shows a request to enlarge it instead of the
// screen, where Ctrl+C still ends the run at the first press.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bell_rate.h"
#include "core/key_decoder.h"
#include "core/presentation.h"
#include "core/screen_model.h"
#include "pixels/palette.h"
#include "terminal/pixel_cells.h"
#include "terminal/shown_rows.h"
#include "terminal/sixel.h"

namespace term {

// Decides what the cell at row, col shows: a character in its cell's colour
// (one outside printable ASCII as "?"); a blank cell shows the pixels drawn in
// it as `cells` has them (terminal/pixel_cells.h), or stays blank when nothing
// other than colour 0 is drawn there.
ShownCell shown_cell(const ScreenModel& model, int row, int col,
                     PixelCells cells = PixelCells::braille);

// What a terminal of term_width x term_height, smaller than
// least_terminal_rows rows or the screen's width, shows instead of the
// screen: the request to enlarge it in the messages' language, its lines
// word-wrapped to the width, no more rows than the terminal has.
std::vector<std::string> size_request_rows(int term_width, int term_height);

// The raw mode a terminal is put in, from its settings as found: bytes as
// typed (Ctrl+C and Ctrl+Z as keys, CR not turned into LF), no echo, output
// exactly as sent.
termios raw_mode_of(const termios& found);

// A run whose results are written when it ends (--export, --report) asks
// that a signal sent to end the process (SIGTERM, SIGHUP, SIGINT and the
// others that come from outside; not a crash) end the run instead: the run
// ends at its next key wait as if the terminal had gone away, the terminal
// is restored, the files are written, and the caller then dies of the
// signal (die_of_ending_signal). A second such signal, or one while the
// program is busy for good, still ends the process at once.
void defer_ending_signals();
// The signal that ended the run under defer_ending_signals, or 0.
int ending_signal();
// Dies of that signal with its default action; returns where there is none.
void die_of_ending_signal();

struct AnsiTerminalOptions {
  bool truecolor = false;
  // Off for a terminal that is not the process's own (tests on a pty).
  bool handle_signals = true;
  // Whose application keypad the keys come from.
  KeypadTable keypad = KeypadTable::xterm;
  PixelCells pixel_cells = PixelCells::braille;
  // Ask the terminal at start-up whether it shows sixel images and how big
  // its cells are (start-up does not wait for the answer); a screen with
  // drawn pixels is then shown as an image.
  bool query_terminal = false;
  // The palette the colours are shown in.
  Contrast contrast = Contrast::normal;

  // Truecolor as COLORTERM says, the Linux console's keypad where TERM
  // names it (linux, linux-16color...), the pixel cells the locale and the
  // terminal `tty_fd` can show; the terminal queried; signals handled.
  static AnsiTerminalOptions from_environment(int tty_fd);
};

class AnsiTerminal final : public Presentation {
 public:
  // The controlling terminal (/dev/tty), its options from the environment
  // and the colours in `contrast`'s palette; throws std::system_error when
  // the process has none or it is not a terminal.
  explicit AnsiTerminal(Contrast contrast = Contrast::normal);
  // A terminal device already open for reading and writing; it is closed
  // with the presentation.
  AnsiTerminal(int tty_fd, const AnsiTerminalOptions& options);
  ~AnsiTerminal() override;
  AnsiTerminal(const AnsiTerminal&) = delete;
  AnsiTerminal& operator=(const AnsiTerminal&) = delete;

  void present(const ScreenModel& model) override;
  // Throws DisplayClosed{129} when the terminal is gone (end of file or an
  // I/O error on it), as a hang-up would end the process.
  Key read_key() override;
  // Reads what the terminal has sent without waiting; a Ctrl+C among it is
  // the answer.
  bool break_pressed() override;
  void beep() override;
  void settle_and_discard_keys() override;
  void restore() override;

 private:
  AnsiTerminal(int tty_fd, Contrast contrast);

  static constexpr int width = ScreenModel::width;
  static constexpr int rows = ScreenModel::rows;
  static constexpr int cells = width * rows;

  struct Cursor {
    bool visible = false;
    bool insert = false;
    int row = 1;
    int col = 1;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };

  void start();
  // Sends the queries of terminal/sixel_terminal.cpp; their replies come
  // among the keys when the terminal sends them, and are awaited a while.
  void query_terminal();
  // Once the reply to the device attributes has come, or the wait for it is
  // over: whether and at what cell size screens with drawn pixels are
  // images.
  void decide_images();
  // Reads what the terminal has sent without waiting, as keys and replies.
  void take_waiting_input();
  // A screen with drawn pixels (`drawing`) on a terminal that shows sixel
  // images: the changed cells as images (all of them when the image is
  // new); true when the screen was shown so. Leaving the image for the text
  // cells again repaints them.
  // `scrolled` is how many rows rows 1..24 have scrolled since the last
  // present.
  bool present_as_image(const ScreenModel& model, bool drawing, int scrolled);
  // The changed cells over an image that is shown: those with drawn pixels
  // as images of their cells, the others as text.
  void present_cells_over_image(const ScreenModel& model, CanvasPixels canvas);
  // Makes the cell's pixels in `canvas` the model's; true when they changed.
  static bool update_cell_pixels(const ScreenModel& model, int row, int col, CanvasPixels canvas);
  // The cells `area` of the image's canvas, at the top left corner of the
  // screen or at the area itself.
  void send_image(const CellArea& area, ImageOrigin origin);
  void send_whole_image();
  // Writes a character (or a blank) into a cell of the terminal.
  void put_cell(int row, int col, const ShownCell& want);
  // What present sends where the model or the cursor changed.
  void present_changes(const ScreenModel& model);
  // Decodes one byte from the terminal as typed.
  void feed_typed(unsigned char byte);
  void enter_screen();
  void handle_events();
  void check_size();
  // Erases the terminal and sends the whole screen. The colours and the
  // cursor's shape are set anew at the start and after a stop, when the
  // terminal may hold others; on a repaint of the run's own screen they are
  // still the ones in force and are only sent where they change.
  enum class TerminalState { unknown, as_left };
  void repaint(TerminalState state = TerminalState::unknown);
  void show_too_small();
  // Whether erasing the screen and sending what is not blank costs less
  // than sending the changes, once rows 1..24 have scrolled.
  bool clearing_is_cheaper(int scrolled) const;
  void scroll_shown(int count);
  void send_changes();
  // Sends the cells first..last of a row that differ from those of the
  // wanted row (another one while scrolling).
  void send_row(int row, int wanted_row, int first, int last);
  void send_cursor();
  // The rows to show now, from the terminal's height and what the model
  // holds in row 25.
  ShownRows rows_to_show() const;
  // The terminal's row of a screen row that is shown.
  int terminal_row(int row) const { return row - rows_shown_.first + 1; }
  bool is_shown(int row) const { return row >= rows_shown_.first && row <= rows_shown_.last; }
  // Moves the terminal's cursor the cheapest way it knows: a carriage
  // return, backspaces, line feeds, the cells in between written again, a
  // relative move, or a move to the cell itself.
  void move_to(int row, int col);
  std::string absolute_move(int row, int col) const;
  // The bytes that move the cursor along a row from one column (-1 not
  // known) to another; forward only rightwards.
  std::string along_row(int row, int from, int to) const;
  std::string forward(int row, int from, int to) const;
  void set_color(std::uint8_t color);
  std::string_view black_background() const;
  // Writes what was built since the last flush; false when the terminal is gone.
  bool flush();
  static std::size_t cell_index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * width + (col - 1));
  }
  static ShownCell& at(std::vector<ShownCell>& grid, int row, int col) {
    return grid[static_cast<std::size_t>((row - 1) * width + (col - 1))];
  }
  static const ShownCell& at(const std::vector<ShownCell>& grid, int row, int col) {
    return grid[static_cast<std::size_t>((row - 1) * width + (col - 1))];
  }

  int fd_ = -1;
  AnsiTerminalOptions options_;
  termios saved_{};
  termios raw_{};
  bool restored_ = false;
  int wake_read_ = -1;
  int wake_write_ = -1;

  int term_width_ = width;
  int term_height_ = rows;
  bool too_small_ = false;
  // The screen rows the terminal shows, and whether row 25 holds text.
  ShownRows rows_shown_;
  bool bottom_text_ = false;
  // A report's key wait began while the terminal was too small to show it:
  // the key that stopped the run (Ctrl+C, the one key taken there) is its key.
  bool report_unseen_ = false;

  // What the model asks for, and what the terminal shows now.
  std::vector<ShownCell> wanted_;
  Cursor wanted_cursor_;
  std::vector<ShownCell> shown_;
  // The last present sent the whole of what the model asked for then (not
  // only kept it for a terminal too small, or for an image).
  bool shown_is_current_ = false;
  // The columns of each row where wanted_ may differ from shown_.
  std::array<ChangedColumns, rows> to_compare_{};
  // The cells with drawn pixels, and how many there are.
  std::array<bool, cells> drawn_{};
  int drawn_cells_ = 0;
  std::uint64_t last_scroll_count_ = 0;

  // What the terminal's own state is known to be; -1 is unknown.
  int at_row_ = -1;
  int at_col_ = -1;
  int color_ = -1;
  int cursor_visible_ = -1;
  int cursor_insert_ = -1;

  std::string out_;
  // A run of refused keys rings once; when the keys being read came.
  BellRate bell_;
  BellRate::Clock::time_point keys_came_ = BellRate::Clock::now();
  KeyDecoder decoder_;
  // Bytes typed before raw mode began that are still to be read; a line
  // feed among them was an Enter.
  std::size_t typed_before_start_ = 0;

  // The replies to the queries: only sequences typed after them are
  // offered, while they are awaited, at most reply_wait long.
  struct Replies final : SequenceObserver {
    ReplyWatcher watcher;
    std::chrono::steady_clock::time_point asked{};
    // Bytes that came before the queries went, still to be read.
    std::size_t bytes_before_queries = 0;
    bool byte_before_queries = false;
    bool take(const ControlSequence& sequence) override;
    // Whether the replies are still awaited; the wait ends here.
    bool awaiting();
  };
  Replies replies_;
  bool images_decided_ = false;

  // The cell of a terminal that shows sixel images (unknown otherwise), the
  // canvas as it shows it, and whether the image is on the screen now.
  CellSize image_cell_;
  std::vector<std::uint8_t> image_canvas_;
  bool image_shown_ = false;
  // Per cell, the text written over the image there since the image was
  // sent; none where the cell shows the image's pixels.
  std::vector<std::optional<ShownCell>> over_image_ =
      std::vector<std::optional<ShownCell>>(static_cast<std::size_t>(cells));
};

}  // namespace term
