// SPDX-License-Identifier: MIT
// Scenario files: what a text gives (its answers, or the line that shows why
// it is no scenario), the lines a recording writes read back as the same
// answers, and both programs replayed on the scripted presentation: at every
// answer the screen of the typed run, a refused answer asked again as typed,
// the keyboard after the file's last answer, and the recording of a run.
#include "scenario/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "scenario/address.h"
#include "scenario/replay.h"
#include "scripted/scripted.h"
#include "support/programs.h"
#include "support/screen_checks.h"
#include "support/test_names.h"
#include "support/walkthrough.h"

namespace scenario {
namespace {

using test_names::PrintTo;
using Answers = std::vector<std::string>;
using screen_checks::operator+;

const std::string obilniny_header = "# scenario of obilniny 1.0.0\n";

// ---------------------------------------------------------------- reading

struct ReadCase {
  // Becomes part of the test's name through test_names::by_name, so it has to be unique within its
  // table and made of letters, digits or underscores.
  const char* name;
  std::string text;
  // One entry per answer, already unescaped; an empty string is a bare Enter and counts as an
  // answer, unlike a blank line that only separates.
  Answers answers;
};

class ReadScenario : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadScenario, GivesTheAnswers) {
  const ReadCase& c = GetParam();
  const auto read = parse(c.text, "obilniny");
  // The message after << is evaluated only when the assertion fails. Evaluated on success,
  // std::get<ReadError> would throw, because the variant then holds a Scenario.
  ASSERT_TRUE(std::holds_alternative<Scenario>(read)) << std::get<ReadError>(read).message();
  EXPECT_EQ(std::get<Scenario>(read).answers, c.answers);
}

// The cases fix what a blank line means. Directly under a comment it is an empty answer; further
// blank lines before the next comment only separate, as do those between an answer and a comment.
// Before another answer or at the end of the text each one counts: "1\n\n\n" gives "1", "", "". A
// leading backslash is dropped and the rest taken literally, so "\#5" gives "#5", and a backslash
// alone is an empty answer that a following comment cannot turn into a separator.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadScenario,
    testing::Values(
        ReadCase{"FirstLineAlone", obilniny_header, {}},
        ReadCase{"VersionLeftOut", "# scenario of obilniny\n1\n", {"1"}},
        ReadCase{
            "AnswersInOrder", obilniny_header + "1000\n10\n0.8\nY\n", {"1000", "10", "0.8", "Y"}},
        ReadCase{"PauseUnderItsQuestion",
                 obilniny_header + "# STLAC -ENTER-\n\n# S=?\n1000\n",
                 {"", "1000"}},
        ReadCase{"PausesWithoutComments", obilniny_header + "\n\n\n1000\n", {"", "", "", "1000"}},
        ReadCase{"BlankLinesBetweenAnAnswerAndACommentSeparate",
                 obilniny_header + "# S=?\n1000\n\n   \n# D=?\n10\n",
                 {"1000", "10"}},
        ReadCase{"ABlankLineAfterAPauseSeparates",
                 obilniny_header + "# STLAC -ENTER-\n\n\n# S=?\n5\n",
                 {"", "5"}},
        ReadCase{"BlankLinesAtTheEndAreAnswers", obilniny_header + "1\n\n\n", {"1", "", ""}},
        ReadCase{"BlanksKeptAsTyped", obilniny_header + "# S=?\n   \n", {"   "}},
        ReadCase{"BackslashBeginsAnAnswer",
                 obilniny_header + "\\#5\n\\\\x\n\\\n# S=?\n1\n",
                 {"#5", "\\x", "", "1"}},
        ReadCase{"CrLfLineEnds", "# scenario of obilniny 1.0.0\r\n1000\r\n\r\n", {"1000", ""}},
        ReadCase{"LastLineWithoutLineFeed", obilniny_header + "1000", {"1000"}},
        ReadCase{"TabInAComment", obilniny_header + "#\tnote\n1\n", {"1"}},
        ReadCase{"LongestLine",
                 obilniny_header + std::string(255, '7') + "\n",
                 {std::string(255, '7')}}),
    test_names::by_name);

