// SPDX-License-Identifier: MIT
// Step 4 of the walk-through: how many grain vehicles (for J = 1 to 10 km)
// and how many straw sets (of each of the five types) a group of 1 to 15
// combines needs. The machines are picked here for this step alone; the
// counts come from the cost model's counting rules. Each table can be redone
// with other machines as often as its change question is answered with 1.
#include <string>

#include "core/terminal.h"
#include "planner.h"
#include "results/results.h"

namespace obilniny {

using term::input_number;
using term::line_end;
using term::no_line_end;
using term::print_lines;
using term::print_number;
using term::print_text;
using term::set_color;
using term::tab_to;

namespace {

constexpr int distances = 10;

// Tab columns per J (index 1..10) and per straw-set type (index 1..5): a
// count, printed with its sign blank, starts one column left of its header.
constexpr std::array<int, distances + 1> distance_header_columns{0,  8,  12, 16, 20, 24,
                                                                 28, 32, 36, 40, 44};
constexpr std::array<int, distances + 1> distance_row_columns{0,  7,  11, 15, 19, 23,
                                                              27, 31, 35, 39, 43};
constexpr std::array<int, straw_sets.size() + 1> straw_header_columns{0, 8, 15, 23, 31, 38};
constexpr std::array<int, straw_sets.size() + 1> straw_row_columns{0, 8, 16, 24, 32, 39};

// The combine question of both tables, from its first choice line; an answer
// that names no catalogue row asks again after a blank line.
void pick_step4_combine(Planner& p) {
  for (;;) {
    print_lines({
        "AK VOLIS OK E-512,ZADAJ 1",
        "            E-514,ZADAJ 2",
        "            E-516,ZADAJ 3",
    });
    p.combine_choice = input_number();
    if (const CombineType* row = combine_type(p.combine_choice)) {
      p.step4_combine = *row;
      return;
    }
    blank_run(1);
  }
}

void pick_step4_vehicle(Planner& p) {
  for (;;) {
    blank_run(1);
    print_lines({
        "AK VOLIS DP P S5T-2,ZADAJ 1",
        "            S 706  ,ZADAJ 2",
        "            Z 8011 ,ZADAJ 3",
    });
    p.vehicle_choice = input_number();
    if (const VehicleType* row = vehicle_type(p.vehicle_choice)) {
      p.step4_vehicle = *row;
      return;
    }
  }
}

// The lines above both tables, down to "TYP OBILNEHO KOMBAJNU:", the
// table begun in the results with the columns of its rows.
void table_top(const Planner& p, std::string_view name,
               std::initializer_list<results::Column> columns) {
  blank_run(15);
  credit_block();
  set_color(5);
  blank_run(1);
  results::begin_table(std::string(name) + " " + std::string(p.step4_combine.label), columns);
  results::print_text("TYP OBILNEHO KOMBAJNU:");
  results::print_text(p.step4_combine.label, line_end);
}

void transport_table(Planner& p) {
  table_top(p, "Doprava",
            {{"POCET OK", "ks"},
             {"J=1", "ks"},
             {"J=2", "ks"},
             {"J=3", "ks"},
             {"J=4", "ks"},
             {"J=5", "ks"},
             {"J=6", "ks"},
             {"J=7", "ks"},
             {"J=8", "ks"},
             {"J=9", "ks"},
             {"J=10", "ks"}});
  results::print_text("TYP DOPRAVNEHO PROSTRIEDKU:");
  results::print_text(p.step4_vehicle.label, line_end);
  table_rule();
  results::begin_heading();
  results::print_text("POCET");
  tab_to(14);
  results::print_text("DOPRAVNA VZDIALENOST [km]", line_end);
  results::print_text("OK");
  for (std::size_t j = 1; j <= distances; ++j) {
    tab_to(distance_header_columns[j]);
    results::print_text(std::to_string(j), j == distances ? line_end : no_line_end);
  }
  table_rule();
  set_color(11);
  enter_pause(p);

  set_color(5);
  results::begin_rows();
  for (int row = 1; row <= max_combines; ++row) {
    p.n = static_cast<Single>(row);
    results::print_number(p.n);
    for (std::size_t j = 1; j <= distances; ++j) {
      const auto distance = static_cast<Single>(j);  // km
      const GrainVehicles cell =
          grain_vehicle_count(p.step4_combine, p.step4_vehicle, p.n, distance);
      tab_to(distance_row_columns[j]);
      results::print_number(cell.vehicles, j == distances ? line_end : no_line_end);
    }
  }
  results::end_table();
  table_rule();
}

void straw_table(Planner& p) {
  table_top(p, "Slama",
            {{"POCET OK", "ks"},
             {std::string(straw_sets[0].label), "ks"},
             {std::string(straw_sets[1].label), "ks"},
             {std::string(straw_sets[2].label), "ks"},
             {std::string(straw_sets[3].label), "ks"},
             {std::string(straw_sets[4].label), "ks"}});
  blank_run(1);
  table_rule();
  results::begin_heading();
  results::print_text("POCET");
  tab_to(15);
  results::print_text("TYP SUPRAVY NA ZBER SLAMY", line_end);
  results::print_text("OK");
  for (std::size_t k = 1; k <= straw_sets.size(); ++k) {
    tab_to(straw_header_columns[k]);
    results::print_text(straw_sets[k - 1].label, k == straw_sets.size() ? line_end : no_line_end);
  }
  table_rule();
  set_color(11);
  enter_pause(p);

  set_color(5);
  results::begin_rows();
  for (int row = 1; row <= max_combines; ++row) {
    p.n = static_cast<Single>(row);
    results::print_number(p.n);
    for (std::size_t k = 1; k <= straw_sets.size(); ++k) {
      const StrawSets cell = straw_set_count(p.step4_combine, straw_sets[k - 1], p.n);
      tab_to(straw_row_columns[k]);
      results::print_number(cell.straw_sets, k == straw_sets.size() ? line_end : no_line_end);
    }
  }
  results::end_table();
  table_rule();
}

}  // namespace

void requirement_tables(Planner& p) {
  heading({"4.URCENIE POCTU PRVKOV V DALSICH CLANKOCH", "  LINKY"});
  print_lines({
      "   PRE VYPOCET POTREBY DOPRAVNYCH PROS-",
      "TRIEDKOV NA ODVOZ ZRNA NA ZADANU VZDIA-",
      "LENOST A SUPRAV NA ZBER A ODVOZ SLAMY",
      "VYUZIJEME PROGRAM POCITACOVEJ SIMULA-",
      "CIE.",
      "",
      "   TABULKA POTREBY DOPRAVNYCH PROSTRIED-",
      "KOV NA ODVOZ ZRNA VYZERA NASLEDOVNE:",
  });

  // The transport table; a change asks combine and vehicle again.
  blank_run(1);
  do {
    pick_step4_combine(p);
    pick_step4_vehicle(p);
    transport_table(p);
    set_color(11);
    enter_pause(p);
    print_lines({"AK CHCES ZMENIT ZLOZENIE ZBEROVO -", "DOPRAVNEHO KOMPLEXU, ZADAJ 1"});
    p.change_answer = input_number();
  } while (p.change_answer == 1);

  // The straw table; a change asks only its combine again.
  print_lines({"", "   TABULKA POTREBY SUPRAV NA ZBER SLAMY", "VYZERA NASLEDOVNE:", ""});
  do {
    pick_step4_combine(p);
    straw_table(p);
    set_color(11);
    print_lines({"AK CHCES ZMENIT ZLOZENIE ZBEROVEHO", "KOMPLEXU, ZADAJ 1"});
    p.change_answer = input_number();
  } while (p.change_answer == 1);
}

}  // namespace obilniny
