// The cost model of the comparison: fixed and variable costs of both sets,
// the unit costs Nm = Nk / Wr + Nv over the annual output, and the output X
// at which both sets cost the same. Every step is stored as a float in the
// order written, its right-hand side evaluated in extended precision; a zero
// divisor ends the run with "Division by zero" (or "Overflow" for 0 / 0) at
// the step that divides.
#pragma once

#include <functional>

#include "comparison.h"

namespace plowcost {

// The table's annual outputs: 10, 60, ... 360 ha/rok.
inline constexpr Single table_step = 50.0f;
// The graph's annual outputs: 10, 11, ... 360 ha/rok.
inline constexpr Single graph_step = 1.0f;

// Nk1, Nk2, hourly_cost_1, hourly_cost_2, Nv1, Nv2, in this order.
void compute_set_costs(Comparison& c);

// Stores Wr, then Nm1, then Nm2 for it.
void compute_unit_costs(Comparison& c, Single Wr);

// Wr from 10 while Wr <= 360, the step added to the stored Wr each time;
// `each` runs after the unit costs of every Wr are computed.
void cost_loop(Comparison& c, Single step, const std::function<void()>& each);

// The fixed costs per hectare at the current Wr, as the table shows them.
Single fixed_cost_per_ha(Single Nk, Single Wr);

// X, then Y1 and Y2 from the stored X.
void compute_break_even(Comparison& c);

}  // namespace plowcost
