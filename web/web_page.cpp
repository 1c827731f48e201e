// SPDX-License-Identifier: MIT
#include "web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "pixels/picture_scale.h"
#include "results/results.h"
#include "scenario/address.h"
#include "scenario/scenario.h"
#include "web/graph_text.h"

// The calls into the page's script (web/page.js); each is one method of its
// `agromachPage` object.
EM_JS(void, page_define_key, (const char* name, int code),
      { agromachPage.defineKey(UTF8ToString(name), code); });
EM_JS(void, page_define_palette, (int contrast, const std::uint8_t* rgb),
      { agromachPage.definePalette(contrast, Array.from(HEAPU8.subarray(rgb, rgb + 48))); });
EM_JS(void, page_start_run, (), { agromachPage.startRun(); });
EM_JS(int, page_contrast, (), { return agromachPage.contrast(); });
EM_JS(int, page_picture_size, (), { return agromachPage.pictureSize(); });
EM_JS(int, page_canvas_blank, (), { return agromachPage.canvasBlank() ? 1 : 0; });
EM_JS(void, page_painted_whole, (), { agromachPage.paintedWhole(); });
EM_JS(void, page_paint,
      (const std::uint8_t* rgba, int x, int y, int width, int height, int whole_width,
       int whole_height),
      {
        agromachPage.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height,
                           whole_width, whole_height);
      });
EM_JS(void, page_show_mark,
      (int visible, int insert, int row, int col, int red, int green, int blue), {
        agromachPage.showMark(!!visible, !!insert, row, col, [ red, green, blue ]);
      });
EM_JS(void, page_show_text, (const char* text, int row, int col, int cleared),
      { agromachPage.showText(UTF8ToString(text), row, col, !!cleared); });
EM_JS(void, page_show_graph, (const char* data), { agromachPage.showGraph(UTF8ToString(data)); });
EM_JS(void, page_scrolled_off, (const char* row, int cleared),
      { agromachPage.scrolledOff(UTF8ToString(row), !!cleared); });
EM_ASYNC_JS(int, page_next_key, (), { return await agromachPage.nextKey(); });
EM_JS(void, page_beep, (int sounds), { agromachPage.beep(!!sounds); });
EM_ASYNC_JS(void, page_settle_and_discard_keys, (int ms),
            { await agromachPage.settleAndDiscardKeys(ms); });
EM_JS(void, page_end_run, (), { agromachPage.endRun(); });
EM_ASYNC_JS(int, page_wait_for_restart, (), { return await agromachPage.waitForRestart(); });
EM_JS(void, page_print_byte, (int byte), { agromachPage.printByte(byte); });
EM_JS(int, page_scenario_kind, (), { return agromachPage.scenarioKind(); });
EM_JS(int, page_scenario_size, (), { return agromachPage.scenarioBytes().length; });
EM_JS(void, page_scenario_copy, (std::uint8_t * to),
      { HEAPU8.set(agromachPage.scenarioBytes(), to); });
EM_JS(void, page_refuse_scenario, (int line, const char* why),
      { agromachPage.refuseScenario(line, UTF8ToString(why)); });
EM_JS(void, page_show_scenario, (const char* text, const char* fragment),
      { agromachPage.showScenario(UTF8ToString(text), UTF8ToString(fragment)); });

