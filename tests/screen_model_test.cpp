// SPDX-License-Identifier: MIT
// The rules of the text screen: characters, line ends, the item rule, the
// tabulation rule, scrolling of rows 1 to 24, and bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/terminal.h"
#include "scripted/scripted.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

// A fresh graphics screen to print on, as a program sees it after start-up.
class Screen : public testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so no test sees another's text, pixels or
  // scroll observer.
  void SetUp() override { model.reset(); }
  ScreenModel model;
};

TEST_F(Screen, EightyCharactersAndALineEndFillExactlyOneRow) {
  print_item(model, std::string(80, 'x'));
  // Column 81 stands for a full row: the cursor waits there on row 1 instead of moving on at once.
  // That is why the line end that follows leads to row 2 and not to row 3.
  EXPECT_EQ(model.cursor_col(), 81);
  EXPECT_EQ(model.cursor_row(), 1);
  model.line_end();
  EXPECT_EQ(model.cursor_row(), 2);
  EXPECT_EQ(model.cursor_col(), 1);
}

TEST_F(Screen, TheEightyFirstCharacterGoesToTheNextRow) {
  print_item(model, std::string(80, 'x') + "y");
  EXPECT_EQ(model.cell(2, 1).ch, 'y');
  EXPECT_EQ(model.cursor_row(), 2);
  EXPECT_EQ(model.cursor_col(), 2);
}

// The item starts on row 3 at the given column, where the room is 81 - column characters. The row
// after is both the row of the cell looked at and the row where the cursor ends, so a case cannot
// tell the two apart.
struct ItemCase {
  int column;
  std::string item;
  int row_after, col_of_first;
};

class ItemRule : public Screen, public testing::WithParamInterface<ItemCase> {};

TEST_P(ItemRule, AnItemThatDoesNotFitStartsANewLine) {
  const ItemCase& c = GetParam();
  model.locate(3, c.column);
  print_item(model, c.item);
  const int first_col = c.col_of_first;
  // In the case of 100 characters the item starts at column 1, so 80 fill row 3 and 20 go to row
  // 4. The cell looked at, row 4 column 1, then holds the 81st character; it equals the first
  // because they are all z.
  EXPECT_EQ(model.cell(c.row_after, first_col).ch, c.item.front());
  EXPECT_EQ(model.cursor_row(), c.row_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemRule,
                         testing::Values(ItemCase{75, "abcdef", 3, 75},  // room 6: fits
                                         ItemCase{76, "abcdefg", 4, 1},  // room 5: next row
                                         ItemCase{74, " 123.5 ", 3,
                                                  74},  // a number counts its blanks: 7 in 7
                                         ItemCase{75, " 123.5 ", 4, 1},  // 7 in 6
                                         ItemCase{1, std::string(100, 'z'), 4, 1}),
                         [](const testing::TestParamInfo<ItemCase>& param_info) {
                           // Two cases start at column 75, so the column alone would give the same
                           // test name twice; the length of the item tells them apart.
                           return "At" + std::to_string(param_info.param.column) + "_" +
                                  std::to_string(param_info.param.item.size()) + "Characters";
                         });  // longer than a line: wraps

// A full row has no room left, yet an item of no characters still fits, so the waiting cursor
// stays at column 81 of row 1.
TEST_F(Screen, AnEmptyItemNeverMovesTheCursor) {
  print_item(model, std::string(80, 'x'));
  print_item(model, "");
  EXPECT_EQ(model.cursor_col(), 81);
  EXPECT_EQ(model.cursor_row(), 1);
}

// The blanks are those on the row where the cursor ends, not those that might fill up the row it
// left.
struct TabCase {
  int from_col, n;
  int row_after, col_after;
  int blanks;
};

class TabRule : public Screen, public testing::WithParamInterface<TabCase> {};

TEST_P(TabRule, MovesRightOrToANewLine) {
  const TabCase& c = GetParam();
  model.locate(5, 1);
  // The start column is reached by printing, not by locating, because column 81 exists only after
  // a full row. For column 1 the text is empty and the cursor stays where it is.
  print_item(model, std::string(static_cast<std::size_t>(c.from_col - 1), '#'));
  tab_to(model, c.n);
  EXPECT_EQ(model.cursor_row(), c.row_after);
  EXPECT_EQ(model.cursor_col(), c.col_after);
  // The blanks are written cells: they carry the colour in force.
  int written = 0;
  // A cell counts as written when its colour is not 0, so the count needs a colour in force other
  // than 0 after the reset.
  for (int col = 1; col < c.col_after; ++col) written += model.cell(c.row_after, col).color != 0;
  // The hashes share the row with the blanks only when the cursor stayed on row 5. From 4 to 10
  // there are 9 written cells less 3 hashes, so 6 blanks; from 12 to 10 the cursor goes to row 6,
  // where all 9 written cells are blanks.
  const int hashes = c.row_after == 5 ? c.from_col - 1 : 0;
  EXPECT_EQ(written - hashes, c.blanks);
}

// A column beyond the width is taken round by 80, so 85 gives column 5 on the same row. A target
// left of the cursor, such as 5 from 81, needs a new row. With the smallest int, subtracting
// before testing the range would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, TabRule,
                         testing::Values(TabCase{4, 10, 5, 10, 6}, TabCase{12, 10, 6, 10, 9},
                                         TabCase{10, 10, 5, 10, 0}, TabCase{1, 0, 5, 1, 0},
                                         TabCase{2, 0, 6, 1, 0}, TabCase{1, 85, 5, 5, 4},
                                         TabCase{81, 5, 6, 5, 4},
                                         // Any n below 1 means column 1.
                                         TabCase{1, std::numeric_limits<int>::min(), 5, 1, 0}),
                         [](const testing::TestParamInfo<TabCase>& param_info) {
                           // A negative column brings a minus sign, which googletest does not take
                           // in a test name, so the number goes through name_of first.
                           return "From" + std::to_string(param_info.param.from_col) + "To" +
                                  test_names::name_of(std::to_string(param_info.param.n));
                         });

