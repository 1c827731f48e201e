// SPDX-License-Identifier: MIT
#include "workbook/workbook.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "loading/loaded_library.h"

namespace workbook {

namespace {

// The functions of libxlsxwriter that the workbook uses, by their own
// declarations; only the structures of its headers are used directly.
struct Xlsx {
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_add_chart) workbook_add_chart;
  decltype(&::workbook_set_properties) workbook_set_properties;
  decltype(&::workbook_close) workbook_close;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_insert_chart_opt) worksheet_insert_chart_opt;
  decltype(&::format_set_num_format) format_set_num_format;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::chart_add_series) chart_add_series;
  decltype(&::chart_series_set_categories) chart_series_set_categories;
  decltype(&::chart_series_set_values) chart_series_set_values;
  decltype(&::chart_series_set_name) chart_series_set_name;
  decltype(&::chart_series_set_marker_type) chart_series_set_marker_type;
  decltype(&::chart_series_set_marker_size) chart_series_set_marker_size;
  decltype(&::chart_series_set_marker_fill) chart_series_set_marker_fill;
  decltype(&::chart_series_set_marker_line) chart_series_set_marker_line;
  decltype(&::chart_series_set_line) chart_series_set_line;
  decltype(&::chart_axis_set_name) chart_axis_set_name;
  decltype(&::chart_axis_set_min) chart_axis_set_min;
  decltype(&::chart_axis_set_max) chart_axis_set_max;
  decltype(&::chart_title_set_name) chart_title_set_name;
  decltype(&::chart_legend_set_position) chart_legend_set_position;
  decltype(&::lxw_strerror) lxw_strerror;
};

constexpr const char* library_file = "libxlsxwriter.so.4";

bool take_all(void* h, Xlsx& x) {
  using term::loaded::take;
  return take(h, "workbook_new_opt", x.workbook_new_opt) &&
         take(h, "workbook_add_worksheet", x.workbook_add_worksheet) &&
         take(h, "workbook_add_format", x.workbook_add_format) &&
         take(h, "workbook_add_chart", x.workbook_add_chart) &&
         take(h, "workbook_set_properties", x.workbook_set_properties) &&
         take(h, "workbook_close", x.workbook_close) &&
         take(h, "worksheet_write_number", x.worksheet_write_number) &&
         take(h, "worksheet_write_string", x.worksheet_write_string) &&
         take(h, "worksheet_set_column", x.worksheet_set_column) &&
         take(h, "worksheet_insert_chart_opt", x.worksheet_insert_chart_opt) &&
         take(h, "format_set_num_format", x.format_set_num_format) &&
         take(h, "format_set_bold", x.format_set_bold) &&
         take(h, "chart_add_series", x.chart_add_series) &&
         take(h, "chart_series_set_categories", x.chart_series_set_categories) &&
         take(h, "chart_series_set_values", x.chart_series_set_values) &&
         take(h, "chart_series_set_name", x.chart_series_set_name) &&
         take(h, "chart_series_set_marker_type", x.chart_series_set_marker_type) &&
         take(h, "chart_series_set_marker_size", x.chart_series_set_marker_size) &&
         take(h, "chart_series_set_marker_fill", x.chart_series_set_marker_fill) &&
         take(h, "chart_series_set_marker_line", x.chart_series_set_marker_line) &&
         take(h, "chart_series_set_line", x.chart_series_set_line) &&
         take(h, "chart_axis_set_name", x.chart_axis_set_name) &&
         take(h, "chart_axis_set_min", x.chart_axis_set_min) &&
         take(h, "chart_axis_set_max", x.chart_axis_set_max) &&
         take(h, "chart_title_set_name", x.chart_title_set_name) &&
         take(h, "chart_legend_set_position", x.chart_legend_set_position) &&
         take(h, "lxw_strerror", x.lxw_strerror);
}

const Xlsx* xlsx() {
  return term::loaded::load_once<Xlsx>(library_file, take_all);
}

