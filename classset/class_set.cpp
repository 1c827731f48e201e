// SPDX-License-Identifier: MIT
#include "classset/class_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "classset/answer_key.h"
#include "classset/class_file.h"
#include "classset/links.h"
#include "classset/new_folder.h"
#include "messages/messages.h"
#include "obilniny/planner.h"
#include "plowcost/comparison.h"
#include "scenario/scenario.h"
#if AGROMACH_WORKBOOK
#include "workbook/workbook.h"
#endif

namespace classset {

namespace {

using term::filled;
using term::translated;

constexpr int usage_status = 2;

// The answer key's file in the set, and the file of links.
constexpr const char* key_name = "kluc.xlsx";
constexpr const char* links_name = "odkazy.txt";

// One line on standard error, after the program's name.
void say(std::string_view program, const std::string& line) {
  std::fputs((std::string(program) + ": " + line + "\n").c_str(), stderr);
}

// A failure of the set, after which nothing of it stays.
struct SetFailure {
  std::string message;
};

std::string system_error(const char* format, std::initializer_list<std::string_view> values) {
  return filled(translated(format), values);
}

// The folder the set is written into before it becomes DIR: hidden, beside
// DIR, so that the rename is one step on one file system.
class Workshop {
 public:
  explicit Workshop(const std::string& out) : out_(out) {
    const std::size_t slash = out.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : out.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? out : out.substr(slash + 1);
    std::string pattern = parent + (parent.ends_with('/') ? "" : "/") + "." + base + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw SetFailure{system_error(term::to_translate("%s: the folder cannot be made: %s"),
                                    {out, std::strerror(errno)})};
    }
    path_ = pattern;
    parent_ = parent;
  }
  ~Workshop() {
    if (path_.empty()) return;
    for (const std::string& name : files_) ::unlink((path_ + "/" + name).c_str());
    ::rmdir(path_.c_str());
  }
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  // A new file of the set, written whole (to the disk at finish()).
  void write(const std::string& name, std::string_view text) {
    const std::string path = path_ + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) fail_on(name);
    files_.push_back(name);
    while (!text.empty()) {
      const ssize_t n = ::write(fd, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        ::close(fd);
        fail_on(name);
      }
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) fail_on(name);
  }

  // The path of a new file of the set that another writes (the workbook);
  // it is taken away with the rest when the set fails.
  std::string reserve(const std::string& name) {
    files_.push_back(name);
    return path_ + "/" + name;
  }

  // The folder becomes DIR, with the permissions a new folder gets; DIR
  // made meanwhile by someone else is not replaced.
  void finish() {
    // Every file on the disk before the set has its name: one flush of
    // the file system for them all, where a flush each costs milliseconds
    // apiece.
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::syncfs(folder) != 0) {
      const int error = errno;
      if (folder >= 0) ::close(folder);
      throw SetFailure{system_error(term::to_translate("%s: cannot be written: %s"),
                                    {out_, std::strerror(error)})};
    }
    ::close(folder);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int error =
        ::chmod(path_.c_str(), 0777 & ~mask) != 0 ? errno : rename_to_new_name(path_, out_);
    if (error != 0) {
      throw SetFailure{system_error(term::to_translate("%s: the set cannot be put there: %s"),
                                    {out_, std::strerror(error)})};
    }
    path_.clear();
    // The rename itself on the disk.
    const int parent = ::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
      ::fsync(parent);
      ::close(parent);
    }
  }

 private:
  [[noreturn]] void fail_on(const std::string& name) const {
    throw SetFailure{system_error(term::to_translate("%s: cannot be written: %s"),
                                  {out_ + "/" + name, std::strerror(errno)})};
  }

  std::string out_;
  std::string path_;
  std::string parent_;
  std::vector<std::string> files_;
};

// The signals that end a process are held back while the set is made, so
// that whatever ends it leaves no hidden half-made folder; each acts once
// the set is there or gone.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_{};
};

// The day the set is made, as the key dates it.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::array<char, 16> text{};
  if (::localtime_r(&now, &local) != nullptr) {
    std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
  }
  return text.data();
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

// The answers of the scenario as written, read back as --replay reads it.
std::vector<std::string> answers_of(const ProgramRun& program, const std::string& scenario) {
  return std::get<scenario::Scenario>(scenario::parse(scenario, program.name)).answers;
}

