// SPDX-License-Identifier: MIT
#include "table_runs.h"

#include <cstddef>

namespace table_runs {

void complex_table(const obilniny::Composition& composition, ComplexTable& rows) {
  for (std::size_t row = 1; row <= rows.size(); ++row)
    rows[row - 1] = obilniny::compute_complex_row(composition, static_cast<obilniny::Single>(row));
}

void cost_table(CostTable& table) {
  plowcost::CostModel& m = table.model;
  plowcost::compute_set_costs(m);
  std::size_t row = 0;
  plowcost::cost_loop(m, plowcost::table_step, [&](const plowcost::UnitCosts& costs) {
    table.fixed_per_ha_1[row] = plowcost::fixed_cost_per_ha(m.Nk1, costs.Wr);
    table.fixed_per_ha_2[row] = plowcost::fixed_cost_per_ha(m.Nk2, costs.Wr);
    table.rows[row] = costs;
    ++row;
  });
  plowcost::compute_break_even(m);
}

}  // namespace table_runs

#ifdef TABLE_RUNS_LONG_DOUBLE
// The same tables with the machine's long double, for the comparison in
// extended_speed; everything else in this library stays inside it.
extern "C" __attribute__((visibility("default"))) void long_double_complex_table(
    const obilniny::Composition* composition, table_runs::ComplexTable* rows) {
  table_runs::complex_table(*composition, *rows);
}
extern "C" __attribute__((visibility("default"))) void long_double_cost_table(
    table_runs::CostTable* table) {
  table_runs::cost_table(*table);
}
#endif
