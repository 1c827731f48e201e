// SPDX-License-Identifier: MIT
// How a program fills the run's results (record.h) while it prints and
// draws. A run that keeps its results makes a Recording for its length (the
// host does, when a workbook or a report is asked for; the tests do); the
// operations below then add to it, in order. Without one they do nothing
// but print, so a run that keeps nothing pays nothing for them.
//
// A table is begun with its name and columns, then its lines are printed
// through print_text and print_number here: each prints to the screen
// exactly as term:: does and adds the item, with the column it landed in,
// to the table's current line; a line end closes the line, and an empty
// one is dropped. A program that prints elsewhere (plowcost's printer
// table) prints each item itself and records it with add_text or
// add_number right after. The lines before begin_heading are the table's
// caption, then come its heading lines, after begin_rows its rows, after
// end_rows its notes. Decoration (rules of asterisks, blank runs) goes
// through term:: and stays out of the record.
//
//   results::begin_table("Komplex", {{"POCET O.K.", "ks"}, ...});
//   results::print_text("TYP OBILNEHO KOMBAJNU:");
//   results::print_text(label, line_end);        // a caption line
//   results::begin_heading();
//   results::print_text("POCET"); ...            // the heading's lines
//   results::begin_rows();
//   results::print_number(n); ... results::print_number(cost, line_end);
//   results::end_rows();
//   results::end_table();
//
// A graph is begun with its axes; the program tells each labelled axis
// position, each point it plots (its values and the canvas coordinates it
// plots at, the very variables it passes to plot_point or draw_line), the
// crossing, and prints its legend lines through the print operations here.
// A table or graph begun while another is open ends that one first; one
// still open when the run ends stays incomplete, with what it holds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/terminal.h"
#include "results/record.h"

namespace results {

// Where the print operations add their items: the open table's section,
// or the open graph's legend, and the line being printed.
struct OpenItem {
  enum class Section { caption, heading, rows, notes };
  bool table = false;
  bool graph = false;
  Section section = Section::caption;
  Line line;
  // The screen row of the line's first item, scrolls counted; on the
  // printer, the rows the line went on to, and where its last item ended.
  std::int64_t line_row = 0;
  int printer_end = 0;
};

// The results of one run, kept while it lives. One at a time.
class Recording {
 public:
  Recording(std::string_view program, std::string_view version);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  const Record& record() const { return record_; }
  Record& record() { return record_; }
  OpenItem& open() { return open_; }

 private:
  Record record_;
  OpenItem open_;
};

// Whether a recording is alive: a program need not ask; for tests and
// readers.
bool recording();
// The record of the live recording as it stands, for a reader that does not
// own it (a presentation writing a graph's lines); null without one.
const Record* live_record();

// --- tables ---
// `target`: where the program prints it.
void begin_table(std::string_view name, std::initializer_list<Column> columns,
                 Target target = Target::screen);
void begin_heading();
void begin_rows();
void end_rows();
void end_table();

// Print on the screen and record the item: the same texts and digits as
// term::print_text and term::print_number.
void print_text(std::string_view text, term::LineEnd end = term::no_line_end);
void print_number(Single value, term::LineEnd end = term::no_line_end);
// Record an item that the program has just printed itself (on the
// printer, say), right after printing it and before its line end; and the
// line end.
void add_text(std::string_view text);
void add_number(Single value);
void end_line();

// --- graphs ---
// The axes without ticks; the frame's extent on the canvas and the values
// at its ends.
void begin_graph(std::string_view name, Axis x, Axis y);
// An axis titled as the screen labels it, over canvas_from..canvas_to for
// the values value_from..value_to.
Axis axis(std::string_view title, std::string_view unit, Single canvas_from, Single canvas_to,
          Single value_from, Single value_to);
enum class AxisName { x, y };
// A labelled position of an axis: its value and the canvas coordinate of
// its tick.
void tick(AxisName axis, Single value, Single canvas);
// Adds a curve and returns its number for point and segment.
int curve(std::string_view name, std::string_view symbol, int color, bool joined);
void point(int curve, Single x, Single y, CanvasPoint at);
void segment(int curve, CanvasPoint from, CanvasPoint to);
// The crossing of the curves and the lines drawn to mark it.
void crossing(Single x, Single y, CanvasPoint at, std::initializer_list<Segment> marks);
// The legend's lines go through print_text and print_number while the
// graph is open.
void end_graph();

// --- answers ---
// One answer as typed, with the question the screen showed for it.
void answer(std::string_view question, std::string_view line);

}  // namespace results
