// SPDX-License-Identifier: MIT
// Whole runs of the comparison on the scripted presentation: the screens and
// their questions, the built-in and the typed data, the price test, the
// table on the screen and on the printer, the listing, and the faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "comparison.h"
#include "core/terminal.h"
#include "printing/line_printer.h"
#include "scripted/scripted.h"
#include "support/device_file.h"
#include "support/screen_checks.h"
#include "support/test_names.h"

namespace plowcost {
namespace {

using test_names::PrintTo;

using Lines = std::vector<std::string>;

// Enter at the title and the two explanation screens.
const std::string past_explanations = "\r\r\r";

using test_device::read_file;

// One run from typed keys, with an empty file as the printer.
class Session {
 public:
  explicit Session(const std::string& typed) : display_(term::keys_for(typed)) {
    settings_.printer_device = term::line_printer(printer_.path());
  }

  // To the end of the run.
  int run() { return term::run_scripted(display_, run_comparison, settings_); }
  // Until the program waits for a key the script does not have; the screen
  // is then as it was at that wait.
  void run_to_last_key() {
    EXPECT_THROW(term::run_scripted(display_, run_comparison, settings_), term::ScriptExhausted);
  }

  Lines lines() const { return display_.transcript(); }
  const term::ScreenModel& shown() const { return display_.shown(); }
  std::string printed() const { return printer_.bytes(); }

 private:
  test_device::DeviceFile printer_;
  term::ScriptedPresentation display_;
  std::string printer_file_;
  term::RunSettings settings_;
};

// The lines from the first one equal to `first` on.
Lines from(const Lines& lines, const std::string& first) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  EXPECT_NE(at, lines.end()) << first;
  return {at, lines.end()};
}

// The shown row that starts with `text`, or 0.
int row_starting(const term::ScreenModel& screen, const std::string& text) {
  for (int row = 1; row <= term::ScreenModel::rows; ++row) {
    if (screen.row_line(row).starts_with(text)) return row;
  }
  return 0;
}

std::string typed_values(const std::array<const char*, 28>& values) {
  std::string typed;
  for (const char* v : values) typed += std::string(v) + "\r";
  return typed;
}

// The built-in values, as typed data.
constexpr std::array<const char*, 28> built_in_values{
    "12.5", "17", "1",   "500000", "25", "10",  "17",  "1",  "202025", "100",
    "12.5", "17", "1",   "424553", "25", "10",  "17",  "1",  "92385",  "100",
    "45",   "93", "311", "40",     "87", "291", ".95", ".44"};

TEST(TitleScreen, ShowsTheTitleAndTheFormulaInText) {
  Session s("");
  s.run_to_last_key();
  const Lines expected{
      "   S T A N O V E N I E   H R A N I C",
      "",
      " E K O N O M I C K Y   U C E L N E H O",
      "",
      "N A S A D E N I A    S T R O J O V Y C H",
      "",
      "     S U P R A V   P R E   O R B U",
      "",
      std::string(title_credit),
      "",
      "",
      "   Program umoznuje posudenie technicko - ekonomickej",
      "efektivnosti dvoch roznych strojovych suprav na zaklade",
      "poznania priebehu ich prevadzkovych nakladov.",
      "  Naklady na prevadzku stroja mozno vypocitat zo vztahu:",
      "",
      "           N",
      "            k",
      "   N  = ------- + N          [ Sk/ha ]",
      "    m      W       v",
      "            r",
      "",
      "stlac -ENTER-",
      "?",
  };
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(s.shown().row_line(row), expected[static_cast<std::size_t>(row - 1)]) << row;
  }
  EXPECT_EQ(s.shown().cell(1, 4).color, 10);
  EXPECT_EQ(s.shown().cell(9, 3).color, 10);
  EXPECT_EQ(s.shown().cell(12, 4).color, 11);
  EXPECT_EQ(s.shown().cell(23, 1).color, 11);
}

struct PageCase {
  const char* name;
  std::string typed;
  Lines rows;  // rows 1 and on, up to the pause
};

class ExplanationPage : public testing::TestWithParam<PageCase> {};

