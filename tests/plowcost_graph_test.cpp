// SPDX-License-Identifier: MIT
// The cost graph of the comparison, run on the scripted presentation and
// looked at while its change question waits, and what that question leads
// to.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comparison.h"
#include "core/terminal.h"
#include "scripted/scripted.h"
#include "support/screen_checks.h"
#include "support/test_names.h"

namespace plowcost {
namespace {

using test_names::PrintTo;

using namespace screen_checks;

// The built-in sets with a price, the screen table and its pause, and 1 at
// the graph question.
std::string to_graph(const std::string& C1) {
  return "\r\r\r1\r" + C1 + "\r1\r\r1\r";
}

// The run until it waits for a key the script does not have.
term::ScriptedPresentation run_until_waiting(const std::string& typed) {
  term::ScriptedPresentation display(term::keys_for(typed));
  EXPECT_THROW(term::run_scripted(display, run_comparison), term::ScriptExhausted);
  return display;
}

// The text from a column on.
std::string from_column(const term::ScreenModel& screen, int row, int col) {
  return screen.row_line(row).substr(static_cast<std::size_t>(col - 1));
}

struct CrossingCase {
  const char* name;
  const char* C1;
  Pixels lines;
  std::string cost;
  std::string output;
};

class Crossing : public testing::TestWithParam<CrossingCase> {};

// Everything red on the graph: the ticks and the two intersection lines.
TEST_P(Crossing, RedLinesAndCoordinates) {
  const CrossingCase& k = GetParam();
  const auto display = run_until_waiting(to_graph(k.C1));
  const term::ScreenModel& shown = display.shown();
  Pixels expected = k.lines;
  for (const int x : {114, 183, 253, 322, 392, 461, 531, 600}) expected.insert({x, 286});
  for (const int y : {240, 194, 148, 102, 56}) expected.insert({100, y});
  EXPECT_EQ(pixels_of(shown, red), expected);
  EXPECT_EQ(from_column(shown, 9, 40), "SURADNICE PRIESECNIKA:");
  EXPECT_EQ(from_column(shown, 10, 40), "naklady Nm=" + k.cost + "[Sk/ha]");
  EXPECT_EQ(from_column(shown, 11, 40), "vykonnost Wr=" + k.output + "[ha/rok]");
  for (const int row : {9, 10, 11}) EXPECT_EQ(shown.cell(row, 40).color, red) << row;
}

Pixels crossing_at_500000() {
  Pixels lines = horizontal(214, 100, 387);
  lines.merge(vertical(387, 214, 286));
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInSets, Crossing,
    testing::Values(
        // X = 206.9281, Y1 = 779.539: the crossing point at (387.4, 214.3).
        CrossingCase{"Price500000", "500000", crossing_at_500000(), " 779.539 ", " 206.9281 "},
        // X = 407.539, Y1 = 681.137: the crossing point at (666.0, 223.3),
        // right of the canvas; only the horizontal line shows, up to its edge.
        CrossingCase{"Price950000", "950000", horizontal(223, 100, 639), " 681.137 ", " 407.539 "}),
    test_names::by_name);

TEST(CostGraph, TextAtItsRowsAndColumns) {
  const auto display = run_until_waiting(to_graph("500000"));
  const term::ScreenModel& shown = display.shown();
  Lines expected(25);
  expected[1] = "naklady Nm";
  expected[2] = " [Sk/ha]";
  expected[4] = at({{7, " 2500 "}});
  expected[7] = at({{7, " 2000 "}});
  expected[8] = at({{40, "SURADNICE PRIESECNIKA:"}});
  expected[9] = at({{40, "naklady Nm= 779.539 [Sk/ha]"}});
  expected[10] = at({{7, " 1500 "}, {40, "vykonnost Wr= 206.9281 [ha/rok]"}});
  expected[13] = at({{7, " 1000 "}});
  expected[17] = at({{7, " 500 "}});
  expected[21] = at({{13, " 10 "},
                     {21, " 60 "},
                     {30, " 110 "},
                     {38, " 160 "},
                     {47, " 210 "},
                     {56, " 260 "},
                     {64, " 310 "},
                     {73, " 360 "}});
  expected[22] = at({{1, "AK CHCES MENIT C1, ZADAJ 1 "}, {50, "rocna vykonnost Wr [ha/rok]"}});
  expected[23] = "?";
  EXPECT_EQ(screen_lines(shown), expected);
  EXPECT_EQ(shown.cursor_row(), 24);

  const std::vector<std::pair<Pixel, int>> colours{
      {{14, 22}, light_cyan}, {{8, 18}, light_cyan},  // "1" of 10, "5" of 500
      {{1, 2}, green},        {{2, 3}, green},       {{50, 23}, green}, {{1, 23}, light_green},
  };
  for (const auto& [cell, colour] : colours) {
    EXPECT_EQ(shown.cell(cell.second, cell.first).color, colour)
        << cell.first << "," << cell.second;
  }
  // The frame where nothing is drawn over it.
  for (const Pixel& p : {Pixel{100, 10}, Pixel{600, 10}, Pixel{350, 10}, Pixel{600, 150},
                         Pixel{100, 286}, Pixel{100, 150}, Pixel{350, 286}}) {
    EXPECT_EQ(shown.drawn_pixel(p.first, p.second), light_cyan) << p.first << "," << p.second;
  }
}

// With C1 = 500 000, Nm1 is 3029.1 at Wr = 26 and 2933.9 at 27, Nm2 3012.9
// at Wr = 17 and 2877.7 at 18: the points of 26 and 17 would still land on
// the canvas above the frame (y 7.3 and 8.8) and are left out.
TEST(CostGraph, CurvesAreSinglePointsUpTo3000) {
  const auto display = run_until_waiting(to_graph("500000"));
  struct Curve {
    int colour;
    Pixel first;
    Pixel last;
    std::size_t left_of_350;  // Wr from the first point to 179
  };
  // Wr = 27 falls on x = 137.5, 18 on x = 125.0, 179 on x = 348.6, 360 on
  // x = 600.0.
  const std::vector<Curve> curves{{green, {138, 16}, {600, 227}, 179 - 27 + 1},
                                  {yellow, {125, 21}, {600, 222}, 179 - 18 + 1}};
  for (const Curve& curve : curves) {
    const Pixels points = pixels_of(display.shown(), curve.colour);
    ASSERT_FALSE(points.empty()) << curve.colour;
    EXPECT_EQ(*points.begin(), curve.first) << curve.colour;
    EXPECT_EQ(*points.rbegin(), curve.last) << curve.colour;
    // One point for each Wr, not joined: one pixel in a column at most, and
    // away from the crossing (where the curves and the red lines cover each
    // other) one for every Wr.
    std::set<int> columns;
    for (const auto& [x, y] : points) columns.insert(x);
    EXPECT_EQ(columns.size(), points.size()) << curve.colour;
    EXPECT_EQ(static_cast<std::size_t>(std::distance(columns.begin(), columns.lower_bound(350))),
              curve.left_of_350)
        << curve.colour;
  }
}

struct ChangeCase {
  const char* name;
  const char* answer;
  bool changes_price;
};

class ChangeAfterGraph : public testing::TestWithParam<ChangeCase> {};

// Only 1 clears the graph and asks for C1; any other answer lists the values
// below the graph, which scrolls up one row per line from the Enter on.
TEST_P(ChangeAfterGraph, OnlyOneChangesThePrice) {
  const ChangeCase& k = GetParam();
  const std::string typed = to_graph("500000") + k.answer + "\r";
  term::ScriptedPresentation display(term::keys_for(typed));
  const term::ScreenModel& shown = display.shown();
  if (k.changes_price) {
    EXPECT_THROW(term::run_scripted(display, run_comparison), term::ScriptExhausted);
    EXPECT_EQ(shown.row_line(1), "ZADAJ NADOBUDACIU CENU MP C1=");
    EXPECT_EQ(shown.row_line(2), "?");
    EXPECT_EQ(shown.cell(1, 1).color, light_green);
    EXPECT_TRUE(pixels_of(shown, red).empty());
    return;
  }
  EXPECT_EQ(term::run_scripted(display, run_comparison), 0);
  const Lines expected{
      at({{1, "AK CHCES MENIT C1, ZADAJ 1 "}, {50, "rocna vykonnost Wr [ha/rok]"}}),
      std::string("? ") + k.answer,
      "",
      "VYPIS ZADANYCH HODNOT",
      "",
      "A1= 12.5   U1= 17  K1= 1   G1= 25",
      "A2= 10     U2= 17  K2= 1   G2= 100",
      "A3= 12.5   U3= 17  K3= 1   G3= 25",
      "A4= 10     U4= 17  K4= 1   G4= 100",
      "C2= 202025    C3= 424553     C4= 92385",
      "Z1= 45        O1= 93         P1= 311",
      "Z2= 40        O2= 87         P2= 291",
      "W1= .95       W2= .44",
  };
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    EXPECT_EQ(shown.row_line(11 + i), expected[static_cast<std::size_t>(i)]) << 11 + i;
  }
  // The Enter and the eleven lines of the listing scrolled the graph up by
  // twelve rows: the horizontal red line now stands at y = 214 - 12 * 14.
  for (const int x : {100, 250, 387}) EXPECT_EQ(shown.drawn_pixel(x, 46), red) << x;
  EXPECT_EQ(shown.drawn_pixel(250, 214), term::ScreenModel::no_pixel);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangeAfterGraph,
                         testing::Values(ChangeCase{"One", "1", true},
                                         ChangeCase{"Zero", "0", false},
                                         ChangeCase{"Two", "2", false},
                                         ChangeCase{"OneAndAHalf", "1.5", false}),
                         test_names::by_name);

// After the graph and the answer 1 the next screen table prints its eight
// rows again and draws nothing.
TEST(ChangeAfterGraph, NextScreenTablePrintsItsRows) {
  const auto display = run_until_waiting(to_graph("500000") + "1\r950000\r1\r\r");
  const term::ScreenModel& shown = display.shown();
  const Lines rows{
      " 10          9164.487     9620.751     4136.549     4716.185",
      " 60          1527.415     1983.678     689.4248     1269.061",
      " 110         833.1353     1289.398     376.0499     955.6862",
      " 160         572.7805     1029.044     258.5343     838.1707",
      " 210         436.4042     892.6673     196.9785     776.6149",
      " 260         352.4803     808.7435     159.098      738.7344",
      " 310         295.6286     751.8918     133.4371     713.0734",
      " 360         254.5691     710.8323     114.9041     694.5405",
  };
  const Lines lines = display.transcript();
  const std::size_t title = index_of(lines, "TABULKA NAKLADOV PRI C1=    950000 [Sk]");
  ASSERT_LT(title, lines.size());
  // The pause's answer, the rows, and the blank line below them.
  EXPECT_EQ(after(lines, "stlac -ENTER-", rows.size() + 2, title), Lines{"?"} + rows + Lines{""});
  EXPECT_EQ(shown.row_line(24), "?");
  EXPECT_EQ(shown.row_line(23), "AK CHCES GRAFICKY VYSTUP, ZADAJ 1");
  for (const int colour : {green, red, yellow, light_cyan}) {
    EXPECT_TRUE(pixels_of(shown, colour).empty()) << colour;
  }
}

}  // namespace
}  // namespace plowcost
