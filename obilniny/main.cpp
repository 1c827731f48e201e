// SPDX-License-Identifier: MIT
#include "classset/class_set.h"
#include "host/host.h"
#include "messages/messages.h"
#include "planner.h"

namespace {

// In English here, in the user's language where it is shown.
constexpr const char* usage = term::to_translate(R"(Usage: obilniny [OPTION]...
The harvest-line planner, a teaching calculator of agricultural machinery
management: it walks through the method of composing a machine line for
combine harvesting of cereals, then composes a harvest complex from a built-in
catalogue and shows its machine counts and costs for 1 to 15 combines, as a
table and as a graph. Its screens are in Slovak.

Options:
      --export FILE    when the run ends, write its tables and graphs to FILE
                       as a spreadsheet workbook (.xlsx)
      --report FILE    when the run ends, write them to FILE as a PDF report
      --title TEXT     the title line of the workbook and the report
      --terminal       run full-screen in this terminal (at least 80 x 24)
      --window         run in a window on the desktop
      --contrast WHICH high: the screen in a high-contrast palette (every
                       colour at least 4.5:1 against the black background);
                       normal (the default): the standard 16 colours
      --plain          plain mode: the screen's lines as text on standard
                       output, the answers as lines from standard input
      --record FILE    write every answer to the new scenario file FILE
      --replay FILE    give the answers of the scenario file FILE, then go on
                       from the keyboard
      --class FILE     make a class set instead of a run: a case of its own
                       for each student of the class file FILE, in the new
                       folder of --out DIR (--student ID: one student's alone)
      --help           show this help and exit
      --version        show the version and exit
Without --terminal, --window or --plain a window opens where a desktop is at
hand, the program runs in the terminal otherwise, and in plain mode where
neither can show the screen (TERM=dumb, no terminal).
The files of --export and --report are written however the run ends; their
folder is checked before the first question. Example:
  obilniny --export cvicenie.xlsx --report cvicenie.pdf --title "Jana, cv. 3"

Keys: every answer is one line ended with Enter; Ctrl+T shows or hides a key
guide on the bottom row; Ctrl+C ends the run (in the terminal, the text of the
last screen stays). In a window, F11 or Alt+Enter switches full screen, and
the last screen stays until a key is pressed.

Scenarios: a scenario file is plain text, a comment line "# scenario of
obilniny VERSION", then each answer on a line of its own (an empty line for
Enter alone), with its question above it in a line that begins with #. Edit
one by hand, or replay it and record the changed run:
  obilniny --replay lab1.scenario --record lab1b.scenario
  obilniny --replay lab1.scenario --plain > answers.txt

Class sets: --class makes a folder of scenarios, one for each student, their
links to the page (odkazy.txt) and the answer key (kluc.xlsx), and ends with
0, with 2 for a class file that is wrong or a folder that exists, and with 1
when the set cannot be made; the manual page tells the format.

Exit status: 0 when the program ends, 1 when a fault or Ctrl+C ends the run,
standard input ends before the run in plain mode, a file of --export or
--report cannot be written, or the last screen cannot be written to standard
output, 2 for a wrong command line, --window where no window opens or a
scenario file that cannot be read or made, 129 when the terminal goes away; a
signal ends the program as that signal, the terminal restored.
)");

}  // namespace

// Hands the command line, four settings and the planner's entry function to `term::start_program`,
// and returns its result as the exit status. No planner work is done here: `run_planner` is passed
// without being called, so the start-up code decides when, and whether, the screens run.
// `run_planner` takes no arguments and returns nothing, so this call gives it no options and it
// cannot report a status by returning. The options and exit codes in `usage` are plain text that
// nothing in this function checks, so a change in how either behaves needs the same change in that
// text.
int main(int argc, char* argv[]) {
  // The settings are designated initialisers, which C++ accepts only in the order the members are
  // declared: moving `.title` above `.usage` would stop the compile, and a member left out takes
  // its default. `usage` is a constexpr pointer at namespace scope, so what it points to has
  // static storage and stays valid for the whole run. `.name` is the bare word that the usage
  // examples type as the command, while `.title` is a longer phrase for people to read.
  // `.make_class_set` is handed over uncalled, like `run_planner`, so no class set is made merely
  // by reaching this line.
  return term::start_program(argc, argv,
                             {.usage = usage,
                              .title = "obilniny - zostavovanie strojovych liniek",
                              .name = "obilniny",
                              .make_class_set = classset::make_obilniny_set},
                             obilniny::run_planner);
}
