/*
 * Picks where the program runs: in a window if one opens, otherwise in the terminal, and passes on
 * the exit status of run.
 */
#include "display/host.h"

#include <cerrno>
#include <iostream>
#include <memory>
#include <system_error>

#include "display/ansi_terminal.h"
#if AGROMACH_WINDOW
#include "display/window.h"
#endif

namespace term {

int run_on_host(const std::function<void()>& program, const RunSettings& settings) {
#if AGROMACH_WINDOW
  if (const auto window = WindowPresentation::open(program_invocation_short_name)) {
    return run(*window, program, settings);
  }
#endif
  // Declared outside the try, so the handler covers only opening the terminal and not a
  // system_error from run.
  std::unique_ptr<AnsiTerminal> terminal;
  try {
    terminal = std::make_unique<AnsiTerminal>();
  } catch (const std::system_error& error) {
    std::cerr << "This program needs a terminal or a desktop window to run in: " << error.what()
              << ".\n";
    return 1;
  }
  return run(*terminal, program, settings);
}

}  // namespace term