// Each page starts on a cleared screen, shows its text row by row and ends in
// its pause; the rows below stay empty.
TEST_P(ExplanationPage, ShowsItsTextOnAClearScreen) {
  Session s(GetParam().typed);
  s.run_to_last_key();
  Lines expected = GetParam().rows;
  expected.emplace_back("stlac -ENTER-");
  expected.emplace_back("?");
  expected.resize(25);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.shown().row_line(row), expected[static_cast<std::size_t>(row - 1)]) << row;
  }
  EXPECT_EQ(s.shown().cell(1, 3).color, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExplanationPage,
    testing::Values(PageCase{"Second",
                             "\r",
                             {"  Ak vyjadrime priebeh prevadzkovych nakladov",
                              "graficky, dostaneme hyperbolu, ktorej hodnota sa",
                              "zmensuje so zvacsovanim sa rocnej vykonnosti (vy-",
                              "uzitia) strojovej supravy. Uvedeny vztah mozno",
                              "vyuzit pri rieseni vyberu strojovej supravy v za-",
                              "vislosti na zmene jej rocneho vyuzitia a taktiez",
                              "pre porovnanie dvoch roznych strojovych suprav.", "",
                              "  V programe su pouzite udaje pre porovnanie",
                              "nasledovnych strojovych suprav:",
                              "1. suprava : traktor Z-16245 + pluh AGRONOM ROTO 535",
                              "2. suprava : traktor Z-6245 + pluh Privat ROTO 330", "",
                              "Pre uvedene supravy je mozne udaje vybrat z pamati",
                              "pocitaca, zadava sa iba nadobudacia cena traktora",
                              "Z-16245 v hraniciach 500 tisic - 950 tisic Sk.",
                              "Je teda mozne robit analyzu vplyvu nadobudacej ceny",
                              "traktora na vysku prevadzkovych nakladov supravy.", ""}},
                    PageCase{"Third",
                             "\r\r",
                             {"  Program ale umoznuje aj zadavanie udajov pre ake-",
                              "kolvek ine strojove supravy. To umoznuje robit analy-",
                              "zu vplyvu ktorehokolvek parametra supravy na vysku",
                              "prevadzkovych nakladov.", ""}}),
    test_names::by_name);

// Answers other than the offered ones ask again below, with no clear; a
// price typed in thousands is refused.
TEST(Questions, AreAskedAgainBelowThemselves) {
  Session s(past_explanations + "2\r1\r500\r500000\r3\r");
  s.run_to_last_key();
  const Lines expected{
      "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0",
      "? 2",
      "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0",
      "? 1",
      "ZADAJ NADOBUDACIU CENU MP C1=",
      "? 500",
      "ZADAJ NADOBUDACIU CENU MP C1=",
      "? 500000",
      "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1",
      "AK CHCES TABULKU NA TLACIAREN ZADAJ 2",
      "? 3",
      "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1",
      "AK CHCES TABULKU NA TLACIAREN ZADAJ 2",
      "?",
  };
  for (int row = 1; row <= 15; ++row) {
    const std::string want = row <= 14 ? expected[static_cast<std::size_t>(row - 1)] : "";
    EXPECT_EQ(s.shown().row_line(row), want) << row;
    if (row <= 14) {
      EXPECT_EQ(s.shown().cell(row, 1).color, 10) << row;
    }
  }
}

