// SPDX-License-Identifier: MIT
// The scenario files of --replay and --record (scenario/scenario.h has their
// lines). A file is read whole before the run, so that a bad one stops it
// before it begins, and is never written to; a recording is a new file,
// never one that exists, and each answer goes into it as it is given.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/answers.h"

namespace term {

// The answers of the scenario file `path` for `program`, or why there are
// none, in one line that names the file (and the line that shows it).
std::variant<std::vector<std::string>, std::string> read_scenario_file(const std::string& path,
                                                                       std::string_view program);

class ScenarioRecording {
 public:
  // Makes the file with its first line; or why not, in one line that names
  // it (a file that exists is refused).
  static std::variant<std::unique_ptr<ScenarioRecording>, std::string> create(
      const std::string& path, std::string_view program, std::string_view version);
  ~ScenarioRecording();
  ScenarioRecording(const ScenarioRecording&) = delete;
  ScenarioRecording& operator=(const ScenarioRecording&) = delete;

  // Writes the answer to the file at once, so that whatever ends the run
  // later keeps it. After a failed write nothing more is written.
  void record(const Answer& answer);
  // Why the recording stopped, naming the file; empty while it goes on.
  const std::string& failure() const { return failure_; }

 private:
  ScenarioRecording(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // 0, or the error that stopped the write.
  int write_all(std::string_view text);

  int fd_;
  std::string path_;
  std::size_t answers_ = 0;
  std::string failure_;
};

}  // namespace term