// Row 25 keeps its text when the view scrolls. Rows 1 to 24 move up by one, "top" is lost, and the
// cursor goes on in row 24, now the free row.
TEST_F(Screen, ALineEndOnRow25ScrollsTheViewAndContinuesOnRow24) {
  model.locate(1, 1);
  print_item(model, "top");
  model.locate(2, 1);
  print_item(model, "second");
  model.locate(25, 1);
  print_item(model, "bottom");
  model.line_end();
  EXPECT_EQ(model.cursor_row(), 24);
  EXPECT_EQ(model.cursor_col(), 1);
  EXPECT_EQ(model.row_line(25), "bottom");
  EXPECT_EQ(model.row_line(1), "second");
  EXPECT_EQ(model.scroll_count(), 1U);
}

// Keeps the rows that scroll off.
struct ScrolledOff final : ScrollObserver {
  void row_scrolled_off(const std::string& row) override { rows.push_back(row); }
  std::vector<std::string> rows;
};

TEST_F(Screen, ScrollingMovesRowsOneToTwentyFourWithTheirPixels) {
  ScrolledOff observer;
  // The model is given the address of a local that is gone before the fixture's model is, so
  // nothing may scroll this model after the test body ends.
  model.observe_scrolling(&observer);
  model.locate(25, 1);
  print_item(model, "status");
  model.draw_pixel(3, 14 * 5 + 2, 4);   // row 6
  model.draw_pixel(3, 14 * 24 + 1, 4);  // row 25
  model.locate(1, 1);
  print_item(model, "first");
  model.locate(24, 1);
  print_item(model, "last");
  model.line_end();
  EXPECT_EQ(observer.rows, std::vector<std::string>{"first"});
  EXPECT_EQ(model.row_line(23), "last");
  EXPECT_EQ(model.row_line(24), "");
  EXPECT_EQ(model.row_line(25), "status");
  // A cell is 14 pixels high, so a scroll moves a drawn pixel up by 14: from y 72 to y 58 here.
  // The pixel at y 337 lies in row 25 and stays.
  EXPECT_EQ(model.drawn_pixel(3, 14 * 4 + 2), 4);
  EXPECT_EQ(model.drawn_pixel(3, 14 * 5 + 2), ScreenModel::no_pixel);
  EXPECT_EQ(model.drawn_pixel(3, 14 * 24 + 1), 4);
}

