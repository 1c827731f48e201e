// SPDX-License-Identifier: MIT
#include "workbook/workbook.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "documents/sheets.h"
#include "loading/loaded_library.h"

namespace workbook {

namespace {

// The functions of libxlsxwriter that the workbook uses, by their own
// declarations; only the structures of its headers are used directly.
struct Xlsx {
  // Since decltype does not evaluate its operand, naming a library function here makes no
  // link-time reference to it; the address comes from take_all at run time. A member added here
  // needs its own take there, or nothing sets it before it is called.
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

// The number in the name has to go with the headers compiled against, because the structures
// filled in below have the layout of those headers. library_missing quotes this name in its
// message.
constexpr const char* library_file = "libxlsxwriter.so.4";

// The && chain ends at the first name that cannot be taken and the answer is then false, so true
// means that the whole table is filled.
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

// Both library_missing and write_workbook come through here; null is their sign that the library
// cannot be used.
const Xlsx* xlsx() {
  return term::loaded::load_once<Xlsx>(library_file, take_all);
}

// A sheet's layout written with the library: its cells (one format per
// number format, shared by all sheets), its widths and its chart.
class Writer {
 public:
  // The bold format is made once here for all sheets. Formats belong to the workbook, which frees
  // them when it is closed, so a Writer must not be used after workbook_close.
  Writer(const Xlsx& x, lxw_workbook* book) : x_(x), book_(book) {
    bold_ = x_.workbook_add_format(book_);
    x_.format_set_bold(bold_);
  }

  void sheet(const documents::Sheet& layout) {
    lxw_worksheet* sheet = x_.workbook_add_worksheet(book_, layout.name.c_str());
    for (const documents::Cell& c : layout.cells) {
      // A cell with a number takes its number format and ignores its text and bold flag; one
      // without takes the text and ignores the format.
      if (c.number) {
        x_.worksheet_write_number(sheet, c.row, c.col, documents::decimal_value(*c.number),
                                  format_for(c.format));
      } else {
        x_.worksheet_write_string(sheet, c.row, c.col, c.text.c_str(), c.bold ? bold_ : nullptr);
      }
    }
    for (const documents::Width& w : layout.widths) {
      // The column is given as both first and last of the range, so each width touches one column;
      // the null leaves the column's cell format at the default.
      x_.worksheet_set_column(sheet, w.col, w.col, w.width, nullptr);
    }
    if (layout.chart) insert_chart(sheet, layout.name, *layout.chart);
  }

 private:
  lxw_format* format_for(const std::string& wanted) {
    // A wanted format not yet in the map gets a null entry, and the reference lets the new pointer
    // be stored in it. Two cells with "0.00" thus make one format: the first creates it, the
    // second finds it.
    auto& format = formats_[wanted];
    if (format == nullptr) {
      format = x_.workbook_add_format(book_);
      x_.format_set_num_format(format, wanted.c_str());
    }
    return format;
  }

  // The series do not carry values of their own but point at cells of the sheet named by
  // sheet_name, so that must be the name the sheet was added under.
  void insert_chart(lxw_worksheet* sheet, const std::string& sheet_name,
                    const documents::Chart& c) {
    // Any kind other than scatter_straight becomes the plain scatter chart.
    lxw_chart* chart = x_.workbook_add_chart(
        book_, static_cast<std::uint8_t>(c.kind == documents::ChartKind::scatter_straight
                                             ? LXW_CHART_SCATTER_STRAIGHT
                                             : LXW_CHART_SCATTER));
    for (const documents::Series& s : c.series) {
      // The nulls leave the ranges open; they are set just below by row and column numbers instead
      // of formula text.
      lxw_chart_series* series = x_.chart_add_series(chart, nullptr, nullptr);
      // Rows and columns count from 0 and the last row is included: first_row 1, last_row 10 and
      // x_col 0 give the cells A2 to A11.
      x_.chart_series_set_categories(series, sheet_name.c_str(), s.first_row, s.x_col, s.last_row,
                                     s.x_col);
      x_.chart_series_set_values(series, sheet_name.c_str(), s.first_row, s.y_col, s.last_row,
                                 s.y_col);
      x_.chart_series_set_name(series, s.name.c_str());
      lxw_chart_fill fill{};
      fill.color = s.rgb;
      lxw_chart_line line{};
      line.color = s.rgb;
      // A joined series is a line without markers, any other is markers without a line; crossing
      // matters only for the second kind.
      if (s.joined) {
        x_.chart_series_set_line(series, &line);
        x_.chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
      } else {
        line.none = LXW_TRUE;
        x_.chart_series_set_line(series, &line);
        // The outline of the markers needs a structure of its own, since line has just been marked
        // as none and would take the outline away.
        lxw_chart_line marker_line{};
        marker_line.color = s.rgb;
        x_.chart_series_set_marker_type(
            series, s.crossing ? LXW_CHART_MARKER_DIAMOND : LXW_CHART_MARKER_CIRCLE);
        // Crossings are larger, 9 against 3, and diamonds, so they stand out among the circles of
        // ordinary points.
        x_.chart_series_set_marker_size(series, s.crossing ? 9 : 3);
        x_.chart_series_set_marker_fill(series, &fill);
        x_.chart_series_set_marker_line(series, &marker_line);
      }
    }
    x_.chart_title_set_name(chart, c.title.c_str());
    x_.chart_axis_set_name(chart->x_axis, c.x_title.c_str());
    x_.chart_axis_set_name(chart->y_axis, c.y_title.c_str());
    // Fixing both ends of both axes keeps the spreadsheet program from choosing a range from the
    // data.
    x_.chart_axis_set_min(chart->x_axis, documents::decimal_value(c.x_min));
    x_.chart_axis_set_max(chart->x_axis, documents::decimal_value(c.x_max));
    x_.chart_axis_set_min(chart->y_axis, documents::decimal_value(c.y_min));
    x_.chart_axis_set_max(chart->y_axis, documents::decimal_value(c.y_max));
    x_.chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    // Zeroed options mean no offset from the cell; one scale for both directions keeps the chart's
    // proportions.
    lxw_chart_options options{};
    options.x_scale = c.scale;
    options.y_scale = c.scale;
    x_.worksheet_insert_chart_opt(sheet, c.row, c.col, chart, &options);
  }

