// SPDX-License-Identifier: MIT
// Bytes the terminal presentation writes for one whole session of a
// program, as a ratio to the characters the session prints.
//
// The session runs twice on the same keys: once on the scripted
// presentation, where the characters printed are counted at every key wait
// (what each row gained since the last wait, after scrolling, and a line end
// for each row begun), and once as the real program on an 80 x 25
// pseudo-terminal, whose output is counted byte by byte up to the end of
// the alternate screen. Graph screens are part of the session: the bytes of
// their drawn cells count, the cells themselves are no printed character.
//
//   session_bytes obilniny|plowcost PROGRAM KEYS-FILE [WALK-THROUGH-ANSWERS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comparison.h"
#include "planner.h"
#include "scripted/scripted.h"

namespace {

// The session's keys as the terminal sends them ("\r" for Enter): the
// answers of the keys file, each "<walk-through>" line replaced by the
// walk-through's answers.
std::string session_keys(const std::string& keys_file, const std::string& walk_through_file) {
  std::vector<std::string> walk_through;
  if (!walk_through_file.empty()) walk_through = term::read_answers(walk_through_file);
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

// The scripted presentation, counting at every key wait what was printed
// since the last one.
class CountingPresentation final : public term::Presentation {
 public:
  explicit CountingPresentation(const std::string& typed) : keys_(term::keys_for(typed)) {}

  void present(const term::ScreenModel& model) override {
    const auto scrolled = static_cast<int>(model.scroll_count() - scroll_count_);
    scroll_count_ = model.scroll_count();
    std::vector<std::string> before = rows_;
    if (scrolled > 0) {
      constexpr int view = term::ScreenModel::view_bottom;
      const int shift = std::min(scrolled, view);
      std::move(before.begin() + shift, before.begin() + view, before.begin());
      std::fill(before.begin() + view - shift, before.begin() + view, std::string());
    }
    for (int row = 1; row <= term::ScreenModel::rows; ++row) {
      const auto i = static_cast<std::size_t>(row - 1);
      rows_[i] = model.row_line(row);
      const std::string& now = rows_[i];
      const std::string& was = before[i];
      const auto common = static_cast<std::size_t>(
          std::mismatch(now.begin(), now.end(), was.begin(), was.end()).first - now.begin());
      printed_ += now.size() - common;
      if (was.empty() && !now.empty()) ++printed_;
    }
  }
  term::Key read_key() override {
    if (next_ == keys_.size()) throw term::ScriptExhausted();
    return keys_[next_++];
  }
  void beep() override {}
  void settle_and_discard_keys() override {}
  void restore() override {}

  std::size_t printed() const { return printed_; }

 private:
  std::vector<term::Key> keys_;
  std::size_t next_ = 0;
  std::vector<std::string> rows_ = std::vector<std::string>(term::ScreenModel::rows);
  std::uint64_t scroll_count_ = 0;
  std::size_t printed_ = 0;
};

// Runs a program on a new 80 x 25 pty without a display, types the keys
// once its first screen is up, and counts its output up to the end of the
// alternate screen (the last screen's text, written after it, is not the
// presentation's), the peak of its resident memory and whether it ended by
// itself with status 0. -1 bytes when no alternate screen ended.
//
// The peak of a forked child counts what it had resident before its exec:
// the pages of this process that the fork copied. The runs are therefore
// made while this process is still small, before the scripted session.
struct TerminalRun {
  long bytes = -1;
  long peak_kib = 0;
  bool exited = false;
};

TerminalRun terminal_run(const std::vector<const char*>& argv, const std::string& keys) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int fd = -1;
  const pid_t pid = ::forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::vector<char*> args(argv.size() + 1, nullptr);
    std::transform(argv.begin(), argv.end(), args.begin(),
                   [](const char* arg) { return const_cast<char*>(arg); });
    ::execvp(args[0], args.data());
    std::_Exit(127);
  }
  std::string out;
  bool typed = false;
  constexpr std::string_view screen_end = "\x1b[?1049l";
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, typed ? 10000 : 300);
    if (ready == 0 && !typed && !out.empty()) {
      // The first screen waits for a key: the whole session can be typed.
      for (std::size_t done = 0; done < keys.size();) {
        const ssize_t n = ::write(fd, keys.data() + done, keys.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
        // Keep reading, so that the program is never blocked on its output.
        char buf[65536];
        while (::poll(&p, 1, 0) > 0) {
          const ssize_t got = ::read(fd, buf, sizeof buf);
          if (got <= 0) break;
          out.append(buf, static_cast<std::size_t>(got));
        }
      }
      typed = true;
      continue;
    }
    if (ready <= 0) break;
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::kill(pid, SIGTERM);
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::close(fd);
  TerminalRun run;
  run.peak_kib = usage.ru_maxrss;
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const std::size_t end = out.find(screen_end);
  if (end != std::string::npos) run.bytes = static_cast<long>(end + screen_end.size());
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: %s obilniny|plowcost PROGRAM KEYS-FILE [WALK-THROUGH-ANSWERS]\n"
                 "(one typed line per line)\n",
                 argv[0]);
    return 2;
  }
  const std::map<std::string, std::function<void()>> programs = {
      {"obilniny", obilniny::run_planner},
      {"plowcost", plowcost::run_comparison},
  };
  const auto run_program = programs.find(argv[1]);
  if (run_program == programs.end()) {
    std::fprintf(stderr, "no program %s\n", argv[1]);
    return 2;
  }
  std::string keys;
  try {
    keys = session_keys(argv[3], argc == 5 ? argv[4] : "");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }

  // The program and the reference in turn, several times: the peaks are
  // medians. The reference is an ncurses dialog box on the same kind of
  // pty, typed the Enter that ends it.
  constexpr int peak_runs = 5;
  std::vector<long> peaks;
  std::vector<long> reference_peaks;
  long bytes = -1;
  for (int i = 0; i < peak_runs; ++i) {
    const TerminalRun run = terminal_run({argv[2]}, keys);
    if (run.bytes < 0) {
      std::fprintf(stderr, "the terminal session did not end normally\n");
      return 1;
    }
    bytes = run.bytes;
    peaks.push_back(run.peak_kib);
    const TerminalRun reference =
        terminal_run({"dialog", "--msgbox", "The end of the session.", "5", "40"}, "\r");
    if (!reference.exited) {
      std::fprintf(stderr, "dialog --msgbox did not end normally (is dialog installed?)\n");
      return 1;
    }
    reference_peaks.push_back(reference.peak_kib);
  }
  const auto median = [](std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]) / 1024.0;
  };
  const double peak = median(peaks);
  const double reference_peak = median(reference_peaks);

  CountingPresentation counting(keys);
  if (term::run(counting, run_program->second) != 0) {
    std::fprintf(stderr, "the scripted session did not end normally\n");
    return 1;
  }
  std::printf(
      "%s session: %zu characters printed, %ld bytes written: %.3f bytes per character; peak "
      "resident memory %.2f MiB (median of %d), dialog --msgbox %.2f MiB: %.2f times dialog's\n",
      argv[1], counting.printed(), bytes,
      static_cast<double>(bytes) / static_cast<double>(counting.printed()), peak, peak_runs,
      reference_peak, peak / reference_peak);
  return 0;
}
