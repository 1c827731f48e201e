// SPDX-License-Identifier: MIT
// Whole runs of the harvest-line planner on the scripted presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/terminal.h"
#include "planner.h"
#include "scripted/scripted.h"
#include "support/screen_checks.h"
#include "support/walkthrough.h"

namespace obilniny {
namespace {

using namespace screen_checks;

// The columns where the numbers of a complex-table row start, each with its
// sign position.
enum Column : int {
  n_column = 1,
  vehicles_column = 10,
  straw_sets_column = 19,
  grain_cost_column = 27,
  unit_cost_column = 38,
};

// The number whose item starts at `col` (its sign position), which must be
// where the previous item ended or blanks.
double number_at(const std::string& line, Column col) {
  const auto i = static_cast<std::size_t>(col - 1);
  EXPECT_TRUE(i == 0 || line[i - 1] == ' ') << line;
  EXPECT_EQ(line[i], ' ') << line;
  EXPECT_NE(line[i + 1], ' ') << line;
  return std::stod(line.substr(i));
}

// A table row: n, vehicles and straw sets exactly, the costs to two decimals.
void expect_row(const std::string& line, double n, double vehicles, double sets, double grain,
                double unit) {
  EXPECT_EQ(number_at(line, n_column), n) << line;
  EXPECT_EQ(number_at(line, vehicles_column), vehicles) << line;
  EXPECT_EQ(number_at(line, straw_sets_column), sets) << line;
  EXPECT_NEAR(number_at(line, grain_cost_column), grain, 0.005) << line;
  EXPECT_NEAR(number_at(line, unit_cost_column), unit, 0.005) << line;
}

struct PlannerRun {
  explicit PlannerRun(std::string_view typed) : display(term::keys_for(typed)) {
    status = term::run_scripted(display, run_planner);
    lines = display.transcript();
  }
  // Index of the n-th (0-based) line equal to `text`.
  std::size_t find(const std::string& text, int nth = 0) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == text && nth-- == 0) return i;
    }
    ADD_FAILURE() << "no line " << text;
    return 0;
  }
  term::ScriptedPresentation display;
  int status = -1;
  Lines lines;
};

const Lines title{
    "Z O S T A V O V A N I E    S T R O J O V Y C H",
    "",
    "                 L I N I E K",
    "",
    "       N A    Z B E R    O B I L N I N",
    "",
    " ( Metodika zostavovania strojovych liniek )",
    "",
    std::string(title_credit),
};

// The title on the cleared screen, then 13 blank lines and the pause.
const Lines title_page = title + Lines(13, "") + Lines{"STLAC -ENTER-", "?"};

const Lines header{
    "POCET  POCET D.P. POCET   NAKLADY   JEDNOTKOVE",
    "O.K.   NA ODVOZ   SUPRAV  NA ZBER    NAKLADY",
    "         ZRNA     NA ZBER A ODVOZ    NA KOMPL.",
    "                  SLAMY   ZRNA       STROJOV",
    "[ks]     [ks]     [ks]    [Sk/ha]    [Sk/ha]",
};

const Lines combine_choices{"AK VOLIS OK E 512 ZADAJ 1", "AK VOLIS OK E 514 ZADAJ 2",
                            "AK VOLIS OK E 516 ZADAJ 3"};
const Lines vehicle_choices{"AK VOLIS PRAGU S5T-2 ZADAJ 1", "AK VOLIS SKODU 706 ZADAJ 2",
                            "AK VOLIS ZETOR 8011 ZADAJ 3"};
const Lines straw_set_choices{"AK VOLIS LIS K 453 ZADAJ 1", "AK VOLIS LIS H 4800 ZADJ 2",
                              "AK VOLIS LIS H 5700 ZADAJ 3", "AK VOLIS REZACKU E 280 ZADAJ 4",
                              "AK VOLIS SAMOZB.VOZ MV3-030 ZADAJ 5"};
const std::string distance_question = "ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]";
const std::string rule48(48, '*');

// Title, a refused combine, a distance of 0, the table, a change to a second
// composition, a restart, a third composition with the graph, and the end.
const std::string session = walkthrough::keys() +
                            "4\r1\r"    // combine: 4 asks again
                            "1.5\r1\r"  // vehicle: 1.5 asks again
                            "1\r"       // straw set
                            "0\r\r5\r"  // distance: 0 and an empty line ask again
                            "\r"        // table pause
                            "2\r"       // no graph
                            "1\r"       // change the composition
                            "3\r2\r2\r10\r"
                            "\r"   // E-516, S 706, H 4800, J = 10
                            "7\r"  // no graph
                            "0\r"
                            "1\r"  // no change; restart
                            + walkthrough::keys() +
                            "2\r2\r2\r5\r\r"
                            "1\r\r"  // the graph and its pause
                            "0\r"
                            "0\r";  // a third table, then the end

