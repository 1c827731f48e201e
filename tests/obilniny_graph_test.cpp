// SPDX-License-Identifier: MIT
// The unit-cost graph of the harvest-line planner, run on the scripted
// presentation and looked at during its Enter pause and after it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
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

// The planner run from the title up to its next wait after the graph of a
// composition ("combine\rvehicle\rstraw set\rJ\r"): at the graph's pause,
// or with `after_pause` at the change question.
term::ScriptedPresentation run_to_graph(std::string_view composition, bool after_pause = false) {
  std::string keys = walkthrough::keys();
  keys += composition;
  keys += "\r1\r";  // the table's pause, then the graph
  if (after_pause) keys += "\r";
  term::ScriptedPresentation display(term::keys_for(keys));
  EXPECT_THROW(term::run_scripted(display, run_planner), term::ScriptExhausted);
  return display;
}

constexpr std::string_view e512_over_5km = "1\r1\r1\r5\r";  // E-512, P S5T-2, K 453, J = 5

TEST(UnitCostGraph, TextAtItsRowsAndColumnsDuringThePause) {
  const auto display = run_to_graph(e512_over_5km);
  const term::ScreenModel& shown = display.shown();
  Lines expected(25);
  expected[1] = " jednotkove";
  expected[2] = "  naklady";
  expected[3] = "  [Sk/ha]";
  expected[4] = at({{40, "obilny kombajn: E-512"}});
  expected[5] = at({{7, " 1600 "}, {40, "doprava zrna:   P S5T-2"}});
  expected[6] = at({{40, "zber slamy:     K 453"}});
  expected[7] = at({{40, "vzdialenost:  J= 5 [km]"}});
  expected[8] = at({{7, " 1200 "}});
  expected[12] = at({{7, " 800 "}});
  expected[16] = at({{7, " 400 "}});
  // The n labels: each number's sign position stands in its locate column.
  const std::vector<int> label_columns = {16, 20, 24, 29, 33, 37, 41, 45,
                                          49, 53, 57, 62, 66, 70, 74};
  std::vector<std::pair<int, std::string>> labels;
  for (std::size_t i = 0; i < label_columns.size(); ++i)
    // Appended, not " " + a temporary: g++ 12 at -O3 warns falsely on that.
    labels.emplace_back(label_columns[i],
                        std::string(" ").append(std::to_string(i + 1)).append(" "));
  expected[21] = at(labels);
  expected[22] = at({{1, "STLAC -ENTER-"}, {50, "pocet obilnych kombajnov  n"}});
  expected[23] = "?";
  EXPECT_EQ(screen_lines(shown), expected);

  EXPECT_EQ(shown.cursor_row(), 24);
  EXPECT_EQ(shown.cell(22, 17).color, light_cyan);  // "1"
  EXPECT_EQ(shown.cell(17, 8).color, light_cyan);   // "400"
  EXPECT_EQ(shown.cell(23, 50).color, green);
  EXPECT_EQ(shown.cell(2, 2).color, green);
  EXPECT_EQ(shown.cell(8, 40).color, green);
  EXPECT_EQ(shown.cell(23, 1).color, light_cyan);
}

TEST(UnitCostGraph, FrameTicksAndCurveOfE512WithPS5T2AndK453Over5Km) {
  const auto display = run_to_graph(e512_over_5km);
  const term::ScreenModel& shown = display.shown();

  // Red ticks at n = 1..15 on the bottom edge and at 400..1600 on the left.
  Pixels ticks;
  for (const int x : {133, 167, 200, 233, 267, 300, 333, 367, 400, 433, 467, 500, 533, 567, 600})
    ticks.insert({x, 286});
  for (const int y : {231, 176, 120, 65}) ticks.insert({100, y});
  EXPECT_EQ(pixels_of(shown, red), ticks);

  // The curve: one green pixel in every pixel column from n = 1 to n = 15,
  // from unit cost 895.53 at (133.3, 162.4) to 765.37 at (600.0, 180.4).
  const Pixels curve = pixels_of(shown, green);
  ASSERT_EQ(curve.size(), 600U - 133U + 1U);
  EXPECT_EQ(*curve.begin(), (Pixel{133, 162}));
  EXPECT_EQ(*curve.rbegin(), (Pixel{600, 180}));
  std::set<int> columns;
  for (const auto& [x, y] : curve) columns.insert(x);
  EXPECT_EQ(columns.size(), curve.size());

  // The frame in light cyan, except where a tick or the curve's end lies on it.
  Pixels frame;
  for (int x = 100; x <= 600; ++x) {
    frame.insert({x, 10});
    frame.insert({x, 286});
  }
  for (int y = 10; y <= 286; ++y) {
    frame.insert({100, y});
    frame.insert({600, y});
  }
  for (const Pixel& p : ticks) frame.erase(p);
  frame.erase({600, 180});
  EXPECT_EQ(pixels_of(shown, light_cyan), frame);
  EXPECT_EQ(drawn_pixels(shown).size(), frame.size() + ticks.size() + curve.size());
}

TEST(UnitCostGraph, TheLegendIsWrittenOverTheCurve) {
  // E-516, Z 8011, K 453 over 50 km: the unit costs lie near 1300 Sk/ha, so
  // from n = 6 on the curve runs through text row 8 (pixel rows 98 to 111),
  // where "vzdialenost:  J= 50 [km]" takes columns 40 to 63 (x 312 to 503).
  const auto display = run_to_graph("3\r3\r1\r50\r");
  const term::ScreenModel& shown = display.shown();
  EXPECT_EQ(shown.row_line(8), at({{40, "vzdialenost:  J= 50 [km]"}}));
  const auto curve_in_row_8 = [&](int x) {
    for (int y = 98; y <= 111; ++y) {
      if (shown.drawn_pixel(x, y) == green) return true;
    }
    return false;
  };
  EXPECT_TRUE(curve_in_row_8(311));
  EXPECT_TRUE(curve_in_row_8(504));
  for (int y = 98; y <= 111; ++y) {
    for (int x = 312; x <= 503; ++x)
      ASSERT_EQ(shown.drawn_pixel(x, y), term::ScreenModel::no_pixel) << x << "," << y;
  }
}

TEST(UnitCostGraph, ThePauseScrollsOnceThenTheChangeQuestionStandsOnACleanScreen) {
  const auto at_pause = run_to_graph(e512_over_5km);
  const auto after = run_to_graph(e512_over_5km, true);
  const term::ScreenModel& shown = after.shown();
  EXPECT_EQ(shown.scroll_count(), at_pause.shown().scroll_count() + 1);
  EXPECT_EQ(after.scrolled_off().back(), "");  // the graph's empty row 1
  Lines expected(25);
  expected[1] = "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1";
  expected[2] = "?";
  EXPECT_EQ(screen_lines(shown), expected);
  EXPECT_TRUE(drawn_pixels(shown).empty());
  EXPECT_EQ(shown.cell(2, 1).color, light_cyan);
}

}  // namespace
}  // namespace obilniny
