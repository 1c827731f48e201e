// SPDX-License-Identifier: MIT
#include "cost_model.h"

namespace plowcost {

using term::divide;
using term::Extended;
using term::store;

namespace {

// Interest on half the price, depreciation and fees, as % a year, times the
// price and the share of ploughing in %.
Extended machine_term(Single U, Single A, Single K, Single C, Single G) {
  // For the built-in machine 2 this gives (17 / 2 + 10 + 1) * 202025 * 100 = 393948750, which the
  // caller's 0.0001 turns into 39394.875 Sk a year.
  return (divide(U, 2.0f) + A + K) * C * G;
}

}  // namespace

void compute_set_costs(CostModel& m) {
  // 0.0001 takes back the two percentages.
  m.Nk1 = store(
      (machine_term(m.U1, m.A1, m.K1, m.C1, m.G1) + machine_term(m.U2, m.A2, m.K2, m.C2, m.G2)) *
      Extended{0.0001f});
  m.Nk2 = store(
      (machine_term(m.U3, m.A3, m.K3, m.C3, m.G3) + machine_term(m.U4, m.A4, m.K4, m.C4, m.G4)) *
      Extended{0.0001f});
  m.hourly_cost_1 = store(Extended{m.Z1} + m.O1);
  m.hourly_cost_2 = store(Extended{m.Z2} + m.O2);
  // Sk per hour over ha per hour gives Sk/ha: (45 + 93) / 0.95 + 311 is about 456.26 for the
  // built-in set 1.
  m.Nv1 = store(divide(m.hourly_cost_1, m.W1) + m.P1);
  m.Nv2 = store(divide(m.hourly_cost_2, m.W2) + m.P2);
}

UnitCosts compute_unit_costs(const CostModel& m, Single Wr) {
  UnitCosts u;
  u.Wr = Wr;
  u.Nm1 = store(divide(m.Nk1, u.Wr) + m.Nv1);
  u.Nm2 = store(divide(m.Nk2, u.Wr) + m.Nv2);
  return u;
}

void cost_loop(const CostModel& m, Single step, const std::function<void(const UnitCosts&)>& each) {
  // The step must be positive, or Wr never passes 360.
  for (Single Wr = 10.0f; Wr <= 360.0f; Wr = store(Extended{Wr} + step)) {
    each(compute_unit_costs(m, Wr));
  }
}

Single fixed_cost_per_ha(Single Nk, Single Wr) {
  return store(divide(Nk, Wr));
}

void compute_break_even(CostModel& m) {
  // Solves Nk1 / X + Nv1 = Nk2 / X + Nv2 for X. Equal Nv1 and Nv2 end the run here; equal Nk1 and
  // Nk2 make X 0 and end it at Y1.
  m.X = store(divide(Extended{m.Nk1} - m.Nk2, Extended{m.Nv2} - m.Nv1));
  m.Y1 = store(divide(m.Nk1, m.X) + m.Nv1);
  m.Y2 = store(divide(m.Nk2, m.X) + m.Nv2);
}

}  // namespace plowcost
