// SPDX-License-Identifier: MIT
// The command line by the GNU conventions: what each line asks for, and the
// one line of a wrong one.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_names.h"

namespace term {
namespace {

using Action = CommandLine::Action;
using Choice = PresentationChoice;

// Each suite here turns a table of arguments into a CommandLine and compares it with what the row
// expects. parsed() builds the argc and argv that parse_command_line takes, and
// parsed_without_printer() calls it for a program that refuses --printer. The error text is
// compared for every row of the tables, but the options of a run only where a run is expected, so
// their values in a rejected row are fillers. The last two tests stand apart: one parses two lines
// in a row, the other loops over its own table.
struct LineCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  bool accepts_printer;
  Action action;
  Choice presentation;
  // No value means that the line must leave the printer unset, which differs from an empty name.
  std::optional<std::string> printer;
  std::string error;
};

// The command line of PROGRAM with ARGS after its name.
CommandLine parsed(const char* program, std::vector<std::string> args, bool accepts_printer) {
  // The arguments come by value so that the program's name can go in front as argv[0]: {"--help"}
  // becomes {"plowcost", "--help"}, with a count of 2.
  args.insert(args.begin(), program);
  // Pointers are collected only after the insert, which may move the strings. From here on args
  // must not change, or the pointers would dangle.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& arg : args) argv.push_back(arg.data());
  // As in main, a null pointer follows the last argument. It is not counted: the count passed
  // below is args.size(), not argv.size().
  argv.push_back(nullptr);
  // args and argv end with this call, so a result that pointed into them would dangle by the time
  // a test compares it.
  return parse_command_line(static_cast<int>(args.size()), argv.data(), accepts_printer);
}

// gtest puts the table's prefix before the suite's name, as in Cases/CommandLineParse, so these
// cases stay apart from the plain TEST of the same name further down.
class CommandLineParse : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineParse, GivesTheRequest) {
  const LineCase& c = GetParam();
  const CommandLine line = parsed("plowcost", c.args, c.accepts_printer);
  EXPECT_EQ(line.action, c.action);
  // Compared for help and version too, so a line that is accepted must also leave the error empty.
  EXPECT_EQ(line.error, c.error);
  // Help, version and wrong lines start no run, so the presentation and printer in their rows are
  // not looked at.
  if (c.action == Action::run) {
    EXPECT_EQ(line.presentation, c.presentation);
    EXPECT_EQ(line.printer, c.printer);
  }
}

// Short names keep the table rows readable; automatic serves the scenario table as well.
const auto run = Action::run;
const auto wrong = Action::usage_error;
const auto automatic = Choice::automatic;