// A copy is the screen alone: scrolling it tells the original's observer
// nothing, and copying onto the observed model keeps its observer.
TEST_F(Screen, ACopyOfTheModelHasNoObserver) {
  ScrolledOff observer;
  model.observe_scrolling(&observer);
  model.locate(1, 1);
  print_item(model, "first");
  ScreenModel copy = model;
  copy.locate(24, 1);
  copy.line_end();
  EXPECT_TRUE(observer.rows.empty());
  EXPECT_EQ(copy.row_line(1), "");

  // Row 1 of the copy is empty after its scroll. The empty string reported below therefore shows
  // two things: the text came from the copy, and the observer of the target outlived the
  // assignment.
  model = copy;
  model.locate(24, 1);
  model.line_end();
  EXPECT_EQ(observer.rows, std::vector<std::string>{""});
}

TEST_F(Screen, WritingACellBlanksTheDrawingInsideItOnly) {
  // Cells are 8 pixels wide, so x 8 to 15 is column 2 and x 16 begins column 3. The two pixels lie
  // on either side of the edge where "ab" ends.
  model.draw_pixel(8, 14, 2);   // inside cell row 2, col 2
  model.draw_pixel(16, 14, 2);  // cell row 2, col 3
  model.locate(2, 1);
  print_item(model, "ab");
  EXPECT_EQ(model.drawn_pixel(8, 14), ScreenModel::no_pixel);
  EXPECT_EQ(model.drawn_pixel(16, 14), 2);
  // The cursor stands at column 3, so this writes a single blank there, and a blank removes drawn
  // pixels just as a letter does.
  tab_to(model, 4);
  EXPECT_EQ(model.drawn_pixel(16, 14), ScreenModel::no_pixel);
}

TEST_F(Screen, ClearEmptiesEverythingAndKeepsTheColour) {
  model.set_color(4);
  model.locate(10, 10);
  print_item(model, "text");
  model.draw_pixel(1, 1, 3);
  model.clear();
  EXPECT_EQ(model.row_line(10), "");
  EXPECT_EQ(model.drawn_pixel(1, 1), ScreenModel::no_pixel);
  EXPECT_EQ(model.cursor_row(), 1);
  EXPECT_EQ(model.cursor_col(), 1);
  EXPECT_EQ(model.color(), 4);
}

// The drawing after the old one was blanked, scrolled off or cleared holds
// its own pixels and none of the old ones, wherever they were.
TEST_F(Screen, ANewDrawingHoldsNoneOfTheOldPixels) {
  model.draw_pixel(8, 14, 2);       // row 2, col 2
  model.draw_pixel(20, 14 * 3, 5);  // row 4, col 3
  model.draw_pixel(0, 0, 6);        // row 1, col 1
  model.draw_pixel(8, 14 * 23, 7);  // row 24, col 2
  model.locate(2, 2);
  print_item(model, "x");  // blanks row 2, col 2
  model.locate(24, 1);
  model.line_end();                 // row 1 scrolls off, row 4 comes to row 3
  // The cell at row 24, column 2 held a pixel at x 8 before the scroll took it to row 23. Drawing
  // at x 9 uses the same cell again, and the check of x 8 shows that nothing old comes back with
  // it.
  model.draw_pixel(9, 14 * 23, 1);  // row 24, col 2, empty after the scroll
  EXPECT_EQ(model.drawn_pixel(8, 14), ScreenModel::no_pixel);
  EXPECT_EQ(model.drawn_pixel(0, 0), ScreenModel::no_pixel);
  EXPECT_EQ(model.drawn_pixel(20, 14 * 2), 5);
  EXPECT_EQ(model.drawn_pixel(8, 14 * 22), 7);
  EXPECT_EQ(model.drawn_pixel(9, 14 * 23), 1);
  EXPECT_EQ(model.drawn_pixel(8, 14 * 23), ScreenModel::no_pixel);
  EXPECT_TRUE(model.has_drawing(24, 2));
  EXPECT_FALSE(model.has_drawing(1, 1));

  model.clear();
  // This is the last pixel of the canvas, in row 25, column 80. The cells checked after it held
  // pixels before the clear and must not regain them from a new drawing elsewhere.
  model.draw_pixel(639, 349, 3);
  EXPECT_EQ(model.drawn_pixel(639, 349), 3);
  EXPECT_EQ(model.drawn_pixel(20, 14 * 2), ScreenModel::no_pixel);
  EXPECT_EQ(model.drawn_pixel(9, 14 * 23), ScreenModel::no_pixel);
  EXPECT_FALSE(model.has_drawing(3, 3));
}

