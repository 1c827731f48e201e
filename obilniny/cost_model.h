// SPDX-License-Identifier: MIT
// The cost model of a harvest complex: for n combines of the composition,
// the grain vehicles and straw sets needed and the costs per hectare. Each
// step's right-hand side is evaluated in extended precision and stored as a
// float before a later step uses it, so each value is fixed to the last bit.
#pragma once

#include <array>

#include "catalogue.h"

namespace obilniny {

// The grain vehicles a group of n combines needs over the distance J.
struct GrainVehicles {
  Single vehicle_need = 0;
  Single vehicles = 0;
};

// The straw sets a group of n combines needs.
struct StrawSets {
  Single straw_need = 0;
  Single straw_sets = 0;
};

// One value per number of combines, index n = 1..15 (index 0 unused).
using PerCombines = std::array<Single, max_combines + 1>;

// Every value computed for one row of the complex table: n combines of the
// composition. A row depends on nothing but the composition and n.
struct ComplexRow {
  Single group_rate = 0;  // ha/h of the n combines together
  // The straw side: sets, and the haulers that take their straw away.
  Single straw_need = 0;
  Single straw_sets = 0;
  Single straw_fill_time = 0;
  Single hauler_need = 0;
  Single haulers = 0;
  // The grain side: the vehicles' cycle and their count.
  Single tank_fill_time = 0;
  Single tanks_per_vehicle = 0;
  Single loading_time = 0;
  Single travel_time = 0;
  Single cycle_time = 0;
  Single vehicle_need = 0;
  Single vehicles = 0;
  // Costs per hectare (Sk/ha).
  Single grain_cost = 0;
  Single straw_set_cost = 0;
  Single hauler_cost = 0;
  Single unit_cost = 0;
};

// Computes every step for n combines (a whole number 1..15).
ComplexRow compute_complex_row(const Composition& composition, Single n);

GrainVehicles grain_vehicle_count(const CombineType& combine, const VehicleType& vehicle, Single n,
                                  Single J);

StrawSets straw_set_count(const CombineType& combine, const StrawSetType& straw_set, Single n);

}  // namespace obilniny
