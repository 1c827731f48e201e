// SPDX-License-Identifier: MIT
// What one typed key costs in the terminal, against `cat` in raw mode on a
// pseudo-terminal of its own, measured side by side in one run.
//
// The program under test runs on an 80 x 25 pty and waits at its first
// answer; `cat` runs on another pty behind `stty raw -echo`. Keys go to the
// two in turn, a digit and a Backspace one after the other so that the
// answer stays short: the time from writing a key to the first byte of its
// echo, and the processor time the process used (from the scheduler's
// account in /proc), are kept per key for each. The medians and the
// processor time per key are printed with their ratios to `cat`'s.
//
// Then the bytes the program writes for the editing keys in the middle of a
// typed line: Backspace, Del, Ins and a character typed in insert mode.
//
//   key_echo PROGRAM [KEYS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

// Starts `argv` on a new 80 x 25 pty, without a display to open a window on.
Child start(const std::vector<const char*>& argv) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  Child child;
  child.pid = ::forkpty(&child.fd, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (child.pid == 0) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::execvp(argv[0], const_cast<char* const*>(argv.data()));
    std::_Exit(127);
  }
  return child;
}

// Reads what arrives until nothing has come for `quiet_ms`; the bytes read.
std::size_t drain(int fd, int quiet_ms) {
  std::size_t total = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, quiet_ms) <= 0) return total;
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return total;
    total += static_cast<std::size_t>(n);
  }
}

// Processor time the process has used, in nanoseconds.
double cpu_ns(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

struct Echo {
  double seconds = 0;
  std::size_t bytes = 0;
};

// Writes a key and waits for the first byte of the answer, then takes the
// rest of it.
Echo send_key(const Child& child, std::string_view key) {
  const auto start_time = Clock::now();
  if (::write(child.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
    std::perror("write");
    std::exit(1);
  }
  pollfd p{child.fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) <= 0) {
    std::fprintf(stderr, "no echo within 5 s\n");
    std::exit(1);
  }
  char buf[65536];
  const ssize_t n = ::read(child.fd, buf, sizeof buf);
  Echo echo;
  echo.seconds = std::chrono::duration<double>(Clock::now() - start_time).count();
  echo.bytes = static_cast<std::size_t>(std::max<ssize_t>(n, 0)) + drain(child.fd, 20);
  return echo;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void stop(const Child& child) {
  ::kill(child.pid, SIGTERM);
  drain(child.fd, 100);
  ::waitpid(child.pid, nullptr, 0);
  ::close(child.fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [KEYS]\n", argv[0]);
    return 2;
  }
  const int keys = argc > 2 ? std::atoi(argv[2]) : 400;

  const Child program = start({argv[1], nullptr});
  const Child cat = start({"sh", "-c", "stty raw -echo; exec cat", nullptr});
  // The program's first screen is up when it has been quiet for a while.
  drain(program.fd, 500);
  drain(cat.fd, 200);

  std::vector<double> program_times;
  std::vector<double> cat_times;
  std::size_t program_bytes = 0;
  const double program_cpu0 = cpu_ns(program.pid);
  const double cat_cpu0 = cpu_ns(cat.pid);
  for (int i = 0; i < keys; ++i) {
    const std::string_view key = i % 2 == 0 ? "7" : "\x7f";
    const Echo p = send_key(program, key);
    const Echo c = send_key(cat, key);
    program_times.push_back(p.seconds);
    cat_times.push_back(c.seconds);
    program_bytes += p.bytes;
  }
  const double program_cpu = (cpu_ns(program.pid) - program_cpu0) / keys;
  const double cat_cpu = (cpu_ns(cat.pid) - cat_cpu0) / keys;

  const double program_median = median(program_times);
  const double cat_median = median(cat_times);
  std::printf("key to echo, median of %d keys: program %.1f us, cat %.1f us: %.2f times cat\n",
              keys, program_median * 1e6, cat_median * 1e6, program_median / cat_median);
  std::printf("processor time per key: program %.1f us, cat %.1f us: %.2f times cat\n",
              program_cpu / 1e3, cat_cpu / 1e3, program_cpu / cat_cpu);
  std::printf("bytes written per key (a digit, a Backspace at the end of the answer): %.1f\n",
              static_cast<double>(program_bytes) / keys);

  // The editing keys in the middle of a line: "12345678", the cursor on the
  // "5", then each key once.
  send_key(program, "12345678");
  for (int i = 0; i < 4; ++i) send_key(program, "\x1b[D");
  struct EditKey {
    const char* name;
    std::string_view bytes;
  };
  const EditKey edits[] = {
      {"Backspace", "\x7f"}, {"Del", "\x1b[3~"}, {"Ins", "\x1b[2~"}, {"a digit inserted", "9"}};
  std::printf("bytes written for an editing key in the middle of an answer:");
  for (const EditKey& edit : edits) {
    std::printf(" %s %zu;", edit.name, send_key(program, edit.bytes).bytes);
  }
  std::printf("\n");

  stop(program);
  stop(cat);
  return 0;
}