// The golden run with the built-in sets and C1 = 500 000 on the screen, from
// the table to the listing and the end.
TEST(ScreenTable, BuiltInSetsToTheListing) {
  Session s(past_explanations + "1\r500000\r1\r\r2\r0\r");
  EXPECT_EQ(s.run(), 0);
  const Lines expected{
      "TABULKA NAKLADOV PRI C1=    500000 [Sk]",
      "",
      "STALE NAKLADY PRVEJ SUPRAVY          Nk1= 66894.88 [Sk/rok]",
      "STALE NAKLADY DRUHEJ SUPRAVY         Nk2= 41365.49 [Sk/rok]",
      "PREMENNE NAKLADY PRVEJ SUPRAVY       Nv1= 456.2632 [Sk/ha]",
      "PREMENNE NAKLADY DRUHEJ SUPRAVY      Nv2= 579.6364 [Sk/ha]",
      std::string(60, '*'),
      "VPLYV ROCNEJ VYKONNOSTI NA VELKOST NAKLADOV",
      "",
      std::string(60, '*'),
      "Wr           Nk1          Nm1          Nk2          Nm2",
      "ha           Sk/ha        Sk/ha        Sk/ha        Sk/ha",
      "",
      std::string(60, '*'),
      "stlac -ENTER-",
      "?",
      " 10          6689.487     7145.75      4136.549     4716.185",
      " 60          1114.915     1571.178     689.4248     1269.061",
      " 110         608.1353     1064.398     376.0499     955.6862",
      " 160         418.093      874.3561     258.5343     838.1707",
      " 210         318.547      774.8102     196.9785     776.6149",
      " 260         257.288      713.5511     159.098      738.7344",
      " 310         215.7899     672.0531     133.4371     713.0734",
      " 360         185.8191     642.0823     114.9041     694.5405",
      "",
      std::string(60, '*'),
      "SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV",
      "",
      "SURADNICA VYKONNOSTI                 X= 206.9281 [ha]",
      "SURADNICA NAKLADOV                   Y1= 779.539 [Sk/ha]",
      "SURADNICA NAKLADOV                   Y2= 779.539 [Sk/ha]",
      "",
      "AK CHCES GRAFICKY VYSTUP, ZADAJ 1",
      "? 2",
      "",
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 0",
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
  EXPECT_EQ(from(s.lines(), expected.front()), expected);
  // Table and listing in colour 11, the questions in 10.
  const std::array<std::pair<const char*, int>, 5> colours{{{"SURADNICA VYKONNOSTI", 11},
                                                            {"AK CHCES GRAFICKY", 10},
                                                            {"AK CHCES MENIT", 10},
                                                            {"VYPIS", 11},
                                                            {"W1=", 11}}};
  for (const auto& [text, colour] : colours) {
    const int row = row_starting(s.shown(), text);
    ASSERT_GT(row, 0) << text;
    EXPECT_EQ(s.shown().cell(row, 1).color, colour) << text;
  }
  EXPECT_EQ(s.printed(), "");
}

struct PriceCase {
  const char* typed;
  bool accepted;
  Single C1;  // after the test; 300000 is typed after a refused price
};

class PriceTest : public testing::TestWithParam<PriceCase> {};

// The bounds 200 000 and 950 000 hold for the stored float, both inclusive.
TEST_P(PriceTest, TakesOnlyPricesInTheRange) {
  const PriceCase& p = GetParam();
  term::ScriptedPresentation display(term::keys_for(std::string(p.typed) + "\r300000\r"));
  CostModel m;
  term::run_scripted(display, [&] {
    term::set_graphics_screen();
    ask_c1_price(m);
    term::end_program();
  });
  const Lines lines = display.transcript();
  const auto prompts = std::count(lines.begin(), lines.end(), "ZADAJ NADOBUDACIU CENU MP C1=");
  EXPECT_EQ(prompts, p.accepted ? 1 : 2);
  EXPECT_EQ(m.C1, p.C1);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PriceTest,
    testing::Values(PriceCase{"200000", true, 200000}, PriceCase{"950000", true, 950000},
                    PriceCase{"199999", false, 300000}, PriceCase{"950001", false, 300000},
                    PriceCase{"950000.01", true, 950000},  // stored 950000
                    PriceCase{"950000.1", false, 300000},  // 950000.125
                    PriceCase{"500", false, 300000}, PriceCase{"-500000", false, 300000}),
    [](const testing::TestParamInfo<PriceCase>& param_info) {
      return test_names::name_of(param_info.param.typed);
    });

// Value i typed at prompt i, so that the listing shows where each value went.
constexpr std::array<const char*, 28> numbered_values{
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
    "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28"};

TEST(TypedData, AsksTheTwentyEightValuesInOrder) {
  Session s(past_explanations + "0\r" + typed_values(numbered_values));
  s.run_to_last_key();
  const std::array<const char*, 28> prompts{
      "ZADAJ % ROCNEHO ODPISU A1",
      "ZADAJ UROKOVU MIERU U1 V %",
      "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %",
      "ZADAJ NADOBUD. CENU MP C1",
      "ZADAJ % PODIEL PRACE STROJA PRI ORBE",
      "ZADAJ % ROCNEHO ODPISU A2",
      "ZADAJ UROKOVU MIERU U2  V %",
      "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %",
      "ZADAJ NADOBUD. CENU MP C2",
      "ZADAJ % PODIEL PRACE STROJA PRI ORBE",
      "ZADAJ % ROCNEHO ODPISU A3",
      "ZADAJ UROKOVU MIERU U3 V %",
      "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %",
      "ZADAJ NADOBUD. CENU MP C3",
      "ZADAJ % PODIEL PRACE STROJA PRI ORBE",
      "ZADAJ % ROCNEHO ODPISU A4",
      "ZADAJ UROKOVU MIERU U4 V %",
      "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %",
      "ZADAJ NADOBUD. CENU MP C4",
      "ZADAJ % PODIEL PRACE STROJA PRI ORBE",
      "ZADAJ NAKLADY NA PRACOVNU SILU Z1",
      "ZADAJ NAKLADY NA OPRAVY O1",
      "ZADAJ NAKLADY NA PHM P1",
      "ZADAJ NAKLADY NA PRACOVNU SILU Z2",
      "ZADAJ NAKLADY NA OPRAVY O2",
      "ZADAJ NAKLADY NA PHM P2",
      "ZADAJ HODINOVU VYKONNOST 1.SUPRAVY W1",
      "ZADAJ HODINOVU VYKONNOST 2.SUPRAVY W2",
  };
  Lines expected{"AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0", "? 0"};
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    expected.emplace_back(prompts[i]);
    expected.push_back(std::string("? ") + numbered_values[i]);
  }
  // No price prompt: the table question follows the last value.
  expected.emplace_back("AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1");
  expected.emplace_back("AK CHCES TABULKU NA TLACIAREN ZADAJ 2");
  expected.emplace_back("?");
  EXPECT_EQ(from(s.lines(), expected.front()), expected);
  // Prompts and the table question in colour 11.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.shown().cell(row, 1).color, 11) << row;
}

