// SPDX-License-Identifier: MIT
// A whole session of the planner replayed from its scenario in plain mode,
// against the same run's arithmetic alone, measured side by side in one
// run: wall time and peak resident memory of each as a process of its own.
//
// The session is the walk-through's answers, a complex with its table and
// no graph, and the end. The replay is the real program, `--replay FILE
// --plain` with standard input and output on /dev/null: the file read and
// checked, every answer through the editor, every screen line written. The
// reference is this program again, running the same answers in process on
// a presentation that shows nothing and keeps no line: the planner's
// screens and computations alone, no file, no plain mode.
//
//   replay_plain OBILNINY WALK-THROUGH-ANSWERS [RUNS]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "planner.h"
#include "scenario/scenario.h"
#include "scripted/scripted.h"

namespace {

// Shows nothing: the keys of the answers, then the end of the run.
class Unseen final : public term::Presentation {
 public:
  explicit Unseen(const std::vector<std::string>& answers) {
    const auto keys = term::keys_for(term::typed_answers(answers));
    keys_.assign(keys.begin(), keys.end());
  }
  void present(const term::ScreenModel&) override {}
  term::Key read_key() override {
    if (keys_.empty()) throw term::DisplayClosed{1};
    const term::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void beep() override {}
  void settle_and_discard_keys() override {}
  void restore() override {}

 private:
  std::deque<term::Key> keys_;
};

std::vector<std::string> session(const std::string& walk_through_file) {
  std::vector<std::string> answers = term::read_answers(walk_through_file);
  for (const char* more : {"2", "2", "2", "5", "", "0", "0", "0"}) answers.emplace_back(more);
  return answers;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::strcmp(argv[1], "--reference") == 0) {
    Unseen display(session(argv[2]));
    return term::run(display, obilniny::run_planner);
  }
  if (argc < 3) {
    std::fputs("usage: replay_plain OBILNINY WALK-THROUGH-ANSWERS [RUNS]\n", stderr);
    return 2;
  }
  const std::string program = argv[1];
  const std::string answers_file = argv[2];
  const int runs = argc > 3 ? std::atoi(argv[3]) : 21;

  char folder[] = "/tmp/replay_plain.XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  const std::string scenario_file = std::string(folder) + "/session.scenario";
  {
    std::ofstream file(scenario_file);
    file << scenario::header("obilniny", "bench");
    for (const auto& answer : session(answers_file)) {
      file << scenario::record_lines(term::Answer{"", answer});
    }
  }

  const std::string self = "/proc/self/exe";
  char self_path[4096] = {};
  if (::readlink(self.c_str(), self_path, sizeof self_path - 1) <= 0) return 1;
  const std::vector<std::string> replay = {program, "--replay", scenario_file, "--plain"};
  const std::vector<std::string> reference = {self_path, "--reference", answers_file};

  std::vector<double> replay_times;
  std::vector<double> reference_times;
  long replay_peak = 0;
  long reference_peak = 0;
  for (int i = 0; i < runs; ++i) {
    const bench::Measured r = bench::measure(replay);
    const bench::Measured a = bench::measure(reference);
    if (r.status != 0 || a.status != 0) {
      std::fprintf(stderr, "replay_plain: a run ended with %d (replay), %d (reference)\n", r.status,
                   a.status);
      return 1;
    }
    replay_times.push_back(r.seconds);
    reference_times.push_back(a.seconds);
    replay_peak = std::max(replay_peak, r.peak_kib);
    reference_peak = std::max(reference_peak, a.peak_kib);
  }
  std::remove(scenario_file.c_str());
  ::rmdir(folder);

  const double replay_ms = bench::median(replay_times) * 1000;
  const double reference_ms = bench::median(reference_times) * 1000;
  std::printf(
      "walk-through replayed in plain mode: %.2f ms, peak %.2f MiB; "
      "its arithmetic alone: %.2f ms, peak %.2f MiB; ratio %.2f (time), %.2f (memory); "
      "median of %d runs\n",
      replay_ms, static_cast<double>(replay_peak) / 1024, reference_ms,
      static_cast<double>(reference_peak) / 1024, replay_ms / reference_ms,
      static_cast<double>(replay_peak) / static_cast<double>(reference_peak), runs);
  return 0;
}
