// Start-up of a program on the host: a program's main is one line,
//
//   int main() { return term::run_on_host(planner::run); }
//
// The program runs in the user's terminal (the controlling terminal, whatever
// standard input and output are redirected to).
#pragma once

#include <functional>

#include "terminal.h"

namespace term {

// Runs the program with `run` on the terminal presentation and returns the
// exit status. Without a controlling terminal it says so on standard error
// and returns 1 without running the program.
int run_on_host(const std::function<void()>& program, const RunSettings& settings = {});

}  // namespace term
