// SPDX-License-Identifier: MIT
// The run's results laid out as a workbook's sheets, before any file is
// written: what the native workbook (workbook/workbook.h, libxlsxwriter)
// and the page's ("Ulozit tabulky", web/) both write, so that the two hold
// the same sheets, cells, formats and charts.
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
// did, a digit more (cell_value). Sheet names are the items' names, made
// unique and cut to what a spreadsheet takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/record.h"

namespace documents {

// A cell, rows and columns counted from 0. A number has `number`, the
// decimal it holds (cell_decimal), and its `format`; a text `text`.
struct Cell {
  std::uint32_t row = 0;
  std::uint16_t col = 0;
  std::optional<std::string> number;
  std::string format;
  std::string text;
  bool bold = false;
};

// A column's width in characters.
struct Width {
  std::uint16_t col = 0;
  double width = 0;
};

// A series of a chart: x values in one column of the sheet, y values in
// another, over the same rows.
struct Series {
  std::string name;
  std::uint32_t first_row = 0, last_row = 0;
  std::uint16_t x_col = 0, y_col = 0;
  std::uint32_t rgb = 0;  // 0xRRGGBB
  bool joined = false;    // a line without markers, else markers alone
  bool crossing = false;  // the crossing: one large diamond
};

enum class ChartKind { scatter, scatter_straight };

struct Chart {
  ChartKind kind = ChartKind::scatter;
  std::string title, x_title, y_title;
  // The axes' ends, as cell_decimal gives them.
  std::string x_min, x_max, y_min, y_max;
  // Its top left corner at this cell, at this scale of the default size.
  std::uint32_t row = 0;
  std::uint16_t col = 0;
  double scale = 1;
  std::vector<Series> series;
};

struct Sheet {
  std::string name;
  std::vector<Cell> cells;  // in the order written
  std::vector<Width> widths;
  std::optional<Chart> chart;
};

struct Book {
  std::string title;    // the document's title: --title, else the program
  std::string subject;  // the program and its version
  std::string date;     // the record's day (ISO 8601), the file's creation
  std::vector<Sheet> sheets;
};

// With `title` as the title line (the record's own, or the page's field).
Book lay_out(const results::Record& record, const std::string& title);

// The decimal a cell holds for a Single shown as `shown` (format_number's
// text): the shortest that reads back as the same float, a digit or two
// longer where a spreadsheet would round that decimal to other digits than
// the screen shows. It is written to a page's workbook as it stands.
std::string cell_decimal(float value, std::string_view shown);

// The double nearest a decimal, as a native workbook's cell holds it (a
// build with the C++ library's from_chars for floating point only).
double decimal_value(const std::string& decimal);

// The double of cell_decimal.
inline double cell_value(float value, std::string_view shown) {
  return decimal_value(cell_decimal(value, shown));
}

// The shortest decimal that reads back as `value` (printf's %e form), as
// the C++ library's to_chars finds it, found with printf and strtof alone:
// what cell_value starts from where the C++ library has no to_chars for
// floating point (emscripten's).
std::string shortest_by_printf(float value);

// The number format that shows a number as the screen shows it: "0" for an
// integer, "0.000" for three decimals, "0.000000E+00" for the exponent
// form, from the screen's characters (format_number's text).
std::string cell_number_format(std::string_view shown);

}  // namespace documents