// Several rows come in pairs that fix the order of reading. --help before --bogus gives help,
// while --bogus before --help gives the error, so the first of the two decides. After --printer
// the next argument is its value even when it reads --help, and after -- the same word is an
// operand, which is refused. The message on --terminal and --window names them in a fixed order,
// here the reverse of the order typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(
        LineCase{"NothingRunsWithTheAutomaticChoice", {}, true, run, automatic, {}, ""},
        LineCase{"Help", {"--help"}, false, Action::help, automatic, {}, ""},
        LineCase{"Version", {"--version"}, false, Action::version, automatic, {}, ""},
        LineCase{"UniquePrefixStandsForTheOption",
                 {"--vers"},
                 false,
                 Action::version,
                 automatic,
                 {},
                 ""},
        LineCase{"HelpWinsOverWhatFollows",
                 {"--help", "--bogus"},
                 false,
                 Action::help,
                 automatic,
                 {},
                 ""},
        LineCase{"AnErrorBeforeHelpWins",
                 {"--bogus", "--help"},
                 false,
                 wrong,
                 automatic,
                 {},
                 "unrecognized option '--bogus'"},
        LineCase{"Terminal", {"--terminal"}, false, run, Choice::terminal, {}, ""},
        LineCase{"Window", {"--window"}, false, run, Choice::window, {}, ""},
        LineCase{"TerminalAndWindowExcludeEachOther",
                 {"--window", "--terminal"},
                 false,
                 wrong,
                 automatic,
                 {},
                 "--terminal and --window exclude each other"},
        LineCase{"PrinterSeparate", {"--printer", "lp:q1"}, true, run, automatic, "lp:q1", ""},
        LineCase{"PrinterJoined",
                 {"--printer=/tmp/out", "--terminal"},
                 true,
                 run,
                 Choice::terminal,
                 "/tmp/out",
                 ""},
        LineCase{"PrinterTakesADashedValue",
                 {"--printer", "--help"},
                 true,
                 run,
                 automatic,
                 "--help",
                 ""},
        LineCase{"PrinterWithoutItsValue",
                 {"--printer"},
                 true,
                 wrong,
                 automatic,
                 {},
                 "option '--printer' requires an argument"},
        LineCase{"PrinterTwice",
                 {"--printer=a", "--printer=b"},
                 true,
                 wrong,
                 automatic,
                 {},
                 "--printer is given twice"},
        LineCase{"PrinterOfAProgramThatDoesNotPrint",
                 {"--printer=lp"},
                 false,
                 wrong,
                 automatic,
                 {},
                 "unrecognized option '--printer=lp'"},
        LineCase{"ValueOfAnOptionWithoutOne",
                 {"--window=yes"},
                 false,
                 wrong,
                 automatic,
                 {},
                 "option '--window' doesn't allow an argument"},
        LineCase{"ShortOption", {"-h"}, false, wrong, automatic, {}, "invalid option -- 'h'"},
        LineCase{
            "Operand", {"data.txt"}, false, wrong, automatic, {}, "unexpected argument 'data.txt'"},
        LineCase{"DoubleDashEndsTheOptions",
                 {"--", "--help"},
                 false,
                 wrong,
                 automatic,
                 {},
                 "unexpected argument '--help'"}),
    test_names::by_name);

// The command line of a program that does not print, after its name.
CommandLine parsed_without_printer(std::vector<std::string> args) {
  // With false, --printer is an unknown option. The expected errors do not contain the program's
  // name, so it does not matter that it differs from the one used above.
  return parsed("obilniny", std::move(args), false);
}

// --contrast chooses the palette of the window and the terminal, in both
// programs.
struct ContrastCase {
  const char* name;
  std::vector<std::string> args;
  // Compared only when the line runs; the rows with an error put normal here as a filler.
  Contrast contrast;
  std::string error;  // empty: the line runs
};

class ContrastOption : public testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastOption, ChoosesThePalette) {
  const ContrastCase& c = GetParam();
  const CommandLine line = parsed_without_printer(c.args);
  EXPECT_EQ(line.error, c.error);
  // The expected action follows from the error: empty means run, any text means usage_error. A row
  // for help or version would therefore not fit this table.
  EXPECT_EQ(line.action, c.error.empty() ? Action::run : Action::usage_error);
  if (c.error.empty()) {
    EXPECT_EQ(line.contrast, c.contrast);
  }
}

// The value is matched by case, so HIGH is refused where high is taken. Giving the option twice is
// an error even when both values agree. The prefix --contr is enough, also with its value joined
// by an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContrastOption,
    testing::Values(ContrastCase{"NormalWithoutTheOption", {}, Contrast::normal, ""},
                    ContrastCase{"High", {"--contrast", "high"}, Contrast::high, ""},
                    ContrastCase{
                        "HighJoinedWithAPrefix", {"--contr=high", "--window"}, Contrast::high, ""},
                    ContrastCase{"Normal", {"--contrast=normal"}, Contrast::normal, ""},
                    ContrastCase{"OtherValue",
                                 {"--contrast", "HIGH"},
                                 Contrast::normal,
                                 "--contrast takes normal or high, not 'HIGH'"},
                    ContrastCase{"WithoutItsValue",
                                 {"--contrast"},
                                 Contrast::normal,
                                 "option '--contrast' requires an argument"},
                    ContrastCase{"Twice",
                                 {"--contrast=high", "--contrast=high"},
                                 Contrast::normal,
                                 "--contrast is given twice"}),
    test_names::by_name);

