// SPDX-License-Identifier: MIT
// A tour of the terminal library in one screen: it prints, reads a number,
// computes with it as the programs do and draws, through terminal.h alone.
// To check a new presentation by hand, run `tour` on it with
// term::run(presentation, tour) in place of term::run_on_host.
#include "core/terminal.h"
#include "host/host.h"

namespace {

void tour() {
  term::set_graphics_screen();
  term::set_color(11);
  term::print_text("Type a number, then Enter:", term::line_end);
  const term::Single x = term::input_number();
  term::print_text("Twice that is");
  term::print_number(term::store(term::Extended{x} * 2.0f), term::line_end);
  term::set_color(14);
  term::draw_line(0, 349, 639, 100);  // a yellow line across the canvas
  term::plot_point(320, 200, 4);      // and a red point
  term::locate(20, 1);
  term::print_text("Enter ends the tour.", term::line_end);
  term::input_number();
  term::end_program();
}

}  // namespace

int main() {
  return term::run_on_host(tour);
}
