// SPDX-License-Identifier: MIT
// The run's results as a spreadsheet workbook (.xlsx), written with
// libxlsxwriter, which is loaded at the first call (loading/), so that a run
// that asks for no workbook starts without it.
//
// The sheets, in the order of the record:
//   "Beh"        the title line, the date, the program, its version and
//                every answer of the run with its question
//   one a table  its name, its caption lines, the heading with the units,
//                the rows, the notes; every number a numeric cell
//   one a graph  the points of each curve (and the crossing) as columns of
//                numbers, and a scatter chart of them with axis titles,
//                units and a legend naming each curve
//
// A number's cell holds the shortest decimal that reads back as the same
// Single (0.1 for 0.1f, not 0.10000000149), and its number format shows the
// digits the screen shows (cell_number_format); where the shortest decimal
// ends in a 5 that a spreadsheet would round the other way than the screen
// did, a digit more (cell_value). Sheet names are the
// items' names, made unique and cut to what a spreadsheet takes.
#pragma once

#include <string>
#include <string_view>

#include "results/record.h"

namespace workbook {

// Whether the library can be loaded; empty when it can, else why not.
std::string library_missing();

// Writes the workbook to `path` (a new or truncated file). Returns an empty
// string, or why the workbook could not be written.
std::string write_workbook(const results::Record& record, const std::string& path);

// The double a cell holds for a Single shown as `shown` (format_number's
// text): the shortest decimal that reads back as the same float, a digit
// or two longer where a spreadsheet would round that decimal to other
// digits than the screen shows.
double cell_value(float value, std::string_view shown);

// The number format that shows a number as the screen shows it: "0" for an
// integer, "0.000" for three decimals, "0.000000E+00" for the exponent
// form, from the screen's characters (format_number's text).
std::string cell_number_format(std::string_view shown);

}  // namespace workbook
