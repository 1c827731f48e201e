// The ploughing-set cost comparison: one state for the whole run and the
// screens that work on it. Each screen prints its lines, asks what it asks,
// and returns the screen that follows; `run_comparison` follows them from the
// title to the value listing and the end of the run.
#pragma once

#include <string_view>

#include "arith.h"

namespace plowcost {

using term::Single;

// Every program-wide value of the comparison, under the names the screens
// give them; all are 0 when the run starts. Machines 1 and 2 (tractor and
// plough) make set 1, machines 3 and 4 make set 2.
struct Comparison {
  // Per machine: depreciation, interest and fees in % a year, acquisition
  // price in Sk, share of the machine's work that is ploughing in %.
  Single A1 = 0, A2 = 0, A3 = 0, A4 = 0;
  Single U1 = 0, U2 = 0, U3 = 0, U4 = 0;
  Single K1 = 0, K2 = 0, K3 = 0, K4 = 0;
  Single C1 = 0, C2 = 0, C3 = 0, C4 = 0;
  Single G1 = 0, G2 = 0, G3 = 0, G4 = 0;
  // Per set: labour and repairs in Sk per hour, fuel in Sk/ha, output in ha/h.
  Single Z1 = 0, Z2 = 0;
  Single O1 = 0, O2 = 0;
  Single P1 = 0, P2 = 0;
  Single W1 = 0, W2 = 0;

  // Results of the cost model.
  Single Nk1 = 0, Nk2 = 0;  // fixed costs, Sk/rok
  Single hourly_cost_1 = 0, hourly_cost_2 = 0;
  Single Nv1 = 0, Nv2 = 0;  // variable costs, Sk/ha
  Single Wr = 0;            // annual output, ha/rok
  Single Nm1 = 0, Nm2 = 0;  // unit costs at Wr, Sk/ha
  Single X = 0;             // annual output at which both sets cost the same
  Single Y1 = 0, Y2 = 0;    // unit costs of each set at X

  // Answers to the questions of the flow.
  Single data_source_answer = 0;
  Single table_target_answer = 0;
  Single graph_answer = 0;
  Single change_answer = 0;
};

enum class Screen {
  title_screen,
  explanation_screen_2,
  explanation_screen_3,
  data_source_question,
  load_built_in_sets,
  ask_typed_data,
  ask_c1_price,
  table_question,
  show_screen_table,
  graph_question,
  change_after_screen_table,
  draw_cost_graph,
  change_after_graph,
  print_printer_table,
  change_after_printer_table,
  screen_value_listing,
  printer_value_listing,
  end,
};

// Where a table or the listing goes.
enum class Target { screen, printer };

// The credit line of the title screen.
inline constexpr std::string_view title_credit =
    "  Vyucbovy program PLOWCOST, verzia 1.0: porovnanie nakladov suprav na orbu";

// "stlac -ENTER-", then a typed number that is not used.
void pause();

Screen title_screen(Comparison& c);
Screen explanation_screen_2(Comparison& c);
Screen explanation_screen_3(Comparison& c);
Screen data_source_question(Comparison& c);
Screen table_question(Comparison& c);
Screen graph_question(Comparison& c);
Screen change_after_screen_table(Comparison& c);
Screen change_after_printer_table(Comparison& c);
Screen change_after_graph(Comparison& c);

// The input data (built-in sets, the 28 typed values, the price C1).
void load_built_in_sets(Comparison& c);
void ask_typed_data(Comparison& c);
void ask_c1_price(Comparison& c);

// The cost table on the screen or the printer, and the closing listing.
void show_screen_table(Comparison& c);
void print_printer_table(Comparison& c);
void show_value_listing(const Comparison& c, Target target);

// The cost loop as the tables and the graph run it, after compute_set_costs:
// while graph_answer is 1 it plots the graph's points for Wr = 10, 11, ...
// 360; otherwise it puts the table's rows for Wr = 10, 60, ... 360 on the
// target.
void run_cost_loop(Comparison& c, Target target);

// The cost graph over the screen table just shown, with the point where the
// curves cross marked; leaves the text colour 4 in force.
void draw_cost_graph(Comparison& c);
// The two points of the graph at the current Wr (graph mode of the loop).
void plot_cost_points(const Comparison& c);

// The whole run: start-up, then the screens from the title to the end.
void run_comparison();

}  // namespace plowcost
