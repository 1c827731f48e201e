// SPDX-License-Identifier: MIT
// Start-up of a program on the host: a program's main is one line,
//
//   int main(int argc, char* argv[]) {
//     return term::start_program(argc, argv, {.usage = usage}, obilniny::run_planner);
//   }
//
// Where a desktop is at hand (DISPLAY or WAYLAND_DISPLAY names one and a
// window opens there), the program runs in a window; otherwise it runs in
// the user's terminal (the controlling terminal, whatever standard input and
// output are redirected to). --terminal and --window choose instead
// (host/command_line.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/terminal.h"
#include "host/command_line.h"

namespace term {

// What start_program needs to know of a program besides its run.
struct ProgramInfo {
  // The text of --help, printed as it is.
  const char* usage = "";
  // The window's title: the program's name and what it is. Empty: the name
  // the program was started by.
  const char* title = "";
  // For a program that prints: the device maker of --printer DEST, or why
  // DEST names none (printing/printer_destination.h). Null: no --printer.
  std::variant<PrinterDeviceMaker, std::string> (*printer_destination)(const std::string&) =
      nullptr;
  // The program's own name, which its scenario files carry whatever name it
  // was started by.
  const char* name = "";
  // Makes the class set of --class FILE in the new folder of --out DIR
  // (--student ID: that student's files alone) and returns the exit status
  // (classset/class_set.h). Null: the program makes none.
  int (*make_class_set)(const std::string& class_file, const std::string& out,
                        const std::optional<std::string>& student) = nullptr;
};

// A program's main: reads the command line; answers --help and --version on
// standard output with 0 and a wrong command line on standard error with
// 2, without touching the terminal; otherwise runs the program with
// run_on_host on the chosen presentation and printer. --window where no
// window opens is said on standard error, with 2. A scenario of --replay
// that cannot be read or is no scenario of this program, and a --record
// file that exists or cannot be made, are said in one line naming the file,
// with 2 and no run. A recording that stops (a full disk) is said after the
// run, which then ends with 1 at least.
int start_program(int argc, char* argv[], const ProgramInfo& info,
                  const std::function<void()>& program);

// Runs the program with `run` on the window, the terminal or the plain
// presentation and returns the exit status; the printer is the default one
// (printing/default_printer.h: the host's first line printer, else the CUPS
// default destination) unless the settings name another device. With neither a
// window nor a controlling terminal that can show a screen (TERM=dumb
// cannot) it says so in one line on standard error and runs in plain mode
// (plain/plain_presentation.h) on standard input and output; `choice`
// terminal never tries a window and refuses to run (1) without such a
// terminal, window returns 2 with a message where none opens, plain runs in
// plain mode at once. A desktop that the environment names but where no window
// opens is said in one line on standard error before the run goes to the
// terminal. `title` is the window's (empty: the program's name); the
// colours are those of `contrast`'s palette, in the window and the terminal.
//
// The exit status: 0 after end_program (in the window, once a key was
// pressed on the last screen) and when the window is closed; 1 after a
// fault report or Ctrl+C, and when the last screen cannot be written to the
// standard output; 129 when the terminal goes away under the run; in plain
// mode 1 as well when the standard input ends before the run does. A signal
// that ends the process ends it after the terminal is restored, as that
// signal (a shell shows 128 plus its number).
int run_on_host(const std::function<void()>& program, const RunSettings& settings = {},
                PresentationChoice choice = PresentationChoice::automatic,
                const std::string& title = {}, Contrast contrast = Contrast::normal);

}  // namespace term