// Serves two suites: scenario files here and address fragments further down.
struct BadCase {
  const char* name;
  std::string text;
  // Counts from 1: lines for a file, answers for an address fragment. 0 means the error concerns
  // the text as a whole, such as its size or a wrong program name in an address.
  std::size_t line;
  std::string message;
};

class BadScenario : public testing::TestWithParam<BadCase> {};

TEST_P(BadScenario, SaysWhereAndWhy) {
  const BadCase& c = GetParam();
  const auto read = parse(c.text, "obilniny");
  ASSERT_TRUE(std::holds_alternative<ReadError>(read));
  EXPECT_EQ(std::get<ReadError>(read).line, c.line);
  // Compared whole, so a change of wording in the reader has to be made in these tables too.
  EXPECT_EQ(std::get<ReadError>(read).message(), c.message);
}

// Shared by three cases: an empty text, answers with no first line, and a first line with a word
// after the version. A well-formed first line naming another program gets its own message instead.
const std::string no_scenario =
    "not a scenario: the first line is not \"# scenario of obilniny VERSION\"";

// Columns count bytes from 1: in "# Cvi" five characters precede byte 0xC4, hence column 6. That
// literal is split after \x8D because the following "e" is a hexadecimal digit and would be read
// into the escape. Texts with NUL bytes are built with an explicit length, or they would end at
// the first NUL. A carriage return is accepted only as part of a line end, and the length limit
// covers comments too: "# " and 300 letters make 302. The last case exceeds the size limit by the
// length of the first line.
INSTANTIATE_TEST_SUITE_P(
    Files, BadScenario,
    testing::Values(
        BadCase{"Empty", "", 1, no_scenario},
        BadCase{"AnswersWithoutTheFirstLine", "1000\n10\n", 1, no_scenario},
        BadCase{"FirstLineWithMore", "# scenario of obilniny 1.0.0 b\n", 1, no_scenario},
        BadCase{"OfTheOtherProgram", "# scenario of plowcost 1.0.0\n1\n", 1,
                "a scenario of plowcost, not of obilniny"},
        BadCase{"LineTooLong", obilniny_header + "1\n" + std::string(256, '7') + "\n", 3,
                "line too long: 256 characters, at most 255"},
        BadCase{"CommentTooLong", obilniny_header + "# " + std::string(300, 'a') + "\n", 2,
                "line too long: 302 characters, at most 255"},
        BadCase{"Utf8",
                obilniny_header + "# Cvi\xC4\x8D"
                                  "enie\n1\n",
                2, "not plain ASCII: byte 0xC4 in column 6"},
        BadCase{"ByteOrderMark", "\xEF\xBB\xBF" + obilniny_header, 1,
                "not plain ASCII: byte 0xEF in column 1"},
        BadCase{"Utf16", std::string("\xFF\xFE#\0 \0", 6), 1,
                "not plain ASCII: byte 0xFF in column 1"},
        BadCase{"TabInAnAnswer", obilniny_header + "1\t0\n", 2,
                "control character 0x09 in column 2"},
        BadCase{"NulInAnAnswer", obilniny_header + std::string("1\0\n", 3), 2,
                "control character 0x00 in column 2"},
        BadCase{"CarriageReturnInsideALine", obilniny_header + "1\r2\n", 2,
                "control character 0x0D in column 2"},
        BadCase{"Escape", obilniny_header + "\n\x1b[A\n", 3, "control character 0x1B in column 1"},
        BadCase{"LargerThanAnyScenario", obilniny_header + std::string(max_file_size, '\n'), 0,
                "larger than 1 MiB: not a scenario"}),
    test_names::by_name);

// ---------------------------------------------------------------- writing

