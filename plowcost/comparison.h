// SPDX-License-Identifier: MIT
// The ploughing-set cost comparison: one state for the whole run and the
// screens that work on it. Each screen prints its lines, asks what it asks,
// and returns the screen that follows; `run_comparison` follows them from the
// title to the value listing and the end of the run.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "cost_model.h"

namespace plowcost {

// The program-wide values of the comparison: the cost model's values and
// the answers to the flow's questions; all are 0 when the run starts.
struct Comparison {
  CostModel model;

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
struct InputValue {
  std::string_view name;  // as the listing names it: "A1", "W2"
  std::string_view prompt;
  Single CostModel::*value;
  std::optional<Single> built_in;  // C1 has none: it is always asked for
};
// The 28 values in the order ask_typed_data asks for them.
std::span<const InputValue> input_values_in_order();
void load_built_in_sets(CostModel& m);
void ask_typed_data(CostModel& m);
void ask_c1_price(CostModel& m);
// The prices ask_c1_price accepts, both included (Sk); the explanation
// screen speaks of 500 000 to 950 000.
inline constexpr Single c1_lowest = 200000.0f;
inline constexpr Single c1_highest = 950000.0f;

// The cost table on the screen or the printer, its rows for Wr = 10, 60, ...
// 360, and the closing listing.
void show_screen_table(CostModel& m);
void print_printer_table(CostModel& m);
void show_value_listing(const CostModel& m, Target target);

// The cost graph over the screen table just shown, its points for Wr = 10,
// 11, ... 360 and the point where the curves cross marked; leaves the text
// colour 4 in force.
void draw_cost_graph(CostModel& m);

// The whole run: start-up, then the screens from the title to the end.
void run_comparison();

}  // namespace plowcost
