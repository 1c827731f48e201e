// SPDX-License-Identifier: MIT
// The run's results as both programs fill them on the scripted
// presentation: every recorded row stands on the screen with the same
// digits, the graphs' points are the tables' values to the bit, the
// crossing is the one the table prints, a run ended inside a table keeps
// what it printed, and every typed line is an answer with its question.
#include "results/results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "planner.h"
#include "scripted/scripted.h"
#include "support/walkthrough.h"

namespace {

using results::Graph;
using results::Item;
using results::Line;
using results::Table;
using Lines = std::vector<std::string>;

std::string joined(const Line& line) {
  std::string text;
  for (const auto& cell : line) text += " " + cell.shown;
  return text;
}

std::uint32_t bits(float value) {
  std::uint32_t b = 0;
  std::memcpy(&b, &value, sizeof b);  // the web build's library has no std::bit_cast
  return b;
}

// A printer that keeps its bytes in a string.
class KeptPrinter final : public term::PrinterDevice {
 public:
  explicit KeptPrinter(std::string& bytes) : bytes_(bytes) {}
  term::DeviceStatus open() override { return term::DeviceStatus::ok; }
  term::DeviceStatus write(unsigned char byte) override {
    bytes_ += static_cast<char>(byte);
    return term::DeviceStatus::ok;
  }

 private:
  std::string& bytes_;
};

Lines split_lines(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    l.erase(l.find_last_not_of(" \r") + 1);
    out.push_back(l);
  }
  return out;
}

struct RecordedRun {
  RecordedRun(const char* program, const std::string& keys,
              const std::function<void()>& run_program)
      : display(term::keys_for(keys)), recording(program, "1.0.0") {
    term::RunSettings settings;
    settings.printer_device = [this] { return std::make_unique<KeptPrinter>(printed); };
    settings.answer_given = [](const term::Answer& a) { results::answer(a.question, a.line); };
    status = term::run_scripted(display, run_program, settings);
    screen_lines = display.transcript();
    for (int row = 1; row <= term::ScreenModel::rows; ++row) {
      screen_lines.push_back(display.shown().row_line(row));
    }
  }

