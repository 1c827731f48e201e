// SPDX-License-Identifier: MIT
// Line input: the prompt, the edited line shown on the screen model after
// every key, and the conversion with "Redo from start".
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_convert.h"
#include "core/line_editor.h"
#include "core/terminal.h"
#include "core/terminal_record.h"

namespace term {

namespace {

constexpr std::string_view key_guide =
    "Enter=hotovo Esc=zmaz riadok Ins=vkladanie Del=zmaz znak Ctrl+C=koniec Ctrl+T";
constexpr int key_guide_color = 7;

// The rows a line occupies while it is edited. Segment 0 is the start row
// from the start column on; every further segment is one whole row. A new
// segment is made by the screen's own line end, so a line that outgrows row
// 24 scrolls the view, and the segments in rows 1 to 24 move up with it.
class EditedLine {
 public:
  explicit EditedLine(ScreenModel& screen)
      : screen_(screen), start_col_(screen.cursor_col()), rows_{screen.cursor_row()} {}

  // Shows the state: the text from its first character that differs from
  // what is shown (a key that changes nothing writes nothing, one typed at
  // the end writes its cell), blanks over what it no longer holds, the
  // cursor mark at the edit position; leaves the model's cursor right after
  // the text.
  void show(const EditState& state) {
    const std::string_view line = state.line;
    const std::size_t cells = std::max(line.size(), shown_.size());
    const std::size_t common = std::min(line.size(), shown_.size());
    std::size_t first = 0;
    if (!written_over_) {
      first = common;
      if (line.substr(0, common) != std::string_view(shown_).substr(0, common)) {
        first = static_cast<std::size_t>(
            std::mismatch(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(common),
                          shown_.begin())
                .first -
            line.begin());
      }
    }
    written_over_ = false;
    if (first < cells) {
      for (std::size_t i = first; i < cells; ++i) {
        const auto [row, col] = place(i, true);
        screen_.locate(row, col);
        screen_.put(i < line.size() ? line[i] : ' ');
      }
      shown_ = line;
    }
    const auto [end_row, end_col] = place_end(state.line.size());
    screen_.locate(end_row, end_col);

    auto& mark = screen_.cursor_mark();
    mark.visible = true;
    mark.insert = state.insert;
    const auto [mark_row, mark_col] = place_mark(state.pos);
    mark.row = mark_row;
    mark.col = mark_col;
  }

  void hide_mark() { screen_.cursor_mark().visible = false; }
  // Something else was written where the line is shown (the key guide on
  // row 25): the next show writes all of it again.
  void written_over() { written_over_ = true; }

 private:
  struct Place {
    int row;
    int col;
  };

  static std::size_t linear(int start_col, std::size_t i) {
    return static_cast<std::size_t>(start_col - 1) + i;
  }

  Place place(std::size_t i, bool make_room) {
    const std::size_t at = linear(start_col_, i);
    const std::size_t segment = at / ScreenModel::width;
    const int col = static_cast<int>(at % ScreenModel::width) + 1;
    while (make_room && rows_.size() <= segment) add_row();
    return {rows_[segment], col};
  }

  // Right after the last character; 81 when it filled its row.
  Place place_end(std::size_t length) {
    if (length == 0) return {rows_[0], start_col_};
    const auto [row, col] = place(length - 1, false);
    return {row, col + 1};
  }

  // The cell of the edit position; at the end of a line that fills its last
  // row the mark stays in that row's last cell rather than scroll the view.
  Place place_mark(std::size_t pos) {
    const std::size_t at = linear(start_col_, pos);
    const std::size_t segment = at / ScreenModel::width;
    if (segment >= rows_.size()) return {rows_.back(), ScreenModel::width};
    return {rows_[segment], static_cast<int>(at % ScreenModel::width) + 1};
  }

  void add_row() {
    const std::uint64_t before = screen_.scroll_count();
    screen_.locate(rows_.back(), ScreenModel::width + 1);
    screen_.line_end();
    if (screen_.scroll_count() != before) {
      for (int& row : rows_) {
        if (row <= ScreenModel::view_bottom) --row;
      }
    }
    rows_.push_back(screen_.cursor_row());
  }

  ScreenModel& screen_;
  int start_col_;
  std::vector<int> rows_;
  // The line as shown.
  std::string shown_;
  bool written_over_ = false;
};

void toggle_key_guide(ScreenModel& screen) {
  const bool shown = !screen.key_guide();
  screen.set_key_guide(shown);
  screen.write_bottom_row(shown ? key_guide : std::string_view{}, shown ? key_guide_color : 0);
}

// Prompt and one edited line, up to and including the line end of Enter.
std::string read_line() {
  auto& r = screen_record();
  auto& s = r.screen;
  const bool told = static_cast<bool>(r.settings.answer_given);
  const std::string question = told ? question_at_cursor(s) : std::string();
  for (const char c : std::string_view("? ")) s.put(c);
  EditState state;
  EditedLine shown(s);
  shown.show(state);
  for (;;) {
    const Key key = wait_key();
    // A key the editor ignores or refuses changes nothing that is shown: a
    // paste's line feeds and the characters past the line's end come by the
    // thousand.
    const bool ignored = key.code == KeyCode::line_feed || key.code == KeyCode::ignored;
    switch (apply_key(state, key)) {
      case EditOutcome::editing:
        if (ignored) continue;
        break;
      case EditOutcome::refused:
        r.display->beep();
        continue;
      case EditOutcome::toggle_key_guide:
        toggle_key_guide(s);
        shown.written_over();
        break;
      case EditOutcome::done:
        shown.hide_mark();
        s.line_end();
        if (told) r.settings.answer_given(Answer{question, state.line});
        return state.line;
      case EditOutcome::break_run:
        shown.hide_mark();
        for (const char c : std::string_view("*Break*")) s.put(c);
        throw Break{};
    }
    shown.show(state);
  }
}

void redo_from_start(bool overflow) {
  auto& s = record().screen;
  s.line_end();
  if (overflow) {
    print_text("Overflow");
    s.line_end();
  }
  print_text("Redo from start", line_end);
}

}  // namespace

std::string question_at_cursor(const ScreenModel& screen) {
  const int row = screen.cursor_row();
  std::string before = screen.row_text(row).substr(
      0, static_cast<std::size_t>(std::min(screen.cursor_col(), ScreenModel::width + 1) - 1));
  before.erase(before.find_last_not_of(' ') + 1);
  if (!before.empty()) return before;
  for (int above = row - 1; above >= 1; --above) {
    std::string line = screen.row_line(above);
    if (!line.empty()) return line;
  }
  return {};
}

Single input_number() {
  for (;;) {
    const NumberLine number = convert_number_line(read_line());
    if (number.status == NumberLineStatus::accepted) return number.value;
    redo_from_start(number.status == NumberLineStatus::overflow);
  }
}

std::string input_text() {
  for (;;) {
    if (auto text = convert_text_line(read_line())) return *text;
    redo_from_start(false);
  }
}

}  // namespace term