  const Xlsx& x_;
  lxw_workbook* book_;
  lxw_format* bold_ = nullptr;
  // Keyed by the number format's text; the pointers are the workbook's and are not freed here.
  std::map<std::string, lxw_format*> formats_;
};

// Midnight UTC of an ISO 8601 day ("2026-12-25"); 0, which the library
// takes for now, for anything else.
std::time_t created_on(const std::string& date) {
  // Zeroing leaves hour, minute and second at 0, which is what makes the result midnight.
  std::tm day{};
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3) {
    return 0;
  }
  // A tm counts years from 1900 and months from 0, so "2026-12-25" becomes 126, 11 and 25.
  day.tm_year -= 1900;
  day.tm_mon -= 1;
  // timegm reads the fields as UTC; mktime would shift them by the local time zone, and the same
  // record would give different bytes on different machines.
  const std::time_t created = ::timegm(&day);
  // Days before 1970 come out negative, as does a failure of timegm (-1); both become 0.
  return created < 0 ? 0 : created;
}

}  // namespace

// An empty string means that the library is loaded and usable.
std::string library_missing() {
  return xlsx() != nullptr ? std::string()
                           : std::string("the workbook library ") + library_file +
                                 " cannot be loaded (Debian's libxlsxwriter4 has it)";
}

namespace {

// The library reports its errors on standard error, two lines and more
// for a full disk; a program says one line of its own. So standard error
// goes to a file in memory while the library works, and what the system
// said is taken from there.
class LibraryMessages {
 public:
  LibraryMessages() {
    // Text already buffered has to go out to the real standard error before the descriptor is
    // switched.
    std::fflush(stderr);
    kept_ = ::dup(STDERR_FILENO);
    memory_ = ::memfd_create("libxlsxwriter messages", MFD_CLOEXEC);
    // Only when both descriptors exist is anything redirected; otherwise the library's messages go
    // to standard error as usual. The switch holds for the whole process, not just for the
    // library.
    if (kept_ >= 0 && memory_ >= 0) ::dup2(memory_, STDERR_FILENO);
  }
  ~LibraryMessages() {
    // This covers the returns that never asked for system_error; after that call it does nothing.
    give_back();
    if (memory_ >= 0) ::close(memory_);
  }
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

  // The system's reason in what the library said ("No space left on
  // device"), or empty.
  std::string system_error() {
    // Giving back first also flushes what the library left buffered into the memory file, so that
    // the read below sees all of it.
    give_back();
    std::string said;
    // memory_ and its copy on standard error share one file offset, which the writes have left at
    // the end; without the seek to the start nothing would be read.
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
    // The reason runs from after the mark to the next full stop or line end: "System error = No
    // space left on device" and a newline gives "No space left on device". With neither present
    // the count is huge and substr stops at the end of the text.
    return said.substr(from, said.find_first_of(".\n", from) - from);
  }

 private:
  void give_back() {
    if (kept_ < 0) return;
    // The flush must come before dup2, or text still buffered would appear on the real standard
    // error.
    std::fflush(stderr);
    ::dup2(kept_, STDERR_FILENO);
    ::close(kept_);
    // Marks the work as done, so a second call, as from the destructor, returns at once.
    kept_ = -1;
  }
  int kept_ = -1;
  int memory_ = -1;
};

}  // namespace

// Returns an empty string on success, otherwise one line saying what went wrong.
std::string write_workbook(const results::Record& record, const std::string& path) {
  const Xlsx* x = xlsx();
  if (x == nullptr) return library_missing();
  // Made before the workbook so that it covers all the library's work; its destructor restores
  // standard error on every return.
  LibraryMessages messages;
  lxw_workbook_options options{};
  lxw_workbook* book = x->workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) return "the workbook could not be begun";
  const documents::Book layout = documents::lay_out(record, record.title);
  lxw_doc_properties properties{};
  // The library takes the texts as char* and only reads them.
  std::string title = layout.title;
  // properties only borrows these pointers, so the strings must live until workbook_set_properties
  // has been called.
  properties.title = title.data();
  std::string subject = layout.subject;
  properties.subject = subject.data();
  // Dated by the record's day rather than the moment of writing, so that
  // the same record makes the same bytes (a class set's key made twice).
  properties.created = created_on(layout.date);
  x->workbook_set_properties(book, &properties);

  Writer w(*x, book);
  for (const documents::Sheet& sheet : layout.sheets) w.sheet(sheet);
  // The file is put together and written here, so a full disk shows up at this call. Closing also
  // frees the workbook, even on failure; neither book nor w may be used afterwards.
  const lxw_error error = x->workbook_close(book);
  if (error == LXW_NO_ERROR) return {};
  // The system's own reason is preferred as the more exact; the library's text for the error code
  // is used when none was found.
  const std::string system = messages.system_error();
  return system.empty() ? std::string(x->lxw_strerror(error)) : system;
}

}  // namespace workbook