  std::vector<const Table*> tables() const {
    std::vector<const Table*> out;
    for (const Item& item : recording.record().items) {
      if (const auto* t = std::get_if<Table>(&item)) out.push_back(t);
    }
    return out;
  }
  std::vector<const Graph*> graphs() const {
    std::vector<const Graph*> out;
    for (const Item& item : recording.record().items) {
      if (const auto* g = std::get_if<Graph>(&item)) out.push_back(g);
    }
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Item& item : recording.record().items) {
      out.push_back(std::visit([](const auto& i) { return i.name; }, item));
    }
    return out;
  }

  // Every recorded line of the tables, in order, laid out by its cells'
  // columns, is the run's text (or the printer's, for a printed table): the
  // same characters in the same columns, rows that went on to the next row
  // included. (A graph clears the lines above it that did not scroll away:
  // a run checked here shows none.)
  void expect_lines_shown(results::Target target) const {
    const Lines lines = target == results::Target::screen ? screen_lines : split_lines(printed);
    std::size_t at = 0;
    std::size_t checked = 0;
    for (const Table* t : tables()) {
      if (t->target != target) continue;
      for (const auto* part : {&t->caption, &t->heading, &t->rows, &t->notes}) {
        for (const Line& line : *part) {
          const Lines want = results::laid_out(line);
          bool found = false;
          for (; at + want.size() <= lines.size() && !found; ++at) {
            found = std::equal(want.begin(), want.end(),
                               lines.begin() + static_cast<std::ptrdiff_t>(at));
          }
          ASSERT_TRUE(found) << t->name << ": [" << want[0] << "]";
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 0U);
  }

  term::ScriptedPresentation display;
  results::Recording recording;
  std::string printed;
  int status = 0;
  Lines screen_lines;
};

const std::string plowcost_explanations = "\r\r\r";

// Built-in sets, C1 = 500 000 on the screen with the graph, then 250 000
// on the screen and 300 000 on the printer, and the listing on the printer.
const std::string plowcost_session = plowcost_explanations +
                                     "1\r500000\r1\r\r1\r"  // table and graph
                                     "1\r250000\r1\r\r2\r"  // another C1, no graph
                                     "1\r300000\r2\r"       // the printer
                                     "0\r";

// Typed values of both magnitudes the format writes with an exponent, and
// negative costs; then the table and the listing on the screen or on the
// printer.
const std::string plowcost_extremes = plowcost_explanations + "0\r" +
                                      "12.5\r17\r1\r1E+20\r25\r10\r17\r1\r2E-20\r100\r"
                                      "12.5\r17\r1\r-424553\r25\r10\r17\r1\r92385\r100\r"
                                      "45\r93\r311\r40\r87\r-291\r.95\r1E-20\r";
const std::string on_screen = "1\r\r2\r0\r";
const std::string on_printer = "2\r0\r";

TEST(PlowcostResults, TablesGraphAndListingInTheOrderShown) {
  const RecordedRun run("plowcost", plowcost_session, plowcost::run_comparison);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(results::live_record(), &run.recording.record());
  EXPECT_EQ(run.names(), (Lines{"Tabulka C1=500000", "Graf C1=500000", "Tabulka C1=250000",
                                "Tabulka C1=300000 tlac", "Vypis hodnot tlac"}));
  run.expect_lines_shown(results::Target::printer);

  const auto tables = run.tables();
  for (const Table* t : tables) EXPECT_TRUE(t->complete) << t->name;
  const Table& first = *tables[0];
  ASSERT_EQ(first.columns.size(), 5U);
  EXPECT_EQ(first.columns[0].heading, "Wr");
  EXPECT_EQ(first.columns[4].unit, "Sk/ha");
  // The title with C1 and the four set costs above the rows; eight rows of
  // five numbers; X, Y1 and Y2 below.
  ASSERT_EQ(first.caption.size(), 5U);
  EXPECT_EQ(first.caption[0][1].value, 500000.0f);
  EXPECT_EQ(first.caption[1][1].shown, "Nk1=");
  EXPECT_EQ(first.caption[1][2].shown, " 66894.88 ");
  ASSERT_EQ(first.rows.size(), 8U);
  for (const Line& row : first.rows) {
    ASSERT_EQ(row.size(), 5U);
    for (const auto& cell : row) EXPECT_TRUE(cell.is_number());
  }
  EXPECT_EQ(first.rows[7][0].value, 360.0f);
  ASSERT_EQ(first.notes.size(), 3U);
  EXPECT_EQ(first.notes[0][1].shown, "X=");

  // The printer's table and listing went to the printer alone.
  EXPECT_EQ(tables[2]->target, results::Target::printer);
  EXPECT_EQ(tables[3]->rows.size(), 8U);  // A..G of four machines, C, Z/O/P twice, W
}

TEST(PlowcostResults, LargeSmallAndNegativeValuesAreRecordedAsShown) {
  const RecordedRun printed("plowcost", plowcost_extremes + on_printer, plowcost::run_comparison);
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.names(), (Lines{"Tabulka C1=1E+20 tlac", "Vypis hodnot tlac"}));
  printed.expect_lines_shown(results::Target::printer);

  const RecordedRun run("plowcost", plowcost_extremes + on_screen, plowcost::run_comparison);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.names(), (Lines{"Tabulka C1=1E+20", "Vypis hodnot"}));
  run.expect_lines_shown(results::Target::screen);
  EXPECT_EQ(run.tables()[0]->caption[0][1].value, 1E+20f);
  EXPECT_EQ(run.tables()[0]->caption[0][1].shown, " 1E+20 ");
  const Table& listing = *run.tables().back();
  ASSERT_EQ(listing.rows.size(), 8U);
  EXPECT_EQ(listing.rows[4][1].shown, " 2E-20 ");
  EXPECT_EQ(listing.rows[4][1].value, 2E-20f);
  EXPECT_EQ(listing.rows[4][3].value, -424553.0f);
  EXPECT_EQ(listing.rows[6][5].value, -291.0f);
  EXPECT_EQ(listing.rows[7][3].value, 1E-20f);
}

