#include "display/host.h"

#include <iostream>
#include <memory>
#include <system_error>

#include "display/ansi_terminal.h"

namespace term {

int run_on_host(const std::function<void()>& program, const RunSettings& settings) {
  std::unique_ptr<AnsiTerminal> terminal;
  try {
    terminal = std::make_unique<AnsiTerminal>();
  } catch (const std::system_error& error) {
    std::cerr << "This program needs a terminal to run in: " << error.what() << ".\n";
    return 1;
  }
  return run(*terminal, program, settings);
}

}  // namespace term
