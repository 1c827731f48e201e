// SPDX-License-Identifier: MIT
// What the files of a run's results cost, beside the same run without
// them: a long run of each program on the scripted presentation (plowcost:
// the built-in sets at every price step from 200000 to 950000 Sk, each
// table with its graph; obilniny: the walk-through and five complexes, each
// with its graph), once alone and once recording its results and writing
// the workbook and the report, each in a child process of its own. Prints
// the wall time, the peak resident memory and their ratios, the time of the
// files alone, and the files' sizes.
//
//   results_files [FOLDER] [WALK-THROUGH-ANSWERS]   (files go to FOLDER, /tmp by default)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "comparison.h"
#include "host/result_files.h"
#include "planner.h"
#include "results/results.h"
#include "scripted/scripted.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Measured {
  double run_ms = 0;    // the run, with its recording where there is one
  double files_ms = 0;  // writing both files
  long peak_kib = 0;
};

std::string plowcost_keys() {
  std::string keys = "\r\r\r1\r";
  for (int c1 = 200000; c1 <= 950000; c1 += 50000) {
    keys += std::to_string(c1) + "\r1\r\r1\r";         // the table, its pause, the graph
    keys += c1 < 950000 ? std::string("1\r") : "0\r";  // another price, or the end
  }
  return keys;
}

std::string obilniny_keys(const std::string& walk_through) {
  std::string keys = term::typed_answers(term::read_answers(walk_through));
  const char* complexes[] = {"1\r1\r1\r3\r", "2\r2\r2\r5\r", "3\r3\r3\r8\r", "1\r2\r4\r2\r",
                             "3\r1\r5\r10\r"};
  for (int i = 0; i < 5; ++i) {
    keys += complexes[i];
    keys += "\r1\r\r";                 // the table's pause, the graph and its pause
    keys += i < 4 ? "1\r" : "0\r0\r";  // change the composition, or no change and no restart
  }
  return keys;
}

// One run in a child process; what it measured comes back through a pipe.
Measured in_child(const std::function<Measured()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) std::perror("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const Measured m = work();
    [[maybe_unused]] const ssize_t n = ::write(fds[1], &m, sizeof m);
    ::_exit(0);
  }
  ::close(fds[1]);
  Measured m;
  [[maybe_unused]] const ssize_t n = ::read(fds[0], &m, sizeof m);
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  m.peak_kib = usage.ru_maxrss;
  return m;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Measured run_alone(const std::string& keys, const std::function<void()>& program) {
  term::ScriptedPresentation display(term::keys_for(keys));
  const auto start = Clock::now();
  term::run_scripted(display, program);
  return {ms_since(start), 0, 0};
}

Measured run_with_files(const std::string& keys, const std::function<void()>& program,
                        const std::string& name, const std::string& folder) {
  term::ScriptedPresentation display(term::keys_for(keys));
  results::Recording recording(name, "bench");
  term::RunSettings settings;
  settings.answer_given = [](const term::Answer& a) { results::answer(a.question, a.line); };
  const auto start = Clock::now();
  term::run_scripted(display, program, settings);
  const double run_ms = ms_since(start);
  const auto files_start = Clock::now();
  const term::ResultFiles files{folder + "/" + name + "_bench.xlsx",
                                folder + "/" + name + "_bench.pdf"};
  for (const std::string& problem : term::write_result_files(files, recording.record())) {
    std::fprintf(stderr, "%s\n", problem.c_str());
  }
  return {run_ms, ms_since(files_start), 0};
}

long size_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void compare(const char* name, const std::string& keys, const std::function<void()>& program,
             const std::string& folder) {
  // The first of each pair warms the disk cache and the libraries' files.
  in_child([&] { return run_with_files(keys, program, name, folder); });
  const Measured alone = in_child([&] { return run_alone(keys, program); });
  const Measured with = in_child([&] { return run_with_files(keys, program, name, folder); });
  const double total = with.run_ms + with.files_ms;
  std::printf(
      "%s: run alone %.1f ms, %ld KiB peak; with its files %.1f ms (%.2fx; the files %.1f ms), "
      "%ld KiB peak (%.2fx); workbook %ld bytes, report %ld bytes\n",
      name, alone.run_ms, alone.peak_kib, total, total / alone.run_ms, with.files_ms, with.peak_kib,
      static_cast<double>(with.peak_kib) / static_cast<double>(alone.peak_kib),
      size_of(folder + "/" + name + "_bench.xlsx"), size_of(folder + "/" + name + "_bench.pdf"));
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const std::string walk_through =
      argc > 2 ? argv[2] : AGROMACH_SOURCE "/tests/fixtures/obilniny_walkthrough_answers.txt";
  compare("plowcost", plowcost_keys(), plowcost::run_comparison, folder);
  compare("obilniny", obilniny_keys(walk_through), obilniny::run_planner, folder);
  return 0;
}
