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

Single group_rate_of(const CombineType& combine, Single n) {
  return store(Extended{combine.area_rate} * n);
}

GrainChain grain_chain(const CombineType& combine, const VehicleType& vehicle, Single n, Single J) {
  GrainChain g{};
  g.group_rate = group_rate_of(combine, n);
  g.tank_fill_time = store(divide(combine.tank_load, Extended{yield_per_ha} * g.group_rate));
  g.tanks_per_vehicle = store(divide(vehicle.payload, combine.tank_load));
  g.loading_time =
      store((Extended{g.tank_fill_time} + combine.tank_unload_time) * g.tanks_per_vehicle);
  g.travel_time = store(divide(J, vehicle.speed_loaded) + divide(J, vehicle.speed_empty));
  g.cycle_time = store(Extended{g.travel_time} + g.loading_time + grain_stop_time);
  g.vehicle_need = store(divide(g.cycle_time, vehicle.payload) * g.group_rate * yield_per_ha);
  g.vehicles = store(floor_of(Extended{g.vehicle_need} + 1));
  return g;
}

StrawSets straw_chain(const StrawSetType& straw_set, Single group_rate) {
  StrawSets s;
  s.straw_need = store(divide(group_rate, straw_set.area_rate));
  s.straw_sets = store(floor_of(Extended{s.straw_need} + 1));
  return s;
}

}  // namespace

void compute_complex_row(ComplexModel& m, const Composition& c, Single n) {
  const auto i = static_cast<std::size_t>(term::round_index(n));
  const StrawSetType& straw = c.straw_set;

  m.group_rate = group_rate_of(c.combine, n);
  const StrawSets sets = straw_chain(straw, m.group_rate);
  m.straw_need = sets.straw_need;
  m.straw_sets = sets.straw_sets;
  m.straw_fill_time = store(divide(straw.hauler_load, Extended{yield_per_ha} * straw.area_rate));
  m.hauler_need =
      store((divide(Extended{straw_trip_time_a} + straw_trip_time_b, m.straw_fill_time) + 1) *
            m.straw_sets);
  m.haulers = store(floor_of(Extended{m.hauler_need} + 1));

  const GrainChain g = grain_chain(c.combine, c.vehicle, n, c.J);
  m.tank_fill_time = g.tank_fill_time;
  m.tanks_per_vehicle = g.tanks_per_vehicle;
  m.loading_time = g.loading_time;
  m.travel_time[i] = g.travel_time;
  m.cycle_time[i] = g.cycle_time;
  m.vehicle_need[i] = g.vehicle_need;
  m.vehicles[i] = g.vehicles;

  m.grain_cost[i] = store(divide(Extended{m.vehicles[i]} * c.vehicle.cost_per_hour, m.group_rate) +
                          c.combine.cost_per_ha);
  m.straw_set_cost =
      store(divide(Extended{m.straw_sets} * straw.area_rate * straw.cost_per_ha, m.group_rate));
  m.hauler_cost = store(divide(Extended{m.haulers} * straw.hauler_cost_per_hour, m.group_rate));
  m.unit_cost[i] = store(Extended{m.grain_cost[i]} + m.straw_set_cost + m.hauler_cost);
}

GrainVehicles grain_vehicle_count(const CombineType& combine, const VehicleType& vehicle, Single n,
                                  Single J) {
  const GrainChain g = grain_chain(combine, vehicle, n, J);
  return {g.vehicle_need, g.vehicles};
}

StrawSets straw_set_count(const CombineType& combine, const StrawSetType& straw_set, Single n) {
  return straw_chain(straw_set, group_rate_of(combine, n));
}

}  // namespace obilniny
