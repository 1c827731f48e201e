// SPDX-License-Identifier: MIT
// Sixel images of the canvas: the encoder read back by a small decoder, one
// image written out by hand, the scaling that keeps thin lines, and the
// terminal presentation on a pseudo-terminal that answers as a sixel
// terminal does.
#include "terminal/sixel.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal.h"
#include "pixels/palette.h"
#include "scripted/scripted.h"
#include "support/pty.h"
#include "support/sixel_decode.h"
#include "support/test_names.h"
#include "support/vt_screen.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_names::PrintTo;
using test_sixel::decode;
using test_sixel::Decoded;

constexpr int canvas_w = ScreenModel::canvas_width;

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

// At the area's own corner, the image holds the area alone: no band above
// it and no blank columns before it.
TEST(SixelImage, AtTheAreaHoldsTheAreaAlone) {
  auto canvas = blank_canvas();
  for (int x = 160; x < 184; ++x) set(canvas, x, 20 * 14 + 3, 14);
  const CellArea area{21, 21, 21, 23};
  const CellSize cell{9, 19};
  const std::string image = sixel_image(canvas.data(), area, cell, ega_palette, ImageOrigin::area);
  const Decoded d = decode(image);
  ASSERT_EQ(d.width, 3 * 9);
  ASSERT_EQ(d.height, 19);
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      ASSERT_EQ(d.at(x, y), scaled_pixel(canvas.data(), 20 * 9 + x, 20 * 19 + y, cell))
          << x << "," << y;
    }
  }
  // Bands of six pixel rows for the 19 of the row, and no more.
  EXPECT_EQ(std::count(image.begin(), image.end(), '-'), 3);
}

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

  // A typed character in a cell without pixels: the character alone.
  model.forget_changes();
  model.locate(24, 1);
  model.put('5');
  terminal.present(model);
  EXPECT_EQ(pty.output(), "\x1b[24H5");
  // A pixel drawn in a cell: an image of that cell at the cell.
  model.forget_changes();
  model.draw_pixel(8 * 29 + 3, 14 * 9 + 5, 14);
  terminal.present(model);
  const std::string drawn = pty.output();
  const std::size_t cell = drawn.find("\x1b[10;30H\x1bP0;1;0q\"1;1;9;19#");
  ASSERT_NE(cell, std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("\x1b[?80h"), std::string::npos);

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

// The presentation on a pty, the bytes of every present played on the
// emulator (as a sixel terminal with cells of 9 x 19 pixels, or as a text
// terminal), which must show what the model stands for: a cell that shows
// an image's pixels, the canvas's scaled; any other, the cell's character in
// its colour, and no drawn pixel.
class Watched final : public Presentation {
 public:
  static constexpr CellSize cell{9, 19};

  Watched(bool sixel, std::vector<Key> keys)
      : terminal_(pty_.slave, sixel ? querying() : AnsiTerminalOptions{.handle_signals = false}),
        keys_(std::move(keys)) {
    std::string start = pty_.output();
    // The queries are no screen's.
    for (const std::string_view query : {"\x1b[16t", "\x1b[14t", "\x1b[c"}) {
      const std::size_t at = start.find(query);
      if (at != std::string::npos) start.erase(at, query.size());
    }
    emulator_.play(start);
    if (sixel) {
      pty_.type("\x1b[6;19;9t\x1b[?63;1;4c");
      emulator_.show_images(cell.width, cell.height);
    }
  }

  void present(const ScreenModel& model) override {
    terminal_.present(model);
    last_ = pty_.output();
    all_ += last_;
    emulator_.play(last_);
    if (mismatch_.empty()) mismatch_ = compare(model);
  }
  Key read_key() override {
    if (next_ == keys_.size()) throw DisplayClosed{0};
    return keys_[next_++];
  }
  void beep() override {}
  void settle_and_discard_keys() override {}
  void restore() override { terminal_.restore(); }

  // What the last present sent, and all of them; the first present the emulator disagreed
  // with, or empty.
  const std::string& last() const { return last_; }
  const std::string& all() const { return all_; }
  const std::string& mismatch() const { return mismatch_; }
  bool scrolled_by_an_image() const { return emulator_.image_scrolled; }

 private:
  std::string compare(const ScreenModel& model) const {
    const std::vector<std::uint8_t> canvas = canvas_pixels(model);
    for (int r = 1; r <= ScreenModel::rows; ++r) {
      for (int c = 1; c <= ScreenModel::width; ++c) {
        const std::string where = "row " + std::to_string(r) + " col " + std::to_string(c);
        if (emulator_.cell_is_image(r, c)) {
          for (int y = (r - 1) * cell.height; y < r * cell.height; ++y) {
            for (int x = (c - 1) * cell.width; x < c * cell.width; ++x) {
              if (emulator_.pixel(x, y) != scaled_pixel(canvas.data(), x, y, cell)) {
                return where + ": the image's pixel " + std::to_string(x) + "," +
                       std::to_string(y) + " is not the canvas's";
              }
            }
          }
          continue;
        }
        if (model.has_drawing(r, c) && !emulator_.pixels.empty()) return where + ": no image";
        const ShownCell want = shown_cell(model, r, c);
        const test_vt::Emulator::Cell& shown = emulator_.at(r, c);
        if (want.glyph == U' ' && model.has_drawing(r, c)) continue;  // the text terminal's pattern
        if (static_cast<char32_t>(static_cast<unsigned char>(shown.ch)) != want.glyph ||
            (want.glyph != U' ' && shown.fg != want.color)) {
          return where + ": shows \"" + shown.text + "\"";
        }
      }
    }
    const CursorMark& mark = model.cursor_mark();
    if (mark.visible && (emulator_.row != mark.row || emulator_.col != mark.col)) {
      return "the cursor is at " + std::to_string(emulator_.row) + "," +
             std::to_string(emulator_.col);
    }
    return {};
  }

