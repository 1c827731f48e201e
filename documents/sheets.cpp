// SPDX-License-Identifier: MIT
#include "documents/sheets.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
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
                            cell_decimal(*cell.value, cell.shown),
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

  void run_sheet(const results::Record& r, const std::string& title) {
    SheetLayout s(sheet("Beh"));
    std::uint32_t row = 0;
    s.text(row++, 0, title, true);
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
    chart.x_min = cell_decimal(g.x.value_from, {});
    chart.x_max = cell_decimal(g.x.value_to, {});
    chart.y_min = cell_decimal(std::min(g.y.value_from, g.y.value_to), {});
    chart.y_max = cell_decimal(std::max(g.y.value_from, g.y.value_to), {});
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

Book lay_out(const results::Record& record, const std::string& title) {
  Book book;
  book.title = title.empty() ? record.program : title;
  book.subject = record.program + " " + record.version;
  book.date = record.date;
  BookLayout layout(book);
  layout.run_sheet(record, book.title);
  for (const results::Item& item : record.items) {
    if (const auto* t = std::get_if<results::Table>(&item)) layout.table_sheet(*t);
    if (const auto* g = std::get_if<results::Graph>(&item)) layout.graph_sheet(*g);
  }
  return book;
}

namespace {

// A float or double as decimal text, and back: the C++ library's to_chars
// and from_chars where it has them for floating point, and where it does
// not (emscripten's) the C library's printf and strtod, in the "C" locale
// a page always has.
#if defined(__EMSCRIPTEN__)
std::string shortest_text(float value) {
  return shortest_by_printf(value);
}
std::string precision_text(double value, int precision) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.*g", precision, value);
  return digits;
}
float read_float(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}
#else
std::string shortest_text(float value) {
  char digits[32];
  return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}
std::string precision_text(double value, int precision) {
  char digits[40];
  return {digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                                precision)
                      .ptr};
}
float read_float(const std::string& text) {
  float read = 0;
  std::from_chars(text.data(), text.data() + text.size(), read);
  return read;
}
#endif

// A decimal in printf's %e form with its last digit of the mantissa one
// more (step 1) or one less (step -1), "9.99e+02" one more is "1.00e+03".
std::string last_digit_stepped(std::string text, int step) {
  const std::size_t e = text.find('e');
  std::size_t i = e;
  while (i-- > 0) {
    char& c = text[i];
    if (c < '0' || c > '9') continue;
    if (step > 0 && c < '9') {
      ++c;
      return text;
    }
    if (step < 0 && c > '0') {
      --c;
      return text;
    }
    c = step > 0 ? '0' : '9';
  }
  // Carried past the first digit: the mantissa is 10 (or 0) of the next
  // (or last) power; a neighbour there is no shorter decimal.
  return {};
}

// The shortest decimal that reads back as `value` in printf's %e form: as
// few digits as can be, the nearest of them.
std::string fewest_digits(float value) {
  for (int digits = 1; digits <= 9; ++digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    std::string nearest = text;
    if (std::strtof(nearest.c_str(), nullptr) == value) return nearest;
    // Next to a power of two the float's interval is narrower below than
    // above: a decimal of as many digits one step away can read back as
    // the float when the nearest does not.
    for (const int step : {1, -1}) {
      std::string other = last_digit_stepped(nearest, step);
      if (!other.empty() && std::strtof(other.c_str(), nullptr) == value) return other;
    }
  }
  return precision_text(static_cast<double>(value), 9);
}

}  // namespace

std::string shortest_by_printf(float value) {
  if (value == 0 || value != value || value - value != 0) {
    return precision_text(static_cast<double>(value), 1);
  }
  std::string scientific = fewest_digits(value);
  // Of the fixed and the scientific form of those digits the one with
  // fewer characters, the fixed one where both have as many; a whole
  // number in the fixed form has all its digits, so it is the float's
  // own value (67108872, not the 67108870 of 7 digits).
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  int digits = 0;
  for (std::size_t i = 0; i < e; ++i)
    digits += scientific[i] >= '0' && scientific[i] <= '9' ? 1 : 0;
  const int fixed_length = exponent >= digits - 1 ? exponent + 1
                           : exponent >= 0        ? digits + 1
                                                  : 1 - exponent + digits;
  const auto scientific_length = static_cast<int>(e) - (value < 0 ? 1 : 0) + 4;
  if (fixed_length <= scientific_length && exponent >= digits - 1) {
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    return whole;
  }
  return scientific;
}

#if !defined(__EMSCRIPTEN__)
double decimal_value(const std::string& decimal) {
  double read = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), read);
  return read;
}
#endif

std::string cell_decimal(float value, std::string_view shown) {
  std::string digits = shortest_text(value);
  // Where the shortest decimal ends in a 5 just past the screen's digits, a
  // spreadsheet rounds it up, while the screen rounded the float's own
  // value; where that lies below the 5 (713.55115 is 713.5511474609375,
  // shown as 713.5511), a digit or two more say so.
  const std::string screen = significant_digits(shown);
  const std::string shortest = significant_digits(digits);
  if (!screen.empty() && shortest.size() == screen.size() + 1 && shortest.back() == '5') {
    // The float's own value to 17 digits, which no rounding carries up to
    // the 5 (775.12085 is 775.120849609375: 775.120850 to 9 digits).
    if (significant_digits(precision_text(static_cast<double>(value), 17))[screen.size()] < '5') {
      bool said = false;
      for (auto precision = static_cast<int>(shortest.size()) + 1; precision <= 9 && !said;
           ++precision) {
        digits = precision_text(static_cast<double>(value), precision);
        const std::string longer = significant_digits(digits);
        said = longer.size() > screen.size() && longer[screen.size()] < '5';
      }
      if (!said) {
        // No rounding of the float to 9 digits says so: the shortest
        // decimal with its last 5 made a 4 (775.12084) does, where it still
        // reads back as the float; else the float to 17 digits.
        digits = shortest_text(value);
        auto last = std::find(digits.begin(), digits.end(), 'e');
        while (last != digits.begin() && (*(last - 1) < '0' || *(last - 1) > '9')) --last;
        if (last != digits.begin()) --*(last - 1);
        if (read_float(digits) != value) digits = precision_text(static_cast<double>(value), 17);
      }
    }
  }
  return digits;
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
