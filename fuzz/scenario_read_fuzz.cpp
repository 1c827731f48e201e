// SPDX-License-Identifier: MIT
// The scenario reader on any bytes: a clear error, or answers that replay as
// a run; never a crash or a hang. An error names a line of the text (0 for
// the whole file) and says what is wrong in one line of printable ASCII.
// Answers are lines an editor can hold (printable ASCII, at most 255
// characters); written again as a recording writes them, they read back as
// the same answers; replayed into the planner, the run ends as a run of
// typed keys does, and asks the keyboard only after the last answer (or for
// the key of a fault report).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>

#include "check.h"
#include "planner.h"
#include "program_run.h"
#include "scenario/replay.h"
#include "scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = scenario::parse(text, "obilniny");
  if (const auto* error = std::get_if<scenario::ReadError>(&read)) {
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    fuzz::check(error->line <= lines, "an error names a line of the text",
                [&] { return std::to_string(error->line); });
    fuzz::check(!error->message().empty(), "an error says what is wrong");
    for (const char c : error->message()) {
      fuzz::check(c >= 0x20 && c <= 0x7E, "an error is one line of printable ASCII",
                  [&] { return fuzz::shown(error->message()); });
    }
    return 0;
  }
  const auto& answers = std::get<scenario::Scenario>(read).answers;
  std::string again = scenario::header("obilniny", "1.0.0");
  for (const auto& answer : answers) {
    fuzz::check(answer.size() <= scenario::max_line_length, "an answer fits the editor",
                [&] { return std::to_string(answer.size()); });
    for (const char c : answer) {
      fuzz::check(c >= 0x20 && c <= 0x7E, "an answer is printable ASCII",
                  [&] { return fuzz::shown(answer); });
    }
    again += scenario::record_lines(term::Answer{"?", answer});
  }
  const auto reread = scenario::parse(again, "obilniny");
  fuzz::check(std::holds_alternative<scenario::Scenario>(reread) &&
                  std::get<scenario::Scenario>(reread).answers == answers,
              "a recording of the answers reads back as the same answers");

  scenario::Replay replay(answers);
  fuzz::FuzzPresentation display{std::deque<term::Key>{}};
  term::RunSettings settings;
  settings.typed_ahead = &replay;
  try {
    const int status = term::run(display, obilniny::run_planner, settings);
    fuzz::check(status == 0 || status == 1, "a run ends with status 0 or 1");
  } catch (const fuzz::KeysRanOut&) {
    // A fault report's key is the keyboard's, whatever answers are left.
    fuzz::check(replay.finished() || display.reported(),
                "the keyboard is asked only after the last answer");
  }
  return 0;
}
