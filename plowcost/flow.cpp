// SPDX-License-Identifier: MIT
// Start-up, the title and explanation screens, the questions, and the jumps
// between all screens of the comparison in `next_screen`.
#include "comparison.h"
#include "core/terminal.h"

namespace plowcost {

using term::clear_screen;
using term::input_number;
using term::line_end;
using term::locate;
using term::print_lines;
using term::print_text;
using term::set_color;

namespace {

// Runs one screen and names its successor. Screens that ask a question or show fixed text choose
// the successor themselves; those that only work on the model return nothing, so their successor
// is set here.
Screen next_screen(Screen screen, Comparison& c) {
  switch (screen) {
    case Screen::title_screen:
      return title_screen(c);
    case Screen::explanation_screen_2:
      return explanation_screen_2(c);
    case Screen::explanation_screen_3:
      return explanation_screen_3(c);
    case Screen::data_source_question:
      return data_source_question(c);
    case Screen::load_built_in_sets:
      load_built_in_sets(c.model);
      // The built-in sets carry no C1, so the price has to be asked for before a table can be
      // computed.
      return Screen::ask_c1_price;
    case Screen::ask_typed_data:
      // The C1 typed among the data is used for the first table untested.
      ask_typed_data(c.model);
      return Screen::table_question;
    // Every later change of C1 comes through here too, so it meets the range test even when the
    // first price was typed among the data.
    case Screen::ask_c1_price:
      ask_c1_price(c.model);
      return Screen::table_question;
    case Screen::table_question:
      return table_question(c);
    case Screen::show_screen_table:
      show_screen_table(c.model);
      return Screen::graph_question;
    case Screen::graph_question:
      return graph_question(c);
    case Screen::change_after_screen_table:
      return change_after_screen_table(c);
    case Screen::print_printer_table:
      print_printer_table(c.model);
      // The printer table leads past the graph question; the graph is offered only after a screen
      // table.
      return Screen::change_after_printer_table;
    case Screen::change_after_printer_table:
      return change_after_printer_table(c);
    case Screen::draw_cost_graph:
      // The graph reads Nk1, Nk2, Nv1 and Nv2 without computing them. It relies on
      // show_screen_table having run compute_set_costs for the current C1, so a new path to this
      // screen must do that first.
      draw_cost_graph(c.model);
      return Screen::change_after_graph;
    case Screen::change_after_graph:
      return change_after_graph(c);
    case Screen::screen_value_listing:
      show_value_listing(c.model, Target::screen);
      return Screen::end;
    case Screen::printer_value_listing:
      show_value_listing(c.model, Target::printer);
      return Screen::end;
    case Screen::end:
      break;
  }
  // Reached only for Screen::end, which the loop in run_comparison never passes in.
  return Screen::end;
}

}  // namespace

// Also called by show_screen_table, to hold the table's heading until the user is ready for the
// rows.
void pause() {
  print_text("stlac -ENTER-", line_end);
  input_number();  // Enter alone will do; the number is not used
}

// The screens' texts stand one row to a line, as they appear.
// clang-format off
Screen title_screen(Comparison&) {
  // The graphics screen is set once, here; the screens that follow only clear it or write on
  // below, and the graph draws on it.
  term::set_graphics_screen();
  set_color(10);
  print_lines({"   S T A N O V E N I E   H R A N I C",
               "",
               " E K O N O M I C K Y   U C E L N E H O",
               "",
               "N A S A D E N I A    S T R O J O V Y C H",
               "",
               "     S U P R A V   P R E   O R B U",
               "",
               title_credit,
               ""});
  set_color(11);
  // Rows 17 to 21 write the formula Nm = Nk / Wr + Nv, subscripts one row
  // lower and one column right of their letters.
  print_lines({"",
               "   Program umoznuje posudenie technicko - ekonomickej",
               "efektivnosti dvoch roznych strojovych suprav na zaklade",
               "poznania priebehu ich prevadzkovych nakladov.",
               "  Naklady na prevadzku stroja mozno vypocitat zo vztahu:",
               "",
               "           N   ",
               "            k",
               "   N  = ------- + N          [ Sk/ha ]",
               "    m      W       v ",
               "            r ",
               ""});
  pause();
  return Screen::explanation_screen_2;
}

Screen explanation_screen_2(Comparison&) {
  clear_screen();
  print_lines({"  Ak vyjadrime priebeh prevadzkovych nakladov",
               "graficky, dostaneme hyperbolu, ktorej hodnota sa",
               "zmensuje so zvacsovanim sa rocnej vykonnosti (vy-",
               "uzitia) strojovej supravy. Uvedeny vztah mozno",
               "vyuzit pri rieseni vyberu strojovej supravy v za-",
               "vislosti na zmene jej rocneho vyuzitia a taktiez",
               "pre porovnanie dvoch roznych strojovych suprav.",
               "",
               "  V programe su pouzite udaje pre porovnanie ",
               "nasledovnych strojovych suprav:",
               "1. suprava : traktor Z-16245 + pluh AGRONOM ROTO 535",
               "2. suprava : traktor Z-6245 + pluh Privat ROTO 330",
               "",
               "Pre uvedene supravy je mozne udaje vybrat z pamati",
               "pocitaca, zadava sa iba nadobudacia cena traktora",
               "Z-16245 v hraniciach 500 tisic - 950 tisic Sk.",
               "Je teda mozne robit analyzu vplyvu nadobudacej ceny",
               "traktora na vysku prevadzkovych nakladov supravy.",
               ""});
  pause();
  return Screen::explanation_screen_3;
}

Screen explanation_screen_3(Comparison&) {
  clear_screen();
  print_lines({"  Program ale umoznuje aj zadavanie udajov pre ake-",
               "kolvek ine strojove supravy. To umoznuje robit analy-",
               "zu vplyvu ktorehokolvek parametra supravy na vysku",
               "prevadzkovych nakladov.",
               ""});
  pause();
  return Screen::data_source_question;
}

// clang-format on

Screen data_source_question(Comparison& c) {
  clear_screen();
  set_color(10);
  // Only exactly 1 or 0 leaves the loop; 2 or 0.5 brings the prompt again. After 1 the colour
  // stays 10 for the C1 prompt, while typed entry goes on in colour 11.
  for (;;) {
    print_text("AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0", line_end);
    c.data_source_answer = input_number();
    if (c.data_source_answer == 1) return Screen::load_built_in_sets;
    if (c.data_source_answer == 0) {
      set_color(11);
      return Screen::ask_typed_data;
    }
  }
}

// Asks until the answer is 1 or 2. The screen is cleared only for the screen table, which needs
// the room; a printer table leaves the screen as it is. A changed C1 comes back here, so the
// target can differ from one table to the next.
Screen table_question(Comparison& c) {
  for (;;) {
    print_text("AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1", line_end);
    print_text("AK CHCES TABULKU NA TLACIAREN ZADAJ 2", line_end);
    c.table_target_answer = input_number();
    if (c.table_target_answer == 1) {
      clear_screen();
      set_color(11);
      return Screen::show_screen_table;
    }
    if (c.table_target_answer == 2) return Screen::print_printer_table;
  }
}

Screen graph_question(Comparison& c) {
  set_color(10);
  print_text("AK CHCES GRAFICKY VYSTUP, ZADAJ 1", line_end);
  c.graph_answer = input_number();
  // No clearing is needed on this path, as draw_cost_graph clears the screen itself. Any answer
  // but 1 counts as no and leaves the table in view, with the next question below it.
  if (c.graph_answer == 1) return Screen::draw_cost_graph;
  print_text("", line_end);
  return Screen::change_after_screen_table;
}

// Sets no colour of its own: it is reached only from graph_question, whose colour 10 is still in
// force.
Screen change_after_screen_table(Comparison& c) {
  print_text("AK CHCES MENIT C1 ZADAJ 1,INAK 0", line_end);
  c.change_answer = input_number();
  // Only 0 ends; the C1 prompt follows on the same screen.
  return c.change_answer == 0 ? Screen::screen_value_listing : Screen::ask_c1_price;
}

Screen change_after_printer_table(Comparison& c) {
  set_color(10);
  print_text("AK CHCES MENIT C1 ZADAJ 1,INAK 0", line_end);
  c.change_answer = input_number();
  // As after the screen table, only 0 ends, so an answer of 5 also leads to a new C1. The listing
  // then goes to the printer, like the table before it.
  if (c.change_answer == 0) return Screen::printer_value_listing;
  clear_screen();
  return Screen::ask_c1_price;
}

Screen change_after_graph(Comparison& c) {
  // The graph leaves colour 4 in force, so the prompt has to set its own.
  set_color(10);
  // Row 23 also holds the title of the Wr axis from column 50. The prompt takes columns 1 to 27
  // and stays clear of it.
  locate(23, 1);
  print_text("AK CHCES MENIT C1, ZADAJ 1 ", line_end);
  c.change_answer = input_number();
  // Only 1 changes C1; any other answer lists the values below the graph.
  if (c.change_answer != 1) return Screen::screen_value_listing;
  // Removes the graph, so that the C1 prompt and the questions after it do not print over the
  // drawing.
  clear_screen();
  return Screen::ask_c1_price;
}

void run_comparison() {
  // One state lives through all rounds. A new C1 replaces only that price, the other 27 inputs
  // stay, and the next table computes the set costs afresh. With the answers 1, 500000, 1, 1, 1
  // the run loads the sets, shows the table, draws the graph and asks for C1 again.
  Comparison c;
  for (Screen screen = Screen::title_screen; screen != Screen::end;) {
    screen = next_screen(screen, c);
  }
  // Comes after one of the two value listings, the only screens that lead to Screen::end.
  term::end_program();
}

}  // namespace plowcost
