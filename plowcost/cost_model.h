// SPDX-License-Identifier: MIT
// The cost model of the comparison: fixed and variable costs of both sets,
// the unit costs Nm = Nk / Wr + Nv over the annual output, and the output X
// at which both sets cost the same. Each step's right-hand side is evaluated
// in extended precision and stored as a float before a later step uses it; a
// zero divisor ends the run with "Division by zero" (or "Overflow" for 0 / 0)
// at the step that divides.
#pragma once

#include <functional>

#include "core/arith.h"

namespace plowcost {

using term::Single;

// The values of the model under the names the screens give them: the 28
// inputs of both sets and what is computed from them; all are 0 until set.
// Machines 1 and 2 (tractor and plough) make set 1, machines 3 and 4 make
// set 2.
struct CostModel {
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

  // From compute_set_costs.
  Single Nk1 = 0, Nk2 = 0;  // fixed costs, Sk/rok
  Single hourly_cost_1 = 0, hourly_cost_2 = 0;
  Single Nv1 = 0, Nv2 = 0;  // variable costs, Sk/ha
  // From compute_break_even.
  Single X = 0;           // annual output at which both sets cost the same
  Single Y1 = 0, Y2 = 0;  // unit costs of each set at X
};

// The unit costs of both sets at one annual output.
struct UnitCosts {
  Single Wr = 0;            // annual output, ha/rok
  Single Nm1 = 0, Nm2 = 0;  // unit costs at Wr, Sk/ha
};

// The table's annual outputs: 10, 60, ... 360 ha/rok.
inline constexpr Single table_step = 50.0f;
// The graph's annual outputs: 10, 11, ... 360 ha/rok.
inline constexpr Single graph_step = 1.0f;

// Nk1, Nk2, hourly_cost_1, hourly_cost_2, Nv1, Nv2, in this order.
void compute_set_costs(CostModel& m);

// Nm1, then Nm2 at Wr, from the set costs.
UnitCosts compute_unit_costs(const CostModel& m, Single Wr);

// Wr from 10 while Wr <= 360, the step added to Wr each time; `each` gets
// the unit costs of every Wr right after they are computed.
void cost_loop(const CostModel& m, Single step, const std::function<void(const UnitCosts&)>& each);

// The fixed costs per hectare at Wr, as the table shows them.
Single fixed_cost_per_ha(Single Nk, Single Wr);

// X, then Y1 and Y2 from the stored X.
void compute_break_even(CostModel& m);

}  // namespace plowcost
