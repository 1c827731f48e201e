// SPDX-License-Identifier: MIT
// The presentation contract (tests/contract/) on the web page, in the page
// itself: the suite is built with the page's presentation and script into a
// page of its own, which presentation_contract.mjs opens in headless
// Chromium. Keys are the browser's key events, which the driver types when
// a case asks for them; what the page shows is read back from its canvas,
// its cursor mark and its text for screen readers.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contract/presentation_contract.h"
#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "support/test_names.h"
#include "web/web_page.h"

// The driver's side: its function that types keys, given by their names in
// the browser (one a line), and what it waits for at the end.
// clang-format off
EM_ASYNC_JS(void, contract_wait_for_driver, (), {
  while (typeof window.contractType !== "function") {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
});
EM_ASYNC_JS(void, contract_type, (const char* keys), {
  await window.contractType(UTF8ToString(keys));
});
EM_JS(void, contract_done, (int status), {
  window.contractStatus = status;
});

// What the page shows, as the page's own elements hold it.
EM_JS(void, contract_read_canvas, (std::uint8_t* rgba), {
  const canvas = document.getElementById("canvas");
  HEAPU8.set(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data, rgba);
});
// The text for screen readers, and a line before it: the text cursor's row
// and column (from 0), the cursor mark in canvas pixels ("-" while it is
// hidden; else its left and top, its width and height, its colour), whether
// a run is going on, and the page's counts of key waits and beeps.
EM_JS(int, contract_read_page, (char* out, int size), {
  const text = document.getElementById("screen-text");
  const mark = document.getElementById("cursor-mark");
  let shown = "-";
  if (!mark.hidden) {
    const screen = document.getElementById("screen").getBoundingClientRect();
    const box = mark.getBoundingClientRect();
    shown = [
      Math.round(((box.left - screen.left) * 640) / screen.width),
      Math.round(((box.top - screen.top) * 350) / screen.height),
      Math.round((box.width * 640) / screen.width),
      Math.round((box.height * 350) / screen.height),
    ].concat(getComputedStyle(mark).backgroundColor.replace(/[^0-9,]/g, "").split(",")).join(" ");
  }
  const page = window.agromachPage;
  const all = "cursor " + text.dataset.row + " " + text.dataset.col + "; mark " + shown +
              "; running " + page.running() + "; waits " + page.waits + "; beeps " + page.beeps +
              "\n" + text.textContent;
  stringToUTF8(all, out, size);
  return lengthBytesUTF8(all);
});
// clang-format on

namespace contract {
namespace {

using term::ScreenModel;

std::string page_text() {
  std::string text(4096, '\0');
  const int length = contract_read_page(text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string rgb_text(const term::Rgb& rgb) {
  return std::to_string(rgb.r) + " " + std::to_string(rgb.g) + " " + std::to_string(rgb.b);
}

// How the first line of page_text() begins for the model.
std::string page_text_of(const ScreenModel& model) {
  const term::CursorMark& mark = model.cursor_mark();
  std::string shown = "-";
  if (mark.visible) {
    // The bottom two pixel rows of the cell in overwrite mode, the lower
    // half in insert mode, in the current colour.
    const int height = mark.insert ? ScreenModel::cell_height / 2 : 2;
    shown = std::to_string((mark.col - 1) * ScreenModel::cell_width) + " " +
            std::to_string(mark.row * ScreenModel::cell_height - height) + " " +
            std::to_string(ScreenModel::cell_width) + " " + std::to_string(height) + " " +
            rgb_text(term::ega_rgb(static_cast<std::uint8_t>(model.color())));
  }
  return "cursor " + std::to_string(model.cursor_row() - 1) + " " +
         std::to_string(model.cursor_col() - 1) + "; mark " + shown + ";";
}

std::string key_name(const term::Key& key) {
  using term::KeyCode;
  switch (key.code) {
    case KeyCode::character:
      return std::string(1, key.ch);
    case KeyCode::enter:
      return "Enter";
    case KeyCode::backspace:
      return "Backspace";
    case KeyCode::del:
      return "Delete";
    case KeyCode::left:
      return "ArrowLeft";
    case KeyCode::right:
      return "ArrowRight";
    case KeyCode::home:
      return "Home";
    case KeyCode::end:
      return "End";
    case KeyCode::ctrl_left:
      return "Control+ArrowLeft";
    case KeyCode::ctrl_right:
      return "Control+ArrowRight";
    case KeyCode::ctrl_end:
      return "Control+End";
    case KeyCode::escape:
      return "Escape";
    case KeyCode::tab:
      return "Tab";
    case KeyCode::insert:
      return "Insert";
    case KeyCode::ctrl_t:
      return "Control+KeyT";
    case KeyCode::ctrl_c:
      return "Control+KeyC";
    case KeyCode::line_feed:
      return "Control+KeyJ";
    case KeyCode::refused:
      return "Control+KeyA";
    case KeyCode::ignored:
      return "F1";
  }
  return {};
}

class PageFixture final : public Fixture {
 public:
  term::Presentation& presentation() override { return page_; }
  LastScreen last_screen() const override { return LastScreen::stays; }
  bool sees_break_while_busy() const override { return false; }

  void type(const std::vector<term::Key>& keys) override {
    std::string names;
    for (const term::Key& key : keys) names += key_name(key) + "\n";
    names.pop_back();
    contract_type(names.c_str());
  }
  void type_later(const term::Key& /*key*/) override {
    ADD_FAILURE() << "the page holds no last screen";
  }

  std::string differences(const ScreenModel& model) override {
    std::vector<std::uint8_t> rgba(term::canvas_pixel_count * 4);
    contract_read_canvas(rgba.data());
    const std::vector<std::uint8_t> want = term::canvas_pixels(model);
    long differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const term::Rgb rgb = term::ega_rgb(want[i]);
      if (rgba[i * 4] != rgb.r || rgba[i * 4 + 1] != rgb.g || rgba[i * 4 + 2] != rgb.b) {
        if (differing++ == 0) first = i;
      }
    }
    if (differing > 0) {
      return std::to_string(differing) + " canvas pixels differ, the first at " +
             std::to_string(first % ScreenModel::canvas_width) + "," +
             std::to_string(first / ScreenModel::canvas_width);
    }
    const std::string shown = page_text();
    const std::size_t line_end = shown.find('\n');
    const std::string head = shown.substr(0, line_end);
    const std::string want_head = page_text_of(model);
    if (!head.starts_with(want_head))
      return "the page shows \"" + head + "\", not \"" + want_head + "\"";
    if (shown.substr(line_end + 1) != term::page_screen_text(model)) {
      return "the text for screen readers differs:\n" + shown.substr(line_end + 1);
    }
    return {};
  }

  std::string state() override {
    std::vector<std::uint8_t> rgba(term::canvas_pixel_count * 4);
    contract_read_canvas(rgba.data());
    // The canvas by a sum of its bytes, each weighed by its place.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i) sum += rgba[i] * (i % 65521 + 1);
    return page_text() + "\ncanvas " + std::to_string(sum);
  }

  std::string not_put_back() override {
    const std::string shown = page_text();
    std::string wrong;
    if (shown.find("running false") == std::string::npos)
      wrong += "the page still takes the keys; ";
    if (shown.find("mark -;") == std::string::npos) wrong += "the cursor mark is still shown; ";
    return wrong;
  }

 private:
  term::WebPage page_;
};

INSTANTIATE_TEST_SUITE_P(Page, PresentationContract,
                         testing::Values(Maker{"Page",
                                               [] { return std::make_unique<PageFixture>(); }}),
                         test_names::by_name);

}  // namespace
}  // namespace contract

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  contract_wait_for_driver();
  const int status = RUN_ALL_TESTS();
  contract_done(status);
  return status;
}
