// SPDX-License-Identifier: MIT
// Whole sessions of both programs on the terminal presentation: after every
// present, the bytes it wrote are played on the screen emulator, which must
// then show exactly what the model stands for, cell by cell (character,
// braille pattern, colour) and the cursor mark. The sessions go through the
// walk-through, tables, both graphs, a restart, lines edited in the middle,
// a line longer than a row, the key guide on row 25, and cleared screens, so
// that every way of reaching a cell is taken many times; a move that lands
// one cell off shows as a wrong cell at the present that made it. On a
// terminal of 24 rows the emulator must show screen rows 1 to 24, or 2 to 25
// while row 25 holds the key guide.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comparison.h"
#include "core/terminal.h"
#include "planner.h"
#include "scripted/scripted.h"
#include "support/pty.h"
#include "support/terminal_shows.h"
#include "support/test_names.h"
#include "support/vt_screen.h"
#include "support/walkthrough.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_names::PrintTo;

// The terminal presentation with its output replayed and checked after
// every present; keys come from a list, as on the scripted presentation.
class Replayed final : public Presentation {
 public:
  Replayed(bool truecolor, std::vector<Key> keys, int lines = ScreenModel::rows)
      : pty_(ScreenModel::width, lines),
        terminal_(pty_.slave, AnsiTerminalOptions{.truecolor = truecolor, .handle_signals = false}),
        emulator_(lines),
        keys_(std::move(keys)) {
    emulator_.play(pty_.output());
  }

  void present(const ScreenModel& model) override {
    terminal_.present(model);
    ++presents_;
    const std::string sent = pty_.output();
    sent_.push_back(sent.size());
    emulator_.play(sent);
    if (mismatch_.empty()) mismatch_ = compare(model);
  }
  Key read_key() override {
    if (next_ == keys_.size()) throw ScriptExhausted();
    return keys_[next_++];
  }
  void beep() override {}
  void settle_and_discard_keys() override {}
  void restore() override { terminal_.restore(); }

  // The first present at which the emulator showed something else; empty
  // when every present agreed.
  const std::string& mismatch() const { return mismatch_; }
  bool all_keys_taken() const { return next_ == keys_.size(); }
  // The bytes each present wrote, in order.
  const std::vector<std::size_t>& sent() const { return sent_; }

 private:
  // The screen row on the terminal's first row: 2 on a terminal of 24 rows
  // while row 25 holds text, unless a line is edited on row 1.
  int first_row(const ScreenModel& model) const {
    if (emulator_.lines > ScreenModel::view_bottom) return 1;
    const CursorMark& mark = model.cursor_mark();
    if (mark.visible && mark.row == 1) return 1;
    for (int c = 1; c <= ScreenModel::width; ++c) {
      if (model.cell(ScreenModel::rows, c).ch != ' ') return 2;
    }
    return 1;
  }

  // What is wrong at this present, or nothing.
  std::string compare(const ScreenModel& model) const {
    const std::string wrong = terminal_shows::differences(emulator_, model, first_row(model));
    if (wrong.empty()) return {};
    return "present " + std::to_string(presents_) + ": " + wrong;
  }

  test_pty::Pty pty_;
  AnsiTerminal terminal_;
  test_vt::Emulator emulator_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int presents_ = 0;
  std::vector<std::size_t> sent_;
  std::string mismatch_;
};

// Keys for typed text, and the editor's other keys between.
struct Keys {
  std::vector<Key> keys;
  Keys& type(const std::string& text) {
    const std::vector<Key> typed = keys_for(text);
    keys.insert(keys.end(), typed.begin(), typed.end());
    return *this;
  }
  Keys& press(KeyCode code, int times = 1) {
    for (int i = 0; i < times; ++i) keys.push_back(Key::of(code));
    return *this;
  }
};

// With the key guide shown on row 25: a line edited in the middle, moved
// about in and emptied; then a line of 100 characters over two rows, too
// large a number, which is asked again.
Keys& edits(Keys& k) {
  k.press(KeyCode::ctrl_t).type("123456789").press(KeyCode::left, 4);
  k.press(KeyCode::backspace).press(KeyCode::del).press(KeyCode::insert).type("0");
  k.press(KeyCode::home).press(KeyCode::del).press(KeyCode::end).press(KeyCode::ctrl_left);
  k.press(KeyCode::ctrl_right).press(KeyCode::tab).press(KeyCode::escape).type("12");
  k.press(KeyCode::left).press(KeyCode::ctrl_end).press(KeyCode::insert);
  k.type(std::string(100, '4') + "\r").press(KeyCode::ctrl_t);
  return k;
}

Keys planner_session() {
  Keys k;
  // Edits at the combine questions: at the foot of the screen after the
  // walk-through, and near its top after a graph; a refused answer each
  // time. A complex with its table and graph, a second one, a restart
  // through the walk-through, a third complex.
  k.type(walkthrough::keys());
  edits(k).type("9\r1\r1\r1\r5\r\r1\r\r1\r");
  edits(k).type("9\r3\r2\r2\r10\r\r1\r\r0\r1\r");
  k.type(walkthrough::keys());
  k.type("2\r2\r2\r5\r\r2\r0\r0\r");
  return k;
}

