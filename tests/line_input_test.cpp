// SPDX-License-Identifier: MIT
// Line input on the screen: the prompt, the edited line as it is shown,
// "Redo from start" and "Overflow" in their rows, wrapping, Ctrl+C and the
// key guide.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/terminal.h"
#include "scripted/scripted.h"

namespace term {
namespace {

using Lines = std::vector<std::string>;

// Runs `program` on a fresh graphics screen with the typed keys.
struct Session {
  explicit Session(std::string_view typed) : display(keys_for(typed)) {}
  // Gives back the status of run_scripted. Keys that the typed text does not hold are added to
  // display before this call. The display outlives the run, so a test can read its transcript and
  // final screen afterwards.
  int run(const std::function<void()>& program) {
    return run_scripted(display, [&] {
      set_graphics_screen();
      program();
    });
  }
  ScriptedPresentation display;
};

TEST(LineInput, ARefusedLineAsksAgainWithThePromptAlone) {
  Session s("1,5\r12abc\r7\r");
  Single value = 0;
  s.run([&] {
    print_text("KOLKO");
    value = input_number();
  });
  EXPECT_EQ(value, 7);
  // "KOLKO" was printed without a line end, so the first prompt continues its row. Asking again
  // happens inside input_number, so the program's text is not printed a second time.
  EXPECT_EQ(s.display.transcript(),
            (Lines{"KOLKO? 1,5", "", "Redo from start", "? 12abc", "", "Redo from start", "? 7"}));
}

// 1E39 is a well-formed number but lies above the largest Single, about 3.4E38. It is asked again
// like a refused line, with one more row that names the reason.
TEST(LineInput, ANumberTooLargeForASingleGivesOverflowFirst) {
  Session s("1E39\r-3\r");
  Single value = 0;
  s.run([&] { value = input_number(); });
  EXPECT_EQ(value, -3);
  EXPECT_EQ(s.display.transcript(), (Lines{"? 1E39", "", "Overflow", "Redo from start", "? -3"}));
}

TEST(LineInput, TextKeepsItsCaseAndRefusesASecondField) {
  Session s("y,n\r  yes  \r");
  std::string text;
  s.run([&] { text = input_text(); });
  EXPECT_EQ(text, "yes");
  // The row keeps the two leading blanks as typed, after the prompt's own blank, although the
  // returned text has lost them.
  EXPECT_EQ(s.display.transcript(), (Lines{"? y,n", "", "Redo from start", "?   yes"}));
}

TEST(LineInput, TheScreenShowsTheLineAsEdited) {
  // Typed "12345", then Backspace twice, Home, Del: "23".
  Session s("12345\b\b");
  s.display.add_keys({Key::of(KeyCode::home), Key::of(KeyCode::del), Key::of(KeyCode::enter)});
  Single value = 0;
  s.run([&] { value = input_number(); });
  EXPECT_EQ(value, 23);
  // "? 12345" once filled seven columns; the blanks after "23" show that the removed digits were
  // wiped from the screen as well as from the line.
  EXPECT_EQ(s.display.shown().row_text(1).substr(0, 8), "? 23    ");
  EXPECT_EQ(s.display.shown().cursor_row(), 2);
  EXPECT_FALSE(s.display.shown().cursor_mark().visible);
}

TEST(LineInput, ALongLineWrapsAndEnterMovesBelowItsLastRow) {
  const std::string typed(100, 'a');
  Session s(typed + "\r");
  std::string text;
  s.run([&] {
    text = input_text();
    print_text("next", line_end);
  });
  EXPECT_EQ(text, typed);
  // The prompt takes 2 of the 80 columns, so 78 characters fit on the first row and the other 22
  // go to the second.
  EXPECT_EQ(s.display.transcript(),
            (Lines{"? " + std::string(78, 'a'), std::string(22, 'a'), "next"}));
}

// Prompt and 78 digits fill all 80 columns. Filling the last one must not start a new row by
// itself, or Enter would leave an empty row before "next". The line moves from row 24 to 23 at
// Enter and to 22 at the next line end.
TEST(LineInput, ALineOfExactlyOneRowLeavesNoEmptyRow) {
  Session s(std::string(78, '9') + "\r");
  s.run([] {
    locate(24, 1);
    input_text();
    print_text("next", line_end);
  });
  const ScreenModel& shown = s.display.shown();
  EXPECT_EQ(shown.row_line(22), "? " + std::string(78, '9'));
  EXPECT_EQ(shown.row_line(23), "next");
  EXPECT_EQ(shown.row_line(24), "");
  EXPECT_EQ(shown.scroll_count(), 2U);  // Enter, then the line end of "next"
}

TEST(LineInput, ALineThatOutgrowsRow24ScrollsTheView) {
  Session s(std::string(90, 'b') + "\r");
  s.run([] {
    locate(1, 1);
    print_text("first", line_end);
    locate(24, 1);
    print_text("Q");
    input_text();
  });
  const ScreenModel& shown = s.display.shown();
  EXPECT_EQ(s.display.scrolled_off().front(), "first");
  // "Q? " takes 3 columns, which leaves 77 for the first row and 13 for the second. The wrap
  // scrolls once and Enter once more, so the line begun on row 24 ends on rows 22 and 23.
  EXPECT_EQ(shown.row_line(22), "Q? " + std::string(77, 'b'));
  EXPECT_EQ(shown.row_line(23), std::string(13, 'b'));
  EXPECT_EQ(shown.cursor_row(), 24);
}

TEST(LineInput, ALineStartedOnRow25ContinuesOnRow24) {
  Session s(std::string(85, 'c') + "\r");
  s.run([] {
    locate(25, 1);
    input_text();
  });
  const ScreenModel& shown = s.display.shown();
  EXPECT_EQ(shown.row_line(25), "? " + std::string(78, 'c'));
  // The 7 characters that did not fit went to row 24, and Enter scrolled them up to 23. Row 25
  // stays in place because it is outside the scrolling view.
  EXPECT_EQ(shown.row_line(23), std::string(7, 'c'));
  EXPECT_EQ(shown.cursor_row(), 24);
}

TEST(LineInput, TheLimitOf255CharactersBeeps) {
  // The 256th digit is the one refused, which gives the single beep; Esc then clears the line, and
  // "5" is the whole answer.
  Session s(std::string(256, '1') + "\x1b" + "5\r");
  Single value = 0;
  s.run([&] { value = input_number(); });
  EXPECT_EQ(value, 5);
  EXPECT_EQ(s.display.beeps(), 1);
  // Esc emptied the shown line too: only the prompt and "5" remain.
  EXPECT_EQ(s.display.shown().row_line(1), "? 5");
  // The long line had wrapped onto this row, so Esc has to blank the continuation rows too.
  EXPECT_EQ(s.display.shown().row_line(2), "");
}

TEST(LineInput, CtrlCWritesBreakAfterTheTextAndEndsTheRun) {
  // The x after Ctrl+C is not input for the program: it answers "Hit any key to return to system",
  // which is why no key is left at the end.
  Session s(
      "12\x03"
      "x");
  const int status = s.run([] {
    print_text("Q", line_end);
    input_number();
    print_text("not reached", line_end);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(s.display.transcript(), (Lines{"Q", "? 12*Break*", "Hit any key to return to system"}));
  EXPECT_EQ(s.display.keys_left(), 0U);
  EXPECT_EQ(s.display.restores(), 1);
}

TEST(LineInput, CtrlTShowsAndHidesTheFunctionKeyLine) {
  Session s("");
  s.display.add_keys({Key::of(KeyCode::ctrl_t), Key::character('4'), Key::of(KeyCode::enter),
                      Key::of(KeyCode::ctrl_t), Key::of(KeyCode::enter)});
  std::string row25_on;
  s.run([&] {
    input_number();
    // Read between the two inputs, while the guide is on, since the second Ctrl+T hides it before
    // the run ends.
    row25_on = screen().row_line(25);
    input_number();
  });
  EXPECT_FALSE(row25_on.empty());
  EXPECT_LE(row25_on.size(), 80U);
  EXPECT_EQ(s.display.shown().row_line(25), "");
  // Ctrl+T came before the 4 and left no trace in the edited line.
  EXPECT_EQ(s.display.shown().row_line(1), "? 4");
}

// A line edited on row 25, where the key guide goes: the line is shown over
// the guide as it comes, and the guide's blanks over the line as it goes.
TEST(LineInput, CtrlTOnALineInRow25KeepsTheLineShown) {
  Session s("");
  s.display.add_keys({Key::character('4'), Key::character('2'), Key::of(KeyCode::ctrl_t),
                      Key::of(KeyCode::enter)});
  s.run([&] {
    locate(25, 1);
    input_text();
  });
  const std::string row25 = s.display.shown().row_line(25);
  // Stops the test before substr, which throws when its start lies beyond the end of the row.
  ASSERT_GE(row25.size(), 4U);
  // The prompt held columns 1 and 2 and the answer 3 and 4. Only the answer is drawn over the
  // guide, so the first two columns now belong to the guide.
  EXPECT_EQ(row25.substr(2, 2), "42") << row25;
  EXPECT_NE(row25.substr(0, 2), "? ") << "the guide is not shown: " << row25;
}

// clear_screen takes the line away with the rest of row 25; the next Ctrl+T
// shows it again.
TEST(LineInput, CtrlTAfterAClearedScreenShowsTheFunctionKeyLineAgain) {
  Session s("");
  s.display.add_keys({Key::of(KeyCode::ctrl_t), Key::of(KeyCode::enter), Key::of(KeyCode::ctrl_t),
                      Key::of(KeyCode::enter)});
  std::string row25_cleared;
  s.run([&] {
    input_number();
    clear_screen();
    row25_cleared = screen().row_line(25);
    input_number();
  });
  EXPECT_EQ(row25_cleared, "");
  // Had the guide still counted as shown after clear_screen, this second Ctrl+T would have hidden
  // it and left the row empty.
  EXPECT_FALSE(s.display.shown().row_line(25).empty());
}

TEST(LineInput, AnEmptyLineIsZero) {
  Session s("\r  7  \r");
  // Starts at 1 so that the 0 expected below can only come from the empty line.
  Single first = 1;
  Single second = 0;
  s.run([&] {
    first = input_number();
    second = input_number();
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 7);
}

// Keys typed ahead come first, through the same editor, and the keyboard
// after them; every answer is told with the question the screen showed.
class AheadOfTheKeyboard final : public KeySource {
 public:
  explicit AheadOfTheKeyboard(std::string_view typed) : keys_(keys_for(typed)) {}
  std::optional<Key> next_key() override {
    // Nothing left here hands the reading over to the keyboard. The index stays at the end, so
    // later calls give nothing too.
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

TEST(LineInput, KeysTypedAheadComeFirstAndEveryAnswerIsTold) {
  ScriptedPresentation display(keys_for("y\r"));
  AheadOfTheKeyboard ahead("12x\b\r1,5\r3\r");
  std::vector<Answer> told;
  RunSettings settings;
  // The settings hold only a pointer, and the callback below refers to told, so both objects have
  // to outlive the run.
  settings.typed_ahead = &ahead;
  settings.answer_given = [&told](const Answer& answer) { told.push_back(answer); };
  Single first = 0;
  Single second = 0;
  std::string text;
  run_scripted(
      display,
      [&] {
        set_graphics_screen();
        print_text("KOLKO  ");
        first = input_number();
        print_text("S=?", line_end);
        print_text("", line_end);
        second = input_number();
        print_text("  POKRACOVAT Y/N", line_end);
        text = input_text();
      },
      settings);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(text, "y");
  EXPECT_EQ(display.keys_left(), 0U);
  EXPECT_EQ(display.transcript(), (Lines{"KOLKO  ? 12", "S=?", "", "? 1,5", "", "Redo from start",
                                         "? 3", "  POKRACOVAT Y/N", "? y"}));
  // Three inputs give four answers, because the refused "1,5" is told as well.
  ASSERT_EQ(told.size(), 4U);
  // The question comes without the blanks that ended the printed text, but leading blanks stay, as
  // the last question shows.
  EXPECT_EQ(told[0].question, "KOLKO");
  EXPECT_EQ(told[0].line, "12");
  // The row just above this prompt is empty, so the question is taken from the nearest row with
  // text.
  EXPECT_EQ(told[1].question, "S=?");
  EXPECT_EQ(told[1].line, "1,5");
  EXPECT_EQ(told[2].question, "Redo from start");
  EXPECT_EQ(told[3].question, "  POKRACOVAT Y/N");
  EXPECT_EQ(told[3].line, "y");
}

}  // namespace
}  // namespace term
