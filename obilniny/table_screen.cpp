// The complex table: the chosen machines, the column header, the Enter
// pause, then one row per number of combines, computed right before it is
// printed.
#include "planner.h"
#include "terminal.h"

namespace obilniny {

using term::line_end;
using term::print_number;
using term::print_text;
using term::set_color;
using term::tab_to;

Screen complex_table(Planner& p) {
  const Composition& c = p.composition;
  blank_run(10);
  credit_block();
  set_color(5);
  print_text("", line_end);
  print_text("TYP OBILNEHO KOMBAJNU:");
  print_text(c.combine.label, line_end);
  print_text("TYP DOPRAVNEHO PROSTRIEDKU:");
  print_text(c.vehicle.label, line_end);
  print_text("TYP ZBEROVEJ SUPRAVY SLAMY:");
  print_text(c.straw_set.label, line_end);
  print_text("PRE VZDIALENOST   J=");
  print_number(c.J);
  print_text("[km]", line_end);
  asterisk_rule();

  print_text("POCET");
  tab_to(8);
  print_text("POCET D.P.");
  tab_to(19);
  print_text("POCET");
  tab_to(27);
  print_text("NAKLADY");
  tab_to(37);
  print_text("JEDNOTKOVE", line_end);

  print_text("O.K.");
  tab_to(8);
  print_text("NA ODVOZ");
  tab_to(19);
  print_text("SUPRAV");
  tab_to(27);
  print_text("NA ZBER");
  tab_to(38);
  print_text("NAKLADY", line_end);

  tab_to(10);
  print_text("ZRNA");
  tab_to(19);
  print_text("NA ZBER");
  tab_to(27);
  print_text("A ODVOZ");
  tab_to(38);
  print_text("NA KOMPL.", line_end);

  tab_to(19);
  print_text("SLAMY");
  tab_to(27);
  print_text("ZRNA");
  tab_to(38);
  print_text("STROJOV", line_end);

  print_text("[ks]");
  tab_to(10);
  print_text("[ks]");
  tab_to(19);
  print_text("[ks]");
  tab_to(27);
  print_text("[Sk/ha]");
  tab_to(38);
  print_text("[Sk/ha]", line_end);
  asterisk_rule();

  set_color(11);
  enter_pause(p);
  set_color(5);
  ComplexModel& m = p.model;
  for (int row = 1; row <= max_combines; ++row) {
    const auto n = static_cast<Single>(row);
    const auto i = static_cast<std::size_t>(row);
    compute_complex_row(m, c, n);
    print_number(n);
    tab_to(10);
    print_number(m.vehicles[i]);
    tab_to(19);
    print_number(m.straw_sets);
    tab_to(27);
    print_number(m.grain_cost[i]);
    tab_to(38);
    print_number(m.unit_cost[i], line_end);
  }
  asterisk_rule();
  return Screen::graph_question;
}

}  // namespace obilniny
