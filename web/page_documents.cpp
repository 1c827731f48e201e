// SPDX-License-Identifier: MIT
#include "web/page_documents.h"

#include <cstdio>
#include <string_view>
#include <variant>

#include "documents/report_text.h"
#include "documents/sheets.h"

namespace term {

namespace {

// Writes a run's record as one JSON text in a single pass: each function appends its part to the
// same Json, whose calls chain. Commas hang on one flag, first_, which open sets and next, key and
// close clear. The value calls, such as str and num, write no separating comma, so a list element
// needs next() before it and an object member key(). page_documents_json drives it all, the
// workbook through book and then the report, whose tables and graphs both end in lines_of.
class Json {
 public:
  std::string text;

  Json& str(std::string_view s) {
    text += '"';
    for (const char c : s) {
      // Where char is signed, a byte from 0x80 up is negative and would pass for a control
      // character without this cast.
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        text += '\\';
        text += c;
      } else if (u < 0x20) {
        constexpr char hex[] = "0123456789abcdef";
        text += "\\u00";
        text += hex[u >> 4];
        text += hex[u & 0xF];
      } else {
        text += c;
      }
    }
    text += '"';
    return *this;
  }
  // 17 digits read back as the same double; 9 as the same Single.
  Json& num(double v) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.17g", v);
    text += digits;
    return *this;
  }
  // An overload of its own keeps a Single from being written as a widened double: 0.1f gives
  // 0.100000001, not 0.10000000149011612.
  Json& num(float v) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(v));
    text += digits;
    return *this;
  }
  // An int converts equally well to double, float and long long, so a call with one would be
  // ambiguous; callers cast rows and columns, and write 1LL.
  Json& num(long long v) {
    text += std::to_string(v);
    return *this;
  }
  Json& boolean(bool b) {
    text += b ? "true" : "false";
    return *this;
  }
  // Nothing is quoted or escaped here, so the argument must already be valid JSON, as null is.
  Json& raw(std::string_view s) {
    text += s;
    return *this;
  }
  Json& key(std::string_view k) {
    comma();
    str(k);
    text += ':';
    return *this;
  }
  // Before an element of a list or an object.
  Json& next() {
    comma();
    first_ = false;
    return *this;
  }
  Json& open(char c) {
    text += c;
    first_ = true;
    return *this;
  }
  Json& close(char c) {
    text += c;
    // What was just closed is itself an element of whatever encloses it, so a comma is due next
    // even after an empty list.
    first_ = false;
    return *this;
  }

 private:
  void comma() {
    if (!first_) text += ',';
    first_ = false;
  }
  bool first_ = true;
};

void rows_of(Json& j, const std::vector<std::string>& rows) {
  j.open('[');
  for (const std::string& row : rows) j.next().str(row);
  j.close(']');
}

// Writes only the elements; the caller opens and closes the list, which lets report join several
// groups of lines in one.
void lines_of(Json& j, const std::vector<results::Line>& lines) {
  for (const results::Line& line : lines) {
    j.next();
    rows_of(j, results::laid_out(line));
  }
}

// Calls next() itself, unlike colour and axis, which leave that or the key to the caller.
void segment(Json& j, const results::Segment& s) {
  j.next().open('[').next().num(s.from.x).next().num(s.from.y);
  j.next().num(s.to.x).next().num(s.to.y).close(']');
}

void colour(Json& j, const documents::PaperColour& c) {
  j.open('[').next().num(c.r).next().num(c.g).next().num(c.b).close(']');
}

void axis(Json& j, const results::Axis& a) {
  j.open('{').key("from").num(a.canvas_from).key("to").num(a.canvas_to);
  j.key("title").str(documents::axis_title(a)).key("ticks").open('[');
  for (const results::Tick& t : a.ticks) {
    j.next().open('[').next().str(documents::digits_of(t.shown)).next().num(t.canvas).close(']');
  }
  j.close(']').close('}');
}

