// SPDX-License-Identifier: MIT
// The answers that give a student's case to the program, question by
// question in the order the program asks, and where the student takes over.
//
// The student's scenario answers every question up to the last one that a
// value of the case answers, and no further: the student's own work begins
// at the question after it. A question between that no value of the class
// file answers gets what a student would type there: Enter at a pause, Y at
// a Y/N question, no change, the daily output Wd that step 2 of obilniny
// has just shown, the machines of the composition in obilniny's step 4,
// and otherwise the program's usual value (program_values.h). After the
// student's part, the run of the answer key goes on the same way to the
// run's end: plowcost's table on the screen and its graph, obilniny's
// table and its graph, then no change, no restart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "classset/student_case.h"

namespace classset {

struct CaseAnswer {
  // The line as typed; empty for Enter alone.
  std::string line;
  // Not known before the run: the number obilniny's step 2 has shown for
  // Wd, which a student types as shown.
  bool shown_daily_output = false;
};

struct CaseAnswers {
  // Every answer of the run, from the first question to the run's end.
  std::vector<CaseAnswer> answers;
  // How many of them the student's scenario holds.
  std::size_t scenario_length = 0;
};

CaseAnswers case_answers(Program program, const StudentCase& student_case, bool typed_data);

// The number that follows "NUTNA DENNA VYKONNOST Wd=" in the last line of
// `lines` that holds it, as shown; empty when none does.
std::string shown_daily_output(const std::vector<std::string>& lines);

}  // namespace classset
