// SPDX-License-Identifier: MIT
// The methodology walk-through of the harvest-line planner, run as the user
// meets it: the whole program on the scripted presentation, with typed
// answers, read back from the lines printed and the screen last shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "planner.h"
#include "scripted/scripted.h"
#include "support/screen_checks.h"
#include "support/test_names.h"
#include "support/walkthrough.h"

namespace obilniny {
namespace {

using test_names::PrintTo;

using namespace screen_checks;
using namespace walkthrough;

// What one scripted run leaves behind. Tests read `lines` for wording and order, since it also
// holds what has scrolled off, and `shown` for colours, which plain strings cannot carry.
struct Session {
  Lines lines;              // the transcript: every line printed
  term::ScreenModel shown;  // the screen as it stood at the last key wait
  int status = -1;          // -1 when the script ran out at an input
};

// Runs the whole program on the given answers; an empty one passes an ENTER pause. A test stops at
// a chosen question by giving no answer for it: the script runs out there and the exception ends
// the run. The display is declared outside the try, so what was printed up to that point can still
// be read. Only ScriptExhausted is caught; another exception leaves this function and fails the
// test.
Session run_session(const Lines& answers) {
  term::ScriptedPresentation display(term::keys_for(term::typed_answers(answers)));
  Session s;
  try {
    s.status = term::run_scripted(display, run_planner);
  } catch (const term::ScriptExhausted&) {
  }
  s.lines = display.transcript();
  s.shown = display.shown();
  return s;
}

const std::string rule48(48, '*');

// ---------------------------------------------------------------- step 2

TEST(DailyOutput, ExampleGivesWd125) {
  // first(stop) gives the walk-through's answers up to, but not including, the one for that stop,
  // so the run ends waiting at the pause below the result.
  const Session s = run_session(first(at_wd_pause));
  EXPECT_EQ(after(s.lines, "? Y", 4),
            (Lines{"", "", "NUTNA DENNA VYKONNOST Wd= 125 [ha/den]", ""}));
}

// "N" and "n" alone repeat an entry, in step 2 and in step 3 alike; the
// values typed again replace the first ones.
struct ConfirmCase {
  // Typed exactly as it stands, blanks included.
  const char* answer;
  bool repeats;
};

class ConfirmAnswer : public testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmAnswer, OnlyExactlyNoRepeatsTheEntry) {
  // The first entry gives Wd = 1000 / (10 * 0.8) = 125, the second 500 / (5 * 1) = 100, and step 3
  // takes 125, then 250. Old and new values differ in both steps, so a run that asked again but
  // kept the first entry would fail.
  const ConfirmCase& c = GetParam();
  const Lines again2 = c.repeats ? Lines{"500", "5", "1", "Y"} : Lines{};
  const Lines again3 = c.repeats ? Lines{"250", "10", "0.7", "Y"} : Lines{};
  // The empty answer between the two groups passes the pause after the Wd result. An answer that
  // wrongly repeated or wrongly went on would shift all later answers to other questions, which
  // the counts below would show.
  const Session s = run_session(first(at_S) + Lines{"1000", "10", "0.8", c.answer} + again2 +
                                Lines{"", "125", "10", "0.7", c.answer} + again3);
  const std::size_t entries = c.repeats ? 2 : 1;
  EXPECT_EQ(count_of(s.lines, "S=?"), entries);
  EXPECT_EQ(count_of(s.lines, "Wd=?"), entries);
  // index_of is compared with the transcript's size because a line that was not found has no index
  // below it.
  EXPECT_LT(index_of(s.lines, c.repeats ? "NUTNA DENNA VYKONNOST Wd= 100 [ha/den]"
                                        : "NUTNA DENNA VYKONNOST Wd= 125 [ha/den]"),
            s.lines.size());
  EXPECT_LT(index_of(s.lines, c.repeats ? "TYP OK       NUTNA DENNA VYKONNOST  250 [ha]"
                                        : "TYP OK       NUTNA DENNA VYKONNOST  125 [ha]"),
            s.lines.size());
  if (c.repeats) {
    const std::string answer_line = "? " + std::string(c.answer);
    // The two steps ask almost the same question: step 2 has a comma before Y/N, step 3 has none.
    // As whole lines are compared, this tells them apart, and each search for the echoed answer
    // starts at its own step.
    const std::size_t step2 = index_of(s.lines, "SU UDAJE ZADANE SPRAVNE, Y/N");
    const std::size_t step3 = index_of(s.lines, "SU UDAJE ZADANE SPRAVNE Y/N");
    EXPECT_EQ(after(s.lines, answer_line, 5, step2),
              (Lines{"", "VLOZTE DO PAMATI POCITACA UDAJE PRE", "VASU ULOHU:", "", "S=?"}));
    // Step 3 prints no blank line between the request and its first prompt, unlike step 2, so one
    // line fewer is compared.
    EXPECT_EQ(after(s.lines, answer_line, 4, step3),
              (Lines{"", "VLOZTE DO PAMATI POCITACA UDAJE PRE", "VASU ULOHU:", "Wd=?"}));
  }
}

// The whole answer decides, not its first letter: "NO" goes on just as "Y" does, and so does an
// empty line. Leading blanks do not count, so "  n" still repeats.
INSTANTIATE_TEST_SUITE_P(YesNo, ConfirmAnswer,
                         testing::Values(ConfirmCase{"N", true}, ConfirmCase{"n", true},
                                         ConfirmCase{"  n", true}, ConfirmCase{"NO", false},
                                         ConfirmCase{"no", false}, ConfirmCase{"Y", false},
                                         ConfirmCase{"y", false}, ConfirmCase{"", false}),
                         [](const testing::TestParamInfo<ConfirmCase>& param_info) {
                           // gtest wants parameter names that are unique, not empty and free of
                           // blanks, which the raw answers "" and "  n" are not.
                           return test_names::name_of(param_info.param.answer);
                         });

// ---------------------------------------------------------------- step 3

struct NeedCase {
  // Kept as text because the values are typed; the expected header then shows Wd as the program
  // prints it back.
  const char* Wd;
  const char* T07;
  const char* K07;
  Lines table;  // header line with Wd and the three rows
};

class CombineNeed : public testing::TestWithParam<NeedCase> {};

TEST_P(CombineNeed, TableRows) {
  const NeedCase& c = GetParam();
  // A stop is also the index of its own answer in the list, so single answers can be replaced in
  // place. This holds only for stops before the one passed to first(); at_Wd, at_T07 and at_K07
  // all come before the table's pause.
  Lines answers = first(at_table_pause);
  answers[at_Wd] = c.Wd;
  answers[at_T07] = c.T07;
  answers[at_K07] = c.K07;
  const Session s = run_session(answers);
  // The ten lines run from the rule under the heading to the rule that closes the table, so an
  // extra or lost line anywhere between them fails too.
  EXPECT_EQ(after(s.lines, "POTREBA OBILNYCH KOMBAJNOV", 10),
            (Lines{std::string(26, '*'), "", rule48, c.table[0],
                   "     -20% -15% -10%  -5%  0  +5% +10% +15% +20%", rule48, c.table[1],
                   c.table[2], c.table[3], rule48}));
}

// Each number is the whole part of Wd/(W1*T07*K07) plus one, with Wd changed by the column's
// percentage. For E-512, W1 is 1.136: 125 / (1.136 * 10 * 0.7) = 15.7 gives 16, and at -20% 100 /
// 7.952 = 12.6 gives 13. By the same rule a need of 0 gives 1 in every column.
INSTANTIATE_TEST_SUITE_P(
    Examples, CombineNeed,
    testing::Values(NeedCase{"125",
                             "10",
                             "0.7",
                             {"TYP OK       NUTNA DENNA VYKONNOST  125 [ha]",
                              "E-512 13   14   15   15  16  17   18   19   19",
                              "E-514 11   12   13   13  14  15   15   16   17",
                              "E-516 9    9    10   10  11  11   12   12   13"}},
                    // Wd itself needs 12 E-512 combines (109.056 / (1 * 8 * 1.136)): a
                    // little less than 12 before it is stored as a float, exactly 12 after;
                    // a whole need still gets one more combine.
                    NeedCase{"109.056",
                             "8",
                             "1",
                             {"TYP OK       NUTNA DENNA VYKONNOST  109.056 [ha]",
                              "E-512 10   11   11   12  13  13   14   14   15",
                              "E-514 9    9    10   10  11  11   12   12   13",
                              "E-516 7    7    7    8   8   9    9    9    10"}},
                    NeedCase{"0",
                             "8",
                             "0.5",
                             {"TYP OK       NUTNA DENNA VYKONNOST  0 [ha]",
                              "E-512 1    1    1    1   1   1    1    1    1",
                              "E-514 1    1    1    1   1   1    1    1    1",
                              "E-516 1    1    1    1   1   1    1    1    1"}}),
    [](const testing::TestParamInfo<NeedCase>& param_info) {
      return "Wd" + test_names::name_of(param_info.param.Wd);
    });

// A zero divisor or a result beyond the float range ends the run with the
// fault report, before anything computed from it is printed.
struct FaultCase {
  const char* name;
  // Answers to step 2, from S to the confirmation.
  Lines step2;
  // Answers to step 3; left empty when step 2 already ends the run.
  Lines step3;
  const char* fault;
};

class WalkThroughFault : public testing::TestWithParam<FaultCase> {};

TEST_P(WalkThroughFault, EndsTheRun) {
  const FaultCase& c = GetParam();
  // The empty answer put before step 3 passes the pause after the Wd result, which is reached only
  // if step 2 computes without a fault.
  Lines answers = first(at_S) + c.step2;
  if (!c.step3.empty()) answers = answers + Lines{""} + c.step3;
  // The last empty answer is the key press that the fault report waits for. Without it the script
  // would run out there and the status would stay -1 instead of 1.
  const Session s = run_session(answers + Lines{""});
  EXPECT_EQ(s.status, 1);
  // The report is the fault line, a blank line and the key request, so the fault stands two lines
  // above the request. Both assertions must come before that subtraction: the index is unsigned
  // and would wrap around below 2, and a request that was not found would lead past the end.
  const std::size_t report = index_of(s.lines, "Hit any key to return to system");
  ASSERT_LT(report, s.lines.size());
  ASSERT_GE(report, 2U);
  EXPECT_TRUE(s.lines[report - 2].starts_with(std::string(c.fault) + " in "))
      << s.lines[report - 2];
  const auto printed = [&s](std::string_view start) {
    return std::any_of(s.lines.begin(), s.lines.end(),
                       [start](const std::string& line) { return line.starts_with(start); });
  };
  // The Wd result must be there exactly when step 3 was reached: a fault in step 2 comes before
  // its line is printed, a fault in step 3 after it.
  EXPECT_EQ(printed("NUTNA DENNA VYKONNOST Wd="), !c.step3.empty());
  // No row of the combine table may appear, not even a partial one. Only line starts are compared,
  // so texts that name the machines further along a line do not count.
  EXPECT_FALSE(printed("E-51"));
}

// A number over zero is "Division by zero", but zero over zero is reported as "Overflow". The
// float limit is about 3.4e38: in step 2, 3e38 / (0.5 * 1) = 6e38 passes it. In the last case Wd =
// 3e38 itself still fits, but raised by 15% it is 3.45e38 and does not; no row is printed although
// the lower levels would fit.
INSTANTIATE_TEST_SUITE_P(
    DivisorsAndRange, WalkThroughFault,
    testing::Values(
        FaultCase{"DZero", {"1000", "0", "0.8", "Y"}, {}, "Division by zero"},
        FaultCase{"KmZero", {"1000", "10", "0", "Y"}, {}, "Division by zero"},
        FaultCase{"SAndDZero", {"0", "0", "0.8", "Y"}, {}, "Overflow"},
        FaultCase{"WdBeyondTheFloats", {"3e38", "0.5", "1", "Y"}, {}, "Overflow"},
        FaultCase{
            "T07Zero", {"1000", "10", "0.8", "Y"}, {"125", "0", "0.7", "Y"}, "Division by zero"},
        FaultCase{
            "K07Zero", {"1000", "10", "0.8", "Y"}, {"125", "10", "0", "Y"}, "Division by zero"},
        FaultCase{"WdAndK07Zero", {"1000", "10", "0.8", "Y"}, {"0", "10", "0", "Y"}, "Overflow"},
        FaultCase{"LevelOutputBeyondTheFloats",
                  {"1000", "10", "0.8", "Y"},
                  {"3e38", "1", "1", "Y"},
                  "Overflow"}),
    test_names::by_name);

// ---------------------------------------------------------------- step 4

// A table of step 4 from its top line on: the lines above the rows, a row
// for each number of combines (the first, unless empty, and the last as
// given), and the lines below the rows.
void expect_table(const Lines& lines, std::size_t top, const Lines& above,
                  const std::string& first_row, const std::string& last_row, const Lines& below) {
  // `above` has to end with the input line of the header's pause, because the rows are taken from
  // directly below it.
  EXPECT_EQ(lines_at(lines, top, above.size()), above);
  const Lines rows = lines_at(lines, top + above.size(), max_combines);
  // Guards front() and back() against an empty list when the table was not found or was cut short.
  // An ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(rows.size(), std::size_t{max_combines});
  if (!first_row.empty()) {
    EXPECT_EQ(rows.front(), first_row);
  }
  EXPECT_EQ(rows.back(), last_row);
  EXPECT_EQ(lines_at(lines, top + above.size() + max_combines, below.size()), below);
}

struct TransportCase {
  const char* name;
  const char* combine;
  const char* vehicle;
  const char* combine_line;
  const char* vehicle_line;
  const char* row1;  // empty: not checked
  const char* row15;
};

class TransportTable : public testing::TestWithParam<TransportCase> {};

TEST_P(TransportTable, HeaderAndRows) {
  // The answers run on to the straw table's change question, so the transport table, its second
  // pause and its own change question have all been printed by then.
  const TransportCase& c = GetParam();
  Lines answers = first(at_straw_change);
  answers[at_step4_combine] = c.combine;
  answers[at_step4_vehicle] = c.vehicle;
  const Session s = run_session(answers);
  // The search for the table starts at the heading of step 4, so nothing printed by earlier steps
  // can be taken for it.
  const std::size_t step4 = index_of(s.lines, "4.URCENIE POCTU PRVKOV V DALSICH CLANKOCH");
  const std::size_t top = index_of(s.lines, c.combine_line, step4);
  expect_table(s.lines, top,
               {c.combine_line, c.vehicle_line, rule48, "POCET        DOPRAVNA VZDIALENOST [km]",
                "OK     1   2   3   4   5   6   7   8   9   10", rule48, "STLAC -ENTER-", "?"},
               c.row1, c.row15,
               {rule48, "STLAC -ENTER-", "?", "AK CHCES ZMENIT ZLOZENIE ZBEROVO -",
                "DOPRAVNEHO KOMPLEXU, ZADAJ 1"});
}

// The row number comes first, then the vehicles for 1 to 10 km. For 15 E-512 combines with P S5T-2
// the fifth number is 11, the count the cost table also gives for that composition at J = 5.
INSTANTIATE_TEST_SUITE_P(
    Examples, TransportTable,
    testing::Values(TransportCase{"E512WithPS5T2", "1", "1", "TYP OBILNEHO KOMBAJNU:E-512",
                                  "TYP DOPRAVNEHO PROSTRIEDKU:P S5T-2",
                                  " 1     2   2   2   2   2   2   2   2   2   2",
                                  " 15    7   8   9   10  11  11  12  13  14  15"},
                    TransportCase{"E516WithZ8011", "3", "3", "TYP OBILNEHO KOMBAJNU:E-516",
                                  "TYP DOPRAVNEHO PROSTRIEDKU:Z 8011", "",
                                  " 15    8   11  13  16  19  21  24  26  29  32"}),
    test_names::by_name);

TEST(StrawTable, CombineE512) {
  const Session s = run_session(first(at_straw_change));
  // The transport table opens with the same kind of combine line, so the search has to start at
  // the straw table's introduction. A blank line stands where the transport table names its
  // vehicle, and the change question follows the rows without a second pause.
  const std::size_t intro = index_of(s.lines, "   TABULKA POTREBY SUPRAV NA ZBER SLAMY");
  const std::size_t top = index_of(s.lines, "TYP OBILNEHO KOMBAJNU:E-512", intro);
  expect_table(
      s.lines, top,
      {"TYP OBILNEHO KOMBAJNU:E-512", "", rule48, "POCET         TYP SUPRAVY NA ZBER SLAMY",
       "OK     K 453  H 4800  H 5700  E 280  MV3-030", rule48, "STLAC -ENTER-", "?"},
      " 1      1       1       1       1      1", " 15     14      5       9       11     9",
      {rule48, "AK CHCES ZMENIT ZLOZENIE ZBEROVEHO", "KOMPLEXU, ZADAJ 1"});
}

// A choice that names no catalogue row asks the same question again after a
// blank line; the next valid choice is the one the table names.
struct InvalidChoiceCase {
  const char* name;
  // Used as an index into the answers, so it must come before at_composition.
  Stop item;      // which answer of the walk-through is replaced
  Lines answers;  // the invalid answer, then a valid one
  Lines after_invalid;
  const char* table_line;  // the table names the valid choice
};

class InvalidChoice : public testing::TestWithParam<InvalidChoiceCase> {};

TEST_P(InvalidChoice, AsksAgainAfterABlankLine) {
  const InvalidChoiceCase& c = GetParam();
  Lines answers = first(at_composition);
  // One answer is replaced by several, so it is erased and the new ones are inserted in its place;
  // the later answers move back and still meet their own questions. That works only if the program
  // asks once more for each invalid choice.
  answers.erase(answers.begin() + static_cast<std::ptrdiff_t>(c.item));
  answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(c.item), c.answers.begin(),
                 c.answers.end());
  const Session s = run_session(answers);
  const std::size_t step4 = index_of(s.lines, "4.URCENIE POCTU PRVKOV V DALSICH CLANKOCH");
  // The search for the echoed invalid answer starts at step 4, because an earlier step may have
  // echoed the same text.
  EXPECT_EQ(after(s.lines, "? " + c.answers[0], c.after_invalid.size(), step4), c.after_invalid);
  EXPECT_LT(index_of(s.lines, c.table_line, step4), s.lines.size());
}

