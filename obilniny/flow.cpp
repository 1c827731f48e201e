// SPDX-License-Identifier: MIT
// Start-up, the title, the composition dialogue and the closing questions;
// the jumps between all screens of the planner are in `next_screen`.
#include "core/terminal.h"
#include "planner.h"

namespace obilniny {

using term::input_number;
using term::line_end;
using term::print_lines;
using term::print_text;
using term::set_color;

namespace {

// Each screen function runs its screen once and returns the screen to show next; a question that
// wants a new answer returns itself. The loop in run_planner stops at Screen::end before calling
// this, so that case is here to complete the switch.
Screen next_screen(Screen screen, Planner& p) {
  switch (screen) {
    case Screen::title:
      return title_screen(p);
    case Screen::walk_through:
      return walk_through(p);
    case Screen::combine_question:
      return combine_question(p);
    case Screen::vehicle_question:
      return vehicle_question(p);
    case Screen::straw_set_question:
      return straw_set_question(p);
    case Screen::distance_question:
      return distance_question(p);
    case Screen::complex_table:
      return complex_table(p);
    case Screen::graph_question:
      return graph_question(p);
    case Screen::unit_cost_graph:
      return unit_cost_graph(p);
    case Screen::change_question:
      return change_question(p);
    case Screen::restart_question:
      return restart_question(p);
    case Screen::end:
      break;
  }
  return Screen::end;
}

}  // namespace

// The first lines take the colour already set, 11 from run_planner on the first pass. Colour 11 is
// set again before the credit, and the walk-through's first page relies on it.
Screen title_screen(Planner& p) {
  print_lines({"Z O S T A V O V A N I E    S T R O J O V Y C H", "", "                 L I N I E K",
               "", "       N A    Z B E R    O B I L N I N", ""});
  set_color(10);
  print_lines({" ( Metodika zostavovania strojovych liniek )", ""});
  set_color(11);
  print_lines({title_credit, ""});
  blank_run(12);
  enter_pause(p);
  return Screen::walk_through;
}

Screen walk_through(Planner& p) {
  // The methodology lesson, run whole after every title: it has no way out
  // but its end, which leads into the composition dialogue.
  introduction_pages(p);
  // Comes before combine_need_step, which asks for Wd again and overwrites the one computed here;
  // swapped, the computed value would be the one left in the planner.
  daily_output_step(p);
  combine_need_step(p);
  requirement_tables(p);
  variant_analysis(p);
  return Screen::combine_question;
}

// First of four questions that fill the composition in turn. A number without a row returns this
// same screen, so the prompt is printed again and the composition stays as it was.
Screen combine_question(Planner& p) {
  print_lines(
      {"AK VOLIS OK E 512 ZADAJ 1", "AK VOLIS OK E 514 ZADAJ 2", "AK VOLIS OK E 516 ZADAJ 3"});
  const CombineType* row = combine_type(input_number());
  if (row == nullptr) return Screen::combine_question;
  // The row is copied, so the composition holds its own values and not a pointer into the
  // catalogue.
  p.composition.combine = *row;
  return Screen::vehicle_question;
}

Screen vehicle_question(Planner& p) {
  print_lines({"AK VOLIS PRAGU S5T-2 ZADAJ 1", "AK VOLIS SKODU 706 ZADAJ 2",
               "AK VOLIS ZETOR 8011 ZADAJ 3"});
  const VehicleType* row = vehicle_type(input_number());
  if (row == nullptr) return Screen::vehicle_question;
  p.composition.vehicle = *row;
  return Screen::straw_set_question;
}

// Five rows here, so 4 and 5 are valid, unlike in the two questions before.
Screen straw_set_question(Planner& p) {
  print_lines({"AK VOLIS LIS K 453 ZADAJ 1", "AK VOLIS LIS H 4800 ZADJ 2",
               "AK VOLIS LIS H 5700 ZADAJ 3", "AK VOLIS REZACKU E 280 ZADAJ 4",
               "AK VOLIS SAMOZB.VOZ MV3-030 ZADAJ 5"});
  const StrawSetType* row = straw_set_type(input_number());
  if (row == nullptr) return Screen::straw_set_question;
  p.composition.straw_set = *row;
  return Screen::distance_question;
}

Screen distance_question(Planner& p) {
  print_text("ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]", line_end);
  p.composition.J = input_number();
  // Only 0 asks again; other numbers are taken as J and lead to the table.
  return p.composition.J == 0 ? Screen::distance_question : Screen::complex_table;
}

// The answer is compared at once and not kept in the planner, so the parameter has no name; it is
// there to match the other screens.
Screen graph_question(Planner&) {
  set_color(11);
  print_text("AK CHCES GRAFICKY VYSTUP, ZADAJ 1", line_end);
  return input_number() == 1 ? Screen::unit_cost_graph : Screen::change_question;
}

// Answering 1 leads back through all four composition questions, each replacing its own part;
// there is no way to change a single machine. Every other number goes on to the restart question.
Screen change_question(Planner& p) {
  print_text("", line_end);
  set_color(11);
  print_text("AK CHCES ZMENIT ZLOZENIE ZBEROVEHO KOMPLEXU, ZADAJ 1", line_end);
  p.answer = input_number();
  return p.answer == 1 ? Screen::combine_question : Screen::restart_question;
}

// A restart goes back to the title with the same Planner, so values from the previous pass stay
// until a screen overwrites them. Every number but 1 ends the run.
Screen restart_question(Planner& p) {
  print_text("", line_end);
  print_text("AK CHCES PROGRAM OD ZACIATKU, ZADAJ 1", line_end);
  p.answer = input_number();
  return p.answer == 1 ? Screen::title : Screen::end;
}

// One Planner lives through the whole loop and carries the state between screens. The graphics
// screen is set once, before the first colour, and a restart from the title does not set it again.
void run_planner() {
  Planner p;
  term::set_graphics_screen();
  set_color(11);
  for (Screen screen = Screen::title; screen != Screen::end;) screen = next_screen(screen, p);
  term::end_program();
}

}  // namespace obilniny
