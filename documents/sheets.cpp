// SPDX-License-Identifier: MIT
#include "documents/sheets.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace documents {

namespace {

// The colours of the curves on white paper: the screen's green, its yellow
// darkened to be seen on white, and the crossing's red.
std::uint32_t colour_of(int screen_colour) {
  switch (screen_colour) {
    case 2:
      return 0x00AA00;
    case 14:
      return 0xB8860B;
    case 4:
      return 0xAA0000;
    default:
      return 0x0000AA;
  }
}

// What a spreadsheet takes as a sheet name: at most 31 characters, none of
// []:*?/\, not empty, no two alike (compared without case).
class SheetNames {
 public:
  std::string take(std::string_view wanted) {
    std::string base;
    for (const char c : wanted) {
      base += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    if (base.empty()) base = "Tabulka";
    base = base.substr(0, 31);
    std::string name = base;
    for (int n = 2; !taken_.insert(lower(name)).second; ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      name = base.substr(0, 31 - suffix.size()) + suffix;
    }
    return name;
  }

 private:
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  }
  std::set<std::string> taken_;
};

// One sheet being laid out: its cells, with the widths their texts need.
class SheetLayout {
 public:
  explicit SheetLayout(Sheet& sheet) : sheet_(sheet) {}
  SheetLayout(const SheetLayout&) = delete;
  SheetLayout& operator=(const SheetLayout&) = delete;
  // Columns wide enough that no number shows as ###.
  ~SheetLayout() {
    for (const auto& [col, width] : widths_) {
      sheet_.widths.push_back({col, static_cast<double>(width) + 2.0});
    }
  }

  void text(std::uint32_t row, std::uint16_t col, std::string_view s, bool strong = false) {
    sheet_.cells.push_back({row, col, std::nullopt, {}, std::string(s), strong});
    widen(col, s.size());
  }

  void number(std::uint32_t row, std::uint16_t col, const results::Cell& cell) {
    sheet_.cells.push_back({row,
                            col,
                            cell_value(*cell.value, cell.shown),
                            cell_number_format(cell.trimmed()),
                            {},
                            false});
    widen(col, cell.trimmed().size());
  }

  void cell(std::uint32_t row, std::uint16_t col, const results::Cell& cell) {
    if (cell.is_number()) {
      number(row, col, cell);
    } else {
      text(row, col, cell.trimmed());
    }
  }

  // One line of cells from the first column on.
  void line(std::uint32_t row, const results::Line& line) {
    for (std::size_t i = 0; i < line.size(); ++i) cell(row, static_cast<std::uint16_t>(i), line[i]);
  }

 private:
  void widen(std::uint16_t col, std::size_t width) {
    std::size_t& w = widths_[col];
    w = std::max(w, std::min<std::size_t>(width, 60));
  }

  Sheet& sheet_;
  std::map<std::uint16_t, std::size_t> widths_;
};

class BookLayout {
 public:
  explicit BookLayout(Book& book) : book_(book) {}

  Sheet& sheet(std::string_view name) {
    Sheet& s = book_.sheets.emplace_back();
    s.name = names_.take(name);
    return s;
  }

  void run_sheet(const results::Record& r) {
    SheetLayout s(sheet("Beh"));
    std::uint32_t row = 0;
    s.text(row++, 0, r.title.empty() ? r.program : r.title, true);
    s.text(row, 0, "Datum");
    s.text(row++, 1, r.date);
    s.text(row, 0, "Program");
    s.text(row++, 1, r.program);
    s.text(row, 0, "Verzia");
    s.text(row++, 1, r.version);
    ++row;
    s.text(row, 0, "Otazka", true);
    s.text(row++, 1, "Odpoved", true);
    for (const results::Answer& a : r.answers) {
      s.text(row, 0, a.question);
      s.text(row++, 1, a.line);
    }
  }

  void table_sheet(const results::Table& t) {
    SheetLayout s(sheet(t.name));
    std::uint32_t row = 0;
    s.text(row++, 0, t.name + (t.complete ? "" : " (neuplna)"), true);
    for (const results::Line& line : t.caption) s.line(row++, line);
    ++row;
    if (!t.columns.empty()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) {
        s.text(row, static_cast<std::uint16_t>(i), t.columns[i].heading, true);
        if (!t.columns[i].unit.empty()) {
          s.text(row + 1, static_cast<std::uint16_t>(i), "[" + t.columns[i].unit + "]");
        }
      }
      row += 2;
    }
    for (const results::Line& line : t.rows) s.line(row++, line);
    if (!t.notes.empty()) ++row;
    for (const results::Line& line : t.notes) s.line(row++, line);
  }