void book(Json& j, const documents::Book& b) {
  j.open('{').key("title").str(b.title).key("subject").str(b.subject).key("date").str(b.date);
  j.key("sheets").open('[');
  for (const documents::Sheet& s : b.sheets) {
    j.next().open('{').key("name").str(s.name).key("cells").open('[');
    for (const documents::Cell& c : s.cells) {
      j.next().open('[').next().num(static_cast<long long>(c.row));
      j.next().num(static_cast<long long>(c.col));
      // The tag in third place tells the reader what the last two fields are: digits and format,
      // or text and boldness.
      if (c.number) {
        j.next().str("n").next().str(*c.number).next().str(c.format);
      } else {
        j.next().str("s").next().str(c.text).next().num(c.bold ? 1LL : 0LL);
      }
      j.close(']');
    }
    j.close(']').key("widths").open('[');
    for (const documents::Width& w : s.widths) {
      j.next().open('[').next().num(static_cast<long long>(w.col)).next().num(w.width).close(']');
    }
    j.close(']').key("chart");
    // The key is already written, so both branches must supply a value.
    if (const auto& c = s.chart) {
      j.open('{').key("straight").boolean(c->kind == documents::ChartKind::scatter_straight);
      j.key("title").str(c->title).key("x_title").str(c->x_title).key("y_title").str(c->y_title);
      j.key("x").open('[').next().str(c->x_min).next().str(c->x_max).close(']');
      j.key("y").open('[').next().str(c->y_min).next().str(c->y_max).close(']');
      j.key("row")
          .num(static_cast<long long>(c->row))
          .key("col")
          .num(static_cast<long long>(c->col));
      j.key("scale").num(c->scale).key("series").open('[');
      for (const documents::Series& r : c->series) {
        char rgb[8];
        constexpr char hex[] = "0123456789ABCDEF";
        // Takes four bits at a time from the top: for 0x1A2B3C the shift of 20 gives 1, and the
        // last, of 0, gives C.
        for (int i = 0; i < 6; ++i) rgb[i] = hex[(r.rgb >> (20 - 4 * i)) & 0xF];
        j.next().open('{').key("name").str(r.name).key("rows").open('[');
        j.next().num(static_cast<long long>(r.first_row));
        j.next().num(static_cast<long long>(r.last_row)).close(']');
        j.key("x")
            .num(static_cast<long long>(r.x_col))
            .key("y")
            .num(static_cast<long long>(r.y_col));
        // rgb has no terminating zero, so its length of 6 is passed with it.
        j.key("rgb").str({rgb, 6}).key("joined").boolean(r.joined);
        j.key("crossing").boolean(r.crossing).close('}');
      }
      j.close(']').close('}');
    } else {
      j.raw("null");
    }
    j.close('}');
  }
  j.close(']').close('}');
}

void graph(Json& j, const results::Graph& g) {
  j.open('{').key("x");
  axis(j, g.x);
  j.key("y");
  axis(j, g.y);
  j.key("curves").open('[');
  for (const results::Curve& c : g.curves) {
    j.next().open('{').key("colour");
    colour(j, documents::paper_colour(c.color));
    j.key("joined").boolean(c.joined).key("points").open('[');
    for (const results::Point& p : c.points) {
      j.next().open('[').next().num(p.at.x).next().num(p.at.y).close(']');
    }
    j.close(']').key("segments").open('[');
    for (const results::Segment& s : c.segments) segment(j, s);
    j.close(']').close('}');
  }
  j.close(']').key("crossing");
  if (const auto& c = g.crossing) {
    j.open('{').key("at").open('[').next().num(c->at.x).next().num(c->at.y).close(']');
    j.key("marks").open('[');
    for (const results::Segment& s : c->marks) segment(j, s);
    j.close(']').close('}');
  } else {
    j.raw("null");
  }
  j.key("legend").open('[');
  // These are colour and label pairs; the graph's own legend lines go out separately, in report.
  for (const documents::LegendEntry& e : documents::legend_entries(g)) {
    j.next().open('[').next();
    colour(j, e.colour);
    j.next().str(e.label).close(']');
  }
  j.close(']').close('}');
}

void report(Json& j, const results::Record& r, const std::string& title) {
  j.open('{').key("title").str(documents::report_title(r, title)).key("date").str(r.date);
  j.key("program").str(r.program).key("version").str(r.version).key("answers").open('[');
  for (const results::Answer& a : r.answers) {
    j.next();
    rows_of(j, documents::answer_rows(a));
  }
  j.close(']').key("items").open('[');
  for (const results::Item& item : r.items) {
    j.next().open('{');
    // An item holds one alternative, so at most one of the two blocks runs, and only a graph gets
    // the "graph" key.
    if (const auto* t = std::get_if<results::Table>(&item)) {
      j.key("heading").str(documents::item_heading(*t)).key("lines").open('[');
      // Pointers spare copying the four vectors; their order is the order of the lines, and an
      // empty part adds nothing.
      for (const auto* part : {&t->caption, &t->heading, &t->rows, &t->notes}) lines_of(j, *part);
      j.close(']');
    }
    if (const auto* g = std::get_if<results::Graph>(&item)) {
      j.key("heading").str(documents::item_heading(*g)).key("graph");
      graph(j, *g);
      j.key("lines").open('[');
      lines_of(j, g->legend);
      j.close(']');
    }
    j.close('}');
  }
  j.close(']').close('}');
}

}  // namespace

std::string page_documents_json(const results::Record& record, const std::string& title) {
  Json j;
  j.open('{').key("book");
  book(j, documents::lay_out(record, title));
  j.key("report");
  report(j, record, title);
  j.close('}');
  // text is a member, which a plain return would copy; the move hands over its buffer.
  return std::move(j.text);
}

}  // namespace term