// Step 4 has its own wording, "E-512,ZADAJ 1". The composition question after step 5 reads "E 512
// ZADAJ 1", so comparing whole lines keeps the two apart.
const Lines combine_choices = {"AK VOLIS OK E-512,ZADAJ 1", "            E-514,ZADAJ 2",
                               "            E-516,ZADAJ 3"};
const Lines vehicle_choices = {"AK VOLIS DP P S5T-2,ZADAJ 1", "            S 706  ,ZADAJ 2",
                               "            Z 8011 ,ZADAJ 3"};

// A fraction is not rounded or cut to a row: 2.5 is refused, not taken as 2 or 3. The straw case
// gives two bad answers in a row, so the question must come back each time. An accepted choice is
// followed by a blank line, hence the "" after "? 2" and "? 3".
INSTANTIATE_TEST_SUITE_P(
    Step4, InvalidChoice,
    testing::Values(InvalidChoiceCase{"CombineFour",
                                      at_step4_combine,
                                      {"4", "2"},
                                      Lines{""} + combine_choices + Lines{"? 2", ""} +
                                          vehicle_choices,
                                      "TYP OBILNEHO KOMBAJNU:E-514"},
                    InvalidChoiceCase{"VehicleZero",
                                      at_step4_vehicle,
                                      {"0", "2"},
                                      Lines{""} + vehicle_choices + Lines{"? 2", ""},
                                      "TYP DOPRAVNEHO PROSTRIEDKU:S 706"},
                    InvalidChoiceCase{"StrawCombineFractionThenNegative",
                                      at_straw_combine,
                                      {"2.5", "-1", "3"},
                                      Lines{""} + combine_choices + Lines{"? -1", ""} +
                                          combine_choices + Lines{"? 3", ""},
                                      "TYP OBILNEHO KOMBAJNU:E-516"}),
    test_names::by_name);

