// The cost model of a harvest complex: for n combines of the composition,
// the grain vehicles and straw sets needed and the costs per hectare. Every
// step is stored as a float in the order written, its right-hand side
// evaluated in extended precision, so each value is fixed to the last bit.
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

// What the table leaves for the graph: per-n arrays (index n = 1..15 used)
// and the per-row values of the last row computed.
struct ComplexModel {
  using PerCombines = std::array<Single, max_combines + 1>;
  PerCombines travel_time{};
  PerCombines cycle_time{};
  PerCombines vehicle_need{};
  PerCombines vehicles{};
  PerCombines grain_cost{};
  PerCombines unit_cost{};

  Single group_rate = 0;
  Single straw_need = 0;
  Single straw_sets = 0;
  Single straw_fill_time = 0;
  Single hauler_need = 0;
  Single haulers = 0;
  Single tank_fill_time = 0;
  Single tanks_per_vehicle = 0;
  Single loading_time = 0;
  Single straw_set_cost = 0;
  Single hauler_cost = 0;
};

// Computes every step for n combines (a whole number 1..15) into the model.
void compute_complex_row(ComplexModel& model, const Composition& composition, Single n);

GrainVehicles grain_vehicle_count(const CombineType& combine, const VehicleType& vehicle, Single n,
                                  Single J);

StrawSets straw_set_count(const CombineType& combine, const StrawSetType& straw_set, Single n);

}  // namespace obilniny
