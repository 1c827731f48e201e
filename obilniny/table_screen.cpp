// SPDX-License-Identifier: MIT
// The complex table: the chosen machines, the column header, the Enter
// pause, then one row per number of combines, each computed right before it
// is printed (a fault in a row ends the run below the rows before it). The
// unit costs stay for the graph.
#include <string>

#include "core/terminal.h"
#include "planner.h"
#include "results/results.h"

namespace obilniny {

using term::line_end;
using term::print_number;
using term::print_text;
using term::set_color;
using term::tab_to;

// Prints the table of the chosen composition and leaves its unit costs in the planner for the
// graph. The machines and the distance come first, then a five-line column header, and after an
// Enter pause the rows for 1 to `max_combines` combines. The composition is only read here. The
// graph later takes its legend from that composition and its curve from the stored costs, so the
// two must still belong together when it is drawn.
Screen complex_table(Planner& p) {
  const Composition& c = p.composition;
  blank_run(10);
  credit_block();
  set_color(5);
  print_text("", line_end);
  results::begin_table("Komplex " + std::string(c.combine.label) +
                           " J=" + std::string(results::number_cell(c.J).trimmed()),
                       {{"POCET O.K.", "ks"},
                        {"POCET D.P. NA ODVOZ ZRNA", "ks"},
                        {"POCET SUPRAV NA ZBER SLAMY", "ks"},
                        {"NAKLADY NA ZBER A ODVOZ ZRNA", "Sk/ha"},
                        {"JEDNOTKOVE NAKLADY NA KOMPL. STROJOV", "Sk/ha"}});
  results::print_text("TYP OBILNEHO KOMBAJNU:");
  results::print_text(c.combine.label, line_end);
  results::print_text("TYP DOPRAVNEHO PROSTRIEDKU:");
  results::print_text(c.vehicle.label, line_end);
  results::print_text("TYP ZBEROVEJ SUPRAVY SLAMY:");
  results::print_text(c.straw_set.label, line_end);
  results::print_text("PRE VZDIALENOST   J=");
  results::print_number(c.J);
  results::print_text("[km]", line_end);
  table_rule();
  results::begin_heading();

  // The header is printed line by line across all columns, so one column's title, such as "POCET
  // D.P. / NA ODVOZ / ZRNA", is spread over several blocks. Moving a column means changing its
  // `tab_to` in each block and in the rows.
  results::print_text("POCET");
  tab_to(8);
  results::print_text("POCET D.P.");
  tab_to(19);
  results::print_text("POCET");
  tab_to(27);
  results::print_text("NAKLADY");
  tab_to(37);
  results::print_text("JEDNOTKOVE", line_end);

  results::print_text("O.K.");
  tab_to(8);
  results::print_text("NA ODVOZ");
  tab_to(19);
  results::print_text("SUPRAV");
  tab_to(27);
  results::print_text("NA ZBER");
  tab_to(38);
  results::print_text("NAKLADY", line_end);

  tab_to(10);
  results::print_text("ZRNA");
  tab_to(19);
  results::print_text("NA ZBER");
  tab_to(27);
  results::print_text("A ODVOZ");
  tab_to(38);
  results::print_text("NA KOMPL.", line_end);

  tab_to(19);
  results::print_text("SLAMY");
  tab_to(27);
  results::print_text("ZRNA");
  tab_to(38);
  results::print_text("STROJOV", line_end);

  results::print_text("[ks]");
  tab_to(10);
  results::print_text("[ks]");
  tab_to(19);
  results::print_text("[ks]");
  tab_to(27);
  results::print_text("[Sk/ha]");
  tab_to(38);
  results::print_text("[Sk/ha]", line_end);
  table_rule();

  set_color(11);
  enter_pause(p);
  set_color(5);
  results::begin_rows();
  for (int count = 1; count <= max_combines; ++count) {
    const auto n = static_cast<Single>(count);
    const ComplexRow row = compute_complex_row(c, n);
    // The index is the combine count itself and slot 0 is not used: the cost for 3 combines goes
    // to `unit_costs[3]`, which the graph draws at x = 33.33333 * 3 + 100, about 200.
    p.unit_costs[static_cast<std::size_t>(count)] = row.unit_cost;
    results::print_number(n);
    tab_to(10);
    results::print_number(row.vehicles);
    tab_to(19);
    results::print_number(row.straw_sets);
    tab_to(27);
    results::print_number(row.grain_cost);
    tab_to(38);
    // The line end belongs to the last cell alone; an earlier one would break the row.
    results::print_number(row.unit_cost, line_end);
  }
  results::end_table();
  table_rule();
  return Screen::graph_question;
}

}  // namespace obilniny