// Plain mode is one more presentation to choose; the scenario files are
// named once each.
struct ScenarioCase {
  const char* name;
  std::vector<std::string> args;
  Choice presentation;
  // For both files, no value means that the option must come back unset, so a row also catches a
  // file name stored under the wrong one.
  std::optional<std::string> record;
  std::optional<std::string> replay;
  std::string error;
};

class ScenarioOptions : public testing::TestWithParam<ScenarioCase> {};

TEST_P(ScenarioOptions, GiveTheRequest) {
  const ScenarioCase& c = GetParam();
  const CommandLine line = parsed_without_printer(c.args);
  EXPECT_EQ(line.error, c.error);
  // As in the contrast test, a row with an error stands for usage_error and one without for a run.
  EXPECT_EQ(line.action, c.error.empty() ? Action::run : Action::usage_error);
  if (c.error.empty()) {
    EXPECT_EQ(line.presentation, c.presentation);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.replay, c.replay);
  }
}

// --plain may be repeated, while --replay may not, even before its files are looked at. The prefix
// --repl is just long enough, as --replay and --report share --rep. Errors give the full name of
// an option typed by its prefix: --pl is reported as --plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioOptions,
    testing::Values(ScenarioCase{"Plain", {"--plain"}, Choice::plain, {}, {}, ""},
                    ScenarioCase{"PlainAndTerminal",
                                 {"--plain", "--terminal"},
                                 automatic,
                                 {},
                                 {},
                                 "--terminal and --plain exclude each other"},
                    ScenarioCase{"WindowAndPlain",
                                 {"--window", "--pl"},
                                 automatic,
                                 {},
                                 {},
                                 "--window and --plain exclude each other"},
                    ScenarioCase{"PlainTwice", {"--plain", "--plain"}, Choice::plain, {}, {}, ""},
                    ScenarioCase{
                        "RecordAndReplay",
                        {"--replay", "lab1.scenario", "--record=lab1b.scenario", "--plain"},
                        Choice::plain,
                        "lab1b.scenario",
                        "lab1.scenario",
                        ""},
                    ScenarioCase{"RecordWithoutItsFile",
                                 {"--record"},
                                 automatic,
                                 {},
                                 {},
                                 "option '--record' requires an argument"},
                    ScenarioCase{"ReplayByItsPrefixWithoutItsFile",
                                 {"--repl"},
                                 automatic,
                                 {},
                                 {},
                                 "option '--replay' requires an argument"},
                    ScenarioCase{"ReplayTwice",
                                 {"--replay=a", "--replay=b"},
                                 automatic,
                                 {},
                                 {},
                                 "--replay is given twice"}),
    test_names::by_name);

// A class set is made instead of a run: --class takes --out, and --student
// with it, and nothing that only a run takes.
struct ClassSetCase {
  const char* name;
  std::vector<std::string> args;
  // Empty when the line is accepted. The file and folder are then compared with fixed names in the
  // test, so an accepted row has to use trieda.txt and cvicenie3/.
  std::string error;
};

class ClassSetOptions : public testing::TestWithParam<ClassSetCase> {};

TEST_P(ClassSetOptions, GiveTheRequest) {
  const ClassSetCase& c = GetParam();
  // The printer is accepted here so that --class with --printer reaches the check that they
  // exclude each other; with false, --printer would be refused as unrecognized.
  const CommandLine line = parsed("plowcost", c.args, true);
  EXPECT_EQ(line.error, c.error);
  if (c.error.empty()) {
    EXPECT_EQ(line.class_file, "trieda.txt");
    EXPECT_EQ(line.out, "cvicenie3/");
  }
}