TEST(PlowcostResults, GraphPointsTicksAndCrossingAreWhatWasDrawnAndPrinted) {
  const RecordedRun run("plowcost", plowcost_session, plowcost::run_comparison);
  const Graph& g = *run.graphs().at(0);
  const Table& table = *run.tables().at(0);
  EXPECT_TRUE(g.complete);
  EXPECT_EQ(g.x.title, "rocna vykonnost Wr");
  EXPECT_EQ(g.x.unit, "ha/rok");
  ASSERT_EQ(g.x.ticks.size(), 8U);
  EXPECT_EQ(g.x.ticks[1].value, 60.0f);
  EXPECT_EQ(g.x.ticks[1].shown, " 60 ");
  ASSERT_EQ(g.y.ticks.size(), 5U);
  EXPECT_EQ(g.y.ticks[4].value, 2500.0f);

  ASSERT_EQ(g.curves.size(), 2U);
  EXPECT_EQ(g.curves[0].symbol, "Nm1");
  EXPECT_EQ(g.curves[0].color, 2);
  EXPECT_EQ(g.curves[1].color, 14);
  for (const auto& curve : g.curves) {
    EXPECT_FALSE(curve.joined);
    ASSERT_FALSE(curve.points.empty());
    EXPECT_EQ(curve.points.back().x, 360.0f);
    for (const auto& p : curve.points) EXPECT_LE(p.y, 3000.0f) << curve.name << " " << p.x;
    // Where the graph's Wr is a table row, the point is that row's cost.
    for (const Line& row : table.rows) {
      const auto at = std::find_if(curve.points.begin(), curve.points.end(),
                                   [&](const results::Point& p) { return p.x == row[0].value; });
      if (at == curve.points.end()) continue;
      const auto& cost = curve.symbol == "Nm1" ? row[2] : row[4];
      EXPECT_EQ(bits(at->y), bits(*cost.value)) << curve.name << " " << at->x;
    }
  }

  // The crossing is the table's X and Y1, as the graph prints them.
  ASSERT_TRUE(g.crossing.has_value());
  EXPECT_EQ(bits(g.crossing->x), bits(*table.notes[0][2].value));
  EXPECT_EQ(bits(g.crossing->y), bits(*table.notes[1][2].value));
  EXPECT_EQ(g.crossing->marks.size(), 2U);
  EXPECT_EQ(g.crossing->marks[1].to.y, 286.0f);
  ASSERT_EQ(g.legend.size(), 3U);
  EXPECT_EQ(joined(g.legend[2]), " vykonnost Wr= " + g.crossing->x_shown + " [ha/rok]");
}

TEST(PlowcostResults, EveryTypedLineIsAnAnswerWithItsQuestion) {
  const RecordedRun run("plowcost", plowcost_explanations + "x\r1\r500000\r1\r\r1\r0\r",
                        plowcost::run_comparison);
  EXPECT_EQ(run.status, 0);
  const auto& answers = run.recording.record().answers;
  ASSERT_EQ(answers.size(), 10U);
  EXPECT_EQ(answers[0].question, "stlac -ENTER-");
  EXPECT_EQ(answers[0].line, "");
  // A refused line is an answer too.
  EXPECT_EQ(answers[3].question, "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0");
  EXPECT_EQ(answers[3].line, "x");
  EXPECT_EQ(answers[4].line, "1");
  EXPECT_EQ(answers[5].question, "ZADAJ NADOBUDACIU CENU MP C1=");
  EXPECT_EQ(answers[6].question, "AK CHCES TABULKU NA TLACIAREN ZADAJ 2");
  EXPECT_EQ(answers[8].question, "AK CHCES GRAFICKY VYSTUP, ZADAJ 1");
  EXPECT_EQ(answers[9].line, "0");
}

