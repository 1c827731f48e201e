// SPDX-License-Identifier: MIT
#include "host/scenario_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "messages/messages.h"
#include "scenario/scenario.h"

namespace term {

std::variant<std::vector<std::string>, std::string> read_scenario_file(const std::string& path,
                                                                       std::string_view program) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return filled(translated("%s: cannot be read: %s"), {path, std::strerror(errno)});
  // One byte more than a scenario may have tells one that is too large,
  // without reading an endless one to its end.
  std::string text;
  std::array<char, 65536> chunk{};
  int error = 0;
  while (text.size() <= scenario::max_file_size) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (error != 0) return filled(translated("%s: cannot be read: %s"), {path, std::strerror(error)});
  auto read = scenario::parse(text, program);
  if (auto* bad = std::get_if<scenario::ReadError>(&read)) {
    // filled() takes its values as a list; a reason has at most a few.
    std::string reason = translated(bad->format.c_str());
    for (const auto& value : bad->values) {
      const std::size_t at = reason.find("%s");
      if (at == std::string::npos) break;
      reason.replace(at, 2, value);
    }
    return path + (bad->line == 0 ? "" : ":" + std::to_string(bad->line)) + ": " + reason;
  }
  return std::move(std::get<scenario::Scenario>(read).answers);
}

std::variant<std::unique_ptr<ScenarioRecording>, std::string> ScenarioRecording::create(
    const std::string& path, std::string_view program, std::string_view version) {
  // O_EXCL: a scenario that exists is never written over, whatever it is.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0 && errno == EEXIST) {
    return filled(
        translated("%s: exists already; a recording never writes over a file (give a new name)"),
        {path});
  }
  if (fd < 0) return filled(translated("%s: cannot be made: %s"), {path, std::strerror(errno)});
  std::unique_ptr<ScenarioRecording> recording(new ScenarioRecording(fd, path));
  if (const int error = recording->write_all(scenario::header(program, version)); error != 0) {
    // The file is this run's own, and holds nothing yet.
    ::unlink(path.c_str());
    return filled(translated("%s: cannot be made: %s"), {path, std::strerror(error)});
  }
  return recording;
}

ScenarioRecording::~ScenarioRecording() {
  ::close(fd_);
}

void ScenarioRecording::record(const Answer& answer) {
  if (!failure_.empty()) return;
  if (const int error = write_all(scenario::record_lines(answer)); error != 0) {
    failure_ = filled(translated("%s: the recording stopped after %s answers: %s"),
                      {path_, std::to_string(answers_), std::strerror(error)});
    return;
  }
  ++answers_;
}

int ScenarioRecording::write_all(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace term
