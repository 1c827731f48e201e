// SPDX-License-Identifier: MIT
// A class set made on disk: `PROGRAM --class FILE --out DIR [--student ID]`.
//
// DIR is a new folder; it receives one scenario per student, ID.scenario,
// which opens the program at the first question the student must answer
// (classset/case_answers.h), the file of links odkazy.txt, the address
// of each student's case in the web page (classset/links.h), and the answer
// key kluc.xlsx (classset/answer_key.h): each scenario as written, read back and replayed
// to the run's end in plain mode, as `--replay ID.scenario --plain` runs
// it, so that a case the program cannot run through is found before
// anything is handed out. Everything is written into a hidden folder beside
// DIR, which is renamed to DIR when all of it is written: a set that fails
// leaves nothing behind, and a folder that exists is never written into.
// With --student the set holds that student's files alone, the same bytes
// as in the whole set.
#pragma once

#include <optional>
#include <string>

#include "classset/case_run.h"

namespace classset {

struct SetRequest {
  std::string class_file;
  std::string out;
  std::optional<std::string> student;
  // The day the key is dated (ISO 8601), which is the workbook's creation
  // date too: the same file makes the same bytes on the same day.
  std::string date;
};

// Makes the set and returns the exit status: 0 once it is there; 2 for a
// class file that cannot be read or is wrong, a student it does not name,
// or a DIR that exists; 1 when the set cannot be made (a case the program
// does not run through, a folder that cannot be written). Each failure is
// one line on standard error, `program.name` first.
int make_class_set(const ProgramRun& program, const SetRequest& request);

// The same for each program, as its main hands it to the start-up
// (host/host.h).
int make_obilniny_set(const std::string& class_file, const std::string& out,
                      const std::optional<std::string>& student);
int make_plowcost_set(const std::string& class_file, const std::string& out,
                      const std::optional<std::string>& student);

}  // namespace classset
