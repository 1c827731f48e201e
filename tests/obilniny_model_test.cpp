// SPDX-License-Identifier: MIT
// The harvest-complex cost model: rows of the complex table for
// compositions of the catalogue, the counting rules of the walk-through's
// tables, and the catalogue look-up by typed choice.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "catalogue.h"
#include "core/fault.h"
#include "cost_model.h"

namespace obilniny {
namespace {

struct RowCase {
  int combine, vehicle, straw_set;
  float J;
  int n;
  float vehicles, straw_sets, grain_cost, unit_cost;
};
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << "combine " << c.combine << ", vehicle " << c.vehicle << ", straw set " << c.straw_set
      << ", J = " << c.J << ", n = " << c.n;
}

Composition compose(int combine, int vehicle, int straw_set, float J) {
  return Composition{combines[static_cast<std::size_t>(combine - 1)],
                     vehicles[static_cast<std::size_t>(vehicle - 1)],
                     straw_sets[static_cast<std::size_t>(straw_set - 1)], J};
}

class ComplexTableRow : public testing::TestWithParam<RowCase> {};

// Costs to the two decimals the table's rows agree on, counts exactly.
TEST_P(ComplexTableRow, CountsAndCosts) {
  const RowCase& c = GetParam();
  const ComplexRow row =
      compute_complex_row(compose(c.combine, c.vehicle, c.straw_set, c.J), static_cast<float>(c.n));
  EXPECT_EQ(row.vehicles, c.vehicles);
  EXPECT_EQ(row.straw_sets, c.straw_sets);
  EXPECT_NEAR(row.grain_cost, c.grain_cost, 0.005);
  EXPECT_NEAR(row.unit_cost, c.unit_cost, 0.005);
}

// The rows of two compositions' tables as the planner's sessions show them:
// E-512, P S5T-2, K 453 over 5 km and E-516, S 706, H 4800 over 10 km.
INSTANTIATE_TEST_SUITE_P(Compositions, ComplexTableRow,
                         testing::Values(RowCase{1, 1, 1, 5, 1, 2, 1, 544.98f, 895.53f},
                                         RowCase{1, 1, 1, 5, 2, 3, 2, 515.89f, 838.86f},
                                         RowCase{1, 1, 1, 5, 9, 7, 8, 473.87f, 754.83f},
                                         RowCase{1, 1, 1, 5, 15, 11, 14, 471.28f, 765.37f},
                                         RowCase{3, 2, 2, 10, 1, 2, 1, 623.14f, 1151.71f},
                                         RowCase{3, 2, 2, 10, 2, 3, 1, 596.15f, 860.44f},
                                         RowCase{3, 2, 2, 10, 3, 3, 2, 569.17f, 921.54f},
                                         RowCase{3, 2, 2, 10, 13, 8, 6, 548.41f, 792.36f},
                                         RowCase{3, 2, 2, 10, 15, 9, 7, 547.58f, 794.24f}),
                         [](const testing::TestParamInfo<RowCase>& param_info) {
                           // E512_J5_n1: the combine, the distance, the row.
                           const RowCase& c = param_info.param;
                           std::string combine(
                               combines[static_cast<std::size_t>(c.combine - 1)].label);
                           std::erase(combine, '-');
                           return combine + "_J" + std::to_string(static_cast<int>(c.J)) + "_n" +
                                  std::to_string(c.n);
                         });

// The table prints these with seven digits: each step is stored as a float,
// so the values must be those exact floats, not merely close to them.
TEST(ComplexTableRow, FirstRowToTheLastDigit) {
  const ComplexRow row = compute_complex_row(compose(1, 1, 1, 5), 1);
  EXPECT_FLOAT_EQ(row.grain_cost, 544.9756f);
  EXPECT_FLOAT_EQ(row.unit_cost, 895.5311f);
  // 0.27 h away / 0.757 h to fill a hauler: 1.36 haulers, so 2.
  EXPECT_EQ(row.haulers, 2);
}

TEST(ComplexTableRow, FifteenCombinesNeedNineteenHaulers) {
  EXPECT_EQ(compute_complex_row(compose(1, 1, 1, 5), 15).haulers, 19);
}

TEST(CountingRules, MatchTheComplexRow) {
  for (int n = 1; n <= max_combines; ++n) {
    const Composition c = compose(3, 3, 4, 7.5f);
    const ComplexRow row = compute_complex_row(c, static_cast<float>(n));
    const auto v = grain_vehicle_count(c.combine, c.vehicle, static_cast<float>(n), c.J);
    const auto s = straw_set_count(c.combine, c.straw_set, static_cast<float>(n));
    EXPECT_EQ(v.vehicle_need, row.vehicle_need) << n;
    EXPECT_EQ(v.vehicles, row.vehicles) << n;
    EXPECT_EQ(s.straw_need, row.straw_need) << n;
    EXPECT_EQ(s.straw_sets, row.straw_sets) << n;
  }
}

TEST(CountingRules, StrawSetsOfE512WithK453) {
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(straw_set_count(combines[0], straw_sets[0], static_cast<float>(n)).straw_sets, n);
  }
  const StrawSets nine = straw_set_count(combines[0], straw_sets[0], 9);
  EXPECT_EQ(nine.straw_sets, 8);
  EXPECT_NEAR(nine.straw_need, 7.99, 0.005);
}