// The C1 typed among the data (4, far below the range) makes the first
// table; asked again, the same price is refused.
TEST(TypedData, FirstTableTakesTheTypedPriceUntested) {
  Session s(past_explanations + "0\r" + typed_values(numbered_values) +
            "1\r\r2\r1\r4\r300000\r2\r0\r");
  EXPECT_EQ(s.run(), 0);
  const Lines lines = s.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TABULKA NAKLADOV PRI C1=    4 [Sk]"), 1);
  const Lines after_change = from(lines, "AK CHCES MENIT C1 ZADAJ 1,INAK 0");
  const Lines expected_screen{
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 1",
      "ZADAJ NADOBUDACIU CENU MP C1=",
      "? 4",
      "ZADAJ NADOBUDACIU CENU MP C1=",
      "? 300000",
      "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1",
      "AK CHCES TABULKU NA TLACIAREN ZADAJ 2",
      "? 2",
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 0",
  };
  EXPECT_EQ(after_change, expected_screen);
  const std::string printed = s.printed();
  EXPECT_NE(printed.find("TABULKA NAKLADOV PRI C1=    300000 [Sk]\r\n"), std::string::npos);
  const std::string listing =
      "VYPIS ZADANYCH HODNOT\r\n"
      "\r\n"
      "A1= 1      U1= 2   K1= 3   G1= 5 \r\n"
      "A2= 6      U2= 7   K2= 8   G2= 10 \r\n"
      "A3= 11     U3= 12  K3= 13  G3= 15 \r\n"
      "A4= 16     U4= 17  K4= 18  G4= 20 \r\n"
      "C2= 9         C3= 14         C4= 19 \r\n"
      "Z1= 21        O1= 22         P1= 23 \r\n"
      "Z2= 24        O2= 25         P2= 26 \r\n"
      "W1= 27        W2= 28 \r\n";
  EXPECT_TRUE(printed.ends_with("\r\n" + listing)) << printed;
}

// The table and the listing on the printer, byte for byte; on the screen
// only the questions.
TEST(PrinterTable, TableAndListingReachThePrinter) {
  Session s(past_explanations + "1\r500000\r2\r0\r");
  EXPECT_EQ(s.run(), 0);
  std::string expected;
  for (const char c : read_file(AGROMACH_FIXTURES "/plowcost_printer_table.txt")) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  constexpr int table_lines = 28;
  constexpr int listing_lines = 11;
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), table_lines + listing_lines);
  EXPECT_EQ(s.printed(), expected);
  const Lines expected_screen{
      "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1",
      "AK CHCES TABULKU NA TLACIAREN ZADAJ 2",
      "? 2",
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 0",
  };
  EXPECT_EQ(from(s.lines(), expected_screen.front()), expected_screen);
  EXPECT_EQ(s.shown().cell(row_starting(s.shown(), "AK CHCES MENIT"), 1).color, 10);
}

