// SPDX-License-Identifier: MIT
// The run's results as a spreadsheet workbook (.xlsx), written with
// libxlsxwriter, which is loaded at the first call (loading/), so that a run
// that asks for no workbook starts without it.
//
// The sheets, cells, formats and charts are laid out by documents/sheets.h.
#pragma once

#include <string>

#include "documents/sheets.h"
#include "results/record.h"

namespace workbook {

// Whether the library can be loaded; empty when it can, else why not.
std::string library_missing();

// Writes the workbook to `path` (a new or truncated file). Returns an empty
// string, or why the workbook could not be written.
std::string write_workbook(const results::Record& record, const std::string& path);

// What a number's cell holds, and its number format (documents/sheets.h).
using documents::cell_number_format;
using documents::cell_value;

}  // namespace workbook
