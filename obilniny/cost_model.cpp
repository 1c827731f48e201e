// SPDX-License-Identifier: MIT
#include "cost_model.h"

namespace obilniny {

namespace {

using term::divide;
using term::Extended;
using term::floor_of;
using term::store;

// The grain side of a row: from the group's rate to the vehicle count.
struct GrainChain {
  Single group_rate;
  Single tank_fill_time;
  Single tanks_per_vehicle;
  Single loading_time;
  Single travel_time;
  Single cycle_time;
  Single vehicle_need;
  Single vehicles;
};

// Both the grain and the straw side start from this stored float, so they size their machines for
// the same rounded rate.
Single group_rate_of(const CombineType& combine, Single n) {
  return store(Extended{combine.area_rate} * n);
}

// Each step reads floats stored by the steps before it, so the order is fixed. The examples below
// follow one E-512 with P S5T-2 vehicles over 5 km.
GrainChain grain_chain(const CombineType& combine, const VehicleType& vehicle, Single n, Single J) {
  GrainChain g{};
  g.group_rate = group_rate_of(combine, n);
  // Hours the whole group takes to harvest one tank load: 1.339 / (5.15 * 0.911) = 0.285.
  g.tank_fill_time = store(divide(combine.tank_load, Extended{yield_per_ha} * g.group_rate));
  // Left as a fraction, here 4.8 / 1.339 = 3.58 tanks, so a vehicle counts as filled to its exact
  // payload.
  g.tanks_per_vehicle = store(divide(vehicle.payload, combine.tank_load));
  g.loading_time =
      store((Extended{g.tank_fill_time} + combine.tank_unload_time) * g.tanks_per_vehicle);
  g.travel_time = store(divide(J, vehicle.speed_loaded) + divide(J, vehicle.speed_empty));
  // 0.324 h of travel, 1.156 h of loading and the fixed 0.158 h make 1.638 h.
  g.cycle_time = store(Extended{g.travel_time} + g.loading_time + grain_stop_time);
  // Trips one vehicle would have to make at once to carry the hourly grain: 1.638 / 4.8 * 0.911 *
  // 5.15 = 1.60.
  g.vehicle_need = store(divide(g.cycle_time, vehicle.payload) * g.group_rate * yield_per_ha);
  // Floor of need + 1 gives 2 for 1.60; a need of exactly 2 gives 3, so the count always exceeds
  // the need.
  g.vehicles = store(floor_of(Extended{g.vehicle_need} + 1));
  return g;
}

StrawSets straw_chain(const StrawSetType& straw_set, Single group_rate) {
  StrawSets s;
  s.straw_need = store(divide(group_rate, straw_set.area_rate));
  // Three E-512 with K 453 need 2.733 / 1.026 = 2.66 sets, which becomes 3.
  s.straw_sets = store(floor_of(Extended{s.straw_need} + 1));
  return s;
}

}  // namespace

ComplexRow compute_complex_row(const Composition& c, Single n) {
  const StrawSetType& straw = c.straw_set;
  ComplexRow r;

  r.group_rate = group_rate_of(c.combine, n);
  const StrawSets sets = straw_chain(straw, r.group_rate);
  r.straw_need = sets.straw_need;
  r.straw_sets = sets.straw_sets;
  r.straw_fill_time = store(divide(straw.hauler_load, Extended{yield_per_ha} * straw.area_rate));
  // The + 1 is the hauler being filled at a set while others are away for 0.27 h. For K 453 a fill
  // takes 0.757 h, so three sets need (0.27 / 0.757 + 1) * 3 = 4.07, hence 5 haulers.
  r.hauler_need =
      store((divide(Extended{straw_trip_time_a} + straw_trip_time_b, r.straw_fill_time) + 1) *
            r.straw_sets);
  r.haulers = store(floor_of(Extended{r.hauler_need} + 1));

  const GrainChain g = grain_chain(c.combine, c.vehicle, n, c.J);
  r.tank_fill_time = g.tank_fill_time;
  r.tanks_per_vehicle = g.tanks_per_vehicle;
  r.loading_time = g.loading_time;
  r.travel_time = g.travel_time;
  r.cycle_time = g.cycle_time;
  r.vehicle_need = g.vehicle_need;
  r.vehicles = g.vehicles;

  // Hourly vehicle cost becomes a cost per hectare through the group's rate; the combine's cost is
  // per hectare already and is added as it is.
  r.grain_cost = store(divide(Extended{r.vehicles} * c.vehicle.cost_per_hour, r.group_rate) +
                       c.combine.cost_per_ha);
  // The sets are charged for the area they could clear, not the area harvested, so spare capacity
  // raises the cost: 3 * 1.026 * 213.31 / 2.733 = 240.24 rather than 213.31.
  r.straw_set_cost =
      store(divide(Extended{r.straw_sets} * straw.area_rate * straw.cost_per_ha, r.group_rate));
  r.hauler_cost = store(divide(Extended{r.haulers} * straw.hauler_cost_per_hour, r.group_rate));
  r.unit_cost = store(Extended{r.grain_cost} + r.straw_set_cost + r.hauler_cost);
  return r;
}

// Runs the same chain as compute_complex_row, so the count agrees with the row for the same
// machines, n and J.
GrainVehicles grain_vehicle_count(const CombineType& combine, const VehicleType& vehicle, Single n,
                                  Single J) {
  const GrainChain g = grain_chain(combine, vehicle, n, J);
  return {g.vehicle_need, g.vehicles};
}

StrawSets straw_set_count(const CombineType& combine, const StrawSetType& straw_set, Single n) {
  return straw_chain(straw_set, group_rate_of(combine, n));
}

}  // namespace obilniny