// The colours of the curves on white paper: the screen's green, its yellow
// darkened to be seen on white, and the crossing's red.
lxw_color_t colour_of(int screen_colour) {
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

// One sheet being written: cells by row and column, with the widths their
// texts need.
class Sheet {
 public:
  // One format per number format, shared by all sheets of the workbook.
  using Formats = std::map<std::string, lxw_format*>;

  Sheet(const Xlsx& x, lxw_workbook* book, lxw_worksheet* sheet, lxw_format* bold, Formats& formats)
      : x_(x), book_(book), sheet_(sheet), bold_(bold), formats_(formats) {}

  void text(lxw_row_t row, lxw_col_t col, std::string_view s, bool strong = false) {
    const std::string owned(s);
    x_.worksheet_write_string(sheet_, row, col, owned.c_str(), strong ? bold_ : nullptr);
    widen(col, owned.size());
  }

  void number(lxw_row_t row, lxw_col_t col, const results::Cell& cell) {
    x_.worksheet_write_number(sheet_, row, col, cell_value(*cell.value, cell.shown),
                              format_for(std::string(cell.trimmed())));
    widen(col, cell.trimmed().size());
  }

  void cell(lxw_row_t row, lxw_col_t col, const results::Cell& cell) {
    if (cell.is_number()) {
      number(row, col, cell);
    } else {
      text(row, col, cell.trimmed());
    }
  }

  // One line of cells from the first column on.
  void line(lxw_row_t row, const results::Line& line) {
    for (std::size_t i = 0; i < line.size(); ++i) cell(row, static_cast<lxw_col_t>(i), line[i]);
  }

  // Columns wide enough that no number shows as ###.
  void set_widths() {
    for (const auto& [col, width] : widths_) {
      x_.worksheet_set_column(sheet_, col, col, static_cast<double>(width) + 2.0, nullptr);
    }
  }

  lxw_worksheet* handle() const { return sheet_; }

 private:
  void widen(lxw_col_t col, std::size_t width) {
    std::size_t& w = widths_[col];
    w = std::max(w, std::min<std::size_t>(width, 60));
  }

  lxw_format* format_for(const std::string& shown) {
    const std::string wanted = cell_number_format(shown);
    auto& format = formats_[wanted];
    if (format == nullptr) {
      format = x_.workbook_add_format(book_);
      x_.format_set_num_format(format, wanted.c_str());
    }
    return format;
  }

  const Xlsx& x_;
  lxw_workbook* book_;
  lxw_worksheet* sheet_;
  lxw_format* bold_;
  Formats& formats_;
  std::map<lxw_col_t, std::size_t> widths_;
};

class Writer {
 public:
  Writer(const Xlsx& x, lxw_workbook* book) : x_(x), book_(book) {
    bold_ = x_.workbook_add_format(book_);
    x_.format_set_bold(bold_);
  }

  Sheet sheet(std::string_view name) {
    const std::string sheet_name = names_.take(name);
    sheet_names_.push_back(sheet_name);
    return {x_, book_, x_.workbook_add_worksheet(book_, sheet_name.c_str()), bold_, formats_};
  }

  void run_sheet(const results::Record& r) {
    Sheet s = sheet("Beh");
    lxw_row_t row = 0;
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
    s.set_widths();
  }

  void table_sheet(const results::Table& t) {
    Sheet s = sheet(t.name);
    lxw_row_t row = 0;
    s.text(row++, 0, t.name + (t.complete ? "" : " (neuplna)"), true);
    for (const results::Line& line : t.caption) s.line(row++, line);
    ++row;
    if (!t.columns.empty()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) {
        s.text(row, static_cast<lxw_col_t>(i), t.columns[i].heading, true);
        if (!t.columns[i].unit.empty()) {
          s.text(row + 1, static_cast<lxw_col_t>(i), "[" + t.columns[i].unit + "]");
        }
      }
      row += 2;
    }
    for (const results::Line& line : t.rows) s.line(row++, line);
    if (!t.notes.empty()) ++row;
    for (const results::Line& line : t.notes) s.line(row++, line);
    s.set_widths();
  }

  void graph_sheet(const results::Graph& g) {
    Sheet s = sheet(g.name);
    const std::string& sheet_name = sheet_names_.back();
    s.text(0, 0, g.name + (g.complete ? "" : " (neuplny)"), true);
    const std::string x_title = g.x.title + " [" + g.x.unit + "]";
    const std::string y_title = g.y.title + " [" + g.y.unit + "]";

    const auto type = std::any_of(g.curves.begin(), g.curves.end(),
                                  [](const results::Curve& c) { return c.joined; })
                          ? LXW_CHART_SCATTER_STRAIGHT
                          : LXW_CHART_SCATTER;
    lxw_chart* chart = x_.workbook_add_chart(book_, static_cast<std::uint8_t>(type));
    lxw_col_t col = 0;
    // Each curve's x and y values in two columns under its name, the
    // crossing in two more.
    const auto add_series = [&](const std::string& name, const std::vector<results::Point>& points,
                                int colour, bool joined) {
      s.text(2, col, x_title, true);
      s.text(2, col + 1, name, true);
      lxw_row_t row = 3;
      for (const results::Point& p : points) {
        s.number(row, col, results::number_cell(p.x));
        s.number(row, col + 1, results::number_cell(p.y));
        ++row;
      }
      if (!points.empty()) {
        lxw_chart_series* series = x_.chart_add_series(chart, nullptr, nullptr);
        x_.chart_series_set_categories(series, sheet_name.c_str(), 3, col, row - 1, col);
        x_.chart_series_set_values(series, sheet_name.c_str(), 3, col + 1, row - 1, col + 1);
        x_.chart_series_set_name(series, name.c_str());
        lxw_chart_fill fill{};
        fill.color = colour_of(colour);
        lxw_chart_line line{};
        line.color = colour_of(colour);
        if (joined) {
          x_.chart_series_set_line(series, &line);
          x_.chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        } else {
          line.none = LXW_TRUE;
          x_.chart_series_set_line(series, &line);
          lxw_chart_line marker_line{};
          marker_line.color = colour_of(colour);
          const bool crossing = points.size() == 1 && colour == 4;
          x_.chart_series_set_marker_type(
              series, crossing ? LXW_CHART_MARKER_DIAMOND : LXW_CHART_MARKER_CIRCLE);
          x_.chart_series_set_marker_size(series, crossing ? 9 : 3);
          x_.chart_series_set_marker_fill(series, &fill);
          x_.chart_series_set_marker_line(series, &marker_line);
        }
      }
      col += 3;
    };
    for (const results::Curve& c : g.curves) add_series(c.name, c.points, c.color, c.joined);
    if (g.crossing) {
      add_series("Priesecnik", {{g.crossing->x, g.crossing->y, g.crossing->at}}, 4, false);
    }
    s.set_widths();

    x_.chart_title_set_name(chart, g.name.c_str());
    x_.chart_axis_set_name(chart->x_axis, x_title.c_str());
    x_.chart_axis_set_name(chart->y_axis, y_title.c_str());
    x_.chart_axis_set_min(chart->x_axis, cell_value(g.x.value_from, {}));
    x_.chart_axis_set_max(chart->x_axis, cell_value(g.x.value_to, {}));
    x_.chart_axis_set_min(chart->y_axis, cell_value(std::min(g.y.value_from, g.y.value_to), {}));
    x_.chart_axis_set_max(chart->y_axis, cell_value(std::max(g.y.value_from, g.y.value_to), {}));
    x_.chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options options{};
    options.x_scale = 1.6;
    options.y_scale = 1.6;
    x_.worksheet_insert_chart_opt(s.handle(), 1, col, chart, &options);
  }

 private:
  const Xlsx& x_;
  lxw_workbook* book_;
  lxw_format* bold_ = nullptr;
  SheetNames names_;
  std::vector<std::string> sheet_names_;
  Sheet::Formats formats_;
};

