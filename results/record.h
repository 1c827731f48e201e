// SPDX-License-Identifier: MIT
// The run's results: what a run showed for the outside, in the order it
// showed it. The programs fill it as they print and draw (results.h); the
// workbook, the report, the plain presentation's graph lines and the page's
// legend read it. A reader takes what stands here and computes nothing
// again: every number carries the exact Single the program printed or
// plotted and the characters the screen shows for it, every point its
// canvas coordinates as drawn.
//
// A table:
//   caption   the lines above its heading (a title, the machines, the
//             distance, the price C1, the set costs), each a line of cells
//   columns   one per column of its rows: the heading as the screen has it
//             (several screen lines joined by a blank) and the unit ("ks",
//             "Sk/ha"; empty where the screen gives none)
//   heading   the heading's lines as the screen prints them (names, units)
//   rows      one line of cells per row, as printed
//   notes     the lines below the rows (the crossing of both sets)
//   complete  false when the run ended inside the table (a fault, Ctrl+C):
//             what was printed until then is here
//
// A graph:
//   x, y      the axes: title and unit as the screen labels them, the
//             value range over the canvas range of the frame, and the
//             labelled positions (ticks: the value, the label's digits, the
//             canvas coordinate of the tick)
//   curves    in the order drawn: the name saying which set (or complex) it
//             is, the colour, the points (values and canvas coordinates;
//             only those plotted) and, for a curve drawn as joined lines,
//             the lines exactly as drawn
//   crossing  where the curves of both sets cross (plowcost): the values,
//             the digits shown and the canvas point the marks meet at
//   legend    the lines the screen prints beside the graph, as cells
// What a curve shows at a labelled position of the x axis is the point
// whose x equals that tick's value (none where the program plotted none
// there, as plowcost leaves out costs above its frame).
//
// A number cell's `shown` is its characters exactly as the screen prints
// them, format_number's text with its sign position and trailing blank
// (" .5 ", "-1 ", " 1.234568E+07 "); a text cell's is the text printed.
// `trimmed()` gives either without the blanks around it. Its `column` is
// where it stands in its line, from 1: the screen's column (or the
// printer's, from 1), plus 80 for every row the line went on to when an
// item or a tab passed the row's end; so a line laid out by its cells'
// columns, 80 to a row, is the screen's (or the paper's).
//
// `title` and `date` are the document's: the --title line and the day the
// run began (ISO 8601), set by the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/arith.h"

namespace results {

using term::Single;

struct Cell {
  std::string shown;
  std::optional<Single> value;  // a number's exact value; none for a text
  int column = 1;

  bool is_number() const { return value.has_value(); }
  // The characters without the blanks around them.
  std::string_view trimmed() const;
};
using Line = std::vector<Cell>;

Cell text_cell(std::string_view text, int column = 1);
Cell number_cell(Single value, int column = 1);

// A line laid out by its cells' columns, as the screen or the paper has
// it: one text per row of 80 columns, without trailing blanks.
std::vector<std::string> laid_out(const Line& line);

// Where a table went: the screen, or the printer alone.
enum class Target { screen, printer };

struct Column {
  std::string heading;
  std::string unit;
};

struct Table {
  std::string name;  // short, for a sheet or a section: "Naklady C1=250000"
  Target target = Target::screen;
  std::vector<Line> caption;
  std::vector<Column> columns;
  std::vector<Line> heading;
  std::vector<Line> rows;
  std::vector<Line> notes;
  bool complete = false;
};

// A canvas point: x 0..639 to the right, y 0..349 downwards, as passed to
// the drawing operations (not yet rounded to pixels).
struct CanvasPoint {
  Single x = 0;
  Single y = 0;
};

struct Tick {
  Single value = 0;
  std::string shown;  // the label's characters, as number_cell has them
  Single canvas = 0;  // x of a tick on the x axis, y of one on the y axis
};

struct Axis {
  std::string title;
  std::string unit;
  // The frame's extent on the canvas and the values at its two ends: the
  // scale the program draws with, as it says it.
  Single canvas_from = 0, canvas_to = 0;
  Single value_from = 0, value_to = 0;
  std::vector<Tick> ticks;
};

struct Point {
  Single x = 0, y = 0;  // values: the x axis's quantity and the curve's
  CanvasPoint at;
};

struct Segment {
  CanvasPoint from, to;
};

struct Curve {
  std::string name;    // which set or complex: "Nm1 - 1. suprava"
  std::string symbol;  // the quantity's name on the screen: "Nm1"; may be empty
  int color = 15;
  bool joined = false;  // drawn as lines between the points, else as dots
  std::vector<Point> points;
  std::vector<Segment> segments;  // a joined curve's lines as drawn
};

struct Crossing {
  Single x = 0, y = 0;
  std::string x_shown, y_shown;
  CanvasPoint at;
  std::vector<Segment> marks;  // the lines drawn to mark it
};

struct Graph {
  std::string name;
  Axis x, y;
  std::vector<Curve> curves;
  std::optional<Crossing> crossing;
  std::vector<Line> legend;
  bool complete = false;
};

// The point a curve has at a labelled position of its graph's x axis, or
// none where the program plotted none there (a cost above the frame): what
// plain mode and the page say of a graph outside its canvas.
const Point* point_at(const Curve& curve, const Tick& tick);

using Item = std::variant<Table, Graph>;

// One answer of the run: the question as the screen showed it (the line
// above the prompt, or the prompt's own line) and the line as typed.
struct Answer {
  std::string question;
  std::string line;
};

struct Record {
  std::string program;  // "obilniny", "plowcost"
  std::string version;
  std::string title;
  std::string date;
  std::vector<Answer> answers;
  std::vector<Item> items;
};

}  // namespace results
