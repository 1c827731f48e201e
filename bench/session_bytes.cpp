// Bytes the terminal presentation writes for one whole session of a
// program, as a ratio to the characters the session prints.
//
// The session runs twice on the same keys: once on the scripted
// presentation, whose transcript gives the characters printed (every line
// with its line end), and once on the terminal presentation over a
// pseudo-terminal, whose output is counted byte by byte.
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "display/ansi_terminal.h"
#include "display/scripted.h"
#include "planner.h"

namespace {

// Keys as the terminal sends them: "\r" for Enter.
std::string read_keys(const char* path) {
  std::ifstream in(path);
  std::string keys;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('#')) continue;
    keys += line;
    keys += '\r';
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KEYS-FILE (one typed line per line)\n", argv[0]);
    return 2;
  }
  const std::string keys = read_keys(argv[1]);

  term::ScriptedPresentation scripted(term::keys_for(keys));
  if (term::run_scripted(scripted, obilniny::run_planner) != 0) {
    std::fprintf(stderr, "the scripted session did not end normally\n");
    return 1;
  }
  std::size_t printed = 0;
  std::size_t lines = 0;
  for (const auto& line : scripted.transcript()) {
    printed += line.size() + 1;
    ++lines;
  }

  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  std::atomic<std::size_t> bytes{0};
  std::thread drain([&] {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      bytes += static_cast<std::size_t>(n);
    }
  });
  int status = 0;
  {
    term::AnsiTerminalOptions options;
    options.handle_signals = false;
    term::AnsiTerminal terminal(slave, options);
    [[maybe_unused]] const ssize_t n = ::write(master, keys.data(), keys.size());
    status = term::run(terminal, obilniny::run_planner);
  }
  // The presentation closed the terminal side: the drain ends at its EOF.
  drain.join();
  ::close(master);
  if (status != 0) {
    std::fprintf(stderr, "the terminal session did not end normally (%d)\n", status);
    return 1;
  }
  std::printf(
      "obilniny session: %zu lines, %zu characters printed, %zu bytes written: %.2f bytes "
      "per character\n",
      lines, printed, bytes.load(),
      static_cast<double>(bytes.load()) / static_cast<double>(printed));
  return 0;
}