// What changed since the changes were forgotten: the columns of each row
// whose cells changed, and the cells that hold drawn pixels. The steps start
// from a screen with "ab" in colour 15 at row 3, column 5, a pixel drawn in
// the cell at row 6, column 2, and the changes forgotten.
struct ChangeCase {
  const char* name;
  std::function<void(ScreenModel&)> step;
  std::vector<std::pair<int, ChangedColumns>> changed;  // every other row unchanged
  std::vector<std::pair<int, int>> drawn;               // every cell with a drawing
};

class Changes : public Screen, public testing::WithParamInterface<ChangeCase> {};

TEST_P(Changes, RecordWhatChangedSinceTheLastPresent) {
  model.locate(3, 5);
  print_item(model, "ab");
  model.draw_pixel(12, 14 * 5 + 3, 4);
  model.forget_changes();
  ASSERT_FALSE(model.changed());

  GetParam().step(model);
  std::vector<std::pair<int, ChangedColumns>> changed;
  std::vector<std::pair<int, int>> drawn;
  // Rows and columns are gathered in rising order and the lists are compared whole. The expected
  // lists must keep that order, and a row or cell missing from them is expected to be untouched.
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    if (model.changed_columns(row).any()) changed.emplace_back(row, model.changed_columns(row));
    for (int col = 1; col <= ScreenModel::width; ++col) {
      if (model.has_drawing(row, col)) drawn.emplace_back(row, col);
    }
  }
  EXPECT_EQ(changed, GetParam().changed);
  EXPECT_EQ(model.changed(), !changed.empty());
  EXPECT_EQ(drawn, GetParam().drawn);
}

// Builds the expectation for steps that touch whole rows: each row from first to last is changed
// over its full width, empty rows included.
std::vector<std::pair<int, ChangedColumns>> rows_changed(int first, int last) {
  std::vector<std::pair<int, ChangedColumns>> rows;
  for (int row = first; row <= last; ++row) rows.emplace_back(row, ChangedColumns{1, 80});
  return rows;
}

// The pixel at x 12, y 73 lies in this cell: 12 / 8 + 1 = 2 for the column and 73 / 14 + 1 = 6 for
// the row.
const std::pair<int, int> drawn_cell{6, 2};

// A pixel drawn in colour 0 still counts as a drawing and a change, as the case at 639,349 shows.
// Clearing touches row 25 as well, while a scroll leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Changes,
    testing::Values(
        ChangeCase{"Nothing", [](ScreenModel&) {}, {}, {drawn_cell}},
        ChangeCase{"TheSameTextAgain",
                   [](ScreenModel& m) {
                     m.locate(3, 5);
                     print_item(m, "ab");
                   },
                   {},
                   {drawn_cell}},
        ChangeCase{"OneCharacter",
                   [](ScreenModel& m) {
                     m.locate(3, 6);
                     print_item(m, "c");
                   },
                   {{3, {6, 6}}},
                   {drawn_cell}},
        ChangeCase{"TheSameCharacterInAnotherColour",
                   [](ScreenModel& m) {
                     m.set_color(2);
                     m.locate(3, 5);
                     print_item(m, "a");
                   },
                   {{3, {5, 5}}},
                   {drawn_cell}},
        ChangeCase{"CellsApartOnARowAndOnTheBottomRow",
                   [](ScreenModel& m) {
                     // A row keeps one span from its first to its last changed column, so writing
                     // at 70 and then at 2 gives 2 to 70, with the untouched columns between. The
                     // bottom row changes over all 80 columns though its text has four letters.
                     m.locate(3, 70);
                     print_item(m, "z");
                     m.locate(3, 2);
                     print_item(m, "y");
                     m.write_bottom_row("keys", 7);
                   },
                   {{3, {2, 70}}, {25, {1, 80}}},
                   {drawn_cell}},
        ChangeCase{"APixelDrawn",
                   [](ScreenModel& m) { m.draw_pixel(639, 349, 0); },
                   {{25, {80, 80}}},
                   {drawn_cell, {25, 80}}},
        ChangeCase{"APixelDrawnAgainInItsColour",
                   [](ScreenModel& m) { m.draw_pixel(12, 14 * 5 + 3, 4); },
                   {},
                   {drawn_cell}},
        ChangeCase{"ABlankWrittenOverTheDrawing",
                   [](ScreenModel& m) {
                     // Writing a blank in colour 0 takes the drawn pixel away, so the cell is
                     // reported as changed and no drawn cell is left.
                     m.locate(6, 2);
                     m.set_color(0);
                     print_item(m, " ");
                   },
                   {{6, {2, 2}}},
                   {}},
        ChangeCase{"AScrollMovesTheDrawingUp",
                   [](ScreenModel& m) {
                     m.locate(24, 1);
                     m.line_end();
                   },
                   rows_changed(1, 24),
                   {{5, 2}}},
        ChangeCase{"ClearEmptiesAll", [](ScreenModel& m) { m.clear(); }, rows_changed(1, 25), {}}),
    test_names::by_name);

