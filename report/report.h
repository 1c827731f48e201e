// SPDX-License-Identifier: MIT
// The run's results as a report to hand in: an A4 PDF written with cairo's
// PDF surface, which is loaded at the first call (loading/), so that a run
// that asks for no report starts without it.
//
// Page 1 begins with the title line, the date, the program and its
// version, and the inputs (every answer of the run with its question);
// then each table and graph of the record in order. A table's lines are set
// in DejaVu Sans Mono, 80 columns, exactly as the screen (or the paper)
// shows them, so that they can be searched and copied; a line is never
// split between pages, and a heading stays with the line below it. A graph
// is drawn as vectors on white from the canvas coordinates the program drew
// at (the frame, the ticks and their labels, every point, the crossing's
// marks), clipped to the canvas as the screen is, with a legend naming each
// curve. Every page has its number at the foot. The fonts are embedded (as
// subsets) by cairo.
#pragma once

#include <string>

#include "results/record.h"

namespace report {

// Whether the library can be loaded; empty when it can, else why not.
std::string library_missing();

// Writes the report to `path` (a new or truncated file). Returns an empty
// string, or why the report could not be written.
std::string write_report(const results::Record& record, const std::string& path);

// The width in points of one character of the table lines (pdftotext
// -fixed takes it to keep the columns).
inline constexpr double mono_advance = 9.0 * 0.6021;

}  // namespace report
