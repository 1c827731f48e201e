// SPDX-License-Identifier: MIT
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
      --terminal       run full-screen in this terminal (at least 80 x 24)
      --window         run in a window on the desktop
      --contrast WHICH high: the screen in a high-contrast palette (every
                       colour at least 4.5:1 against the black background);
                       normal (the default): the standard 16 colours
      --help           show this help and exit
      --version        show the version and exit
Without --terminal or --window a window opens where a desktop is at hand,
and the program runs in the terminal otherwise.

Keys: every answer is one line ended with Enter; Ctrl+T shows or hides a key
guide on the bottom row; Ctrl+C ends the run (in the terminal, the text of the
last screen stays). In a window, F11 or Alt+Enter switches full screen, and
the last screen stays until a key is pressed.

Exit status: 0 when the program ends, 1 when a fault or Ctrl+C ends the run,
there is neither a terminal nor a desktop, or the last screen cannot be
written to standard output, 2 for a wrong command line or --window where no
window opens, 129 when the terminal goes away; a signal ends the program as
that signal, the terminal restored.
)");

}  // namespace

int main(int argc, char* argv[]) {
  return term::start_program(argc, argv,
                             {.usage = usage, .title = "obilniny - zostavovanie strojovych liniek"},
                             obilniny::run_planner);
}
