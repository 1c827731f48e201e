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
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "display/ansi_terminal.h"
#include "display/scripted.h"
#include "planner.h"

namespace {

// The session's keys as the terminal sends them ("\r" for Enter): the
// answers of the keys file, each "<walk-through>" line replaced by the
// walk-through's answers.
std::string session_keys(const char* keys_file, const char* walk_through_file) {
  const std::vector<std::string> walk_through = term::read_answers(walk_through_file);
  std::vector<std::string> answers;
  for (const std::string& line : term::read_answers(keys_file)) {
    if (line == "<walk-through>") {
      answers.insert(answers.end(), walk_through.begin(), walk_through.end());
    } else {
      answers.push_back(line);
    }
  }
  return term::typed_answers(answers);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s KEYS-FILE WALK-THROUGH-ANSWERS (one typed line per line)\n",
                 argv[0]);
    return 2;
  }
  std::string keys;
  try {
    keys = session_keys(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }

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
