// The ways a run ends early. They are thrown from anywhere in a program and
// caught by `run` (terminal.h), which shows the report and ends the run.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace term {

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

// "file:line" of a source location, without the directories.
std::string short_locator(const std::source_location& where);

[[noreturn]] void raise_fault(const std::string& text,
                              std::source_location where = std::source_location::current());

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
