// SPDX-License-Identifier: MIT
// Plain mode: the run as lines of plain text, without any screen control,
// for a pipe, a file, TERM=dumb, an editor's shell buffer, a braille display
// or a screen reader.
//
// Each line of text that appears on the screen is written once to the
// output, in order, as the screen's row without its trailing blanks: when it
// is complete, or, for the row of a prompt, as far as it stands when the
// program waits for an answer (then the rest of it once the answer is
// given). A screen that is cleared and printed again is written again; rows
// above the cursor that stay blank are empty lines, as on the screen. The
// prompt's row is the last line written at a key wait, so the question
// stands on its own line above it.
//
// Answers are read as lines from the input (a terminal in its normal line
// mode, a pipe or a file) and given to the editor as typed keys followed by
// Enter: printable ASCII as typed, every other byte dropped, as the editor
// drops what it cannot take; it takes at most 255 characters. Where the
// input is the output's terminal and that terminal echoes what is typed, the
// typed line is not written again.
//
// A graph is written as its screen's lines, and after them, from the run's
// results (results/record.h) where the presentation is given them, one line
// per curve with the values its points show at the labelled positions of
// the x axis, and one with the crossing where the graph has one
// (graph_lines), before the prompt:
//
//   Nm1 - 1. suprava: rocna vykonnost Wr [ha/rok] / naklady Nm [Sk/ha]: 60 / 1662.844, ...
//   priesecnik: rocna vykonnost Wr [ha/rok] / naklady Nm [Sk/ha]: 251.5083 / 744.106
//
// Ctrl+C (SIGINT) ends the run at its next key wait as the key would
// ("*Break*"); a fault report is written as its lines, and its key wait
// takes no key: the run ends. The end of the input before the run's end is
// said in one line on standard error and ends the run with status 1; what
// was written stays. A failed write ends the run with status 1 as well.
#pragma once

#include <array>
#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "core/presentation.h"
#include "core/screen_model.h"
#include "results/record.h"

namespace term {

// The lines plain mode adds for a graph: its curves' values at the x
// axis's labelled positions (where the curve has a point there), and its
// crossing; the digits as the screen prints them.
std::vector<std::string> graph_lines(const results::Graph& graph);

class PlainPresentation final : public Presentation, public ScrollObserver {
 public:
  // Reads answers from `in_fd` and writes the lines to `out_fd`; SIGINT is
  // taken as Ctrl+C while the presentation lives. `name` begins the
  // messages, which go to `err_fd`.
  PlainPresentation(int in_fd, int out_fd, std::string name, int err_fd = 2);
  ~PlainPresentation() override;
  PlainPresentation(const PlainPresentation&) = delete;
  PlainPresentation& operator=(const PlainPresentation&) = delete;

  void present(const ScreenModel& model) override;
  Key read_key() override;
  void beep() override {}
  void settle_and_discard_keys() override;
  void restore() override;

  // The run's results, from which each graph's lines are written once its
  // screen is; none when null.
  void describe_graphs(const results::Record* record) { record_ = record; }

  // ScrollObserver (RunSettings::scroll_observer): what left the screen
  // between two presents.
  void row_scrolled_off(const std::string& row) override;
  void screen_cleared() override;

 private:
  struct Written {
    bool written = false;
    std::string text;
  };
  struct Event {
    bool cleared = false;
    std::string row;  // the row that scrolled off
  };

  // The text of a row that appears: the rest of the open line when it goes
  // on with it, a line of its own otherwise.
  void write_row(int row, const std::string& text, bool keep_open);
  void close_open_line();
  // The lines of every graph the results hold that has not been described.
  void write_graph_lines();
  void scroll_written();
  void put(std::string_view text);
  void flush();
  void say(const std::string& text) const;
  // One line of the input as the keys it gives; false at the end of the
  // input.
  bool read_answer_line();
  // Takes a Ctrl+C that is held back as the next key.
  void take_pending_interrupt();

  int in_fd_;
  int out_fd_;
  std::string name_;
  int err_fd_;
  bool echoed_;

  std::array<Written, ScreenModel::rows + 1> written_{};  // by row, from 1
  // The row whose line is written without its line end yet, and what of it.
  int open_row_ = 0;
  std::string open_text_;
  std::vector<Event> events_;
  const ScreenModel* model_ = nullptr;
  const results::Record* record_ = nullptr;
  std::size_t items_seen_ = 0;  // the results' items looked at

  // The keys of the line being given, the lines read and not yet given, the
  // line being read.
  std::deque<Key> keys_;
  std::deque<std::string> lines_;
  std::string line_;
  bool line_open_ = false;
  bool input_ended_ = false;
  bool report_ = false;
  bool failed_ = false;
  bool restored_ = false;
  std::string out_;

  struct sigaction previous_int_ {};
  sigset_t previous_mask_{};
  sigset_t wait_mask_{};
  bool handles_interrupt_ = false;
};

}  // namespace term