// The run of the answer key: the scenario's answers, then the answers after
// the student's part, in plain mode.
results::Record replay_in_plain_mode(const ProgramRun& program, std::vector<std::string> answers,
                                     const std::vector<std::string>& lines) {
  answers.insert(answers.end(), lines.begin() + static_cast<std::ptrdiff_t>(answers.size()),
                 lines.end());
  return run_plain(program, answers).results;
}

void write_key(Workshop& workshop, const std::vector<KeyRow>& key, const ProgramRun& program,
               const SetRequest& request) {
  const std::string path = workshop.reserve(key_name);
  const std::string slash = request.class_file.substr(request.class_file.rfind('/') + 1);
  const results::Record record =
      key_record(key, filled("Kluc: %s", {slash}), std::string(program.name),
                 std::string(program.version), request.date);
#if AGROMACH_WORKBOOK
  const std::string why = workbook::write_workbook(record, path);
#else
  // Not reached: a build without workbooks makes no set.
  const std::string why = "no workbooks";
#endif
  if (!why.empty()) {
    throw SetFailure{
        filled("%s: %s", {without_trailing_slashes(request.out) + "/" + key_name, why})};
  }
}

std::string case_failure(const Student& student, const CaseRunError& error) {
  std::vector<std::string_view> values(error.values().begin(), error.values().end());
  std::string why = translated(error.what());
  for (const std::string_view value : values) {
    const std::size_t at = why.find("%s");
    if (at == std::string::npos) break;
    why.replace(at, 2, value);
  }
  return filled(translated(term::to_translate("student %s (line %s): %s")),
                {student.identifier, std::to_string(student.line), why});
}

}  // namespace

int make_class_set(const ProgramRun& program, const SetRequest& request) {
  ClassFile file;
  try {
    file = load_class_file(request.class_file, program.program);
  } catch (const ClassFileError& error) {
    say(program.name, error.what());
    return usage_status;
  }
  std::vector<const Student*> students;
  if (request.student) {
    const Student* one = file.find_student(*request.student);
    if (one == nullptr) {
      say(program.name, filled(translated(term::to_translate("%s names no student '%s'")),
                               {request.class_file, *request.student}));
      return usage_status;
    }
    students.push_back(one);
  } else {
    for (const Student& student : file.students) students.push_back(&student);
  }
  const std::string out = without_trailing_slashes(request.out);
  struct stat found {};
  if (::lstat(out.c_str(), &found) == 0) {
    say(program.name, filled(translated(term::to_translate(
                                 "%s exists already: a class set is made in a folder of its own")),
                             {out}));
    return usage_status;
  }

#if AGROMACH_WORKBOOK
  if (const std::string missing = workbook::library_missing(); !missing.empty()) {
    say(program.name, filled("%s: %s", {key_name, missing}));
    return 1;
  }
#else
  say(program.name,
      filled(translated(term::to_translate("%s: this build of the program writes no workbooks")),
             {key_name}));
  return 1;
#endif

  const HeldSignals held;
  try {
    Workshop workshop(out);
    std::vector<StudentCase> cases;
    cases.reserve(students.size());
    std::vector<KeyRow> key;
    std::vector<StudentLink> links;
    for (const Student* student : students) {
      try {
        cases.push_back(draw_case(file, *student));
        const CaseAnswers answers = case_answers(program.program, cases.back(), file.typed_data);
        const std::vector<std::string> lines = typed_lines(program, answers);
        const std::string scenario = make_scenario(program, lines, answers.scenario_length);
        workshop.write(student->identifier + ".scenario", scenario);
        links.push_back({student, answers_of(program, scenario)});
        key.push_back({&cases.back(), replay_in_plain_mode(program, links.back().answers, lines)});
      } catch (const CaseRunError& error) {
        throw SetFailure{case_failure(*student, error)};
      }
    }
    workshop.write(links_name, links_file(file.page, program.name, links));
    write_key(workshop, key, program, request);
    workshop.finish();
  } catch (const SetFailure& failure) {
    say(program.name, failure.message);
    return 1;
  }
  return 0;
}

int make_obilniny_set(const std::string& class_file, const std::string& out,
                      const std::optional<std::string>& student) {
  return make_class_set({Program::obilniny, "obilniny", AGROMACH_VERSION, obilniny::run_planner},
                        {class_file, out, student, today()});
}

int make_plowcost_set(const std::string& class_file, const std::string& out,
                      const std::optional<std::string>& student) {
  return make_class_set({Program::plowcost, "plowcost", AGROMACH_VERSION, plowcost::run_comparison},
                        {class_file, out, student, today()});
}

}  // namespace classset