// The rows on excluded options also give --out, so that the missing folder cannot be the error
// reported. The two accepted rows give their options in different orders, and --stud stands for
// --student.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassSetOptions,
    testing::Values(
        ClassSetCase{"ClassAndOut", {"--class", "trieda.txt", "--out=cvicenie3/"}, ""},
        ClassSetCase{
            "OneStudent", {"--stud", "5012", "--class=trieda.txt", "--out", "cvicenie3/"}, ""},
        ClassSetCase{"ClassWithoutOut",
                     {"--class", "trieda.txt"},
                     "--class needs --out, the folder of the set"},
        ClassSetCase{"OutWithoutClass", {"--out", "cvicenie3/"}, "--out is given without --class"},
        ClassSetCase{
            "StudentWithoutClass", {"--student", "5012"}, "--student is given without --class"},
        ClassSetCase{"ClassAndAReplay",
                     {"--class", "trieda.txt", "--out", "x", "--replay", "lab1.scenario"},
                     "--class and --replay exclude each other"},
        ClassSetCase{"ClassInPlainMode",
                     {"--plain", "--class", "trieda.txt", "--out", "x"},
                     "--class and --plain exclude each other"},
        ClassSetCase{"ClassAndAPrinter",
                     {"--class", "trieda.txt", "--out", "x", "--printer", "lp"},
                     "--class and --printer exclude each other"},
        ClassSetCase{
            "OutTwice", {"--class", "t", "--out", "x", "--out", "y"}, "--out is given twice"}),
    test_names::by_name);

// getopt keeps its place between calls; each parse starts afresh.
TEST(CommandLineParse, EachLineIsReadFromItsStart) {
  // The strings own the writable text that both argument arrays point into, so they must outlive
  // the two calls.
  std::string name = "obilniny", window = "--window", bogus = "--bogus";
  std::vector<char*> first{name.data(), bogus.data(), nullptr};
  std::vector<char*> second{name.data(), window.data(), nullptr};
  // The order matters: the line that fails goes first. Were the place after its one argument kept,
  // the second call would start past --window and not give Choice::window.
  EXPECT_EQ(parse_command_line(2, first.data(), false).action, Action::usage_error);
  EXPECT_EQ(parse_command_line(2, second.data(), false).presentation, Choice::window);
}

}  // namespace
}  // namespace term

namespace term {
namespace {

// The files of the run's results and their title, in every form, and what
// is wrong with them.
TEST(CommandLineResultFiles, NameTheFilesAndTheTitle) {
  // The type is local, as the test loops over its cases itself instead of taking them as gtest
  // parameters.
  struct Case {
    std::vector<std::string> args;
    // No value means the option was not given, and an empty string that it was given empty:
    // --title= must yield "", not an unset title.
    std::optional<std::string> export_to, report, title;
    std::string error;
  };
  // An empty title is accepted, but an empty file name for --export is an error. A repeated
  // --title is refused whether its value is joined or separate.
  const Case cases[] = {
      {{"--export", "a.xlsx", "--report=b.pdf", "--title", "Jana, cv. 3"},
       "a.xlsx",
       "b.pdf",
       "Jana, cv. 3",
       ""},
      {{"--exp=a.xlsx", "--title="}, "a.xlsx", {}, "", ""},
      {{"--report"}, {}, {}, {}, "option '--report' requires an argument"},
      {{"--export", ""}, {}, {}, {}, "--export names no file"},
      {{"--export=a", "--export=b"}, {}, {}, {}, "--export is given twice"},
      {{"--title=a", "--title", "b"}, {}, {}, {}, "--title is given twice"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed_without_printer(c.args);
    // A failed check does not stop the loop, so the first argument is added to tell the cases
    // apart. Every row therefore needs at least one argument.
    EXPECT_EQ(line.error, c.error) << c.args[0];
    if (c.error.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::run);
      EXPECT_EQ(line.export_to, c.export_to) << c.args[0];
      EXPECT_EQ(line.report, c.report) << c.args[0];
      EXPECT_EQ(line.title, c.title) << c.args[0];
    }
  }
}

}  // namespace
}  // namespace term
