// SPDX-License-Identifier: MIT
// A class set of 200 students made by the real program, beside one plain
// replay of one student's scenario by the same program, measured side by
// side in one run: wall time and peak resident memory of each as a process
// of its own, and their ratio (what a set costs in plain replays).
//
// The set is `PROGRAM --class FILE --out DIR`: the class file read, each
// student's case drawn, run into its scenario and replayed to the run's end
// in plain mode for the key, the links and the key written, the folder
// flushed and renamed. plowcost's class file types all 28 values (C1 and W1
// in ranges, the rest within 10 % of the built-in data); obilniny's varies
// the walk-through and the composition. The reference is `PROGRAM --replay
// ID.scenario --plain` of one student of that set, the rest of the run's
// answers on standard input, as the key's run of the student goes.
//
//   class_set OBILNINY PLOWCOST [RUNS]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

constexpr int students = 200;

struct Program {
  const char* name;
  std::string binary;
  // The values of the class file.
  const char* values;
  // What the key's run answers after a student's scenario.
  const char* rest;
};

std::string class_file(const Program& program) {
  std::string text = std::string("seed bench-") + program.name + "\n" + program.values;
  for (int i = 1; i <= students; ++i) {
    text += "student s" + std::to_string(i) + " Student " + std::to_string(i) + "\n";
  }
  return text;
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Makes one set and one replay after the other, `runs` times; false when a
// run fails.
bool measure_program(const Program& program, const std::string& folder, int runs) {
  const std::string classes = folder + "/" + program.name + ".txt";
  const std::string rest = folder + "/" + program.name + ".rest";
  write(classes, class_file(program));
  write(rest, program.rest);
  std::vector<double> set_times;
  std::vector<double> replay_times;
  long set_peak = 0;
  long replay_peak = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string out = folder + "/" + program.name + "-set";
    const bench::Measured set = bench::measure({program.binary, "--class", classes, "--out", out});
    const bench::Measured replay =
        bench::measure({program.binary, "--replay", out + "/s100.scenario", "--plain"}, rest);
    if (set.status != 0 || replay.status != 0) {
      std::fprintf(stderr, "class_set: %s ended with %d (the set), %d (the replay)\n", program.name,
                   set.status, replay.status);
      return false;
    }
    set_times.push_back(set.seconds);
    replay_times.push_back(replay.seconds);
    set_peak = std::max(set_peak, set.peak_kib);
    replay_peak = std::max(replay_peak, replay.peak_kib);
    if (std::system(("rm -rf '" + out + "'").c_str()) != 0) return false;
  }
  const double set_ms = bench::median(set_times) * 1000;
  const double replay_ms = bench::median(replay_times) * 1000;
  std::printf(
      "%s: a set of %d students %.1f ms (%.2f ms a student), peak %.2f MiB; one plain replay "
      "%.2f ms, peak %.2f MiB; ratio %.1f (time), %.2f (memory); median of %d runs\n",
      program.name, students, set_ms, set_ms / students, static_cast<double>(set_peak) / 1024,
      replay_ms, static_cast<double>(replay_peak) / 1024, set_ms / replay_ms,
      static_cast<double>(set_peak) / static_cast<double>(replay_peak), runs);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: class_set OBILNINY PLOWCOST [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  char folder[] = "/tmp/class_set_bench.XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  const std::vector<Program> programs{
      {"obilniny", argv[1],
       "S 800 to 1500 step 50\nD 8 10 12\ncombine 1 2 3\nvehicle 1 2 3\nstraw 1 to 5 step 1\n"
       "J 2 to 10 step 0.5\n",
       "\n1\n\n0\n0\n"},
      {"plowcost", argv[2],
       "C1 300000 to 900000 step 10000\nW1 0.8 to 1.2 step 0.05\ntyped within 10%\n",
       "1\n\n1\n0\n"},
  };
  bool ok = true;
  for (const Program& program : programs) ok = measure_program(program, folder, runs) && ok;
  return std::system(("rm -rf '" + std::string(folder) + "'").c_str()) == 0 && ok ? 0 : 1;
}
