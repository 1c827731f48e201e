// SPDX-License-Identifier: MIT
// The ways a run ends early. They are thrown from anywhere in a program and
// caught by `run` (terminal.h), which shows the report and ends the run.
#pragma once

#include <stdexcept>
#include <string>

namespace term {

// Where a checked operation was called from: the default argument
// `Where where = Where::current()` takes the caller's file and line.
struct Where {
  const char* file = "";
  int line = 0;
  static constexpr Where current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return Where{file, line};
  }
};

// An arithmetic fault, a bad argument or a printer fault: the fault report
// shows `text`, then the locator of the place that raised it.
class Fault : public std::runtime_error {
 public:
  Fault(const std::string& text, std::string locator)
      : std::runtime_error(text), locator_(std::move(locator)) {}
  const std::string& locator() const { return locator_; }

 private:
  std::string locator_;
};

// "file:line" of a place, without the directories.
std::string short_locator(const Where& where);

[[noreturn]] void raise_fault(const std::string& text, Where where = Where::current());

// Ctrl+C during line input.
struct Break {};

// end_program: the run ends normally.
struct ProgramEnd {};

// The display went away under the run (the terminal hung up, the window was
// closed): the run ends at once with `status`.
struct DisplayClosed {
  int status = 1;
};

}  // namespace term
