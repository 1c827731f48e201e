// SPDX-License-Identifier: MIT
// Plain mode: whole runs of both programs with their answers read from a
// file and their lines written to another. The walk-through as a golden
// transcript of its own, every answer's screen as the lines last written,
// the end of the input, a fault report, Ctrl+C, and the bytes a typed line
// cannot hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plain/plain_presentation.h"
#include "results/results.h"
#include "scripted/scripted.h"
#include "support/programs.h"
#include "support/screen_checks.h"
#include "support/test_names.h"
#include "support/walkthrough.h"

namespace term {
namespace {

using screen_checks::index_of;
using screen_checks::operator+;
using Lines = std::vector<std::string>;

class NoPrinter final : public PrinterDevice {
 public:
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char) override { return DeviceStatus::ok; }
};

RunSettings settings_with_printer() {
  RunSettings settings;
  settings.printer_device = [] { return std::make_unique<NoPrinter>(); };
  return settings;
}

// A file of the test's own, gone with it.
struct TempFile {
  std::FILE* file = std::tmpfile();
  ~TempFile() { std::fclose(file); }
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  int fd() const { return fileno(file); }
  std::string contents() const {
    std::string text;
    ::lseek(fd(), 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd(), chunk, sizeof chunk)) > 0;) {
      text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
  }
};

struct PlainRun {
  int status = -1;
  std::string out;
  std::string messages;  // on standard error
  Lines lines() const {
    Lines split;
    std::size_t at = 0;
    for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
      split.push_back(out.substr(at, end - at));
    }
    if (at < out.size()) split.push_back(out.substr(at));
    return split;
  }
};

PlainRun run_plain(const std::function<void()>& program, const std::string& input,
                   bool graph_lines = false) {
  TempFile in;
  TempFile out;
  TempFile messages;
  std::fputs(input.c_str(), in.file);
  std::fflush(in.file);
  ::lseek(in.fd(), 0, SEEK_SET);
  PlainRun run;
  {
    PlainPresentation plain(in.fd(), out.fd(), "plain_test", messages.fd());
    std::optional<results::Recording> recording;
    if (graph_lines) {
      recording.emplace("test", "0");
      plain.describe_graphs(results::live_record());
    }
    RunSettings settings = settings_with_printer();
    settings.scroll_observer = &plain;
    run.status = term::run(plain, program, settings);
  }
  run.out = out.contents();
  run.messages = messages.contents();
  return run;
}

std::string typed(const Lines& answers) {
  std::string text;
  for (const auto& answer : answers) text += answer + "\n";
  return text;
}

std::string without_trailing_blanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