// The walk-through's tables, a complex with its graph, and the end.
const std::string obilniny_session = walkthrough::keys() + "2\r2\r2\r5\r\r1\r\r0\r0\r";

TEST(ObilninyResults, WalkThroughTablesComplexAndGraph) {
  const RecordedRun run("obilniny", obilniny_session, obilniny::run_planner);
  EXPECT_EQ(run.status, 0);
  const Lines names = run.names();
  ASSERT_GE(names.size(), 5U);
  EXPECT_EQ(names[0], "Denna vykonnost");
  EXPECT_EQ(names[1], "Potreba kombajnov");
  EXPECT_TRUE(names[2].starts_with("Doprava ")) << names[2];
  EXPECT_EQ(Lines(names.end() - 2, names.end()), (Lines{"Komplex E-514 J=5", "Graf E-514 J=5"}));

  const auto tables = run.tables();
  const Table& complex = *tables.back();
  EXPECT_TRUE(complex.complete);
  // The composition above the rows, fifteen rows of five numbers.
  ASSERT_EQ(complex.caption.size(), 4U);
  EXPECT_EQ(complex.caption[0][1].shown, "E-514");
  EXPECT_EQ(complex.caption[1][1].shown, "S 706");
  EXPECT_EQ(complex.caption[2][1].shown, "H 4800");
  EXPECT_EQ(complex.caption[3][1].value, 5.0f);
  ASSERT_EQ(complex.columns.size(), 5U);
  EXPECT_EQ(complex.columns[4].unit, "Sk/ha");
  ASSERT_EQ(complex.rows.size(), 15U);

  // The curve's points are the table's unit costs, to the bit, and its
  // lines join them as drawn.
  const Graph& g = *run.graphs().back();
  ASSERT_EQ(g.curves.size(), 1U);
  const auto& curve = g.curves[0];
  EXPECT_TRUE(curve.joined);
  ASSERT_EQ(curve.points.size(), 15U);
  ASSERT_EQ(curve.segments.size(), 14U);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(curve.points[i].x, static_cast<float>(i + 1));
    EXPECT_EQ(bits(curve.points[i].y), bits(*complex.rows[i][4].value)) << i;
  }
  EXPECT_EQ(curve.segments[13].to.x, curve.points[14].at.x);
  EXPECT_EQ(g.x.ticks.size(), 15U);
  EXPECT_EQ(g.y.ticks.size(), 4U);
  EXPECT_FALSE(g.crossing.has_value());
  ASSERT_EQ(g.legend.size(), 4U);
  EXPECT_EQ(joined(g.legend[0]), " obilny kombajn:  E-514");
}

TEST(ObilninyResults, EveryRowStandsOnTheScreen) {
  const RecordedRun run("obilniny", walkthrough::keys() + "2\r2\r2\r5\r\r2\r0\r0\r",
                        obilniny::run_planner);
  EXPECT_EQ(run.status, 0);
  EXPECT_GE(run.tables().size(), 5U);
  run.expect_lines_shown(results::Target::screen);
}

// A fault in the first row leaves the table with its caption and no rows,
// marked incomplete; a run that records nothing prints the same screens.
TEST(ObilninyResults, ATableEndedByAFaultKeepsWhatItPrinted) {
  const std::string keys = walkthrough::keys() + "1\r1\r1\r1E38\r\rx";
  term::ScriptedPresentation unrecorded(term::keys_for(keys));
  EXPECT_EQ(term::run_scripted(unrecorded, obilniny::run_planner), 1);
  const RecordedRun run("obilniny", keys, obilniny::run_planner);
  EXPECT_EQ(run.status, 1);
  const Table& complex = *run.tables().back();
  EXPECT_FALSE(complex.complete);
  EXPECT_EQ(complex.caption.size(), 4U);
  EXPECT_TRUE(complex.rows.empty());
  EXPECT_EQ(unrecorded.transcript(), run.display.transcript());
}

}  // namespace
