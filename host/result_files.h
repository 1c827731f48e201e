// SPDX-License-Identifier: MIT
// The files a run's results go to: the workbook of --export and the report
// of --report. Both are checked before the run, so that a student learns of
// a folder that takes no file before the first question, and written when
// the run ends, however it ends, with what the run showed until then.
//
// Each is written to a new temporary file beside it (".NAME.XXXXXX"),
// flushed to the disk and renamed over the file, so that an existing file is
// either replaced whole or left as it was; a file that cannot be written
// leaves no temporary one behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/record.h"

namespace term {

struct ResultFiles {
  std::optional<std::string> workbook;
  std::optional<std::string> report;

  bool any() const { return workbook.has_value() || report.has_value(); }
};

// What stands in the way of writing the files, one line each without the
// program's name ("cvicenie.xlsx: Permission denied"); none when both can
// be written. Loads the libraries of the files asked for.
std::vector<std::string> check_result_files(const ResultFiles& files);

// Writes the files from the record; the lines of those that could not be
// written, as check_result_files has them.
std::vector<std::string> write_result_files(const ResultFiles& files,
                                            const results::Record& record);

// A title line as the files can hold it: valid UTF-8, without control
// characters (each becomes a blank, each byte that is no UTF-8 a '?').
std::string printable_title(const std::string& given);

}  // namespace term