namespace term {

namespace {

constexpr int key_code_count = static_cast<int>(KeyCode::ignored) + 1;
// A key as the page's script gives it: the code, and the character in the
// low byte.
constexpr int key_code_shift = 8;
// What the page's script gives instead of a key, or of the restart, when
// the screen wants painting again (a new size or palette); and instead of a
// key when another scenario was opened.
constexpr int repaint = -1;
constexpr int another_scenario = -2;

bool has_drawing(const ScreenModel& model) {
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    for (int col = 1; col <= ScreenModel::width; ++col) {
      if (model.has_drawing(row, col)) return true;
    }
  }
  return false;
}

// A clear marks every cell of every row changed; nothing else changes the
// whole of row 25 (the key guide's text is shorter than the row, and a
// scroll leaves the row alone).
int cleared_since_present(const ScreenModel& model) {
  const ChangedColumns bottom = model.changed_columns(ScreenModel::rows);
  return bottom.first == 1 && bottom.last == ScreenModel::width ? 1 : 0;
}

// The graph the run drew last, from its record; null without a recording.
const results::Graph* last_graph() {
  const results::Record* record = results::live_record();
  if (record == nullptr) return nullptr;
  for (auto item = record->items.rbegin(); item != record->items.rend(); ++item) {
    if (const auto* graph = std::get_if<results::Graph>(&*item)) return graph;
  }
  return nullptr;
}

// The cells that changed since the last present, as one rectangle.
std::optional<CellArea> changed_area(const ScreenModel& model) {
  std::optional<CellArea> area;
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    const ChangedColumns changed = model.changed_columns(row);
    if (!changed.any()) continue;
    if (!area) area = CellArea{row, row, changed.first, changed.last};
    area->last_row = row;
    area->first_col = std::min(area->first_col, changed.first);
    area->last_col = std::max(area->last_col, changed.last);
  }
  return area;
}

class PagePrinter final : public PrinterDevice {
 public:
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char byte) override {
    page_print_byte(byte);
    return DeviceStatus::ok;
  }
};

}  // namespace

// The buffers are left as they come, untouched until painted: memory a page
// has not yet used costs its first use, and that is on the way to the first
// screen.
WebPage::WebPage() : shown_pixels_(new std::uint8_t[canvas_pixel_count]) {
  for (int code = 0; code < key_code_count; ++code) {
    const auto name = std::string(key_code_name(static_cast<KeyCode>(code)));
    page_define_key(name.c_str(), code << key_code_shift);
  }
  static_assert(sizeof(Palette) == 48, "a palette is its 16 colours' red, green and blue");
  page_define_palette(0, &ega_palette[0].r);
  page_define_palette(1, &high_contrast_palette[0].r);
  page_start_run();
}

void WebPage::present(const ScreenModel& model) {
  const CanvasPixels pixels(shown_pixels_.get(), canvas_pixel_count);
  if (!painted_ || page_contrast() != (contrast_ == Contrast::high ? 1 : 0) ||
      page_picture_size() != picture_size_) {
    canvas_pixels(model, pixels);
    paint();
  } else if (const std::optional<CellArea> area = changed_area(model)) {
    // A typed key changes a cell or two.
    canvas_pixels(model, *area, pixels);
    paint(*area);
  }
  if (model.cursor_mark() != mark_ || model.color() != mark_color_) {
    mark_ = model.cursor_mark();
    mark_color_ = model.color();
    show_mark();
  }
  page_show_text(page_screen_text(model).c_str(), model.cursor_row() - 1, model.cursor_col() - 1,
                 cleared_since_present(model));
  show_graph(has_drawing(model) ? last_graph() : nullptr);
}

void WebPage::show_graph(const results::Graph* graph) {
  const GraphShown now =
      graph == nullptr
          ? GraphShown{}
          : GraphShown{graph, graph->curves.empty() ? 0 : graph->curves.back().points.size(),
                       graph->crossing.has_value()};
  if (now == graph_shown_) return;
  graph_shown_ = now;
  page_show_graph(graph == nullptr ? "" : graph_data(*graph).c_str());
}

void WebPage::ScrolledOff::row_scrolled_off(const std::string& row) {
  // Rows scroll while the program prints, between presents: the model is
  // the run's.
  page_scrolled_off(row.c_str(), cleared_since_present(screen()));
}

