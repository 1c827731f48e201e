#include "cost_model.h"

namespace plowcost {

using term::divide;
using term::Extended;
using term::store;

namespace {

// Interest on half the price, depreciation and fees, as % a year, times the
// price and the share of ploughing in %.
Extended machine_term(Single U, Single A, Single K, Single C, Single G) {
  return (divide(U, 2.0f) + A + K) * C * G;
}

}  // namespace

void compute_set_costs(Comparison& c) {
  // 0.0001 takes back the two percentages.
  c.Nk1 = store(
      (machine_term(c.U1, c.A1, c.K1, c.C1, c.G1) + machine_term(c.U2, c.A2, c.K2, c.C2, c.G2)) *
      Extended{0.0001f});
  c.Nk2 = store(
      (machine_term(c.U3, c.A3, c.K3, c.C3, c.G3) + machine_term(c.U4, c.A4, c.K4, c.C4, c.G4)) *
      Extended{0.0001f});
  c.hourly_cost_1 = store(Extended{c.Z1} + c.O1);
  c.hourly_cost_2 = store(Extended{c.Z2} + c.O2);
  c.Nv1 = store(divide(c.hourly_cost_1, c.W1) + c.P1);
  c.Nv2 = store(divide(c.hourly_cost_2, c.W2) + c.P2);
}

void compute_unit_costs(Comparison& c, Single Wr) {
  c.Wr = Wr;
  c.Nm1 = store(divide(c.Nk1, c.Wr) + c.Nv1);
  c.Nm2 = store(divide(c.Nk2, c.Wr) + c.Nv2);
}

void cost_loop(Comparison& c, Single step, const std::function<void()>& each) {
  for (Single Wr = 10.0f; Wr <= 360.0f; Wr = store(Extended{c.Wr} + step)) {
    compute_unit_costs(c, Wr);
    each();
  }
}

Single fixed_cost_per_ha(Single Nk, Single Wr) {
  return store(divide(Nk, Wr));
}

void compute_break_even(Comparison& c) {
  c.X = store(divide(Extended{c.Nk1} - c.Nk2, Extended{c.Nv2} - c.Nv1));
  c.Y1 = store(divide(c.Nk1, c.X) + c.Nv1);
  c.Y2 = store(divide(c.Nk2, c.X) + c.Nv2);
}

}  // namespace plowcost
