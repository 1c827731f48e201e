// SPDX-License-Identifier: MIT
// A student's case run by the program itself. The answers are typed ahead
// as a replayed scenario's are (scenario/replay.h), so they go through the
// same editor and conversion as typed keys; the scenario file is written
// as `--record` writes one, each answer under the question the screen
// showed, and the answer key's run is a replay in plain mode, as
// `--replay FILE --plain` is.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classset/case_answers.h"
#include "results/record.h"

namespace classset {

struct ProgramRun {
  Program program;
  std::string_view name;  // as the scenario's first line names it
  std::string_view version;
  std::function<void()> run;
};

// A case the program does not run through: a fault report, or a question
// the answers did not expect. The text is English, with "%s" where each
// value goes (as ClassFileError's are before they are filled).
class CaseRunError : public std::runtime_error {
 public:
  CaseRunError(const char* format, std::vector<std::string> values)
      : std::runtime_error(format), values_(std::move(values)) {}
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::vector<std::string> values_;
};

// Every answer as typed, the shown Wd read off a run of the program.
std::vector<std::string> typed_lines(const ProgramRun& program, const CaseAnswers& answers);

// The scenario file of the first `count` lines: its first line, then each
// answer with its question.
std::string make_scenario(const ProgramRun& program, const std::vector<std::string>& lines,
                          std::size_t count);

// The whole run of the answers in plain mode, as `--replay FILE --plain`
// runs, nothing shown: what it wrote, and the results it showed.
struct PlainRun {
  std::string text;
  results::Record results;
};
// Throws CaseRunError where it does not end as a run ends.
PlainRun run_plain(const ProgramRun& program, const std::vector<std::string>& lines);

}  // namespace classset
