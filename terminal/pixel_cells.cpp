// SPDX-License-Identifier: MIT
#include "terminal/pixel_cells.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#ifdef __linux__
#include <linux/kd.h>
#endif

namespace term {

namespace {

constexpr int cell_w = ScreenModel::cell_width;
constexpr int cell_h = ScreenModel::cell_height;

bool names_utf8(std::string_view name) {
  std::string lower;
  for (const char c : name) {
    if (c != '-' && c != '_')
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower.find("utf8") != std::string::npos;
}

// The braille pattern of a cell: a 2 x 4 grid of dots over its 8 x 14
// pixels, each dot a block of 4 columns by 3 or 4 rows (rows 0-2, 3-6,
// 7-9, 10-13, as y * 4 / 14 falls). A dot is set when any pixel of its block
// is drawn in a colour other than 0.
char32_t braille_pattern(const ScreenModel& model, int x0, int y0) {
  // Dots 1, 2, 3, 7 down the left column, 4, 5, 6, 8 down the right.
  constexpr std::array<std::array<unsigned, 2>, 4> dot_bit = {{
      {0x01, 0x08},
      {0x02, 0x10},
      {0x04, 0x20},
      {0x40, 0x80},
  }};
  unsigned dots = 0;
  for (int dy = 0; dy < cell_h; ++dy) {
    for (int dx = 0; dx < cell_w; ++dx) {
      const std::uint8_t pixel = model.drawn_pixel(x0 + dx, y0 + dy);
      if (pixel == ScreenModel::no_pixel || pixel == 0) continue;
      const auto dot_row = static_cast<std::size_t>(dy * 4 / cell_h);
      const auto dot_col = static_cast<std::size_t>(dx * 2 / cell_w);
      dots |= dot_bit[dot_row][dot_col];
    }
  }
  return static_cast<char32_t>(U'\u2800' + dots);
}

// The shape the pixels of one colour make in a cell, as a character of
// printable ASCII: a cell half filled or more is '#'; a line of 4 pixels or
// more along the cell and one across it at once are a corner or crossing
// ('+');
// a spot of at most 2 x 2 pixels is a dot high ('\''), in the middle ('-')
// or low ('.'); at most 3 rows high is a line along the cell, low ('_') or
// not ('-'); at most 3 columns wide a line across it ('|'); otherwise the
// pixels rise ('/') or fall ('\\') to the right as they lie along a line, or
// are scattered ('*').
char32_t ascii_shape(const ScreenModel& model, int x0, int y0, std::uint8_t color) {
  std::array<int, cell_h> in_row{};
  std::array<int, cell_w> in_col{};
  std::int64_t n = 0;
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  std::int64_t sxx = 0;
  std::int64_t syy = 0;
  std::int64_t sxy = 0;
  int min_x = cell_w;
  int max_x = -1;
  int min_y = cell_h;
  int max_y = -1;
  for (int dy = 0; dy < cell_h; ++dy) {
    for (int dx = 0; dx < cell_w; ++dx) {
      if (model.drawn_pixel(x0 + dx, y0 + dy) != color) continue;
      ++in_row[static_cast<std::size_t>(dy)];
      ++in_col[static_cast<std::size_t>(dx)];
      const std::int64_t x = dx;
      const std::int64_t y = dy;
      ++n;
      sx += x;
      sy += y;
      sxx += x * x;
      syy += y * y;
      sxy += x * y;
      min_x = std::min(min_x, dx);
      max_x = std::max(max_x, dx);
      min_y = std::min(min_y, dy);
      max_y = std::max(max_y, dy);
    }
  }
  const int widest = *std::max_element(in_row.begin(), in_row.end());
  const int tallest = *std::max_element(in_col.begin(), in_col.end());
  const int w = max_x - min_x + 1;
  const int h = max_y - min_y + 1;
  // Twice the middle row of the pixels, against the thirds of the cell.
  const int middle2 = min_y + max_y;
  if (n * 2 >= std::int64_t{cell_w} * cell_h) return U'#';
  if (widest >= 4 && tallest >= 4) return U'+';
  if (w <= 2 && h <= 2) {
    if (middle2 < 2 * 5) return U'\'';
    return middle2 < 2 * 9 ? U'-' : U'.';
  }
  if (h <= 3) return middle2 >= 2 * 10 ? U'_' : U'-';
  if (w <= 3) return U'|';
  // n^2 times the covariance and the variances of x and y.
  const std::int64_t cov = n * sxy - sx * sy;
  const std::int64_t var_x = n * sxx - sx * sx;
  const std::int64_t var_y = n * syy - sy * sy;
  // Along a line when the correlation is at least 1/2 either way.
  if (4 * cov * cov >= var_x * var_y) return cov > 0 ? U'\\' : U'/';
  return U'*';
}

char32_t console_shape(char32_t ascii) {
  switch (ascii) {
    case U'-':
      return U'\u2500';
    case U'|':
      return U'\u2502';
    case U'+':
      return U'\u253C';
    case U'#':
      return U'\u2588';
    default:
      return ascii;
  }
}

}  // namespace

PixelCells choose_pixel_cells(std::string_view codeset, std::string_view term,
                              bool virtual_console) {
  if (!names_utf8(codeset)) return PixelCells::ascii;
  if (virtual_console || term == "linux" || term.starts_with("linux-")) {
    return PixelCells::console_lines;
  }
  return PixelCells::braille;
}

PixelCells pixel_cells_of_terminal(int tty_fd) {
  // The user's LC_CTYPE in a locale object of its own: setlocale would
  // change the whole process's.
  std::string codeset;
  if (const locale_t user = ::newlocale(LC_CTYPE_MASK, "", nullptr)) {
    codeset = ::nl_langinfo_l(CODESET, user);
    ::freelocale(user);
  } else {
    // A locale that is named but not installed: its name still says what
    // the terminal was set up for.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && *value != '\0') {
        codeset = value;
        break;
      }
    }
  }
  bool virtual_console = false;
#ifdef __linux__
  char keyboard = 0;
  virtual_console = ::ioctl(tty_fd, KDGKBTYPE, &keyboard) == 0;
#else
  static_cast<void>(tty_fd);
#endif
  const char* term = std::getenv("TERM");
  return choose_pixel_cells(codeset, term != nullptr ? term : "", virtual_console);
}

ShownCell drawn_pixels_cell(const ScreenModel& model, int row, int col, PixelCells cells) {
  // The colour most pixels other than colour 0 have (the lower number on a
  // tie).
  std::array<int, 16> count{};
  const int x0 = (col - 1) * cell_w;
  const int y0 = (row - 1) * cell_h;
  bool any = false;
  for (int dy = 0; dy < cell_h; ++dy) {
    for (int dx = 0; dx < cell_w; ++dx) {
      const std::uint8_t pixel = model.drawn_pixel(x0 + dx, y0 + dy);
      if (pixel == ScreenModel::no_pixel || pixel == 0) continue;
      ++count[static_cast<std::size_t>(pixel & 0x0F)];
      any = true;
    }
  }
  if (!any) return ShownCell{};
  const auto color =
      static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
  switch (cells) {
    case PixelCells::braille:
      return ShownCell{braille_pattern(model, x0, y0), color};
    case PixelCells::console_lines:
      return ShownCell{console_shape(ascii_shape(model, x0, y0, color)), color};
    case PixelCells::ascii:
      break;
  }
  return ShownCell{ascii_shape(model, x0, y0, color), color};
}

}  // namespace term
