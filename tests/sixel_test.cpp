// SPDX-License-Identifier: MIT
// Sixel images of the canvas: the encoder read back by a small decoder, one
// image written out by hand, the scaling that keeps thin lines, and the
// terminal presentation on a pseudo-terminal that answers as a sixel
// terminal does.
#include "terminal/sixel.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pixels/palette.h"
#include "support/pty.h"
#include "support/test_names.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_names::PrintTo;

constexpr int canvas_w = ScreenModel::canvas_width;

// A sixel image read back: its raster size and, per pixel, the RGB it was
// painted in (percent values as sent), or none.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<int> pixel;  // colour register per pixel, -1 where none was painted
  std::vector<std::array<int, 3>> registers = std::vector<std::array<int, 3>>(256, {-1, -1, -1});
  int at(int x, int y) const { return pixel[static_cast<std::size_t>(y * width + x)]; }
};

int number(std::string_view s, std::size_t& i) {
  int value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return value;
}

Decoded decode(std::string_view image) {
  const std::string_view start = "\x1bP0;1;0q";
  if (!image.starts_with(start) || !image.ends_with("\x1b\\")) {
    throw std::runtime_error("not a DCS sixel string");
  }
  const std::string_view s = image.substr(start.size(), image.size() - start.size() - 2);
  Decoded d;
  std::size_t i = 0;
  if (s.empty() || s[0] != '"') throw std::runtime_error("no raster attributes");
  ++i;
  const int pan = number(s, i);
  ++i;
  const int pad = number(s, i);
  ++i;
  d.width = number(s, i);
  ++i;
  d.height = number(s, i);
  if (pan != 1 || pad != 1) throw std::runtime_error("aspect not 1:1");
  d.pixel.assign(static_cast<std::size_t>(d.width * d.height), -1);
  int color = 0;
  int x = 0;
  int band = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      color = number(s, i);
      if (i < s.size() && s[i] == ';') {
        ++i;
        if (number(s, i) != 2) throw std::runtime_error("not an RGB colour");
        for (int& v : d.registers[static_cast<std::size_t>(color)]) {
          ++i;
          v = number(s, i);
        }
      }
      continue;
    }
    if (c == '$' || c == '-') {
      x = 0;
      if (c == '-') ++band;
      ++i;
      continue;
    }
    int count = 1;
    if (c == '!') {
      ++i;
      count = number(s, i);
    }
    const int bits = s[i++] - '?';
    if (bits < 0 || bits > 63) throw std::runtime_error("not a sixel character");
    for (int k = 0; k < count; ++k, ++x) {
      for (int b = 0; b < 6; ++b) {
        if ((bits & (1 << b)) == 0) continue;
        const int y = band * 6 + b;
        if (x >= d.width || y >= d.height) throw std::runtime_error("a pixel outside the image");
        d.pixel[static_cast<std::size_t>(y * d.width + x)] = color;
      }
    }
  }
  return d;
}

std::vector<std::uint8_t> blank_canvas() {
  return std::vector<std::uint8_t>(canvas_pixel_count, 0);
}
void set(std::vector<std::uint8_t>& canvas, int x, int y, std::uint8_t color) {
  canvas[static_cast<std::size_t>(y * canvas_w + x)] = color;
}

TEST(SixelImage, OneCellByHand) {
  // The top row of the cell red, the rest black: bands of rows 0-5, 6-11
  // and 12-13.
  auto canvas = blank_canvas();
  for (int x = 0; x < 8; ++x) set(canvas, x, 0, 4);
  EXPECT_EQ(sixel_image(canvas.data(), CellArea{1, 1, 1, 1}, CellSize{8, 14}),
            "\x1bP0;1;0q\"1;1;8;14#0;2;0;0;0#4;2;67;0;0"
            "#0!8}$#4!8@-#0!8~-#0!8B\x1b\\");
}

struct AreaCase {
  const char* name;
  CellArea area;
  CellSize cell;
};

class SixelArea : public testing::TestWithParam<AreaCase> {};