TEST(PlannerSession, FromTitleThroughChangeAndRestartToTheEnd) {
  const PlannerRun run(session);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.display.keys_left(), 0U);
  const Lines& l = run.lines;
  EXPECT_EQ(lines_at(l, 0, title_page.size()), title_page);

  // The walk-through ends in the combine question. A refused choice repeats
  // the whole question right below the input line.
  const std::size_t dialogue = run.find(combine_choices[0]);
  EXPECT_EQ(l[dialogue - 1], "?");
  const Lines dialogue_lines =
      combine_choices + Lines{"? 4"} + combine_choices + Lines{"? 1"} + vehicle_choices +
      Lines{"? 1.5"} + vehicle_choices + Lines{"? 1"} + straw_set_choices + Lines{"? 1"} +
      Lines{distance_question, "? 0", distance_question, "?", distance_question, "? 5"};
  EXPECT_EQ(lines_at(l, dialogue, dialogue_lines.size()), dialogue_lines);

  // The table: ten blank lines, the credit block, the machines, the header.
  const std::size_t table = dialogue + dialogue_lines.size();
  const Lines table_top = Lines(10, "") + Lines(table_credit.begin(), table_credit.end()) +
                          Lines{"",
                                "TYP OBILNEHO KOMBAJNU:E-512",
                                "TYP DOPRAVNEHO PROSTRIEDKU:P S5T-2",
                                "TYP ZBEROVEJ SUPRAVY SLAMY:K 453",
                                "PRE VZDIALENOST   J= 5 [km]",
                                rule48} +
                          header + Lines{rule48, "STLAC -ENTER-", "?"};
  EXPECT_EQ(lines_at(l, table, table_top.size()), table_top);
  const std::size_t rows = table + table_top.size();
  const auto row = [&](int n) { return l[rows + static_cast<std::size_t>(n - 1)]; };
  EXPECT_EQ(row(1), at({{n_column, " 1 "},
                        {vehicles_column, " 2 "},
                        {straw_sets_column, " 1 "},
                        {grain_cost_column, " 544.9756 "},
                        {unit_cost_column, " 895.5311 "}}));
  expect_row(row(2), 2, 3, 2, 515.89, 838.86);
  expect_row(row(9), 9, 7, 8, 473.87, 754.83);
  expect_row(row(15), 15, 11, 14, 471.28, 765.37);
  // A change asks the combine next, not the title.
  EXPECT_EQ(
      lines_at(l, rows + max_combines, 7),
      (Lines{rule48, "AK CHCES GRAFICKY VYSTUP, ZADAJ 1", "? 2", "",
             "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1", "? 1", combine_choices[0]}));

  // The second composition's table.
  const std::size_t second = run.find("TYP OBILNEHO KOMBAJNU:E-516");
  EXPECT_EQ(lines_at(l, second, 4),
            (Lines{"TYP OBILNEHO KOMBAJNU:E-516", "TYP DOPRAVNEHO PROSTRIEDKU:S 706",
                   "TYP ZBEROVEJ SUPRAVY SLAMY:H 4800", "PRE VZDIALENOST   J= 10 [km]"}));
  const std::size_t second_rows = index_of(l, "?", second) + 1;
  const auto second_row = [&](int n) { return l[second_rows + static_cast<std::size_t>(n - 1)]; };
  expect_row(second_row(1), 1, 2, 1, 623.14, 1151.71);
  expect_row(second_row(2), 2, 3, 1, 596.15, 860.44);
  expect_row(second_row(3), 3, 3, 2, 569.17, 921.54);
  expect_row(second_row(13), 13, 8, 6, 548.41, 792.36);
  expect_row(second_row(15), 15, 9, 7, 547.58, 794.24);

  // Any graph answer but 1 goes on to the change question; the restart
  // prints the title below the previous output, and the walk-through again.
  const std::size_t graph = run.find("AK CHCES GRAFICKY VYSTUP, ZADAJ 1", 1);
  EXPECT_EQ(after(l, "AK CHCES GRAFICKY VYSTUP, ZADAJ 1", 7, graph),
            (Lines{"? 7", "", "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1", "? 0", "",
                   "AK CHCES PROGRAM OD ZACIATKU, ZADAJ 1", "? 1"}));
  const std::size_t restart = index_of(l, "AK CHCES PROGRAM OD ZACIATKU, ZADAJ 1", graph) + 2;
  EXPECT_EQ(lines_at(l, restart, title_page.size()), title_page);
  EXPECT_EQ(index_of(l, combine_choices[0], restart), restart + dialogue);

  // The graph of the third table clears the screen after its pause: the
  // change question stands on row 2. Then the end: no change, no restart.
  EXPECT_EQ(run.display.shown().row_line(1), "");
  EXPECT_EQ(run.display.shown().row_line(2),
            "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1");
  EXPECT_EQ(Lines(l.end() - 6, l.end()),
            (Lines{"", "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1", "? 0", "",
                   "AK CHCES PROGRAM OD ZACIATKU, ZADAJ 1", "? 0"}));
}

