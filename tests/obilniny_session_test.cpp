// Whole runs of the harvest-line planner on the scripted presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "display/scripted.h"
#include "planner.h"
#include "screen_checks.h"
#include "terminal.h"

namespace obilniny {
namespace {

using namespace screen_checks;

// The number whose item starts at `col` (its sign position), which must be
// where the previous item ended or blanks.
double number_at(const std::string& line, int col) {
  const auto i = static_cast<std::size_t>(col - 1);
  EXPECT_TRUE(i == 0 || line[i - 1] == ' ') << line;
  EXPECT_EQ(line[i], ' ') << line;
  EXPECT_NE(line[i + 1], ' ') << line;
  return std::stod(line.substr(i));
}

// A table row: n, vehicles and straw sets exactly, the costs to two decimals.
void expect_row(const std::string& line, double n, double vehicles, double sets, double grain,
                double unit) {
  EXPECT_EQ(number_at(line, 1), n) << line;
  EXPECT_EQ(number_at(line, 10), vehicles) << line;
  EXPECT_EQ(number_at(line, 19), sets) << line;
  EXPECT_NEAR(number_at(line, 27), grain, 0.005) << line;
  EXPECT_NEAR(number_at(line, 38), unit, 0.005) << line;
}

// Lines [from, to) of a run.
Lines slice(const Lines& l, std::size_t from, std::size_t to) {
  return {l.begin() + static_cast<std::ptrdiff_t>(from),
          l.begin() + static_cast<std::ptrdiff_t>(to)};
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

const Lines header{
    "POCET  POCET D.P. POCET   NAKLADY   JEDNOTKOVE",
    "O.K.   NA ODVOZ   SUPRAV  NA ZBER    NAKLADY",
    "         ZRNA     NA ZBER A ODVOZ    NA KOMPL.",
    "                  SLAMY   ZRNA       STROJOV",
    "[ks]     [ks]     [ks]    [Sk/ha]    [Sk/ha]",
};

// Title, a refused combine, a distance of 0, the table, a change to a second
// composition, a restart, a third composition with the graph, and the end.
constexpr std::string_view session = "\r" PLANNER_WALK_THROUGH  // title pause and walk-through
                                     "4\r1\r"
                                     "1.5\r1\r"
                                     "1\r"  // combine (4 re-asks), vehicle (1.5 re-asks), straw set
                                     "0\r\r5\r"  // distance: 0 and an empty line ask again
                                     "\r"        // table pause
                                     "2\r"       // no graph
                                     "1\r"       // change the composition
                                     "3\r2\r2\r10\r"
                                     "\r"   // E-516, S 706, H 4800, J = 10
                                     "7\r"  // no graph
                                     "0\r"
                                     "1\r"  // no change; restart
                                     "\r" PLANNER_WALK_THROUGH
                                     "2\r2\r2\r5\r\r"
                                     "1\r\r"  // the graph and its pause
                                     "0\r"
                                     "0\r";  // a third table, then the end

TEST(PlannerSession, FromTitleThroughChangeAndRestartToTheEnd) {
  const PlannerRun run(session);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.display.keys_left(), 0U);
  const Lines& l = run.lines;

  // The title on the cleared screen, then 13 blank lines and the pause.
  ASSERT_GE(l.size(), 24U);
  EXPECT_EQ(Lines(l.begin(), l.begin() + 9), title);
  EXPECT_TRUE(std::all_of(l.begin() + 9, l.begin() + 22, [](const auto& s) { return s.empty(); }));
  EXPECT_EQ(l[22], "STLAC -ENTER-");
  EXPECT_EQ(l[23], "?");

  // The walk-through ends in the combine question.
  const std::size_t b = run.find("AK VOLIS OK E 512 ZADAJ 1");
  EXPECT_EQ(l[b - 1], "?");
  // A refused choice repeats the whole question right below the input line.
  EXPECT_EQ(l[b + 0], "AK VOLIS OK E 512 ZADAJ 1");
  EXPECT_EQ(l[b + 3], "? 4");
  EXPECT_EQ(l[b + 4], "AK VOLIS OK E 512 ZADAJ 1");
  EXPECT_EQ(l[b + 7], "? 1");
  EXPECT_EQ(l[b + 8], "AK VOLIS PRAGU S5T-2 ZADAJ 1");
  EXPECT_EQ(l[b + 11], "? 1.5");
  EXPECT_EQ(l[b + 12], "AK VOLIS PRAGU S5T-2 ZADAJ 1");
  EXPECT_EQ(l[b + 16], "AK VOLIS LIS K 453 ZADAJ 1");
  EXPECT_EQ(l[b + 17], "AK VOLIS LIS H 4800 ZADJ 2");
  EXPECT_EQ(l[b + 21], "? 1");
  const Lines distance{"ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]", "? 0",
                       "ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]", "?",
                       "ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]", "? 5"};
  EXPECT_EQ(slice(l, b + 22, b + 28), distance);

  // The table: ten blank lines, the credit block, the machines, the header.
  for (std::size_t i = b + 28; i < b + 38; ++i) EXPECT_EQ(l[i], "") << i;
  EXPECT_EQ(slice(l, b + 38, b + 41), Lines(table_credit.begin(), table_credit.end()));
  EXPECT_EQ(l[b + 41], "");
  EXPECT_EQ(l[b + 42], "TYP OBILNEHO KOMBAJNU:E-512");
  EXPECT_EQ(l[b + 43], "TYP DOPRAVNEHO PROSTRIEDKU:P S5T-2");
  EXPECT_EQ(l[b + 44], "TYP ZBEROVEJ SUPRAVY SLAMY:K 453");
  EXPECT_EQ(l[b + 45], "PRE VZDIALENOST   J= 5 [km]");
  EXPECT_EQ(l[b + 46], std::string(48, '*'));
  EXPECT_EQ(slice(l, b + 47, b + 52), header);
  EXPECT_EQ(l[b + 52], std::string(48, '*'));
  EXPECT_EQ(l[b + 53], "STLAC -ENTER-");
  EXPECT_EQ(l[b + 54], "?");
  EXPECT_EQ(l[b + 55],
            at({{1, " 1 "}, {10, " 2 "}, {19, " 1 "}, {27, " 544.9756 "}, {38, " 895.5311 "}}));
  expect_row(l[b + 56], 2, 3, 2, 515.89, 838.86);
  expect_row(l[b + 63], 9, 7, 8, 473.87, 754.83);
  expect_row(l[b + 69], 15, 11, 14, 471.28, 765.37);
  EXPECT_EQ(l[b + 70], std::string(48, '*'));
  EXPECT_EQ(l[b + 71], "AK CHCES GRAFICKY VYSTUP, ZADAJ 1");
  EXPECT_EQ(l[b + 72], "? 2");
  EXPECT_EQ(l[b + 73], "");
  EXPECT_EQ(l[b + 74], "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1");
  EXPECT_EQ(l[b + 75], "? 1");
  // A change asks the combine next, not the title.
  EXPECT_EQ(l[b + 76], "AK VOLIS OK E 512 ZADAJ 1");

  // The second composition's table.
  const std::size_t second = run.find("TYP OBILNEHO KOMBAJNU:E-516");
  EXPECT_EQ(l[second + 1], "TYP DOPRAVNEHO PROSTRIEDKU:S 706");
  EXPECT_EQ(l[second + 2], "TYP ZBEROVEJ SUPRAVY SLAMY:H 4800");
  EXPECT_EQ(l[second + 3], "PRE VZDIALENOST   J= 10 [km]");
  const std::size_t rows = second + 13;
  expect_row(l[rows], 1, 2, 1, 623.14, 1151.71);
  expect_row(l[rows + 1], 2, 3, 1, 596.15, 860.44);
  expect_row(l[rows + 2], 3, 3, 2, 569.17, 921.54);
  expect_row(l[rows + 12], 13, 8, 6, 548.41, 792.36);
  expect_row(l[rows + 14], 15, 9, 7, 547.58, 794.24);

  // Any graph answer but 1 goes on to the change question, the restart
  // prints the title below the previous output.
  const std::size_t graph = run.find("AK CHCES GRAFICKY VYSTUP, ZADAJ 1", 1);
  EXPECT_EQ(
      Lines(l.begin() + static_cast<long>(graph) + 1, l.begin() + static_cast<long>(graph) + 9),
      (Lines{"? 7", "", "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1", "? 0", "",
             "AK CHCES PROGRAM OD ZACIATKU, ZADAJ 1", "? 1", title[0]}));
  const std::size_t restart = graph + 8;
  EXPECT_EQ(
      Lines(l.begin() + static_cast<long>(restart), l.begin() + static_cast<long>(restart) + 9),
      title);
  EXPECT_EQ(l[restart + 22], "STLAC -ENTER-");
  EXPECT_EQ(run.find("AK VOLIS OK E 512 ZADAJ 1", 3), restart + b);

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
  term::ScriptedPresentation display(term::keys_for("\r" PLANNER_WALK_THROUGH "1\r1\r1\r5\r"));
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
  const PlannerRun run("\r" PLANNER_WALK_THROUGH
                       "1\r1\r1\r1E38\r\r"
                       "x");
  EXPECT_EQ(run.status, 1);
  const Lines& l = run.lines;
  ASSERT_GE(l.size(), 3U);
  EXPECT_EQ(l[l.size() - 1], "Hit any key to return to system");
  EXPECT_EQ(l[l.size() - 2], "");
  EXPECT_TRUE(l[l.size() - 3].starts_with("Overflow in cost_model.cpp:")) << l[l.size() - 3];
  EXPECT_EQ(run.display.restores(), 1);
}

}  // namespace
}  // namespace obilniny
