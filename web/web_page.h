// SPDX-License-Identifier: MIT
// The web page presentation: a program in a browser page, built to
// WebAssembly. Its other half is the page's script (web/page.js), which owns
// the page's elements; this side hands it what the model shows.
//
// The screen is the window's picture: the 640 x 350 canvas in the exact EGA
// levels of palette.h (or its high-contrast palette, a setting of the page)
// with the glyph table of canvas_pixels.h, shown at the 4:3 aspect at the
// size the page gives it. At that size or more the canvas holds exactly the
// model's pixels and the page scales it by the nearest neighbour; smaller,
// the canvas is the picture averaged as the window averages it
// (picture_scale.h), so that every stroke stays. The editor's cursor mark
// blinks over its cell in the current colour (the bottom two pixel rows in
// overwrite mode, the lower half in insert mode) on a layer of its own, so
// the canvas holds only the screen. At every present the 25 text rows
// without their trailing blanks, and the text cursor's row and column
// counted from 0, go to the element `screen-text`, the screen's text over
// the canvas, with whether the screen was cleared since the last present;
// each row that scrolls off the top goes to the page as it leaves. From
// them the page tells a screen reader each line as it appears and fills its
// answer field (web/screen_log.js). While the screen holds a drawing, the
// legend and the text alternative of the graph the run drew last go to the
// page from the run's record (graph_text.h).
//
// Keys come from the page's key and input events, mapped as the window maps
// its keys; read_key waits for one without blocking the browser (the build
// links with ASYNCIFY), and paints the screen again meanwhile when the page
// changes its size or its palette. The beep is a short square wave through
// Web Audio, a run of refused keys ringing once (core/bell_rate.h). The
// page never goes away under a run, so nothing here throws
// DisplayClosed; restore only takes the cursor mark away: the last screen
// stays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bell_rate.h"
#include "core/presentation.h"
#include "core/printer.h"
#include "core/screen_model.h"
#include "core/terminal.h"
#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "pixels/picture_scale.h"
#include "results/record.h"

namespace term {

class WebPage final : public Presentation {
 public:
  // Tells the page's script the editor's key codes and makes it take the
  // page's keys for the program.
  WebPage();

  void present(const ScreenModel& model) override;
  Key read_key() override;
  void beep() override;
  void settle_and_discard_keys() override;
  void restore() override;

  // After a run: shows the page's control that starts the program again and
  // waits until it is used; the keys go back to the page meanwhile. A run
  // that ended because another scenario was opened starts again at once.
  void wait_for_restart();

  // The answers the next run replays: the address's fragment when the page
  // opens with one (or it is changed), a scenario file opened on the page;
  // none otherwise. One that cannot be read is said on the page, in a
  // short notice, and the run starts afresh.
  std::vector<std::string> scenario_to_replay(std::string_view program);
  // The run's scenario so far: the file "Ulozit scenar" saves, and the
  // address's fragment (empty: none), put in place of the address without
  // a new entry in the browser's history.
  void show_scenario(const std::string& text, const std::string& fragment);

  // Told of the rows that scroll off during a run (RunSettings): they go
  // to the page as they leave.
  ScrollObserver& scroll_observer() { return scrolled_off_; }

 private:
  // All the shown pixels, in the palette and at the size the page has now.
  void paint();
  // All the shown pixels on a canvas never painted: only what is not black.
  void paint_on_blank();
  // The shown pixels of the cells in `area`, in the palette and at the size
  // of the last whole paint.
  void paint(const CellArea& area);
  // Room in rgba_ for a picture of `pixels` pixels.
  void room_for(std::size_t pixels);
  void show_mark();
  // The graph's legend and text alternative, or none.
  void show_graph(const results::Graph* graph);

  // Written whole at the first present, before any of it is read.
  std::unique_ptr<std::uint8_t[]> shown_pixels_;
  // The pixels painted last, as the canvas takes them (red, green, blue and
  // opacity a byte each, in that order in memory), room for the largest
  // picture painted so far: the averaged picture of a window a little
  // narrower than 640 device pixels has more pixels than the canvas.
  std::unique_ptr<std::uint32_t[]> rgba_;
  std::size_t rgba_room_ = 0;
  bool painted_ = false;
  Contrast contrast_ = Contrast::normal;
  int picture_size_ = 0;
  std::optional<PictureScale> scale_;
  CursorMark mark_;
  BellRate bell_;
  int mark_color_ = -1;
  // The graph whose legend the page shows, as far as it was drawn then.
  struct GraphShown {
    const results::Graph* graph = nullptr;
    std::size_t points = 0;
    bool crossing = false;
    friend bool operator==(const GraphShown&, const GraphShown&) = default;
  };
  GraphShown graph_shown_;
  struct ScrolledOff final : ScrollObserver {
    void row_scrolled_off(const std::string& row) override;
  } scrolled_off_;
  bool restart_asked_ = false;
};

// The text of `screen-text`: the rows 1..25 without their trailing blanks,
// joined by line feeds.
inline std::string page_screen_text(const ScreenModel& model) {
  std::string text;
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    if (row > 1) text += '\n';
    text += model.row_line(row);
  }
  return text;
}

// A program's main in its page, the page's start-up:
//
//   int main() { return term::run_in_page("obilniny", obilniny::run_planner); }
//
// runs the program with `run` on the page's presentation and printer for as
// long as the page is open, each run keeping its results (results.h): when
// a run ends, the last screen stays and the page offers to start the
// program again. The page has no command line; its address carries the
// answers given so far (scenario/address.h), and a run replays those of
// the address it was opened with, or of a scenario file opened on the
// page, before the keys (`name` is the program's, which the scenarios
// carry).
int run_in_page(std::string_view name, const std::function<void()>& program,
                const RunSettings& settings = {});

// The page's printer: every byte goes to the page's printer panel, which
// collects them as printed. It is always there and never fails.
std::unique_ptr<PrinterDevice> page_printer();

}  // namespace term