// Each pixel of the area shows its canvas pixel, scaled; the image reaches
// from the top left corner of the screen, and none of it outside the area
// is painted.
TEST_P(SixelArea, PaintsTheAreaAloneInTheCanvasColours) {
  const AreaCase& c = GetParam();
  auto canvas = blank_canvas();
  for (int i = 0; i < 300; ++i) {
    set(canvas, (i * 37) % canvas_w, (i * 11) % 350, static_cast<std::uint8_t>(1 + i % 15));
  }
  for (int x = 0; x < canvas_w; ++x) set(canvas, x, 214, 4);
  const Decoded d = decode(sixel_image(canvas.data(), c.area, c.cell));
  ASSERT_EQ(d.width, c.area.last_col * c.cell.width);
  ASSERT_EQ(d.height, c.area.last_row * c.cell.height);
  const int left = (c.area.first_col - 1) * c.cell.width;
  const int top = (c.area.first_row - 1) * c.cell.height;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      if (x < left || y < top) {
        ASSERT_EQ(d.at(x, y), -1) << x << "," << y;
        continue;
      }
      const std::uint8_t want = scaled_pixel(canvas.data(), x, y, c.cell);
      ASSERT_EQ(d.at(x, y), want) << x << "," << y;
      const Rgb rgb = ega_rgb(want);
      const auto percent = [](int v) { return (v * 100 + 127) / 255; };
      ASSERT_EQ(d.registers[want],
                (std::array<int, 3>{percent(rgb.r), percent(rgb.g), percent(rgb.b)}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SixelArea,
    testing::Values(AreaCase{"WholeScreenAsItIs", CellArea{}, CellSize{8, 14}},
                    AreaCase{"WholeScreenLarger", CellArea{}, CellSize{9, 19}},
                    AreaCase{"WholeScreenSmaller", CellArea{}, CellSize{6, 13}},
                    AreaCase{"CellsOfOneRow", CellArea{16, 16, 13, 49}, CellSize{10, 20}},
                    AreaCase{"LastRow", CellArea{25, 25, 1, 80}, CellSize{9, 17}}),
    test_names::by_name);

// Scaled up, each canvas pixel covers whole image pixels (nearest); scaled
// down, a line one pixel wide stays where the nearest pixel is black.
TEST(SixelScale, NearestUpAndThinLinesKeptDown) {
  auto canvas = blank_canvas();
  set(canvas, 10, 20, 14);
  for (int y = 0; y < 350; ++y) set(canvas, 101, y, 11);      // an odd column
  for (int x = 0; x < canvas_w; ++x) set(canvas, x, 215, 4);  // an odd row
  const CellSize twice{16, 28};
  for (const auto& [x, y] : {std::pair{20, 40}, {21, 40}, {20, 41}, {21, 41}}) {
    EXPECT_EQ(scaled_pixel(canvas.data(), x, y, twice), 14) << x << "," << y;
  }
  EXPECT_EQ(scaled_pixel(canvas.data(), 22, 40, twice), 0);
  const CellSize half{4, 7};
  EXPECT_EQ(scaled_pixel(canvas.data(), 50, 3, half), 11);
  EXPECT_EQ(scaled_pixel(canvas.data(), 3, 107, half), 4);
  EXPECT_EQ(scaled_pixel(canvas.data(), 3, 106, half), 0);
}

// The presentation on a pseudo-terminal that answers as a sixel terminal
// would, its replies typed in as they come.
AnsiTerminalOptions querying() {
  AnsiTerminalOptions options{.handle_signals = false};
  options.query_terminal = true;
  return options;
}

ScreenModel graph_model() {
  ScreenModel model;
  model.reset();
  model.put('A');
  for (int x = 100; x <= 387; ++x) model.draw_pixel(x, 214, 4);
  return model;
}

TEST(SixelTerminal, ShowsADrawingAsAnImageAndKeepsTheKeysTypedBefore) {
  const test_pty::Pty pty;
  pty.type("7");
  AnsiTerminal terminal(pty.slave, querying());
  pty.type("\x1b[6;19;9t\x1b[?63;1;4c8");
  const std::string start = pty.output();
  EXPECT_NE(start.find("\x1b[16t"), std::string::npos);
  EXPECT_NE(start.find("\x1b[c"), std::string::npos);
  ScreenModel model = graph_model();
  terminal.present(model);
  // The keys typed ahead come first; the screen goes once they are read.
  EXPECT_EQ(terminal.read_key(), Key::character('7'));
  EXPECT_EQ(terminal.read_key(), Key::character('8'));
  model.forget_changes();
  terminal.present(model);
  const std::string shown = pty.output();
  // The whole screen at the cell size the terminal told, at the top left.
  const std::size_t image = shown.find("\x1b[r\x1b[?80h\x1bP0;1;0q\"1;1;720;475");
  ASSERT_NE(image, std::string::npos);
  const Decoded d = decode(shown.substr(image + 9, shown.find("\x1b\\", image) + 2 - image - 9));
  EXPECT_EQ(d.at(200 * 9 / 8, 214 * 19 / 14 + 1), 4);
  // No text cell carries the character as well.
  EXPECT_EQ(shown.find('A', shown.find("\x1b\\", image)), std::string::npos);

  // A typed character: an image of its cell alone.
  model.forget_changes();
  model.locate(24, 1);
  model.put('5');
  terminal.present(model);
  const std::string key = pty.output();
  const std::size_t cell = key.find("\x1bP0;1;0q\"1;1;9;456");
  ASSERT_NE(cell, std::string::npos) << key;
  EXPECT_LT(key.size(), std::size_t{400});

  // Scrolled up a row: the image of rows 1..24 again, the line a row higher.
  model.forget_changes();
  model.locate(24, 1);
  model.line_end();
  terminal.present(model);
  const std::string scrolled = pty.output();
  const std::size_t view = scrolled.find("\x1bP0;1;0q\"1;1;720;456");
  ASSERT_NE(view, std::string::npos);
  const Decoded up = decode(scrolled.substr(view, scrolled.find("\x1b\\", view) + 2 - view));
  EXPECT_EQ(up.at(200 * 9 / 8, 200 * 19 / 14 + 1), 4);
  EXPECT_EQ(up.at(200 * 9 / 8, 214 * 19 / 14 + 1), 0);

  // Cleared: the text cells again.
  model.forget_changes();
  model.clear();
  model.put('B');
  terminal.present(model);
  const std::string text = pty.output();
  EXPECT_EQ(text.find("\x1bP"), std::string::npos);
  EXPECT_NE(text.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(text.find('B'), std::string::npos);
}

TEST(SixelTerminal, TakesARepliesThatComesLate) {
  const test_pty::Pty pty;
  AnsiTerminal terminal(pty.slave, querying());
  ScreenModel model;
  model.reset();
  model.put('A');
  terminal.present(model);
  pty.output();
  pty.type("\x1b[?63;4c");
  model.forget_changes();
  for (int x = 100; x <= 387; ++x) model.draw_pixel(x, 214, 4);
  terminal.present(model);
  // No cell size told and none in the pseudo-terminal: the canvas's own.
  EXPECT_NE(pty.output().find("\x1bP0;1;0q\"1;1;640;350"), std::string::npos);
}

// A cell size beyond any font (a terminal's error) is no size: the image is
// made at the canvas's own.
TEST(SixelTerminal, TakesNoCellSizeBeyondAnyFont) {
  const test_pty::Pty pty;
  AnsiTerminal terminal(pty.slave, querying());
  pty.type("\x1b[6;99999;99999t\x1b[?63;4c");
  pty.output();
  const ScreenModel model = graph_model();
  terminal.present(model);
  EXPECT_NE(pty.output().find("\x1bP0;1;0q\"1;1;640;350"), std::string::npos);
}

// No sixel in the reply, no reply yet, or only keys typed before the
// queries that look like a reply: no image.
TEST(SixelTerminal, WithoutSixelOrAnswerTheDrawingStaysInCells) {
  struct Case {
    const char* name;
    const char* before_queries;
    const char* after_queries;
    int keys;  // typed, read before the screen goes
  };
  for (const Case& c : {Case{"NoSixel", "", "\x1b[?62;1;6c", 0}, Case{"NoAnswer", "", "", 0},
                        Case{"TypedBefore", "\x1b[6;16;8t\x1b[?62;4c\r", "", 3}}) {
    const test_pty::Pty pty;
    pty.type(c.before_queries);
    // Until the terminal has the line (its own mode holds it until Enter).
    pollfd typed{pty.marker, POLLIN, 0};
    if (*c.before_queries != '\0') {
      ASSERT_EQ(::poll(&typed, 1, 5000), 1) << c.name;
    }
    AnsiTerminal terminal(pty.slave, querying());
    pty.type(c.after_queries);
    pty.output();
    const ScreenModel model = graph_model();
    terminal.present(model);
    for (int i = 0; i < c.keys; ++i) terminal.read_key();
    const std::string shown = pty.output();
    EXPECT_EQ(shown.find("\x1bP"), std::string::npos) << c.name;
    EXPECT_NE(shown.find("\xE2\xA0\x92"), std::string::npos) << c.name;
  }
}

// On 24 rows the image of the 25-row screen has no room: the drawing shows
// in the character cells, as on a terminal without sixel.
TEST(SixelTerminal, OnTwentyFourRowsTheDrawingStaysInCells) {
  const test_pty::Pty pty(80, 24);
  AnsiTerminal terminal(pty.slave, querying());
  pty.type("\x1b[6;19;9t\x1b[?63;1;4c");
  pty.output();
  const ScreenModel model = graph_model();
  terminal.present(model);
  const std::string shown = pty.output();
  EXPECT_EQ(shown.find("\x1bP"), std::string::npos);
  EXPECT_NE(shown.find("\xE2\xA0\x92"), std::string::npos);
}

}  // namespace
}  // namespace term