// A change of the transport table asks combine and vehicle again, right under
// the answer; a change of the straw table asks only its combine again.
TEST(ChangeQuestions, RepeatFromTheirOwnPoints) {
  // Each table changed once: the transport table again with E-516 and
  // Z 8011, the straw table again with E-514, then no more change.
  const Session s =
      run_session(first(at_transport_change) + Lines{"1"} + Lines{"3", "3", "", "", "2"} +
                  slice(at_straw_combine, at_straw_change) + Lines{"1"} + Lines{"2", "", "2"} +
                  slice(at_step5_pause, at_composition));

  // This finds the first time the question is asked; the "? 1" searched for from there is the
  // answer that asks for the change. In the script, the two empty answers after "3", "3" pass the
  // new table's two pauses, and "2" declines another change.
  const std::size_t transport = index_of(s.lines, "DOPRAVNEHO KOMPLEXU, ZADAJ 1");
  const Lines repeated = combine_choices + Lines{"? 3", ""} + Lines{vehicle_choices.front()};
  EXPECT_EQ(after(s.lines, "? 1", 6, transport), repeated);
  EXPECT_EQ(count_of(s.lines, "DOPRAVNEHO KOMPLEXU, ZADAJ 1"), 2U);
  EXPECT_LT(index_of(s.lines, "TYP DOPRAVNEHO PROSTRIEDKU:Z 8011"), s.lines.size());

  // Whole lines are compared, so this does not match "DOPRAVNEHO KOMPLEXU, ZADAJ 1" of the
  // transport table.
  const std::size_t straw = index_of(s.lines, "KOMPLEXU, ZADAJ 1");
  const Lines straw_repeated = combine_choices + Lines{"? 2", ""};
  EXPECT_EQ(after(s.lines, "? 1", 5, straw), straw_repeated);
  // The introduction is printed once although the table is shown twice, so the change goes back to
  // a point below it. The vehicle question appears twice, both times for the transport table; a
  // third would mean that the straw change had gone back too far.
  EXPECT_EQ(count_of(s.lines, "   TABULKA POTREBY SUPRAV NA ZBER SLAMY"), 1U);
  EXPECT_EQ(count_of(s.lines, vehicle_choices[0]), 2U);
  EXPECT_LT(index_of(s.lines, "TYP OBILNEHO KOMBAJNU:E-514", straw), s.lines.size());

  // The second "no" leads on to step 5, and its pause to the composition.
  const std::size_t last = index_of(s.lines, "KOMPLEXU, ZADAJ 1", straw + 1);
  // Sixteen blank lines, the heading and a rule as long as the heading make the 18 lines compared.
  // The search starts at the second change question, past the "? 2" that chose E-514.
  const Lines step5 =
      Lines(16, "") + Lines{"5.ANALYZA MOZNYCH VARIANT STROJOVEJ LINKY", std::string(41, '*')};
  EXPECT_EQ(after(s.lines, "? 2", 18, last), step5);
  EXPECT_EQ(after(s.lines, "NEJSIU PRE NASE PODMIENKY.", 3, last),
            (Lines{"STLAC -ENTER-", "?", "AK VOLIS OK E 512 ZADAJ 1"}));
}

