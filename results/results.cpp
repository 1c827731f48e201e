// SPDX-License-Identifier: MIT
#include "results/results.h"

#include <cstdint>
#include <utility>

namespace results {

namespace {

// The recording of the run in progress, as the terminal record is the
// run's one screen: both live exactly as long as the run.
Recording*& current() {
  // Returned by reference, so that the constructor and destructor of Recording can set it through
  // the same function.
  static Recording* the_recording = nullptr;
  return the_recording;
}

using Section = OpenItem::Section;

// Relies on the open item being the last of items: the flag is set right after the item is
// appended, and answers go into a vector of their own.
Table* open_table(Recording& r) {
  return r.open().table ? &std::get<Table>(r.record().items.back()) : nullptr;
}

// Accepts null, so callers can pass current() without testing it first.
Graph* open_graph(Recording* r) {
  return r != nullptr && r->open().graph ? &std::get<Graph>(r->record().items.back()) : nullptr;
}

// Null when neither a table nor a graph is open. For a graph the section plays no part: every line
// goes to the legend.
std::vector<Line>* open_lines(Recording& r) {
  if (Table* t = open_table(r)) {
    switch (r.open().section) {
      case Section::caption:
        return &t->caption;
      case Section::heading:
        return &t->heading;
      case Section::rows:
        return &t->rows;
      case Section::notes:
        return &t->notes;
    }
  }
  if (Graph* g = open_graph(&r)) return &g->legend;
  return nullptr;
}

// Where an item of `length` characters just printed on the table's target
// began in its line (record.h: Cell::column).
int column_of_item_printed(Recording& r, std::size_t length) {
  const auto n = static_cast<int>(length);
  OpenItem& o = r.open();
  if (o.table && std::get<Table>(r.record().items.back()).target == Target::printer) {
    // The printer tells its column alone: an item that starts left of
    // where the one before it ended went on to a new row.
    const int after = term::column(term::printer);
    // With n = 5, a column of 12 after printing gives start 8, so the item covers 8 to 12. A
    // column of 0 means the row was just filled, and the item began at width - 4.
    const int start = after >= n ? after - n + 1 : term::LineTarget::width - n + 1;
    if (o.line.empty()) o.line_row = 0;
    if (!o.line.empty() && start < o.printer_end) ++o.line_row;
    o.printer_end = start + n;
    // An item at the start of the line's second row has line_row 1 and start 1, which gives width
    // + 1.
    return static_cast<int>(o.line_row) * term::LineTarget::width + start;
  }
  // Scrolling moves the text up while the cursor may stay on the same row; adding the scroll count
  // keeps the row numbers growing, so the difference to line_row still counts the rows passed.
  const term::ScreenModel& screen = term::screen();
  const auto row = static_cast<std::int64_t>(screen.cursor_row()) +
                   static_cast<std::int64_t>(screen.scroll_count());
  if (o.line.empty()) o.line_row = row;
  // With 80 columns, a later item of 5 characters that leaves the cursor one row down at column 3
  // began at 80 + 3 - 5 = 78, near the end of the row before.
  return static_cast<int>(row - o.line_row) * term::ScreenModel::width + screen.cursor_col() - n;
}

// Moves the line into the section open at this moment, so callers change the section only
// afterwards. With nothing open the line is dropped.
void close_line(Recording& r) {
  Line& line = r.open().line;
  if (std::vector<Line>* lines = open_lines(r); lines != nullptr && !line.empty()) {
    lines->push_back(std::move(line));
  }
  // Needed after the move too, since a moved-from vector has no promised content.
  line.clear();
}

// An empty text (a blank line's) adds nothing.
void add(Cell cell) {
  Recording* r = current();
  if (r == nullptr || open_lines(*r) == nullptr || cell.shown.empty()) return;
  // Worked out before the cell is appended, because an empty line is the sign that this item is
  // its first. It reads the present cursor, so nothing may be printed between the item and this
  // call.
  cell.column = column_of_item_printed(*r, cell.shown.size());
  r->open().line.push_back(std::move(cell));
}

// The pending line is stored first, while the flags still say where it belongs; the reset at the
// end then clears flags, section and line for the next item.
void close_open(Recording& r) {
  close_line(r);
  if (Table* t = open_table(r)) t->complete = true;
  if (Graph* g = open_graph(&r)) g->complete = true;
  r.open() = OpenItem{};
}

Axis& axis_of(Graph& g, AxisName axis) {
  return axis == AxisName::x ? g.x : g.y;
}

}  // namespace

Recording::Recording(std::string_view program, std::string_view version) {
  record_.program = program;
  record_.version = version;
  current() = this;
}

Recording::~Recording() {
  // Leaves the pointer alone if a later recording has taken it over. An item still open is not
  // closed here and so stays incomplete.
  if (current() == this) current() = nullptr;
}

bool recording() {
  return current() != nullptr;
}

// The pointer leads into the live recording and must not be kept beyond its end.
const Record* live_record() {
  const Recording* r = current();
  return r == nullptr ? nullptr : &r->record();
}

void begin_table(std::string_view name, std::initializer_list<Column> columns, Target target) {
  Recording* r = current();
  if (r == nullptr) return;
  // Ends the item before, marking it complete, and resets the section to caption for this table.
  close_open(*r);
  Table t;
  t.name = name;
  t.target = target;
  t.columns.assign(columns.begin(), columns.end());
  r->record().items.emplace_back(std::move(t));
  // Set only once the table is in items, since open_table trusts the flag and takes the last item
  // as a table.
  r->open().table = true;
}

void begin_heading() {
  if (Recording* r = current()) {
    // Before the section changes, so that a line without its line end still counts as caption.
    close_line(*r);
    r->open().section = Section::heading;
  }
}

void begin_rows() {
  if (Recording* r = current()) {
    close_line(*r);
    r->open().section = Section::rows;
  }
}

void end_rows() {
  if (Recording* r = current()) {
    close_line(*r);
    r->open().section = Section::notes;
  }
}

void end_table() {
  // The test keeps a stray call from closing an open graph.
  if (Recording* r = current(); r != nullptr && r->open().table) close_open(*r);
}

void add_text(std::string_view text) {
  add(text_cell(text));
}

void add_number(Single value) {
  add(number_cell(value));
}

void end_line() {
  if (Recording* r = current()) close_line(*r);
}

void print_text(std::string_view text, term::LineEnd end) {
  // Printed before it is recorded, because the column is derived from where the cursor stands
  // after the item.
  term::print_text(text);
  add_text(text);
  if (end) {
    // The line end is printed apart, after the recording: sent with the text, it would have moved
    // the cursor to the next row before the column was read.
    term::print_text("", term::line_end);
    end_line();
  }
}

void print_number(Single value, term::LineEnd end) {
  term::print_number(value);
  add_number(value);
  if (end) {
    term::print_text("", term::line_end);
    end_line();
  }
}

void begin_graph(std::string_view name, Axis x, Axis y) {
  Recording* r = current();
  if (r == nullptr) return;
  close_open(*r);
  Graph g;
  g.name = name;
  g.x = std::move(x);
  g.y = std::move(y);
  r->record().items.emplace_back(std::move(g));
  r->open().graph = true;
}

Axis axis(std::string_view title, std::string_view unit, Single canvas_from, Single canvas_to,
          Single value_from, Single value_to) {
  Axis a;
  a.title = title;
  a.unit = unit;
  a.canvas_from = canvas_from;
  a.canvas_to = canvas_to;
  a.value_from = value_from;
  a.value_to = value_to;
  return a;
}

void tick(AxisName axis, Single value, Single canvas) {
  if (Graph* g = open_graph(current())) {
    axis_of(*g, axis).ticks.push_back({value, number_cell(value).shown, canvas});
  }
}

// Returns the curve's index in the open graph, 0 for the first, or -1 without one; point and
// segment ignore -1, so callers need not test it.
int curve(std::string_view name, std::string_view symbol, int color, bool joined) {
  Graph* g = open_graph(current());
  if (g == nullptr) return -1;
  Curve c;
  c.name = name;
  c.symbol = symbol;
  c.color = color;
  c.joined = joined;
  g->curves.push_back(std::move(c));
  return static_cast<int>(g->curves.size()) - 1;
}

// The number must come from curve() in the graph that is open now, as it indexes that graph's
// curves directly.
void point(int curve, Single x, Single y, CanvasPoint at) {
  Graph* g = open_graph(current());
  if (g == nullptr || curve < 0) return;
  g->curves[static_cast<std::size_t>(curve)].points.push_back({x, y, at});
}

void segment(int curve, CanvasPoint from, CanvasPoint to) {
  Graph* g = open_graph(current());
  if (g == nullptr || curve < 0) return;
  g->curves[static_cast<std::size_t>(curve)].segments.push_back({from, to});
}

void crossing(Single x, Single y, CanvasPoint at, std::initializer_list<Segment> marks) {
  if (Graph* g = open_graph(current())) {
    // A second call for the same graph replaces the first crossing.
    g->crossing = Crossing{x, y, number_cell(x).shown, number_cell(y).shown, at, marks};
  }
}

void end_graph() {
  if (open_graph(current()) != nullptr) close_open(*current());
}

// Works whether or not a table or graph is open, and leaves the open one as it is.
void answer(std::string_view question, std::string_view line) {
  if (Recording* r = current())
    r->record().answers.push_back({std::string(question), std::string(line)});
}

}  // namespace results
