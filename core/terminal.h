// SPDX-License-Identifier: MIT
// The terminal services both programs call: the text screen, the number
// format, line input, drawing and the printer. They work on one terminal
// record that lives for the whole run; `run` sets it up with a presentation
// and ends the run however the program stops. Called outside a run, any of
// them stops the process with a message on standard error.
//
// Faults ("Illegal function call", "Overflow", "Division by zero", the
// printer's faults) and Ctrl+C end the run through the fault report; nothing
// here returns an error code.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/answers.h"
#include "core/arith.h"
#include "core/fault.h"
#include "core/number_format.h"
#include "core/presentation.h"
#include "core/printer.h"
#include "core/screen_model.h"

namespace term {

enum LineEnd : bool { no_line_end = false, line_end = true };

// Names the printer as the target of one print operation.
struct PrinterTarget {};
inline constexpr PrinterTarget printer{};

// --- screen (80 x 25 text over a 640 x 350 canvas) ---
void set_graphics_screen();
void clear_screen();
void set_color(int color, Where where = Where::current());
void locate(int row, int col, Where where = Where::current());
void print_text(std::string_view text, LineEnd end = no_line_end);
void print_number(Single value, LineEnd end = no_line_end);
void tab_to(int n);
// Each text with its line end, in order: the fixed lines of a page.
void print_lines(std::initializer_list<std::string_view> lines);

// --- printer (a second print target with its own column) ---
// A printer fault ends the run with the report, located at the caller.
void print_text(PrinterTarget, std::string_view text, LineEnd end = no_line_end,
                Where where = Where::current());
void print_number(PrinterTarget, Single value, LineEnd end = no_line_end,
                  Where where = Where::current());
void tab_to(PrinterTarget, int n, Where where = Where::current());
// The printer's column, 0 to 79: where its next character goes (0 before
// the run's first printer operation).
int column(PrinterTarget);

// --- drawing on the 640 x 350 canvas ---
// Coordinates are rounded to whole pixels, halves to even; what lies outside
// the canvas is clipped. The line is drawn in the current colour.
void draw_line(Single x1, Single y1, Single x2, Single y2, Where where = Where::current());
// A colour above 15 is an "Illegal function call".
void plot_point(Single x, Single y, int color, Where where = Where::current());

// --- keyboard line input ---
// "? ", one edited line, converted; asks again with "Redo from start" until
// the line is acceptable.
Single input_number();
std::string input_text();

// --- end of the run ---
[[noreturn]] void end_program();

// --- hosting ---
// Runs a program on a presentation: the terminal record is made afresh, the
// program runs until end_program, a fault, Ctrl+C or the display going away,
// the fault report is shown where one is due, and the presentation is
// restored. Returns the process exit status.
struct RunSettings {
  // Makes the device that stands for the first parallel printer, at the
  // run's first printer operation; without it printing is "Device
  // unavailable". run_on_host (host/host.h) gives the host's line printer.
  PrinterDeviceMaker printer_device;
  // Told of every row that scrolls off the top of the screen (the scripted
  // presentation keeps them as the transcript of the run); none when null.
  ScrollObserver* scroll_observer = nullptr;
  // Shown the last screen right before the presentation is restored: after
  // end_program, and after the key of a fault report or of Ctrl+C's
  // "*Break*"; not when the display went away. None when empty.
  std::function<void(const ScreenModel&)> last_screen;
  // Keys typed ahead of the keyboard (a replayed scenario): line input takes
  // its keys from here while it has any. None when null.
  KeySource* typed_ahead = nullptr;
  // Told of every answer when its Enter is taken, a refused one too (a
  // scenario's recording). None when empty.
  std::function<void(const Answer&)> answer_given;
};
int run(Presentation& display, const std::function<void()>& program,
        const RunSettings& settings = {});

// The screen model of the run in progress (for presentations and tests).
ScreenModel& screen();

}  // namespace term
