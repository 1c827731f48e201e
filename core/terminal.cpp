// SPDX-License-Identifier: MIT
#include "core/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/terminal_record.h"

namespace term {

namespace {

TerminalRecord*& current() {
  static TerminalRecord* the_record = nullptr;
  return the_record;
}

void print_report_line(std::string_view text) {
  for (const char c : text) record().screen.put(c);
}

std::string report_text(const Fault& fault) {
  return std::string(fault.what()) + " in " + fault.locator();
}

// A run stopped by a fault or Ctrl+C still closes its printer; what that
// fails with is one more report line, and a Ctrl+C while it waits its
// "*Break*".
void report_printer_close() {
  try {
    close_printer();
  } catch (const Fault& fault) {
    print_report_line(report_text(fault));
    record().screen.line_end();
  } catch (const Break&) {
    record().screen.line_end();
  }
}

// The end of a run stopped by a fault or Ctrl+C: the key wait that lets the
// user read the report before the display goes back.
void final_key_wait() {
  auto& r = record();
  r.screen.cursor_mark().visible = false;
  present_screen(r);
  r.display->settle_and_discard_keys();
  r.display->read_key();
}

// Every operation works on the record of the run in progress; without one
// there is no screen to work on, and carrying on would only crash further on.
[[noreturn]] void no_run_in_progress() {
  std::fputs(
      "terminal: a terminal operation was called outside term::run; start the program "
      "through term::run or term::run_on_host\n",
      stderr);
  std::abort();
}

}  // namespace

TerminalRecord& record() {
  TerminalRecord* const r = current();
  if (r == nullptr) no_run_in_progress();
  return *r;
}
ScreenModel& screen() {
  return record().screen;
}

TerminalRecord& screen_record() {
  TerminalRecord& r = record();
  if (r.printer) r.printer->end_printout();
  return r;
}

bool break_pressed() {
  const TerminalRecord* const r = current();
  return r != nullptr && r->display != nullptr && r->display->break_pressed();
}

void present_screen(TerminalRecord& r) {
  r.display->present(r.screen);
  r.screen.forget_changes();
}

Key wait_key() {
  auto& r = record();
  present_screen(r);
  if (r.settings.typed_ahead != nullptr) {
    if (const auto key = r.settings.typed_ahead->next_key()) return *key;
  }
  return r.display->read_key();
}

void set_graphics_screen() {
  screen_record().screen.reset();
}

void clear_screen() {
  screen_record().screen.clear();
}

void set_color(int color, Where where) {
  if (color < 0 || color > 15) raise_fault("Illegal function call", where);
  screen_record().screen.set_color(color);
}

void locate(int row, int col, Where where) {
  if (row < 1 || row > ScreenModel::rows || col < 1 || col > ScreenModel::width) {
    raise_fault("Illegal function call", where);
  }
  screen_record().screen.locate(row, col);
}

void print_text(std::string_view text, LineEnd end) {
  auto& s = screen_record().screen;
  print_item(s, text);
  if (end) s.line_end();
}

void print_number(Single value, LineEnd end) {
  print_text(format_number(value), end);
}

void tab_to(int n) {
  term::tab_to(screen_record().screen, n);
}

int column(PrinterTarget) {
  const auto& r = record();
  return r.printer ? r.printer->column() : 0;
}

void print_lines(std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) print_text(line, line_end);
}

void end_program() {
  throw ProgramEnd{};
}

int run(Presentation& display, const std::function<void()>& program, const RunSettings& settings) {
  TerminalRecord the_record;
  the_record.display = &display;
  the_record.settings = settings;
  the_record.screen.observe_scrolling(settings.scroll_observer);
  TerminalRecord* const outer = current();
  current() = &the_record;
  struct Restore {
    Presentation& display;
    TerminalRecord* outer;
    ~Restore() {
      display.restore();
      current() = outer;
    }
  } restore{display, outer};

  try {
    try {
      program();
    } catch (const ProgramEnd&) {
    }
    close_printer();
    present_screen(record());
    if (settings.last_screen) settings.last_screen(record().screen);
    display.hold_last_screen();
    return 0;
  } catch (const DisplayClosed& closed) {
    // Nobody is left to read a report: a printer that fails now only makes
    // the run end as a failure.
    try {
      close_printer();
    } catch (const Fault&) {
      return 1;
    } catch (const Break&) {
      return 1;
    }
    return closed.status;
  } catch (const Break&) {
    // "*Break*" already stands right after the edited text.
    auto& s = record().screen;
    s.line_end();
    report_printer_close();
    print_report_line("Hit any key to return to system");
  } catch (const Fault& fault) {
    auto& s = record().screen;
    s.line_end();
    print_report_line(report_text(fault));
    s.line_end();
    report_printer_close();
    s.line_end();
    print_report_line("Hit any key to return to system");
  }
  try {
    final_key_wait();
  } catch (const DisplayClosed&) {
    // Nobody is left to read the report.
    return 1;
  }
  if (settings.last_screen) settings.last_screen(record().screen);
  return 1;
}

}  // namespace term