  test_pty::Pty pty_;
  AnsiTerminal terminal_;
  test_vt::Emulator emulator_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::string last_;
  std::string all_;
  std::string mismatch_;
};

// A question on a screen of text, with a graph's lines (on the sixel
// screen) through other cells of the answer's rows.
void question_below_a_graph(bool graph) {
  clear_screen();
  set_color(11);
  print_lines({"NAKLADY NA 1 HA", "", "   10        60       110"});
  if (graph) {
    set_color(4);
    draw_line(Single{0.0F}, Single{40.0F}, Single{639.0F}, Single{300.0F});
    set_color(14);
    draw_line(Single{400.0F}, Single{20.0F * 14.0F + 3.0F}, Single{639.0F},
              Single{21.0F * 14.0F + 9.0F});
  }
  locate(21, 1);
  set_color(10);
  print_text("AK CHCES MENIT C1, ZADAJ 1", line_end);
  input_number();
}

struct KeyCase {
  const char* name;
  const char* typed_before;  // characters typed before the key
  Key key;
};

class SixelKey : public testing::TestWithParam<KeyCase> {};

// A key at an answer whose cells hold no drawn pixels costs on the graph
// screen at most twice what it costs on a screen of text, goes as text, and
// the terminal then shows the model, image and text.
TEST_P(SixelKey, CostsAtMostTwiceTheTextScreensBytes) {
  const KeyCase& c = GetParam();
  std::string last[2];
  for (const bool graph : {false, true}) {
    std::vector<Key> keys;
    for (const char* ch = c.typed_before; *ch != '\0'; ++ch) keys.push_back(Key::character(*ch));
    keys.push_back(c.key);
    Watched display(graph, keys);
    run(display, [graph] { question_below_a_graph(graph); });
    EXPECT_EQ(display.mismatch(), "") << (graph ? "on the graph" : "on text");
    EXPECT_FALSE(display.scrolled_by_an_image());
    last[static_cast<int>(graph)] = display.last();
  }
  EXPECT_EQ(last[1].find("\x1bP"), std::string::npos) << "an image for the key";
  EXPECT_LE(last[1].size(), 2 * last[0].size()) << "text: " << testing::PrintToString(last[0])
                                                << ", graph: " << testing::PrintToString(last[1]);
}

INSTANTIATE_TEST_SUITE_P(Keys, SixelKey,
                         testing::Values(KeyCase{"FirstDigit", "", Key::character('7')},
                                         KeyCase{"NextDigit", "12", Key::character('3')},
                                         KeyCase{"Backspace", "12", Key::of(KeyCode::backspace)},
                                         KeyCase{"Home", "123", Key::of(KeyCode::home)},
                                         KeyCase{"Left", "12", Key::of(KeyCode::left)},
                                         KeyCase{"CtrlEnd", "1234", Key::of(KeyCode::ctrl_end)},
                                         KeyCase{"Escape", "1234", Key::of(KeyCode::escape)},
                                         KeyCase{"InsertMode", "12", Key::of(KeyCode::insert)}),
                         test_names::by_name);

// What is drawn after the image went: an image of the cells drawn in alone,
// at those cells (on row 24 with the scroll region the whole screen, so that
// the row below the image is not past it), and one from the top left corner
// for a cell of row 25, below which there is no row; the screen never
// scrolls for an image.
TEST(SixelKey, DrawingAfterTheImageGoesAsImagesOfItsCells) {
  Watched display(true, keys_for("1\r2\r"));
  run(display, [] {
    question_below_a_graph(true);
    plot_point(Single{100.0F}, Single{9.0F * 14.0F + 2.0F}, 14);
    plot_point(Single{200.0F}, Single{23.0F * 14.0F + 13.0F}, 14);
    input_number();
    plot_point(Single{300.0F}, Single{24.0F * 14.0F + 6.0F}, 14);
    input_number();
  });
  EXPECT_EQ(display.mismatch(), "");
  EXPECT_FALSE(display.scrolled_by_an_image());
  const std::string& sent = display.all();
  EXPECT_NE(sent.find("\x1b[10;13H\x1bP0;1;0q\"1;1;9;19#"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[r\x1b[24;26H\x1bP0;1;0q\"1;1;9;19#"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[r\x1b[?80h\x1bP0;1;0q\"1;1;342;475#"), std::string::npos);
}

}  // namespace
}  // namespace term