TEST(RecordedLines, ReadBackAsTheSameAnswers) {
  // Each pair is a question and the line given to it. They are picked for what could be misread on
  // the way back: an empty line, blanks only, a leading "#" or backslash, an empty question, and
  // an answer of the full 255 characters.
  const std::vector<term::Answer> given = {
      {"STLAC -ENTER-", ""},
      {"S=?", "1000"},
      {"S=?", "   "},
      {"", "#5"},
      {"Redo from start", "\\x"},
      {"SU UDAJE ZADANE SPRAVNE, Y/N", "a, b"},
      {"#?", std::string(255, '9')},
      {"", ""},
  };
  std::string text = header("obilniny", "1.0.0");
  Answers answers;
  for (const auto& answer : given) {
    text += record_lines(answer);
    answers.push_back(answer.line);
  }
  // An empty answer is written as one blank line under its question, with no separator added; the
  // reader takes the first blank line under a comment as an answer.
  EXPECT_TRUE(text.starts_with(obilniny_header + "# STLAC -ENTER-\n\n# S=?\n1000\n"));
  // An empty question still gets a bare "#" line, and answers starting with "#" or a backslash get
  // one backslash in front.
  EXPECT_NE(text.find("\n#\n\\#5\n# Redo from start\n\\\\x\n"), std::string::npos) << text;
  const auto read = parse(text, "obilniny");
  ASSERT_TRUE(std::holds_alternative<Scenario>(read)) << std::get<ReadError>(read).message();
  EXPECT_EQ(std::get<Scenario>(read).answers, answers);
  EXPECT_EQ(std::get<Scenario>(read).version, "1.0.0");
}

// ---------------------------------------------------------------- the address

TEST(AddressFragment, HoldsTheAnswersCompactly) {
  // Every answer is followed by a comma, so the comma ends an answer rather than parting two. That
  // keeps no answers ("plowcost=") distinct from one empty answer ("plowcost=,"). A comma inside
  // an answer must therefore be escaped: "1,5" becomes "1%2C5,".
  const Answers answers = {"", "", "", "1", "600000", "1,5", "#5", "a b", "\\", "", "-.5E+3_~"};
  const std::string fragment = address_fragment("plowcost", answers);
  EXPECT_EQ(fragment, "plowcost=,,,1,600000,1%2C5,%235,a%20b,%5C,,-.5E%2B3_~,");
  const auto read = parse_address_fragment(fragment, "plowcost");
  ASSERT_TRUE(std::holds_alternative<Answers>(read)) << std::get<ReadError>(read).message();
  EXPECT_EQ(std::get<Answers>(read), answers);
  EXPECT_EQ(address_fragment("plowcost", {}), "plowcost=");
  EXPECT_EQ(std::get<Answers>(parse_address_fragment("plowcost=", "plowcost")), Answers{});
  // The reader accepts more than the writer produces: lower-case hexadecimal digits and escapes of
  // characters that need none. The escaped comma stays inside the answer, so %61%2c is the single
  // answer "a,".
  EXPECT_EQ(std::get<Answers>(parse_address_fragment("plowcost=%61%2c,", "plowcost")),
            Answers{"a,"});
}

// Reuses BadCase, with its line member holding the number of the faulty answer.
class TamperedFragment : public testing::TestWithParam<BadCase> {};

TEST_P(TamperedFragment, SaysWhichAnswerAndWhy) {
  const BadCase& c = GetParam();
  const auto read = parse_address_fragment(c.text, "plowcost");
  ASSERT_TRUE(std::holds_alternative<ReadError>(read));
  EXPECT_EQ(std::get<ReadError>(read).line, c.line);
  EXPECT_EQ(std::get<ReadError>(read).message(), c.message);
}

