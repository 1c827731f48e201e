// The window presentation on a virtual X server of the test's own: after
// every present the window, read back from the server, shows the picture of
// the model exactly (the cursor mark's cell left out, as it blinks). The
// steps change a cell here and there, as typing does, so that a part of the
// window not drawn again, or drawn from stale pixels, shows at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas_pixels.h"
#include "display/window.h"
#include "print_rules.h"
#include "support/window_picture.h"
#include "support/x_display.h"

namespace term {
namespace {

void print_line(ScreenModel& model, const std::string& text, int color) {
  model.set_color(color);
  print_item(model, text);
  model.line_end();
}

TEST(WindowPresentation, EveryPresentLeavesTheWholeWindowShowingTheModel) {
  const x_display::VirtualDisplay server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", server.name().c_str(), 1);
  const std::unique_ptr<WindowPresentation> window = WindowPresentation::open("present_test");
  ASSERT_NE(window, nullptr);
  const x_display::Connection display(server.name());
  ASSERT_TRUE(display.open());
  const unsigned long id = display.window_named("present_test");
  ASSERT_NE(id, 0u);

  ScreenModel model;
  model.reset();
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
  for (const auto& [name, step] : steps) {
    step();
    window->present(model);
    model.forget_changes();
    const window_picture::Image shot = display.picture_of(id);
    ASSERT_GT(shot.width, 0) << name;
    const window_picture::Rect picture = window_picture::picture_in(shot.width, shot.height);
    const window_picture::ScreenshotMatch match =
        window_picture::compare(shot, canvas_pixels(model), model.cursor_mark(), picture, 0, 0);
    EXPECT_EQ(match.differing, 0) << name << ": the first wrong canvas pixel is at "
                                  << match.first_x << "," << match.first_y;
    EXPECT_EQ(window_picture::lit_outside(shot, picture), 0) << name;
  }
  window->restore();
}

}  // namespace
}  // namespace term