Lines read_lines(const std::filesystem::path& path) {
  std::ifstream file(path);
  Lines lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Title, walk-through, a composition, a restart, a second walk-through with
// other machines, the same composition again, and the end: the session of
// the planner's golden transcript.
Lines golden_session() {
  const Lines composition = {"2", "2", "2", "5", "", "0", "0"};
  Lines second_walk = walkthrough::answers();
  second_walk[walkthrough::at_step4_combine] = "3";
  second_walk[walkthrough::at_step4_vehicle] = "3";
  second_walk[walkthrough::at_straw_combine] = "3";
  return walkthrough::answers() + composition + Lines{"1"} + second_walk + composition + Lines{"0"};
}

TEST(PlainWalkThrough, MatchesTheGoldenTranscript) {
  const PlainRun run = run_plain(*test_programs::named("obilniny"), typed(golden_session()));
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(run.out.ends_with('\n'));
  const auto golden_path =
      std::filesystem::path(__FILE__).parent_path() / "golden" / "obilniny_walkthrough_plain.txt";
  const Lines golden = read_lines(golden_path);
  ASSERT_FALSE(golden.empty()) << golden_path;
  if (run.lines() != golden) {
    const auto actual_path =
        std::filesystem::path(testing::TempDir()) / "obilniny_walkthrough_plain.actual.txt";
    std::ofstream(actual_path) << run.out;
    FAIL() << "the plain transcript differs; the whole of it is in " << actual_path;
  }

  // The same lines as the screen's text: the scripted run's transcript.
  ScriptedPresentation display(keys_for(typed_answers(golden_session())));
  ASSERT_EQ(run_scripted(display, *test_programs::named("obilniny")), 0);
  Lines plain_text;
  for (const auto& line : run.lines()) plain_text.push_back(without_trailing_blanks(line));
  EXPECT_EQ(plain_text, display.transcript());
}

// At every answer, the lines written last are the screen's rows down to the
// prompt: the question on its own line, then the prompt as it stands.
struct Session {
  const char* name;
  const char* program;
  Lines (*answers)();
};

class PlainSession : public testing::TestWithParam<Session> {};

TEST_P(PlainSession, EndsWithTheScreenAtEveryAnswer) {
  const Session& s = GetParam();
  const Lines all = s.answers();
  const auto& program = *test_programs::named(s.program);
  for (std::size_t k = 0; k <= all.size(); ++k) {
    SCOPED_TRACE("after answer " + std::to_string(k));
    const Lines given(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
    ScriptedPresentation display(keys_for(typed_answers(given)));
    int scripted_status = -1;
    try {
      scripted_status = run_scripted(display, program, settings_with_printer());
    } catch (const ScriptExhausted&) {
    }
    const PlainRun run = run_plain(program, typed(given));
    ASSERT_TRUE(run.out.ends_with('\n'));
    const Lines written = run.lines();
    if (scripted_status >= 0) {
      EXPECT_EQ(run.status, scripted_status);
    } else {
      // The input ended at the question the screen shows.
      EXPECT_EQ(run.status, 1);
      const ScreenModel& screen = display.shown();
      Lines rows;
      for (int row = 1; row <= screen.cursor_row(); ++row) rows.push_back(screen.row_line(row));
      ASSERT_EQ(rows.back().substr(0, 1), "?");
      ASSERT_GE(written.size(), rows.size());
      Lines tail(written.end() - static_cast<std::ptrdiff_t>(rows.size()), written.end());
      for (auto& line : tail) line = without_trailing_blanks(line);
      EXPECT_EQ(tail, rows);
    }
  }
}

Lines plowcost_answers() {
  return read_answers(AGROMACH_FIXTURES "/plowcost_session_answers.txt");
}
Lines walkthrough_answers() {
  return walkthrough::answers();
}

INSTANTIATE_TEST_SUITE_P(Programs, PlainSession,
                         testing::Values(Session{"ObilninyWalkThrough", "obilniny",
                                                 walkthrough_answers},
                                         Session{"Plowcost", "plowcost", plowcost_answers}),
                         test_names::by_name);

// The words of a line, split at blanks.
Lines words_of(const std::string& line) {
  Lines words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A graph's lines stand after its screen's and before the prompt: a curve's
// values at the x axis's labels are the digits the table printed for the
// same x, and the crossing's those the graph's legend prints.
TEST(PlainGraph, TellsEachCurveAndTheCrossingAsTheScreenPrintsThem) {
  const Lines answers = {"", "", "", "1", "600000", "1", "", "1"};
  const PlainRun run = run_plain(*test_programs::named("plowcost"), typed(answers), true);
  const Lines lines = run.lines();
  const std::string axes = "rocna vykonnost Wr [ha/rok] / naklady Nm [Sk/ha]: ";
  const std::size_t question = index_of(
      lines, "AK CHCES MENIT C1, ZADAJ 1" + std::string(23, ' ') + "rocna vykonnost Wr [ha/rok]");
  ASSERT_LT(question + 4, lines.size());
  EXPECT_EQ(lines[question + 4], "? ");
  // The table's rows: Wr, Nk1, Nm1, Nk2, Nm2.
  std::string set_1 = "Nm1 - 1. suprava: " + axes;
  std::string set_2 = "Nm2 - 2. suprava: " + axes;
  for (const char* wr : {"60", "110", "160", "210", "260", "310", "360"}) {
    const auto row = std::find_if(lines.begin(), lines.end(), [wr](const std::string& line) {
      return !words_of(line).empty() && words_of(line)[0] == wr;
    });
    ASSERT_NE(row, lines.end()) << wr;
    const Lines cells = words_of(*row);
    const std::string between = std::string(wr) == "60" ? "" : ", ";
    set_1 += between + wr + " / " + cells[2];
    set_2 += between + wr + " / " + cells[4];
  }
  EXPECT_EQ(lines[question + 1], set_1);
  EXPECT_EQ(lines[question + 2], set_2);
  EXPECT_EQ(lines[question + 3], "priesecnik: " + axes + "251.5083 / 744.106");
  EXPECT_LT(index_of(lines, std::string(39, ' ') + "naklady Nm= 744.106 [Sk/ha]"), question);
  EXPECT_LT(
      index_of(lines, "       1500" + std::string(28, ' ') + "vykonnost Wr= 251.5083 [ha/rok]"),
      question);

  // Without the results there is nothing to tell but the screen's lines.
  const PlainRun unseen = run_plain(*test_programs::named("plowcost"), typed(answers));
  EXPECT_EQ(unseen.lines().size(), lines.size() - 3);
}

// The planner's curve: one pair for each number of combines, the unit cost
// its table printed in the row of that number.
TEST(PlainGraph, TellsThePlannersUnitCostsAtEveryCombineCount) {
  const Lines answers = walkthrough::answers() + Lines{"2", "2", "2", "5", "", "1"};
  const PlainRun run = run_plain(*test_programs::named("obilniny"), typed(answers), true);
  const Lines lines = run.lines();
  const std::string curve =
      "E-514, S 706, H 4800, J=5: pocet obilnych kombajnov n [ks] / jednotkove naklady [Sk/ha]: ";
  const auto told = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.starts_with(curve); });
  ASSERT_NE(told, lines.end());
  EXPECT_EQ(*(told + 1), "? ");
  std::string want = curve;
  const std::size_t table = index_of(lines, "[ks]     [ks]     [ks]    [Sk/ha]    [Sk/ha]");
  for (int n = 1; n <= 15; ++n) {
    const Lines cells = words_of(lines[table + 3 + static_cast<std::size_t>(n)]);
    ASSERT_EQ(cells[0], std::to_string(n));
    want += (n == 1 ? "" : ", ") + cells[0] + " / " + cells[4];
  }
  EXPECT_EQ(*told, want);
}

TEST(PlainRun, AFaultReportIsWrittenAndEndsTheRun) {
  // D = 0 divides the daily output by zero; the lines after it are never
  // asked for.
  const Lines answers = walkthrough::first(walkthrough::at_S) + Lines{"1000", "0", "0.8", "Y", ""};
  const PlainRun run =
      run_plain(*test_programs::named("obilniny"), typed(answers + Lines{"5", "5"}));
  EXPECT_EQ(run.status, 1);
  const Lines written = run.lines();
  ASSERT_GE(written.size(), 3U);
  EXPECT_TRUE(written[written.size() - 3].starts_with("Division by zero in "));
  EXPECT_EQ(written[written.size() - 2], "");
  EXPECT_EQ(written.back(), "Hit any key to return to system");
}

TEST(PlainRun, CtrlCEndsTheRunWithBreak) {
  const PlainRun run = run_plain(
      [] {
        set_graphics_screen();
        print_text("S=?", line_end);
        input_number();
        std::raise(SIGINT);
        print_text("D=?", line_end);
        input_number();
      },
      "12\n34\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines(),
            (Lines{"S=?", "? 12", "D=?", "? *Break*", "Hit any key to return to system"}));
  // The handler and the mask are the test's again.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGINT), 0);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(PlainRun, TheEndOfTheInputEndsTheRunAndKeepsTheLines) {
  const PlainRun run = run_plain(
      [] {
        set_graphics_screen();
        print_text("S=?", line_end);
        input_number();
        print_text("D=?", line_end);
        input_number();
      },
      "12");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "S=?\n? 12\nD=?\n? \n");
  EXPECT_EQ(run.messages, "plain_test: the standard input ended before the end of the run\n");
}

TEST(PlainRun, ALineHoldsWhatTheEditorTakes) {
  std::string text;
  std::string long_text;
  const PlainRun run = run_plain(
      [&] {
        set_graphics_screen();
        text = input_text();
        long_text = input_text();
      },
      "a\tb\x1b[A\r\xC3\xA1z\r\n" + std::string(300, 'x') + "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(text, "ab[Az");
  EXPECT_EQ(long_text, std::string(255, 'x'));
  EXPECT_EQ(run.lines(), (Lines{"? ab[Az", "? " + std::string(78, 'x'), std::string(80, 'x'),
                                std::string(80, 'x'), std::string(17, 'x')}));
}

}  // namespace
}  // namespace term