// In "plowcost=,,1%2" two commas end two empty answers, so the cut escape lies in answer 3; it is
// reported ahead of the comma that is also missing there. Escapes are checked after decoding as
// well: %0A and %C3 are well formed but stand for characters no answer may hold. A space has to be
// written as %20, though it is printable.
INSTANTIATE_TEST_SUITE_P(
    Addresses, TamperedFragment,
    testing::Values(
        BadCase{"NoProgram", ",,,1,", 0,
                "not a scenario: the address does not begin with \"plowcost=\""},
        BadCase{"OfTheOtherProgram", "obilniny=,,", 0, "a scenario of obilniny, not of plowcost"},
        BadCase{"HalfAnEscape", "plowcost=,,1%2", 3,
                "a percent sign is not followed by two hexadecimal digits"},
        BadCase{"EscapeOfNoHexDigits", "plowcost=%G1,", 1,
                "a percent sign is not followed by two hexadecimal digits"},
        BadCase{"ControlCharacter", "plowcost=,%0A,", 2, "not a printable ASCII character"},
        BadCase{"ByteOutsideAscii", "plowcost=%C3%A1,", 1, "not a printable ASCII character"},
        BadCase{"CharacterNotEscaped", "plowcost=1 2,", 1,
                "the character ' ' is not written as its code"},
        BadCase{"AnswerTooLong", "plowcost=" + std::string(256, '7') + ",", 1,
                "longer than 255 characters"},
        BadCase{"NoCommaAfterTheLast", "plowcost=,,1", 3, "the last answer has no comma after it"},
        BadCase{"LongerThanAnyScenario", "plowcost=" + std::string(max_file_size, ','), 0,
                "longer than 1 MiB: not a scenario"}),
    test_names::by_name);

// ---------------------------------------------------------------- runs

// A memory printer: plowcost's session prints its second table.
class KeptPrinter final : public term::PrinterDevice {
 public:
  // Opening and every write report ok and the bytes are dropped, so printing neither fails nor
  // leaves anything to compare.
  term::DeviceStatus open() override { return term::DeviceStatus::ok; }
  term::DeviceStatus write(unsigned char) override { return term::DeviceStatus::ok; }
};

// Everything is copied out of the display and the settings' callbacks, since those end with
// run_of.
struct RunOf {
  term::ScreenModel shown;
  Answers transcript;
  int status = -1;  // -1: the run waited for a key the script did not have
  // The answers as answer_given reported them, in order, whether they came from the scenario or
  // the keyboard.
  std::vector<term::Answer> told;
  // Keys of the script the run did not read; 0 shows that the typed answers were all used.
  std::size_t keys_left = 0;
};

// A run of `program` with the typed answers on the keyboard and, where
// given, a scenario's answers ahead of them.
RunOf run_of(const std::string& program, const Answers& typed, const Answers* replayed = nullptr) {
  // The display, the replay and the run are declared before the call because the settings only
  // refer to them; they must live until run_scripted is done.
  term::ScriptedPresentation display(term::keys_for(term::typed_answers(typed)));
  Replay replay(replayed != nullptr ? *replayed : Answers{});
  RunOf run;
  term::RunSettings settings;
  settings.printer_device = [] { return std::make_unique<KeptPrinter>(); };
  // A null pointer means no replay at all, while an empty list still attaches one with nothing to
  // give. ReplayedSession relies on this difference at k = 0.
  if (replayed != nullptr) settings.typed_ahead = &replay;
  settings.answer_given = [&run](const term::Answer& answer) { run.told.push_back(answer); };
  try {
    // When the keys run out, the exception skips this assignment and status keeps -1. The display
    // still holds the screen at which the run was waiting, so the reads below serve both outcomes.
    run.status = term::run_scripted(display, *test_programs::named(program), settings);
  } catch (const term::ScriptExhausted&) {
  }
  run.shown = display.shown();
  run.transcript = display.transcript();
  run.keys_left = display.keys_left();
  return run;
}

