// SPDX-License-Identifier: MIT
// The window presentation on a virtual X server of the test's own: after
// every present the window, read back from the server, shows the picture of
// the model exactly (the cursor mark's cell left out, as it blinks), at the
// size it opens at and at sizes smaller than the canvas, where each picture
// pixel averages several canvas pixels, some of them outside the cells that
// changed, in either palette. The steps change a cell here and there, as typing does, so that
// a part of the window not drawn again, or drawn from stale pixels, shows
// at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/print_rules.h"
#include "pixels/canvas_pixels.h"
#include "support/test_names.h"
#include "support/window_picture.h"
#include "support/x_display.h"
#include "window/window.h"

namespace term {
namespace {

using test_names::PrintTo;

void print_line(ScreenModel& model, const std::string& text, int color) {
  model.set_color(color);
  print_item(model, text);
  model.line_end();
}

// How the window shows the model now: the picture's pixels that differ.
long differing(const x_display::Connection& display, unsigned long id, const ScreenModel& model,
               Contrast contrast, std::string& where) {
  const window_picture::Image shot = display.picture_of(id);
  if (shot.width == 0) {
    where = "the window cannot be read";
    return -1;
  }
  const window_picture::Rect picture = window_picture::picture_in(shot.width, shot.height);
  const window_picture::ScreenshotMatch match =
      window_picture::averages(picture)
          ? window_picture::compare_scaled(shot, model, picture, contrast)
          : window_picture::compare(shot, canvas_pixels(model), model.cursor_mark(), picture, 0, 0,
                                    contrast);
  const long lit = window_picture::lit_outside(shot, picture);
  where = "window " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
          ", the first wrong pixel at " + std::to_string(match.first_x) + "," +
          std::to_string(match.first_y) + ", " + std::to_string(lit) + " lit outside";
  return match.differing + lit;
}

struct SizeCase {
  const char* name;
  int width = 0;  // 0: as the window opens
  int height = 0;
  Contrast contrast = Contrast::normal;
};

// One server for all sizes: the window's video stays connected to its
// server after the window closes, for as long as the process lives.
class WindowPresentationTest : public testing::TestWithParam<SizeCase> {
 protected:
  static const x_display::VirtualDisplay& server() {
    static const x_display::VirtualDisplay the_server;
    return the_server;
  }
};

TEST_P(WindowPresentationTest, EveryPresentLeavesTheWholeWindowShowingTheModel) {
  const SizeCase& size = GetParam();
  ASSERT_FALSE(server().name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", server().name().c_str(), 1);
  const std::unique_ptr<WindowPresentation> window =
      WindowPresentation::open("present_test", nullptr, size.contrast);
  ASSERT_NE(window, nullptr);
  const x_display::Connection display(server().name());
  ASSERT_TRUE(display.open());
  const unsigned long id = display.window_named("present_test");
  ASSERT_NE(id, 0u);

  ScreenModel model;
  model.reset();
  if (size.width > 0) display.resize(id, size.width, size.height);
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"a screenful and more",
       [&] {
         for (int i = 0; i < 30; ++i) print_line(model, "line " + std::to_string(i), 1 + i % 15);
       }},
      {"a prompt with the cursor mark",
       [&] {
         print_item(model, "? ");
         model.cursor_mark() = CursorMark{true, false, model.cursor_row(), model.cursor_col()};
       }},
      {"one character typed",
       [&] {
         model.put('7');
         model.cursor_mark().col = model.cursor_col();
       }},
      {"one cell in column 80, the mark elsewhere",
       [&] {
         model.locate(10, 80);
         model.put('#');
       }},
      {"cells far apart on a row",
       [&] {
         model.locate(12, 2);
         model.put('a');
         model.locate(12, 70);
         model.put('b');
       }},
      {"a line drawn over text and blanks",
       [&] {
         for (int x = 20; x < 600; ++x) model.draw_pixel(x, 14 * 11 + 5, 4);
       }},
      {"text written over the drawing",
       [&] {
         model.locate(12, 30);
         print_item(model, "over");
       }},
      {"the mark moved and in insert mode",
       [&] {
         model.cursor_mark() = CursorMark{true, true, 3, 40};
       }},
      {"the bottom row", [&] { model.write_bottom_row("keys on row 25", 7); }},
      {"one more row scrolled", [&] { print_line(model, "scrolled in", 14); }},
      {"the colour of one character",
       [&] {
         model.locate(5, 1);
         model.set_color(2);
         model.put(model.cell(5, 1).ch);
       }},
      {"the mark hidden", [&] { model.cursor_mark().visible = false; }},
      {"cleared", [&] { model.clear(); }},
  };
  bool first = true;
  for (const auto& [name, step] : steps) {
    step();
    window->present(model);
    model.forget_changes();
    std::string where;
    long wrong = differing(display, id, model, size.contrast, where);
    // The new size reaches the window as an event, which may come after
    // the first present: the window then draws all again at the next.
    for (int wait = 0; first && wrong != 0 && wait < 100; ++wait) {
      ::usleep(20'000);
      window->present(model);
      wrong = differing(display, id, model, size.contrast, where);
    }
    if (first && size.width > 0) {
      const window_picture::Image shot = display.picture_of(id);
      ASSERT_EQ(shot.width, size.width) << "the window did not take its new size";
      ASSERT_EQ(shot.height, size.height) << "the window did not take its new size";
    }
    first = false;
    EXPECT_EQ(wrong, 0) << name << ": " << where;
  }
  window->restore();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowPresentationTest,
    testing::Values(SizeCase{"AsOpened"}, SizeCase{"SmallerThanTheCanvasLetterboxed", 430, 310},
                    SizeCase{"NarrowerThanTheCanvasTallerThanIt", 500, 400},
                    SizeCase{"HighContrastAsOpened", 0, 0, Contrast::high},
                    SizeCase{"HighContrastSmallerThanTheCanvas", 430, 310, Contrast::high}),
    test_names::by_name);

}  // namespace
}  // namespace term