Keys comparison_session() {
  Keys k;
  // The explanation screens, the built-in sets, a refused price edited at
  // its prompt, the table and the graph; a second price with both again;
  // the listing.
  k.type("\r\r\r1\r");
  edits(k).type("9\r300000\r1\r\r1\r1\r700000\r1\r\r1\r0\r");
  return k;
}

struct ReplayCase {
  const char* name;
  std::function<void()> program;
  std::function<Keys()> keys;
  bool truecolor;
  int lines = ScreenModel::rows;  // the terminal's height
};

class TerminalReplay : public testing::TestWithParam<ReplayCase> {};

TEST_P(TerminalReplay, EveryPresentShowsTheModelExactly) {
  const ReplayCase& c = GetParam();
  Replayed display(c.truecolor, c.keys().keys, c.lines);
  ASSERT_EQ(run(display, c.program), 0);
  EXPECT_EQ(display.mismatch(), "");
  EXPECT_TRUE(display.all_keys_taken());
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, TerminalReplay,
    testing::Values(
        ReplayCase{"PlannerStandardColours", obilniny::run_planner, planner_session, false},
        ReplayCase{"PlannerTruecolor", obilniny::run_planner, planner_session, true},
        ReplayCase{"ComparisonStandardColours", plowcost::run_comparison, comparison_session,
                   false},
        ReplayCase{"ComparisonTruecolor", plowcost::run_comparison, comparison_session, true},
        ReplayCase{"PlannerOn24Rows", obilniny::run_planner, planner_session, false, 24},
        ReplayCase{"ComparisonOn24Rows", plowcost::run_comparison, comparison_session, true, 24}),
    test_names::by_name);

// What one key costs at an answer on row 24: the bytes of the present
// after it, at most what a line editor would send (the character itself, or
// the rest of the line and the way back).
struct KeyCostCase {
  const char* name;
  std::function<Keys()> before;  // typed first
  std::vector<Key> key;
  std::size_t at_most;
};

class KeyCost : public testing::TestWithParam<KeyCostCase> {};

Keys typed(const std::string& text, int lefts = 0) {
  Keys k;
  k.type(text).press(KeyCode::left, lefts);
  return k;
}

TEST_P(KeyCost, AKeyAtAnAnswerCostsAFewBytes) {
  const KeyCostCase& c = GetParam();
  Keys keys = c.before();
  const std::size_t key_at = keys.keys.size();
  keys.keys.insert(keys.keys.end(), c.key.begin(), c.key.end());
  keys.type("\r");
  Replayed display(false, keys.keys);
  const auto program = [] {
    for (int i = 0; i < 30; ++i) print_text("a line of text " + std::to_string(i), line_end);
    input_number();
  };
  ASSERT_EQ(run(display, program), 0);
  EXPECT_EQ(display.mismatch(), "");
  // The first present shows the prompt, each key one more.
  ASSERT_GT(display.sent().size(), key_at + c.key.size());
  EXPECT_LE(display.sent()[key_at + c.key.size()], c.at_most);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCost,
    testing::Values(
        KeyCostCase{"DigitAtTheEnd", [] { return typed("1234"); }, {Key::character('5')}, 1},
        KeyCostCase{
            "BackspaceAtTheEnd", [] { return typed("1234"); }, {Key::of(KeyCode::backspace)}, 3},
        KeyCostCase{"LeftInTheLine", [] { return typed("1234"); }, {Key::of(KeyCode::left)}, 1},
        KeyCostCase{
            "HomeFromTheEnd", [] { return typed("12345678"); }, {Key::of(KeyCode::home)}, 3},
        // Four characters and a blank come after the deleted one, then the
        // way back over them.
        KeyCostCase{"BackspaceInTheMiddle",
                    [] { return typed("12345678", 4); },
                    {Key::of(KeyCode::backspace)},
                    10},
        KeyCostCase{
            "DelInTheMiddle", [] { return typed("12345678", 4); }, {Key::of(KeyCode::del)}, 9},
        // Only the cursor's shape changes.
        KeyCostCase{
            "InsInTheMiddle", [] { return typed("12345678", 4); }, {Key::of(KeyCode::insert)}, 5},
        KeyCostCase{"DigitInsertedInTheMiddle",
                    [] { return typed("12345678", 4).press(KeyCode::insert); },
                    {Key::character('9')},
                    9}),
    test_names::by_name);

TEST(TerminalScrolling, AScrolledLineCostsItsTextAndALineEnd) {
  Replayed display(false, keys_for("\r\r"));
  const std::vector<std::string> lines = {"first", "the second line", "third"};
  const auto program = [&] {
    for (int i = 0; i < 30; ++i) print_text("a line of text " + std::to_string(i), line_end);
    input_number();
    for (const std::string& line : lines) print_text(line, line_end);
    input_number();
  };
  ASSERT_EQ(run(display, program), 0);
  EXPECT_EQ(display.mismatch(), "");
  // At the second answer: the Enter's own line end, the three lines, and
  // the prompt after them.
  std::size_t text = 2;
  for (const std::string& line : lines) text += line.size();
  ASSERT_GE(display.sent().size(), 2u);
  EXPECT_EQ(display.sent()[1], text + 2 * (lines.size() + 1));
}

}  // namespace
}  // namespace term
