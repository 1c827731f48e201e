// SPDX-License-Identifier: MIT
#include "classset/case_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "messages/messages.h"
#include "plain/plain_presentation.h"
#include "results/results.h"
#include "scenario/replay.h"
#include "scenario/scenario.h"
#include "scripted/scripted.h"

namespace classset {

namespace {

using term::to_translate;

// Runs the program on the lines typed ahead until the question after them.
// Returns how many answers were given.
std::size_t run_lines(const ProgramRun& program, std::vector<std::string> lines,
                      term::ScriptedPresentation& display,
                      const std::function<void(const term::Answer&)>& told) {
  const std::size_t count = lines.size();
  scenario::Replay replay(std::move(lines));
  term::RunSettings settings;
  settings.typed_ahead = &replay;
  settings.answer_given = told;
  try {
    term::run_scripted(display, program.run, settings);
  } catch (const term::ScriptExhausted&) {
    // The question after the last answer.
  }
  if (replay.answers_given() != count) {
    throw CaseRunError(to_translate("the run ends after %s of the case's %s answers"),
                       {std::to_string(replay.answers_given()), std::to_string(count)});
  }
  return count;
}

// A file for what plain mode writes, gone when closed.
struct Scratch {
  std::FILE* file = std::tmpfile();
  ~Scratch() {
    if (file != nullptr) std::fclose(file);
  }
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    text.append(block, got);
  return text;
}

}  // namespace

std::vector<std::string> typed_lines(const ProgramRun& program, const CaseAnswers& answers) {
  std::vector<std::string> lines;
  for (const CaseAnswer& answer : answers.answers) {
    if (answer.shown_daily_output) {
      // The run up to this question has just shown the number.
      term::ScriptedPresentation display;
      run_lines(program, lines, display, {});
      const std::string shown = shown_daily_output(display.transcript());
      if (shown.empty()) {
        throw CaseRunError(to_translate("the program has shown no daily output Wd by answer %s"),
                           {std::to_string(lines.size() + 1)});
      }
      lines.push_back(shown);
    } else {
      lines.push_back(answer.line);
    }
  }
  return lines;
}

std::string make_scenario(const ProgramRun& program, const std::vector<std::string>& lines,
                          std::size_t count) {
  std::string text = scenario::header(program.name, program.version);
  term::ScriptedPresentation display;
  run_lines(program, {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count)}, display,
            [&text](const term::Answer& answer) { text += scenario::record_lines(answer); });
  return text;
}

PlainRun run_plain(const ProgramRun& program, const std::vector<std::string>& lines) {
  Scratch out;
  const int nothing_more = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out.file == nullptr || nothing_more < 0) {
    if (nothing_more >= 0) ::close(nothing_more);
    throw CaseRunError(to_translate("no scratch file for the run of the case"), {});
  }
  const int out_fd = ::fileno(out.file);
  int status = 0;
  results::Record shown;
  {
    results::Recording recording(program.name, program.version);
    // Answers beyond the case's are the end of the input: a run that asks
    // for more than the answers expect ends there, status 1.
    term::PlainPresentation plain(nothing_more, out_fd, std::string(program.name), out_fd);
    scenario::Replay replay(lines);
    term::RunSettings settings;
    settings.typed_ahead = &replay;
    settings.scroll_observer = &plain;
    status = term::run(plain, program.run, settings);
    shown = std::move(recording.record());
  }
  ::close(nothing_more);
  std::string text = read_back(out.file);
  if (status != 0) {
    // The last line written says why: the fault report's text, or the end
    // of the input.
    std::string last;
    std::size_t end = text.size();
    while (end > 0 && last.empty()) {
      const std::size_t start = text.rfind('\n', end - 1);
      const std::size_t from = start == std::string::npos ? 0 : start + 1;
      last = text.substr(from, end - from);
      if (last == "Hit any key to return to system") last.clear();
      end = from == 0 ? 0 : from - 1;
    }
    throw CaseRunError(to_translate("the run of the case ends with '%s'"), {last});
  }
  return {std::move(text), std::move(shown)};
}

}  // namespace classset