// Goes from coarse to fine: text lines and pixels first, which give readable failures, then each
// cell, then the cursor and colour.
void expect_same_screen(const term::ScreenModel& shown, const term::ScreenModel& typed) {
  EXPECT_EQ(screen_checks::screen_lines(shown), screen_checks::screen_lines(typed));
  EXPECT_EQ(screen_checks::drawn_pixels(shown), screen_checks::drawn_pixels(typed));
  for (int row = 1; row <= term::ScreenModel::rows; ++row) {
    for (int col = 1; col <= term::ScreenModel::width; ++col) {
      // Fatal, so one differing cell is reported instead of a whole screen of them. It leaves only
      // this function; a caller that loops has to check HasFatalFailure itself.
      ASSERT_EQ(shown.cell(row, col), typed.cell(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(shown.cursor_row(), typed.cursor_row());
  EXPECT_EQ(shown.cursor_col(), typed.cursor_col());
  EXPECT_EQ(shown.cursor_mark(), typed.cursor_mark());
  EXPECT_EQ(shown.color(), typed.color());
}

struct Session {
  const char* name;
  const char* program;
  // A function rather than a list, so the answers are fetched when a test runs and not when the
  // table is built.
  Answers (*answers)();
};

class ReplayedSession : public testing::TestWithParam<Session> {};

// count must not exceed all.size(), or the end iterator would lie outside the list; the callers
// pass at most the size.
Answers slice(const Answers& all, std::size_t count) {
  return Answers(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
}

// The scenario of the first k answers stops where the typed run of the same
// answers waits for answer k+1: there both show the same screen.
TEST_P(ReplayedSession, ShowsTheTypedScreenAtEveryAnswer) {
  const Session& s = GetParam();
  const Answers all = s.answers();
  // Runs up to and including all.size(), covering both the empty scenario and the complete one.
  // Each step starts both programs afresh.
  for (std::size_t k = 0; k <= all.size(); ++k) {
    SCOPED_TRACE("after answer " + std::to_string(k));
    const Answers replayed = slice(all, k);
    const RunOf typed = run_of(s.program, replayed);
    // No typed answers here: the screen must come from the replayed answers alone, and the run
    // stops once they are used up and a key is needed.
    const RunOf replay = run_of(s.program, {}, &replayed);
    EXPECT_EQ(replay.status, typed.status);
    EXPECT_EQ(replay.transcript, typed.transcript);
    expect_same_screen(replay.shown, typed.shown);
    // Stops at the first k whose cells differ, as later steps repeat the same answers and would
    // likely fail again.
    if (HasFatalFailure()) return;
  }
}

// The scenario's last answer given, the keyboard answers the next question:
// the run is the typed run, and every answer of both is told.
TEST_P(ReplayedSession, GoesOnFromTheKeyboardAfterTheLastAnswer) {
  const Session& s = GetParam();
  const Answers all = s.answers();
  const RunOf typed = run_of(s.program, all);
  // Rounds down: of 5 answers 2 are replayed and 3 typed.
  const std::size_t half = all.size() / 2;
  const Answers replayed = slice(all, half);
  const RunOf replay = run_of(
      s.program, Answers(all.begin() + static_cast<std::ptrdiff_t>(half), all.end()), &replayed);
  EXPECT_EQ(replay.status, typed.status);
  // Shows that the keyboard's share was really read after the scenario ended, and nothing of it
  // was left over.
  EXPECT_EQ(replay.keys_left, 0U);
  EXPECT_EQ(replay.transcript, typed.transcript);
  Answers told;
  for (const auto& answer : replay.told) told.push_back(answer.line);
  // The replayed half is reported through answer_given too, so a recording made during a replay
  // holds the whole run and not just its typed part.
  EXPECT_EQ(told, all);
}

// What a recording of the typed run holds replays as the same run.
TEST_P(ReplayedSession, RecordingReplaysAsTheSameRun) {
  const Session& s = GetParam();
  const RunOf typed = run_of(s.program, s.answers());
  std::string text = header(s.program, "1.0.0");
  for (const auto& answer : typed.told) text += record_lines(answer);
  const auto read = parse(text, s.program);
  ASSERT_TRUE(std::holds_alternative<Scenario>(read)) << std::get<ReadError>(read).message();
  // Runs without any keys, so an answer lost in writing or reading would leave the run short and
  // change its transcript.
  const RunOf replay = run_of(s.program, {}, &std::get<Scenario>(read).answers);
  EXPECT_EQ(replay.status, typed.status);
  EXPECT_EQ(replay.transcript, typed.transcript);
}

Answers plowcost_answers() {
  // The path is joined at compile time, so AGROMACH_FIXTURES has to be a string literal.
  return term::read_answers(AGROMACH_FIXTURES "/plowcost_session_answers.txt");
}
Answers walkthrough_answers() {
  return walkthrough::answers();
}

INSTANTIATE_TEST_SUITE_P(Programs, ReplayedSession,
                         testing::Values(Session{"ObilninyWalkThrough", "obilniny",
                                                 walkthrough_answers},
                                         Session{"Plowcost", "plowcost", plowcost_answers}),
                         test_names::by_name);

// A refused answer in a scenario gets "Redo from start" as a typed one, and
// the next line answers the question asked again.
TEST(ReplayedAnswer, RefusedAsTyped) {
  // first(at_S) gives the answers before the question S=?, so "1,5" lands on index at_S and is
  // refused, "1000" at at_S + 1 answers the repeated question, and "0" goes to D=?.
  const Answers replayed = walkthrough::first(walkthrough::at_S) + Answers{"1,5", "1000", "0"};
  const RunOf replay = run_of("obilniny", {}, &replayed);
  EXPECT_EQ(screen_checks::after(replay.transcript, "S=?", 5),
            (Answers{"? 1,5", "", "Redo from start", "? 1000", "D=?"}));
  // Fatal because the lines below index into told. The equal sizes also show that the refused
  // answer is reported as an entry of its own, which a recording needs to replay the refusal.
  ASSERT_EQ(replay.told.size(), replayed.size());
  EXPECT_EQ(replay.told[walkthrough::at_S].question, "S=?");
  EXPECT_EQ(replay.told[walkthrough::at_S + 1].question, "Redo from start");
  EXPECT_EQ(replay.told[walkthrough::at_S + 2].question, "D=?");
}

// The scenario file the page tests open and compare the page's saved one
// with is what a recording of the session writes, byte for byte.
TEST(RecordedRun, WritesTheSessionsFixture) {
  // Binary mode keeps line ends as they are in the file, without which a byte comparison would not
  // hold on every platform.
  std::ifstream fixture(AGROMACH_FIXTURES "/plowcost_session.scenario", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string written((std::istreambuf_iterator<char>(fixture)),
                            std::istreambuf_iterator<char>());
  // The version that wrote it, whatever it is now.
  const auto read = parse(written, "plowcost");
  // Also catches a fixture that could not be opened: the text is then empty, which is no scenario.
  ASSERT_TRUE(std::holds_alternative<Scenario>(read)) << std::get<ReadError>(read).message();
  const RunOf typed = run_of("plowcost", plowcost_answers());
  // Taking the version from the fixture leaves the comparison to the answers and their layout, so
  // a new program version does not require a new fixture.
  std::string text = header("plowcost", std::get<Scenario>(read).version);
  for (const auto& answer : typed.told) text += record_lines(answer);
  EXPECT_EQ(text, written);
}

// The questions a recording notes are the screen's lines above the prompt.
TEST(RecordedRun, NotesEachQuestionAsTheScreenShowedIt) {
  const RunOf typed = run_of("plowcost", plowcost_answers());
  // Guards the indexes below, which reach 13; the session therefore needs at least 14 answers.
  ASSERT_EQ(typed.told.size(), plowcost_answers().size());
  EXPECT_EQ(typed.told[0].question, "stlac -ENTER-");
  EXPECT_EQ(typed.told[3].question, "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0");
  EXPECT_EQ(typed.told[4].question, "ZADAJ NADOBUDACIU CENU MP C1=");
  // Answer 12 is the refused one, so answer 13 has "Redo from start" above its prompt and not the
  // original question.
  EXPECT_EQ(typed.told[12].line, "abc");
  EXPECT_EQ(typed.told[13].question, "Redo from start");
}

}  // namespace
}  // namespace scenario