  void graph_sheet(const results::Graph& g) {
    Sheet& sheet_ = sheet(g.name);
    Chart chart;
    std::uint16_t col = 0;
    {
      SheetLayout s(sheet_);
      s.text(0, 0, g.name + (g.complete ? "" : " (neuplny)"), true);
      chart.x_title = g.x.title + " [" + g.x.unit + "]";
      chart.y_title = g.y.title + " [" + g.y.unit + "]";
      chart.kind = std::any_of(g.curves.begin(), g.curves.end(),
                               [](const results::Curve& c) { return c.joined; })
                       ? ChartKind::scatter_straight
                       : ChartKind::scatter;
      // Each curve's x and y values in two columns under its name, the
      // crossing in two more.
      const auto add_series = [&](const std::string& name,
                                  const std::vector<results::Point>& points, int colour,
                                  bool joined) {
        s.text(2, col, chart.x_title, true);
        s.text(2, static_cast<std::uint16_t>(col + 1), name, true);
        std::uint32_t row = 3;
        for (const results::Point& p : points) {
          s.number(row, col, results::number_cell(p.x));
          s.number(row, static_cast<std::uint16_t>(col + 1), results::number_cell(p.y));
          ++row;
        }
        if (!points.empty()) {
          chart.series.push_back({name, 3, row - 1, col, static_cast<std::uint16_t>(col + 1),
                                  colour_of(colour), joined,
                                  !joined && points.size() == 1 && colour == 4});
        }
        col = static_cast<std::uint16_t>(col + 3);
      };
      for (const results::Curve& c : g.curves) add_series(c.name, c.points, c.color, c.joined);
      if (g.crossing) {
        add_series("Priesecnik", {{g.crossing->x, g.crossing->y, g.crossing->at}}, 4, false);
      }
    }
    chart.title = g.name;
    chart.x_min = cell_value(g.x.value_from, {});
    chart.x_max = cell_value(g.x.value_to, {});
    chart.y_min = cell_value(std::min(g.y.value_from, g.y.value_to), {});
    chart.y_max = cell_value(std::max(g.y.value_from, g.y.value_to), {});
    chart.row = 1;
    chart.col = col;
    chart.scale = 1.6;
    sheet_.chart = std::move(chart);
  }

 private:
  Book& book_;
  SheetNames names_;
};

// The significant digits of a decimal, without sign, point, leading zeros
// and exponent.
std::string significant_digits(std::string_view decimal) {
  decimal = decimal.substr(0, decimal.find_first_of("eE"));
  std::string digits;
  for (const char c : decimal) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  return digits;
}

}  // namespace

Book lay_out(const results::Record& record) {
  Book book;
  book.title = record.title.empty() ? record.program : record.title;
  book.subject = record.program + " " + record.version;
  book.date = record.date;
  BookLayout layout(book);
  layout.run_sheet(record);
  for (const results::Item& item : record.items) {
    if (const auto* t = std::get_if<results::Table>(&item)) layout.table_sheet(*t);
    if (const auto* g = std::get_if<results::Graph>(&item)) layout.graph_sheet(*g);
  }
  return book;
}

double cell_value(float value, std::string_view shown) {
  char digits[32];
  auto written = std::to_chars(digits, digits + sizeof digits, value);
  // Where the shortest decimal ends in a 5 just past the screen's digits, a
  // spreadsheet rounds it up, while the screen rounded the float's own
  // value; where that lies below the 5 (713.55115 is 713.5511474609375,
  // shown as 713.5511), a digit or two more say so.
  const std::string screen = significant_digits(shown);
  const std::string shortest = significant_digits({digits, written.ptr});
  if (!screen.empty() && shortest.size() == screen.size() + 1 && shortest.back() == '5') {
    // The float's own value to 17 digits, which no rounding carries up to
    // the 5 (775.12085 is 775.120849609375: 775.120850 to 9 digits).
    char exact[32];
    const auto end = std::to_chars(exact, exact + sizeof exact, static_cast<double>(value),
                                   std::chars_format::general, 17);
    if (significant_digits({exact, end.ptr})[screen.size()] < '5') {
      bool said = false;
      for (auto precision = static_cast<int>(shortest.size()) + 1; precision <= 9 && !said;
           ++precision) {
        written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                                precision);
        const std::string longer = significant_digits({digits, written.ptr});
        said = longer.size() > screen.size() && longer[screen.size()] < '5';
      }
      if (!said) {
        // No rounding of the float to 9 digits says so: the shortest
        // decimal with its last 5 made a 4 (775.12084) does, where it still
        // reads back as the float; else the float to 17 digits.
        written = std::to_chars(digits, digits + sizeof digits, value);
        char* last = std::find_if(digits, written.ptr, [](char c) { return c == 'e'; });
        while (last != digits && (*(last - 1) < '0' || *(last - 1) > '9')) --last;
        if (last != digits) --*(last - 1);
        float back = 0;
        std::from_chars(digits, written.ptr, back);
        if (back != value) {
          written = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                  std::chars_format::general, 17);
        }
      }
    }
  }
  double read = 0;
  std::from_chars(digits, written.ptr, read);
  return read;
}

std::string cell_number_format(std::string_view shown) {
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
  const std::size_t e = shown.find('E');
  const std::string_view mantissa = shown.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const std::size_t decimals = point == std::string_view::npos ? 0 : mantissa.size() - point - 1;
  std::string format = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
  if (e != std::string_view::npos) format += "E+00";
  return format;
}

}  // namespace documents
