// SPDX-License-Identifier: MIT
// One whole complex table of the planner and one whole cost table of the
// comparison, computed as the programs compute them, without the screen:
// what the arithmetic costs per table.
#pragma once

#include <array>

// Both programs have a cost_model.h: named by their folders.
#include "../obilniny/cost_model.h"
#include "../plowcost/cost_model.h"

namespace table_runs {

using ComplexTable = std::array<obilniny::ComplexRow, obilniny::max_combines>;

// The rows for 1 to 15 combines.
void complex_table(const obilniny::Composition& composition, ComplexTable& rows);

// The comparison's numbers of one table: the set costs, the fixed costs per
// hectare and the unit costs of the eight rows, the break-even point.
struct CostTable {
  plowcost::CostModel model;
  std::array<plowcost::Single, 8> fixed_per_ha_1{}, fixed_per_ha_2{};
  std::array<plowcost::UnitCosts, 8> rows{};
};

void cost_table(CostTable& table);

}  // namespace table_runs
