// SPDX-License-Identifier: MIT
// The command line of a program on the host, by the GNU conventions:
//
//   --help           the usage on standard output, exit 0
//   --version        the name and version on standard output, exit 0
//   --terminal       run in the terminal, never in a window
//   --window         run in a window, or fail when none can be opened
//   --printer DEST   (a program that prints) where the printer's bytes go;
//                    also --printer=DEST
//   --contrast WHICH the colours: normal (the EGA palette) or high (the
//                    high-contrast palette of pixels/palette.h)
//   --plain          plain mode: lines of text on standard output, answers
//                    from standard input, no screen control
//   --record FILE    write every answer to a new scenario file
//   --replay FILE    give the answers of a scenario file first
//   --export FILE    write the run's results to FILE as a workbook (.xlsx)
//   --report FILE    write them to FILE as a PDF report
//   --title TEXT     the title line of the workbook and the report
//   --class FILE     make a class set from a class file instead of a run,
//                    into the new folder of --out DIR; --student ID makes
//                    that student's files alone
//
// A unique prefix of a long option stands for it (--ver), "--" ends the
// options, and no operand is taken. Whatever else is given is one line on
// standard error with the hint to --help, exit 2.
#pragma once

#include <optional>
#include <string>

#include "pixels/palette.h"

namespace term {

enum class PresentationChoice { automatic, terminal, window, plain };

struct CommandLine {
  enum class Action { run, help, version, usage_error };
  Action action = Action::run;
  PresentationChoice presentation = PresentationChoice::automatic;
  // --printer's DEST, as given.
  std::optional<std::string> printer;
  Contrast contrast = Contrast::normal;
  // --record's and --replay's FILE, as given.
  std::optional<std::string> record;
  std::optional<std::string> replay;
  // --export's, --report's and --title's values, as given.
  std::optional<std::string> export_to;
  std::optional<std::string> report;
  std::optional<std::string> title;
  // --class's FILE, --out's DIR and --student's ID, as given.
  std::optional<std::string> class_file;
  std::optional<std::string> out;
  std::optional<std::string> student;
  // What is wrong with a usage_error, without the program's name.
  std::string error;
};

// `accepts_printer`: whether --printer is an option of this program. The
// first of --help and --version wins over everything after it, as GNU
// programs do; an error before it wins over both.
CommandLine parse_command_line(int argc, char* const argv[], bool accepts_printer);

}  // namespace term