// ---------------------------------------------------------------- colours

struct ColourCase {
  // The line must still be on the screen when the run stops here, as colours are read from the
  // screen and not from the transcript.
  Stop stop;
  std::string line;  // the lowest row on the screen that reads this
  int colour;
};

class Colours : public testing::TestWithParam<ColourCase> {};

TEST_P(Colours, OfTheLine) {
  const ColourCase& c = GetParam();
  const Session s = run_session(first(c.stop));
  // Searching upwards finds the latest copy of a line that is on the screen more than once, such
  // as a pause prompt. The row number is tested before the row is read, so a line that is not
  // there ends the loop at 0 and fails the assertion.
  int row = term::ScreenModel::rows;
  while (row >= 1 && s.shown.row_line(row) != c.line) --row;
  ASSERT_GE(row, 1) << "not on the screen: " << c.line;
  for (int col = 1; col <= term::ScreenModel::width; ++col) {
    // Blank cells are passed over; only the colour of visible characters is compared.
    if (s.shown.cell(row, col).ch != ' ') {
      EXPECT_EQ(s.shown.cell(row, col).color, c.colour) << col;
    }
  }
}

// The expected colours follow the kind of text: 10 for headings and their rules, 5 for formulas,
// results and tables, and 11 for running text, questions and pauses.
INSTANTIATE_TEST_SUITE_P(
    WalkThrough, Colours,
    testing::Values(
        ColourCase{at_page_b, "1.VYBER VHODNEHO PRACOVNEHO POSTUPU", 10},
        ColourCase{at_page_b, std::string(35, '*'), 10}, ColourCase{at_page_b, "PROSTRIEDKOV.", 11},
        ColourCase{at_page_d, "METODIKA ZOSTAVOVANIA KOMPLEXOV:", 10},
        ColourCase{at_page_d, "Z PIATICH TYPOV", 11}, ColourCase{at_page_d, "TABULKA VARIANT:", 10},
        ColourCase{at_page_d, std::string(16, '*'), 10},
        ColourCase{at_page_d, "                      5. MV3-030", 11},
        ColourCase{at_S, "2.STANOVENIE NUTNEJ DENNEJ VYKONNOSTI", 10},
        ColourCase{at_S, std::string(37, '*'), 10}, ColourCase{at_S, "VZTAHU:", 11},
        ColourCase{at_S, "       Wd=S/(D*Km)       [ha,t/den]", 5},
        ColourCase{at_S, "VASU ULOHU:", 11},
        ColourCase{at_wd_pause, "NUTNA DENNA VYKONNOST Wd= 125 [ha/den]", 5},
        ColourCase{at_wd_pause, "STLAC -ENTER-", 11},
        ColourCase{at_Wd, "3.VOLBA KLUCOVEHO CLANKU STROJOVEJ LINKY", 10},
        ColourCase{at_Wd, "          n=Wd/(W1*T07*K07)  [ks]", 5},
        ColourCase{at_Wd, "VASU ULOHU:", 11},
        ColourCase{at_table_pause, std::string(table_credit[0]), 11},
        ColourCase{at_table_pause, "POTREBA OBILNYCH KOMBAJNOV", 5},
        ColourCase{at_table_pause, "E-516 9    9    10   10  11  11   12   12   13", 5},
        ColourCase{at_table_pause, "STLAC -ENTER-", 11},
        ColourCase{at_step4_combine, "4.URCENIE POCTU PRVKOV V DALSICH CLANKOCH", 10},
        ColourCase{at_step4_combine, "KOV NA ODVOZ ZRNA VYZERA NASLEDOVNE:", 11},
        ColourCase{at_step4_combine, "AK VOLIS OK E-512,ZADAJ 1", 11},
        ColourCase{at_transport_pause, " 1     2   2   2   2   2   2   2   2   2   2", 5},
        ColourCase{at_transport_pause, "STLAC -ENTER-", 11},
        ColourCase{at_straw_change, "OK     K 453  H 4800  H 5700  E 280  MV3-030", 5},
        ColourCase{at_straw_change, " 15     14      5       9       11     9", 5},
        ColourCase{at_straw_change, "KOMPLEXU, ZADAJ 1", 11},
        ColourCase{at_step5_pause, "5.ANALYZA MOZNYCH VARIANT STROJOVEJ LINKY", 10},
        ColourCase{at_step5_pause, "POSTUP:", 11},
        ColourCase{at_composition, "AK VOLIS OK E 512 ZADAJ 1", 11}),
    [](const testing::TestParamInfo<ColourCase>& param_info) {
      // The stop, then the line's letters and digits (a rule by its length).
      const ColourCase& c = param_info.param;
      // Cutting the name at 24 characters must still leave it unique within a stop. "2.STANOVENIE
      // NUTNEJ DENNEJ VYKONNOSTI" becomes "2STANOVENIENUTNEJDENNEJV". The cast is needed because
      // isalnum is undefined for a negative char.
      std::string words;
      for (const char ch : c.line) {
        if (std::isalnum(static_cast<unsigned char>(ch)) != 0 && words.size() < 24) words += ch;
      }
      // A line of asterisks leaves no letters or digits, so its length names it: 35 of them give
      // "Rule35".
      if (words.empty()) words = "Rule" + std::to_string(c.line.size());
      return std::string(stop_names[c.stop]) + "_" + words;
    });

