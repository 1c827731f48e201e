// Start-up of a program on the host: a program's main is one line,
//
//   int main() { return term::run_on_host(obilniny::run_planner); }
//
// Where a desktop is at hand (DISPLAY or WAYLAND_DISPLAY names one and a
// window opens there), the program runs in a window; otherwise it runs in
// the user's terminal (the controlling terminal, whatever standard input and
// output are redirected to). The user sets nothing.
#pragma once

#include <functional>

#include "terminal.h"

namespace term {

// Runs the program with `run` on the window or the terminal presentation and
// returns the exit status; the printer is the host's first line printer
// unless the settings name another device. With neither a window nor a
// controlling terminal that can show a screen (TERM=dumb cannot) it says so
// on standard error and returns 1 without running the program.
//
// The exit status: 0 after end_program and when the window is closed; 1
// after a fault report or Ctrl+C, and when the last screen cannot be written
// to the standard output; 129 when the terminal goes away under the run. A
// signal that ends the process ends it after the terminal is restored, as
// that signal (a shell shows 128 plus its number).
int run_on_host(const std::function<void()>& program, const RunSettings& settings = {});

}  // namespace term
