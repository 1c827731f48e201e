// SPDX-License-Identifier: MIT
// The harvest-line planner: one state for the whole run and the screens that
// work on it. Each screen prints its lines, asks what it asks, and returns
// the screen that follows; `run_planner` follows them from the title to the
// end of the run.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue.h"
#include "cost_model.h"

namespace obilniny {

enum class Screen {
  title,
  walk_through,
  combine_question,
  vehicle_question,
  straw_set_question,
  distance_question,
  complex_table,
  graph_question,
  unit_cost_graph,
  change_question,
  restart_question,
  end,
};

// Every program-wide value of the planner; all are 0 when the run starts and
// a restart keeps them.
struct Planner {
  Single answer = 0;  // typed at every Enter pause and the change/restart questions
  Composition composition;
  // The unit cost of each row of the last complex table (index n = 1..15),
  // which its graph draws.
  PerCombines unit_costs{};

  // The methodology walk-through, steps 2 and 3: the daily output and the
  // combine need. Every pass asks for them afresh.
  Single S = 0;    // total extent of the work (ha, t, ...)
  Single D = 0;    // time available for it (days, hours, ...)
  Single Km = 0;   // probability of favourable weather
  Single Wd = 0;   // required daily output (ha/day): computed in step 2, typed in step 3
  Single T07 = 0;  // length of the working shift (h)
  Single K07 = 0;  // utilisation coefficient of the working shift
  Single W1 = 0;   // hourly output of the combine of the current table row (ha/h)
  std::string step2_confirm_answer;  // the typed Y/N answers, one per step
  std::string step3_confirm_answer;
  // A fifth of Wd: the combine-need table's levels run from Wd less this to
  // Wd plus this, a quarter of it apart.
  Single fifth_of_Wd = 0;
  using PerLevel = std::array<Single, 10>;  // index 1..9: 80 % to 120 % of Wd
  PerLevel level_output{};
  PerLevel combine_need{};
  PerLevel combine_count{};

  // Step 4: the machines picked for its two tables alone, and their rows.
  CombineType step4_combine{};
  VehicleType step4_vehicle{};
  Single n = 0;  // combines, the row of both tables
  Single combine_choice = 0;
  Single vehicle_choice = 0;
  Single change_answer = 0;
};

// The credit lines: one on the title, three above the complex table.
inline constexpr std::string_view title_credit = "  Vyucbovy program OBILNINY, verzia 1.0";
inline constexpr std::array<std::string_view, 3> table_credit{
    "Program OBILNINY, verzia 1.0",
    "Zostavovanie strojovych liniek na zber obilnin",
    "Vyucbovy program pre studentov polnohospodarskej techniky",
};

// The helpers every page of the planner shares (pages.cpp).
//
// An Enter pause: "STLAC -ENTER-", then a typed number that is not used.
void enter_pause(Planner& p);
// The rule above, inside and below a table: 48 asterisks, each printed as an
// item of its own.
void table_rule();
// The rule under a heading: `count` asterisks printed as one text.
void heading_rule(int count);
// A heading of the walk-through: its lines in colour 10, underlined by a rule
// as long as the first line, then colour 11 for the text below it.
void heading(std::initializer_list<std::string_view> lines);
// `count` empty lines.
void blank_run(int count);
// The three lines of table_credit, on the walk-through's tables and above
// the complex table.
void credit_block();
// An entry of the walk-through's data: the lines above it, one number for
// each prompt (a prompt on a line of its own, the number typed below it), a
// blank line and the Y/N question; all of it again while the answer is no.
struct NumberPrompt {
  std::string_view prompt;
  Single* value;
};
void confirmed_entry(std::initializer_list<std::string_view> above,
                     std::initializer_list<NumberPrompt> prompts, std::string_view question,
                     std::string& answer);
// A Y/N answer means no only when it is exactly "N" or "n".
bool answer_is_no(std::string_view answer);

// The stages of the methodology walk-through, in the order `walk_through`
// runs them; each ends where the next begins.
void introduction_pages(Planner& p);  // pages A to D
void daily_output_step(Planner& p);   // step 2: S, D, Km and Wd
void combine_need_step(Planner& p);   // step 3: the combine-need table
void requirement_tables(Planner& p);  // step 4: transport and straw tables
void variant_analysis(Planner& p);    // step 5, then the composition dialogue

Screen title_screen(Planner& p);
Screen walk_through(Planner& p);
Screen combine_question(Planner& p);
Screen vehicle_question(Planner& p);
Screen straw_set_question(Planner& p);
Screen distance_question(Planner& p);
Screen complex_table(Planner& p);
Screen graph_question(Planner& p);
// Clears the screen on entry and after its Enter pause.
Screen unit_cost_graph(Planner& p);
Screen change_question(Planner& p);
Screen restart_question(Planner& p);

// The whole run: start-up, then the screens from the title to the end.
void run_planner();

}  // namespace obilniny