// ---------------------------------------------------------------- a session

// Title, walk-through, a composition, a restart, a second walk-through with
// other machines in step 4, the same composition again, and the end.
TEST(WholeSession, MatchesTheGoldenTranscript) {
  // E-514, S 706, H 4800 and 5 km, then the table's pause, no graph and no change. The restart
  // question comes next and is answered in the script below, "1" the first time and "0" at the
  // end.
  const Lines composition = {"2", "2", "2", "5", "", "0", "0"};
  Lines second_walk = answers();
  second_walk[at_step4_combine] = "3";
  second_walk[at_step4_vehicle] = "3";
  second_walk[at_straw_combine] = "3";
  const Session s =
      run_session(answers() + composition + Lines{"1"} + second_walk + composition + Lines{"0"});
  EXPECT_EQ(s.status, 0);

  // The golden file is found through this source file's path as it was at compile time, so the
  // source tree must still be there when the test runs.
  const auto golden_path =
      std::filesystem::path(__FILE__).parent_path() / "golden" / "obilniny_walkthrough.txt";
  std::ifstream golden_file(golden_path);
  ASSERT_TRUE(golden_file) << golden_path;
  Lines golden;
  for (std::string line; std::getline(golden_file, line);) golden.push_back(line);

  // On a difference the whole transcript is written with one newline per line, the form the golden
  // file is read in, so the two files can be compared directly.
  if (s.lines != golden) {
    const auto actual_path =
        std::filesystem::path(testing::TempDir()) / "obilniny_walkthrough.actual.txt";
    std::ofstream actual(actual_path);
    for (const auto& line : s.lines) actual << line << '\n';
    // If one transcript is only the beginning of the other, the loop stops at the shorter one's
    // end, and the message shows "<end>" for that side instead of reading past it.
    std::size_t i = 0;
    while (i < s.lines.size() && i < golden.size() && s.lines[i] == golden[i]) ++i;
    FAIL() << "first difference at line " << i + 1 << ": \""
           << (i < s.lines.size() ? s.lines[i] : "<end>") << "\" instead of \""
           << (i < golden.size() ? golden[i] : "<end>") << "\"; the whole transcript is in "
           << actual_path;
  }
}

}  // namespace
}  // namespace obilniny