// Midnight UTC of an ISO 8601 day ("2026-12-25"); 0, which the library
// takes for now, for anything else.
std::time_t created_on(const std::string& date) {
  std::tm day{};
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3) {
    return 0;
  }
  day.tm_year -= 1900;
  day.tm_mon -= 1;
  const std::time_t created = ::timegm(&day);
  return created < 0 ? 0 : created;
}

}  // namespace

std::string library_missing() {
  return xlsx() != nullptr ? std::string()
                           : std::string("the workbook library ") + library_file +
                                 " cannot be loaded (Debian's libxlsxwriter4 has it)";
}

namespace {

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

namespace {

// The library reports its errors on standard error, two lines and more
// for a full disk; a program says one line of its own. So standard error
// goes to a file in memory while the library works, and what the system
// said is taken from there.
class LibraryMessages {
 public:
  LibraryMessages() {
    std::fflush(stderr);
    kept_ = ::dup(STDERR_FILENO);
    memory_ = ::memfd_create("libxlsxwriter messages", MFD_CLOEXEC);
    if (kept_ >= 0 && memory_ >= 0) ::dup2(memory_, STDERR_FILENO);
  }
  ~LibraryMessages() {
    give_back();
    if (memory_ >= 0) ::close(memory_);
  }
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

  // The system's reason in what the library said ("No space left on
  // device"), or empty.
  std::string system_error() {
    give_back();
    std::string said;
    if (memory_ >= 0) {
      ::lseek(memory_, 0, SEEK_SET);
      char buffer[1024];
      for (ssize_t n; (n = ::read(memory_, buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
      }
    }
    constexpr std::string_view mark = "System error = ";
    const auto at = said.find(mark);
    if (at == std::string::npos) return {};
    const auto from = at + mark.size();
    return said.substr(from, said.find_first_of(".\n", from) - from);
  }

 private:
  void give_back() {
    if (kept_ < 0) return;
    std::fflush(stderr);
    ::dup2(kept_, STDERR_FILENO);
    ::close(kept_);
    kept_ = -1;
  }
  int kept_ = -1;
  int memory_ = -1;
};

}  // namespace

std::string write_workbook(const results::Record& record, const std::string& path) {
  const Xlsx* x = xlsx();
  if (x == nullptr) return library_missing();
  LibraryMessages messages;
  lxw_workbook_options options{};
  lxw_workbook* book = x->workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) return "the workbook could not be begun";
  lxw_doc_properties properties{};
  // The library takes the texts as char* and only reads them.
  std::string title = record.title.empty() ? record.program : record.title;
  properties.title = title.data();
  std::string subject = record.program + " " + record.version;
  properties.subject = subject.data();
  // Dated by the record's day rather than the moment of writing, so that
  // the same record makes the same bytes (a class set's key made twice).
  properties.created = created_on(record.date);
  x->workbook_set_properties(book, &properties);

  Writer w(*x, book);
  w.run_sheet(record);
  for (const results::Item& item : record.items) {
    if (const auto* t = std::get_if<results::Table>(&item)) w.table_sheet(*t);
    if (const auto* g = std::get_if<results::Graph>(&item)) w.graph_sheet(*g);
  }
  const lxw_error error = x->workbook_close(book);
  if (error == LXW_NO_ERROR) return {};
  const std::string system = messages.system_error();
  return system.empty() ? std::string(x->lxw_strerror(error)) : system;
}

}  // namespace workbook