struct BadArgument {
  const char* name;
  std::function<void()> call;
};

class IllegalFunctionCall : public testing::TestWithParam<BadArgument> {};

TEST_P(IllegalFunctionCall, EndsTheRunWithTheReport) {
  // The one key answers the prompt at the end of the report. The check that no keys are left shows
  // that the prompt really waited for it.
  ScriptedPresentation display(keys_for(" "));
  const int status = run_scripted(display, [&] {
    set_graphics_screen();
    print_text("before", line_end);
    GetParam().call();
    print_text("not reached", line_end);
  });
  EXPECT_EQ(status, 1);
  const auto lines = display.transcript();
  // An assertion that stops the test, because the lines are read by index below. The count also
  // shows that "not reached" was not printed.
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0], "before");
  EXPECT_EQ(lines[1], "");  // the cursor's row; the report begins below it
  // The report names the file of the caller, which is this one, so renaming the file breaks the
  // check. What follows the colon is left open.
  EXPECT_TRUE(lines[2].starts_with("Illegal function call in screen_model_test.cpp:")) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Hit any key to return to system");
  EXPECT_EQ(display.keys_left(), 0U);
  EXPECT_EQ(display.restores(), 1);
}

// The values lie just outside the limits: rows 1 to 25, columns 1 to 80 and colours 0 to 15.
INSTANTIATE_TEST_SUITE_P(Cases, IllegalFunctionCall,
                         testing::Values(BadArgument{"Row0", [] { locate(0, 5); }},
                                         BadArgument{"Row26", [] { locate(26, 1); }},
                                         BadArgument{"Col81", [] { locate(1, 81); }},
                                         BadArgument{"Colour16", [] { set_color(16); }},
                                         BadArgument{"ColourNegative", [] { set_color(-1); }}),
                         test_names::by_name);

// Every operation needs the terminal record of a run; called outside one it
// stops the process with a message that says so, in every build type.
struct OutsideCase {
  const char* name;
  std::function<void()> call;
};

// Googletest runs suites whose names end in DeathTest before the others, so the ending matters.
class OutsideARunDeathTest : public testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideARunDeathTest, StopsWithAMessage) {
#if GTEST_HAS_DEATH_TEST
  // The skip must come before the death check, since a hanging child would keep the test from
  // ending. It leaves the test body at once.
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr)
    GTEST_SKIP() << "qemu-user hangs where a forked child aborts";
  // The call runs in a child process, so its abort does not end the test program, and the text is
  // looked for in what the child writes to standard error.
  EXPECT_DEATH(GetParam().call(), "called outside term::run");
#else
  GTEST_SKIP() << "this build has no death tests (WebAssembly has no process to fork)";
#endif
}

INSTANTIATE_TEST_SUITE_P(Operations, OutsideARunDeathTest,
                         testing::Values(OutsideCase{"PrintText", [] { print_text("x"); }},
                                         OutsideCase{"Locate", [] { locate(1, 1); }},
                                         OutsideCase{"InputNumber", [] { input_number(); }},
                                         OutsideCase{"DrawLine", [] { draw_line(0, 0, 1, 1); }},
                                         OutsideCase{"PrintOnThePrinter",
                                                     [] { print_text(printer, "x"); }},
                                         OutsideCase{"Screen", [] { screen(); }}),
                         test_names::by_name);

}  // namespace
}  // namespace term