// No printer at all: the first statement that prints ends the run with the
// report, naming that statement of the program.
TEST(PrinterTable, WithoutAPrinterTheDeviceIsUnavailable) {
  term::ScriptedPresentation display(term::keys_for(past_explanations + "1\r500000\r2\rx"));
  term::RunSettings settings;
  settings.printer_device = term::line_printer(testing::TempDir() + "no-such-folder/lp0");
  EXPECT_EQ(term::run_scripted(display, run_comparison, settings), 1);
  // The report, a blank line and the key request end the transcript.
  const Lines report = screen_checks::last_lines(display.transcript(), 3);
  ASSERT_EQ(report.size(), 3U);
  EXPECT_TRUE(report[0].starts_with("Device unavailable in cost_table.cpp:")) << report[0];
  EXPECT_EQ(report[2], "Hit any key to return to system");
}

// A screen table, then a printed one: the second adds nothing to the screen
// but its questions.
TEST(PrinterTable, AfterAScreenTableLeavesTheScreenAlone) {
  Session s(past_explanations + "1\r500000\r1\r\r2\r5\r950000\r2\r0\r");
  EXPECT_EQ(s.run(), 0);
  const Lines expected_screen{
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 5",
      "ZADAJ NADOBUDACIU CENU MP C1=",
      "? 950000",
      "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1",
      "AK CHCES TABULKU NA TLACIAREN ZADAJ 2",
      "? 2",
      "AK CHCES MENIT C1 ZADAJ 1,INAK 0",
      "? 0",
  };
  EXPECT_EQ(from(s.lines(), expected_screen.front()), expected_screen);
  const std::string printed = s.printed();
  EXPECT_TRUE(printed.starts_with("\r\n\r\nTABULKA NAKLADOV PRI C1=    950000 [Sk]\r\n"));
  EXPECT_NE(printed.find("X= 407.539 [ha]\r\n"), std::string::npos);
}

struct ChangeCase {
  const char* name;
  Screen (*question)(Comparison&);
  const char* typed;
  Screen next;
  bool cleared;
};

class ChangeQuestion : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeQuestion, LeadsToItsScreen) {
  const ChangeCase& q = GetParam();
  term::ScriptedPresentation display(term::keys_for(std::string(q.typed) + "\r"));
  Comparison c;
  Screen next = Screen::end;
  term::run_scripted(display, [&] {
    term::set_graphics_screen();
    next = q.question(c);
    term::end_program();
  });
  EXPECT_EQ(next, q.next);
  EXPECT_EQ(display.shown().row_line(1).empty(), q.cleared);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangeQuestion,
    testing::Values(
        // Only 1 draws the graph; 1.5 is an answer like any other.
        ChangeCase{"GraphOne", graph_question, "1", Screen::draw_cost_graph, false},
        ChangeCase{"GraphTwo", graph_question, "2", Screen::change_after_screen_table, false},
        ChangeCase{"GraphOneAndAHalf", graph_question, "1.5", Screen::change_after_screen_table,
                   false},
        ChangeCase{"ScreenZero", change_after_screen_table, "0", Screen::screen_value_listing,
                   false},
        ChangeCase{"ScreenOne", change_after_screen_table, "1", Screen::ask_c1_price, false},
        ChangeCase{"ScreenSeven", change_after_screen_table, "7", Screen::ask_c1_price, false},
        ChangeCase{"ScreenHalf", change_after_screen_table, ".5", Screen::ask_c1_price, false},
        ChangeCase{"PrinterZero", change_after_printer_table, "0", Screen::printer_value_listing,
                   false},
        ChangeCase{"PrinterOne", change_after_printer_table, "1", Screen::ask_c1_price, true},
        ChangeCase{"PrinterTwo", change_after_printer_table, "2", Screen::ask_c1_price, true}),
    test_names::by_name);

// The graph question's other answers print a blank line before the change
// question.
TEST(ChangeQuestion, GraphAnswerIsFollowedByABlankLine) {
  Session s(past_explanations + "1\r500000\r1\r\r2\r0\r");
  EXPECT_EQ(s.run(), 0);
  const Lines lines = from(s.lines(), "AK CHCES GRAFICKY VYSTUP, ZADAJ 1");
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[1], "? 2");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "AK CHCES MENIT C1 ZADAJ 1,INAK 0");
}

struct FaultCase {
  const char* name;
  std::array<const char*, 28> values;
  const char* target;  // "1" screen, "2" printer
  const char* fault;
  // The lines of the table printed before the fault, and the last of them.
  int printed_lines;
  std::string last_line;
};

std::array<const char*, 28> with(std::array<const char*, 28> values,
                                 std::initializer_list<std::pair<int, const char*>> changes) {
  for (const auto& [number, value] : changes) values[static_cast<std::size_t>(number - 1)] = value;
  return values;
}