TEST(CountingRules, AWholeNeedGetsOneMachineMore) {
  // A straw set as fast as one combine: three combines need exactly 3 sets.
  StrawSetType same_rate = straw_sets[0];
  same_rate.area_rate = combines[0].area_rate;
  EXPECT_EQ(straw_set_count(combines[0], same_rate, 3).straw_need, 3);
  EXPECT_EQ(straw_set_count(combines[0], same_rate, 3).straw_sets, 4);
}

TEST(ComplexTableRow, StrawSharesDoNotDependOnVehicleOrDistance) {
  const ComplexRow a = compute_complex_row(compose(2, 1, 3, 1), 6);
  const ComplexRow b = compute_complex_row(compose(2, 3, 3, 9), 6);
  EXPECT_EQ(a.straw_set_cost, b.straw_set_cost);
  EXPECT_EQ(a.hauler_cost, b.hauler_cost);
  const ComplexRow c = compute_complex_row(compose(2, 1, 5, 1), 6);
  EXPECT_EQ(a.grain_cost, c.grain_cost);
}

TEST(ComplexTableRow, NegativeDistanceIsComputedLikeAnyOther) {
  const ComplexRow row = compute_complex_row(compose(1, 1, 1, -3), 1);
  EXPECT_LT(row.travel_time, 0);
  EXPECT_LT(row.grain_cost, combines[0].cost_per_ha + 1000);
}

TEST(ComplexTableRow, HugeDistanceOverflows) {
  try {
    compute_complex_row(compose(1, 1, 1, 1e38f), 1);
    FAIL() << "no fault";
  } catch (const term::Fault& fault) {
    EXPECT_STREQ(fault.what(), "Overflow");
  }
}

TEST(Catalogue, PicksTheRowOfAnExactChoice) {
  ASSERT_NE(straw_set_type(2.0f), nullptr);
  EXPECT_EQ(straw_set_type(2.0f)->label, "H 4800");
  EXPECT_EQ(straw_set_type(2)->hauler_cost_per_hour, 84.339f);
  EXPECT_EQ(vehicle_type(2)->label, "S 706");
  EXPECT_EQ(vehicle_type(3)->label, "Z 8011");
  EXPECT_EQ(combine_type(3)->label, "E-516");
  EXPECT_EQ(straw_set_type(5)->label, "MV3-030");
  for (const float none : {0.0f, 4.0f, 1.5f, -1.0f, 2.5f}) {
    EXPECT_EQ(combine_type(none), nullptr) << none;
    EXPECT_EQ(vehicle_type(none), nullptr) << none;
  }
  EXPECT_EQ(straw_set_type(6), nullptr);
  EXPECT_EQ(straw_set_type(2.5f), nullptr);
}

}  // namespace
}  // namespace obilniny