namespace {

// The width and height of the picture of the page's size `size`: the
// canvas's, or the averaged picture's smaller than it.
std::pair<int, int> picture_dimensions(int size) {
  const int width = size >> 16;
  const int height = size & 0xFFFF;
  if (width <= 0 || height <= 0 || width > ScreenModel::canvas_width ||
      height > ScreenModel::canvas_height * 2) {
    return {ScreenModel::canvas_width, ScreenModel::canvas_height};
  }
  return {width, height};
}

}  // namespace

void WebPage::paint() {
  contrast_ = page_contrast() != 0 ? Contrast::high : Contrast::normal;
  picture_size_ = page_picture_size();
  if (page_canvas_blank() != 0) {
    paint_on_blank();
  } else {
    paint(CellArea{});
  }
  page_painted_whole();
}

void WebPage::paint_on_blank() {
  // Colour 0 is black in both palettes, as a canvas is before it is first
  // painted, and so is the averaged picture of black: the bands of rows with
  // pixels of any other colour are painted, each from its first such column
  // to its last, and at least one cell.
  static_assert(ega_palette[0] == Rgb{} && high_contrast_palette[0] == Rgb{});
  const auto lit = [this](int row, int col) {
    for (int dy = 0; dy < ScreenModel::cell_height; ++dy) {
      const std::size_t at = static_cast<std::size_t>(((row - 1) * ScreenModel::cell_height + dy) *
                                                          ScreenModel::canvas_width +
                                                      (col - 1) * ScreenModel::cell_width);
      for (int dx = 0; dx < ScreenModel::cell_width; ++dx) {
        if (shown_pixels_[at + static_cast<std::size_t>(dx)] != 0) return true;
      }
    }
    return false;
  };
  std::optional<CellArea> band;
  bool any = false;
  for (int row = 1; row <= ScreenModel::rows + 1; ++row) {
    int first = 0;
    int last = 0;
    for (int col = 1; row <= ScreenModel::rows && col <= ScreenModel::width; ++col) {
      if (!lit(row, col)) continue;
      if (first == 0) first = col;
      last = col;
    }
    if (first != 0) {
      if (!band) band = CellArea{row, row, first, last};
      band->first_col = std::min(band->first_col, first);
      band->last_col = std::max(band->last_col, last);
      band->last_row = row;
    } else if (band) {
      paint(*band);
      any = true;
      band.reset();
    }
  }
  if (!any) paint(CellArea{1, 1, 1, 1});
}

void WebPage::paint(const CellArea& area) {
  // The canvas pixels x0..x1-1, y0..y1-1.
  int x0 = (area.first_col - 1) * ScreenModel::cell_width;
  int x1 = area.last_col * ScreenModel::cell_width;
  int y0 = (area.first_row - 1) * ScreenModel::cell_height;
  int y1 = area.last_row * ScreenModel::cell_height;
  const auto [width, height] = picture_dimensions(picture_size_);
  // A pixel as the canvas takes it, from its red, green and blue (the
  // WebAssembly's memory is little-endian).
  const auto rgba = [](const Rgb& rgb) {
    return std::uint32_t{rgb.r} | std::uint32_t{rgb.g} << 8U | std::uint32_t{rgb.b} << 16U |
           std::uint32_t{0xFF} << 24U;
  };
  std::size_t i = 0;
  if (width == ScreenModel::canvas_width && height == ScreenModel::canvas_height) {
    std::array<std::uint32_t, 16> colors{};
    std::transform(palette_of(contrast_).begin(), palette_of(contrast_).end(), colors.begin(),
                   rgba);
    room_for(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* line =
          &shown_pixels_[static_cast<std::size_t>(y) * ScreenModel::canvas_width];
      for (int x = x0; x < x1; ++x) rgba_[i++] = colors[line[x] & 0x0F];
    }
  } else {
    // Smaller than the canvas: the window's averaged picture, of which the
    // pixels that show any of the area's, each averaged over all the canvas
    // pixels it covers.
    if (!scale_ || scale_->width() != width || scale_->height() != height ||
        scale_->contrast() != contrast_) {
      scale_.emplace(width, height, contrast_);
    }
    const auto color_at = [this](int x, int y) {
      return shown_pixels_[static_cast<std::size_t>(y) * ScreenModel::canvas_width +
                           static_cast<std::size_t>(x)];
    };
    const ScaleAxis& columns = scale_->columns();
    const ScaleAxis& rows = scale_->rows();
    std::tie(x0, x1, y0, y1) =
        std::tuple(columns.begin(x0), columns.end(x1 - 1), rows.begin(y0), rows.end(y1 - 1));
    room_for(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) rgba_[i++] = rgba(scale_->pixel(x, y, color_at));
    }
  }
  page_paint(reinterpret_cast<const std::uint8_t*>(rgba_.get()), x0, y0, x1 - x0, y1 - y0, width,
             height);
  painted_ = true;
}