// Set 2 like set 1 in its hourly and fuel costs: Nv1 = Nv2 = 545.
const auto same_variable_costs =
    with(built_in_values, {{21, "40"}, {22, "87"}, {23, "291"}, {27, ".5"}, {28, ".5"}});
// ... and with the machines of set 1 in set 2 as well: Nk1 = Nk2.
const auto same_sets = with(same_variable_costs, {{11, "12.5"},
                                                  {12, "17"},
                                                  {13, "1"},
                                                  {14, "500000"},
                                                  {15, "25"},
                                                  {16, "10"},
                                                  {17, "17"},
                                                  {18, "1"},
                                                  {19, "202025"},
                                                  {20, "100"}});
// The same machines, different hourly costs: X = 0.
const auto same_fixed_costs = with(same_sets, {{24, "50"}});

class DivisionFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DivisionFault, EndsTheRunWhereItDivides) {
  const FaultCase& f = GetParam();
  Session s(past_explanations + "0\r" + typed_values(f.values) + f.target + "\r\r ");
  EXPECT_EQ(s.run(), 1);
  const Lines lines = s.lines();
  const auto report = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.starts_with(std::string(f.fault) + " in cost_model.cpp:");
  });
  ASSERT_NE(report, lines.end());
  EXPECT_EQ(lines.end() - report, 3);  // the report, a blank line, the key request
  if (std::string(f.target) == "1") {
    // The report begins on the row below the cursor, after the last line.
    const auto title = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("TABULKA NAKLADOV PRI C1=");
    });
    EXPECT_EQ(report - title, f.printed_lines + 1);
    EXPECT_EQ(*(report - 2), f.last_line);
  } else {
    const std::string printed = s.printed();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), f.printed_lines);
    EXPECT_TRUE(printed.ends_with(f.last_line + "\r\n")) << printed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivisionFault,
    testing::Values(
        // Before the cost lines.
        FaultCase{"NoOutputOfSet1", with(built_in_values, {{27, "0"}}), "1", "Division by zero", 2,
                  ""},
        FaultCase{"NoOutputOfSet2", with(built_in_values, {{28, "0"}}), "1", "Division by zero", 2,
                  ""},
        FaultCase{"NoOutputAndNoHourlyCosts",
                  with(built_in_values, {{21, "0"}, {22, "0"}, {27, "0"}}), "1", "Overflow", 2, ""},
        FaultCase{"NoOutputOnThePrinter", with(built_in_values, {{27, "0"}}), "2",
                  "Division by zero", 2, ""},
        // After the rows.
        FaultCase{"SameVariableCosts", same_variable_costs, "1", "Division by zero", 24,
                  " 360         185.8191     730.8191     114.9041     659.9041"},
        FaultCase{"SameVariableAndFixedCosts", same_sets, "1", "Overflow", 24,
                  " 360         185.8191     730.8191     185.8191     730.8191"},
        // At Y1, dividing by X = 0.
        FaultCase{"SameFixedCostsOnThePrinter", same_fixed_costs, "2", "Division by zero", 23,
                  std::string(60, '*')}),
    test_names::by_name);

// U1 / 2 + A1 = 1E20 + 1 needs 67 bits: in the 64 of the extended
// significand the 1 is lost, K1 = -1E20 cancels the rest, and Nk1 is 0. A
// wider evaluation would keep it and give Nk1 = .0001. With Nk1 = Nk2 = 0
// the break-even output X is 0 and Y1 = Nk1 / X stops the run.
TEST(TypedData, FixedCostsCancelInTheExtendedSignificand) {
  std::array<const char*, 28> values{};
  values.fill("0");
  const auto cancelling = with(values, {{1, "1"},
                                        {2, "2E20"},
                                        {3, "-1E20"},
                                        {4, "1"},
                                        {5, "1"},
                                        {21, "1"},
                                        {24, "1"},
                                        {26, "1"},
                                        {27, "1"},
                                        {28, "1"}});
  Session s(past_explanations + "0\r" + typed_values(cancelling) + "1\r\r ");
  EXPECT_EQ(s.run(), 1);
  const Lines lines = s.lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "STALE NAKLADY PRVEJ SUPRAVY          Nk1= 0 [Sk/rok]"),
      lines.end());
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           return line.starts_with("Overflow in cost_model.cpp:");
                         }),
            lines.end());
}

}  // namespace
}  // namespace plowcost
