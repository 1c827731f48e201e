// The harvest-line planner: one state for the whole run and the screens that
// work on it. Each screen prints its lines, asks what it asks, and returns
// the screen that follows; `run_planner` follows them from the title to the
// end of the run.
#pragma once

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
  ComplexModel model;
};

// The credit lines: one on the title, three above the complex table.
inline constexpr std::string_view title_credit = "  Vyucbovy program OBILNINY, verzia 1.0";
inline constexpr std::array<std::string_view, 3> table_credit{
    "Program OBILNINY, verzia 1.0",
    "Zostavovanie strojovych liniek na zber obilnin",
    "Vyucbovy program pre studentov polnohospodarskej techniky",
};

// An Enter pause: "STLAC -ENTER-", then a typed number that is not used.
void enter_pause(Planner& p);
// A rule of 48 asterisks, printed one at a time.
void asterisk_rule();

Screen title_screen(Planner& p);
Screen walk_through(Planner& p);
Screen combine_question(Planner& p);
Screen vehicle_question(Planner& p);
Screen straw_set_question(Planner& p);
Screen distance_question(Planner& p);
Screen complex_table(Planner& p);
Screen graph_question(Planner& p);
Screen change_question(Planner& p);
Screen restart_question(Planner& p);

// The whole run: start-up, then the screens from the title to the end.
void run_planner();

}  // namespace obilniny
