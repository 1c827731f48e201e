// SPDX-License-Identifier: MIT
// The answer key of a class set, kluc.xlsx: one row per student with the
// values of the student's case and every number the run of the case showed,
// as the run's results recorded them (results/record.h), so that the key
// cannot disagree with what the student sees. Nothing is computed again.
//
// The key is one table of the workbook (workbook/workbook.h, whose rules
// its cells follow: each number the exact Single shown with the screen's
// digits). Its columns: the identifier, the name, the case's values, then
// for each table of the run, in order, the numbers of its lines, each
// named by the table (its name's first word), the row (its first cell) and
// the column's heading, or by the label printed before it ("Nk1=" names
// Nk1), and for each graph the crossing it marks, as it writes it.
#pragma once

#include <string>
#include <vector>

#include "classset/student_case.h"
#include "results/record.h"

namespace classset {

struct KeyRow {
  const StudentCase* student_case = nullptr;
  results::Record run;  // what the run of the case showed
};

// The key as a record of one table, for the workbook to write.
results::Record key_record(const std::vector<KeyRow>& rows, const std::string& title,
                           const std::string& program, const std::string& version,
                           const std::string& date);

// The number columns of one run's results, each with its name and unit,
// in order (the key's columns after the case's values).
struct KeyNumber {
  std::string name;
  std::string unit;
  results::Cell cell;
};
std::vector<KeyNumber> key_numbers(const results::Record& run);

}  // namespace classset
