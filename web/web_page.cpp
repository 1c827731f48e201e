// SPDX-License-Identifier: MIT
#include "web/web_page.h"

#include <emscripten.h>

#include <string>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"

// The calls into the page's script (web/page.js); each is one method of its
// `agromachPage` object.
EM_JS(void, page_define_key, (const char* name, int code),
      { agromachPage.defineKey(UTF8ToString(name), code); });
EM_JS(void, page_start_run, (), { agromachPage.startRun(); });
EM_JS(void, page_paint, (const std::uint8_t* rgba, int width, int height),
      { agromachPage.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_show_mark,
      (int visible, int insert, int row, int col, int red, int green, int blue), {
        agromachPage.showMark(!!visible, !!insert, row, col, [ red, green, blue ]);
      });
EM_JS(void, page_show_text, (const char* text, int row, int col),
      { agromachPage.showText(UTF8ToString(text), row, col); });
EM_ASYNC_JS(int, page_next_key, (), { return await agromachPage.nextKey(); });
EM_JS(void, page_beep, (), { agromachPage.beep(); });
EM_ASYNC_JS(void, page_settle_and_discard_keys, (int ms),
            { await agromachPage.settleAndDiscardKeys(ms); });
EM_JS(void, page_end_run, (), { agromachPage.endRun(); });
EM_ASYNC_JS(void, page_wait_for_restart, (), { await agromachPage.waitForRestart(); });
EM_JS(void, page_print_byte, (int byte), { agromachPage.printByte(byte); });

namespace term {

namespace {

constexpr int key_code_count = static_cast<int>(KeyCode::ignored) + 1;
// A key as the page's script gives it: the code, and the character in the
// low byte.
constexpr int key_code_shift = 8;

class PagePrinter final : public PrinterDevice {
 public:
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char byte) override {
    page_print_byte(byte);
    return DeviceStatus::ok;
  }
};

}  // namespace

WebPage::WebPage()
    : pixels_(canvas_pixel_count),
      shown_pixels_(canvas_pixel_count),
      rgba_(canvas_pixel_count * 4) {
  for (int code = 0; code < key_code_count; ++code) {
    const auto name = std::string(key_code_name(static_cast<KeyCode>(code)));
    page_define_key(name.c_str(), code << key_code_shift);
  }
  page_start_run();
}

void WebPage::present(const ScreenModel& model) {
  canvas_pixels(model, CanvasPixels(pixels_.data(), pixels_.size()));
  if (!painted_ || pixels_ != shown_pixels_) {
    pixels_.swap(shown_pixels_);
    for (std::size_t i = 0; i < canvas_pixel_count; ++i) {
      const Rgb rgb = ega_rgb(shown_pixels_[i]);
      rgba_[i * 4] = rgb.r;
      rgba_[i * 4 + 1] = rgb.g;
      rgba_[i * 4 + 2] = rgb.b;
      rgba_[i * 4 + 3] = 0xFF;
    }
    page_paint(rgba_.data(), ScreenModel::canvas_width, ScreenModel::canvas_height);
    painted_ = true;
  }
  if (model.cursor_mark() != mark_ || model.color() != mark_color_) {
    mark_ = model.cursor_mark();
    mark_color_ = model.color();
    const Rgb rgb = ega_rgb(static_cast<std::uint8_t>(mark_color_));
    page_show_mark(mark_.visible ? 1 : 0, mark_.insert ? 1 : 0, mark_.row, mark_.col, rgb.r, rgb.g,
                   rgb.b);
  }
  page_show_text(page_screen_text(model).c_str(), model.cursor_row() - 1, model.cursor_col() - 1);
}

Key WebPage::read_key() {
  const int key = page_next_key();
  const auto code = static_cast<KeyCode>(key >> key_code_shift);
  if (code == KeyCode::character) return Key::character(static_cast<char>(key & 0xFF));
  return Key::of(code);
}

void WebPage::beep() {
  page_beep();
}

void WebPage::settle_and_discard_keys() {
  page_settle_and_discard_keys(static_cast<int>(fault_report_settle.count()));
}

void WebPage::restore() {
  // The next run starts with a screen painted afresh.
  mark_ = CursorMark{};
  mark_color_ = -1;
  painted_ = false;
  page_end_run();
}

void WebPage::wait_for_restart() {
  page_wait_for_restart();
  page_start_run();
}

std::unique_ptr<PrinterDevice> page_printer() {
  return std::make_unique<PagePrinter>();
}

}  // namespace term