void WebPage::room_for(std::size_t pixels) {
  if (pixels <= rgba_room_) return;
  rgba_.reset(new std::uint32_t[pixels]);
  rgba_room_ = pixels;
}

void WebPage::show_mark() {
  const Rgb rgb = palette_of(contrast_)[static_cast<std::size_t>(mark_color_ & 0x0F)];
  page_show_mark(mark_.visible ? 1 : 0, mark_.insert ? 1 : 0, mark_.row, mark_.col, rgb.r, rgb.g,
                 rgb.b);
}

Key WebPage::read_key() {
  int key = page_next_key();
  while (key == repaint) {
    paint();
    show_mark();
    key = page_next_key();
  }
  // This run ends here, and the next replays the scenario.
  if (key == another_scenario) {
    restart_asked_ = true;
    throw DisplayClosed{0};
  }
  const auto code = static_cast<KeyCode>(key >> key_code_shift);
  if (code == KeyCode::character) return Key::character(static_cast<char>(key & 0xFF));
  return Key::of(code);
}

void WebPage::beep() {
  page_beep(static_cast<int>(bell_.rings(BellRate::Clock::now())));
}

void WebPage::settle_and_discard_keys() {
  page_settle_and_discard_keys(static_cast<int>(fault_report_settle.count()));
}

void WebPage::restore() {
  // The next run starts with a screen painted afresh.
  mark_ = CursorMark{};
  mark_color_ = -1;
  painted_ = false;
  graph_shown_ = GraphShown{};
  page_end_run();
}

void WebPage::wait_for_restart() {
  // The last screen stays, at the page's size and in its palette; a run
  // that ended for another scenario starts again at once.
  if (!restart_asked_) {
    while (page_wait_for_restart() == repaint) paint();
  }
  restart_asked_ = false;
  page_start_run();
}

std::vector<std::string> WebPage::scenario_to_replay(std::string_view program) {
  const int kind = page_scenario_kind();
  if (kind == 0) return {};
  std::string text(static_cast<std::size_t>(page_scenario_size()), '\0');
  page_scenario_copy(reinterpret_cast<std::uint8_t*>(text.data()));
  // An address without answers starts afresh, as the page does without one.
  if (kind == 1 && text.empty()) return {};
  if (kind == 1) {
    auto read = scenario::parse_address_fragment(text, program);
    if (auto* answers = std::get_if<std::vector<std::string>>(&read)) return std::move(*answers);
    const auto& bad = std::get<scenario::ReadError>(read);
    page_refuse_scenario(static_cast<int>(bad.line), bad.message().c_str());
    return {};
  }
  auto read = scenario::parse(text, program);
  if (auto* opened = std::get_if<scenario::Scenario>(&read)) return std::move(opened->answers);
  const auto& bad = std::get<scenario::ReadError>(read);
  page_refuse_scenario(static_cast<int>(bad.line), bad.message().c_str());
  return {};
}

void WebPage::show_scenario(const std::string& text, const std::string& fragment) {
  page_show_scenario(text.c_str(), fragment.c_str());
}

std::unique_ptr<PrinterDevice> page_printer() {
  return std::make_unique<PagePrinter>();
}

}  // namespace term
