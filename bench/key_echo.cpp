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
// Then a paste of 10,000 lines into the first answer, as a terminal in
// bracketed paste mode sends it (ESC [ 200 ~, a digit and a line feed per
// line, ESC [ 201 ~), with Ctrl+T after it, whose key guide on row 25 tells
// that the program has taken the whole paste; `cat` gets the same bytes
// and has taken them when the Ctrl+T comes back. For each, a fresh program
// (its answer empty) and the same cat in turn, several times: the median
// time from the first byte written to the last byte that tells, and what
// the program's process did meanwhile (its read and write system calls,
// from /proc).
//
//   key_echo PROGRAM [KEYS]
#include <fcntl.h>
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

// The read and write system calls the process has made so far.
struct Calls {
  long reads = 0;
  long writes = 0;
};
Calls calls(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  Calls got;
  std::string name;
  long value = 0;
  while (in >> name >> value) {
    if (name == "syscr:") got.reads = value;
    if (name == "syscw:") got.writes = value;
  }
  return got;
}

// Writes `bytes` while reading what comes back, until `done` is in what came
// back since the first byte was written; the seconds that took.
double paste_until(const Child& child, std::string_view bytes, std::string_view done) {
  const int flags = ::fcntl(child.fd, F_GETFL);
  ::fcntl(child.fd, F_SETFL, flags | O_NONBLOCK);
  std::string back;
  std::size_t sent = 0;
  const auto start_time = Clock::now();
  while (back.find(done) == std::string::npos) {
    pollfd p{child.fd, static_cast<short>(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, 5000) <= 0) {
      std::fprintf(stderr, "the paste was not taken within 5 s\n");
      std::exit(1);
    }
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = ::write(child.fd, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    if ((p.revents & POLLIN) != 0) {
      char buf[65536];
      const ssize_t n = ::read(child.fd, buf, sizeof buf);
      if (n > 0) back.append(buf, static_cast<std::size_t>(n));
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start_time).count();
  ::fcntl(child.fd, F_SETFL, flags);
  return seconds;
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

  // The paste: 10,000 lines, each a digit and a line feed (which the editor
  // ignores), and Ctrl+T.
  std::string paste = "\x1b[200~";
  for (int line = 0; line < 10'000; ++line) paste += "7\n";
  paste += "\x1b[201~\x14";
  constexpr int pastes = 15;
  std::vector<double> paste_times;
  std::vector<double> cat_paste_times;
  std::vector<double> paste_reads;
  std::vector<double> paste_writes;
  std::vector<double> paste_cpu;
  for (int i = 0; i < pastes; ++i) {
    const Child fresh = start({argv[1], nullptr});
    drain(fresh.fd, 500);
    const Calls before = calls(fresh.pid);
    const double cpu_before = cpu_ns(fresh.pid);
    paste_times.push_back(paste_until(fresh, paste, "hotovo"));
    drain(fresh.fd, 50);
    paste_cpu.push_back(cpu_ns(fresh.pid) - cpu_before);
    const Calls after = calls(fresh.pid);
    paste_reads.push_back(static_cast<double>(after.reads - before.reads));
    paste_writes.push_back(static_cast<double>(after.writes - before.writes));
    stop(fresh);
    cat_paste_times.push_back(paste_until(cat, paste, "\x14"));
  }
  const double paste_median = median(paste_times);
  const double cat_paste_median = median(cat_paste_times);
  std::printf(
      "a paste of 10,000 lines (%zu bytes), median of %d: program %.2f ms, cat %.2f ms: %.2f times "
      "cat; the program's processor time %.2f ms, its read and write calls %.0f and %.0f\n",
      paste.size(), pastes, paste_median * 1e3, cat_paste_median * 1e3,
      paste_median / cat_paste_median, median(paste_cpu) / 1e6, median(paste_reads),
      median(paste_writes));

  stop(cat);
  return 0;
}