TEST(PlannerSession, ColoursOfTitleAndTable) {
  // Stop at the table's pause: the title has scrolled off, the table header
  // is on the screen in magenta and the pause in light cyan.
  term::ScriptedPresentation display(term::keys_for(walkthrough::keys() + "1\r1\r1\r5\r"));
  EXPECT_THROW(term::run_scripted(display, run_planner), term::ScriptExhausted);
  const term::ScreenModel& shown = display.shown();
  const int pause = shown.cursor_row() - 1;
  EXPECT_EQ(shown.row_line(pause), "STLAC -ENTER-");
  EXPECT_EQ(shown.cell(pause, 1).color, 11);
  EXPECT_EQ(shown.row_line(pause - 6), "POCET  POCET D.P. POCET   NAKLADY   JEDNOTKOVE");
  EXPECT_EQ(shown.cell(pause - 6, 1).color, 5);
  EXPECT_EQ(shown.row_line(pause - 11), "TYP OBILNEHO KOMBAJNU:E-512");
  EXPECT_EQ(shown.cell(pause - 11, 1).color, 5);
  EXPECT_EQ(shown.cell(pause - 13, 1).color, 11);  // the credit block

  term::ScriptedPresentation title_only(term::keys_for(""));
  EXPECT_THROW(term::run_scripted(title_only, run_planner), term::ScriptExhausted);
  EXPECT_EQ(title_only.shown().cell(1, 1).color, 11);
  EXPECT_EQ(title_only.shown().cell(7, 4).color, 10);
  EXPECT_EQ(title_only.shown().cell(9, 5).color, 11);
}

TEST(PlannerSession, AHugeDistanceEndsTheRunWithOverflow) {
  const PlannerRun run(walkthrough::keys() + "1\r1\r1\r1E38\r\rx");
  EXPECT_EQ(run.status, 1);
  // The report, a blank line and the key request end the transcript.
  const Lines report = last_lines(run.lines, 3);
  ASSERT_EQ(report.size(), 3U);
  EXPECT_TRUE(report[0].starts_with("Overflow in cost_model.cpp:")) << report[0];
  EXPECT_EQ(report[1], "");
  EXPECT_EQ(report[2], "Hit any key to return to system");
  EXPECT_EQ(run.display.restores(), 1);
}

// E-512, Z 8011 and J = 8.5093E25: at n = 5 (and at n = 10, with twice the
// group rate and twice the vehicles) the vehicles times the hourly cost over
// the group rate is a number exactly halfway between two Singles. In the 64
// bits of the extended significand the combine's 428.62 Sk/ha added to it is
// lost, the store rounds the halfway point to even, and the grain cost of
// those two rows reads 8.088438E+26 where every other row reads 8.088439E+26
// (the straw shares are lost in the unit cost alike). A wider evaluation would
// keep the 428.62, round up, and print 8.088439E+26 on all fifteen rows.
TEST(PlannerSession, ComplexTableLosesTheCombineCostInTheExtendedSignificand) {
  const PlannerRun run(walkthrough::keys() + "1\r3\r1\r8.5093E25\r\r0\r0\r0\r");
  EXPECT_EQ(run.status, 0);
  const std::size_t distance = run.find("PRE VZDIALENOST   J= 8.5093E+25 [km]");
  EXPECT_EQ(run.lines[distance - 1], "TYP ZBEROVEJ SUPRAVY SLAMY:K 453");
  // n, vehicles, straw sets, and the grain cost, which the unit cost equals.
  // The numbers are too long for their columns: each tab past the cursor goes
  // on to the next line, and a row takes three.
  const std::array<std::array<std::string, 4>, max_combines> table{{
      {"1", "9.911983E+24", "1", "8.088439E+26"},
      {"2", "1.982397E+25", "2", "8.088439E+26"},
      {"3", "2.973595E+25", "3", "8.088439E+26"},
      {"4", "3.964793E+25", "4", "8.088439E+26"},
      {"5", "4.955992E+25", "5", "8.088438E+26"},
      {"6", "5.94719E+25", "6", "8.088439E+26"},
      {"7", "6.938388E+25", "7", "8.088439E+26"},
      {"8", "7.929587E+25", "8", "8.088439E+26"},
      {"9", "8.920785E+25", "8", "8.088439E+26"},
      {"10", "9.911983E+25", "9", "8.088438E+26"},
      {"11", "1.090318E+26", "10", "8.088439E+26"},
      {"12", "1.189438E+26", "11", "8.088439E+26"},
      {"13", "1.288558E+26", "12", "8.088439E+26"},
      {"14", "1.387678E+26", "13", "8.088439E+26"},
      {"15", "1.486797E+26", "14", "8.088439E+26"},
  }};
  Lines expected;
  for (const auto& [n, vehicles, sets, cost] : table) {
    expected =
        expected + Lines{at({{n_column, " " + n}, {vehicles_column, " " + vehicles}}),
                         at({{straw_sets_column, " " + sets}, {grain_cost_column, " " + cost}}),
                         at({{unit_cost_column, " " + cost}})};
  }
  expected.push_back(rule48);
  // The rows follow the input line of the table's pause.
  const std::size_t rows = index_of(run.lines, "?", distance) + 1;
  EXPECT_EQ(lines_at(run.lines, rows, expected.size()), expected);
}

}  // namespace
}  // namespace obilniny
