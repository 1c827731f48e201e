// The harvest-complex cost model against worked examples computed by hand
// from the catalogue, and the catalogue look-up by typed choice.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue.h"
#include "cost_model.h"
#include "fault.h"

namespace obilniny {
namespace {

struct RowCase {
  int combine, vehicle, straw_set;
  float J;
  int n;
  float vehicles, straw_sets, grain_cost, unit_cost;
};

Composition compose(int combine, int vehicle, int straw_set, float J) {
  return Composition{combines[static_cast<std::size_t>(combine - 1)],
                     vehicles[static_cast<std::size_t>(vehicle - 1)],
                     straw_sets[static_cast<std::size_t>(straw_set - 1)], J};
}

class ComplexRow : public testing::TestWithParam<RowCase> {};

// Costs to two decimals, counts exactly.
TEST_P(ComplexRow, MatchesTheWorkedExample) {
  const RowCase& c = GetParam();
  ComplexModel m;
  const Composition composition = compose(c.combine, c.vehicle, c.straw_set, c.J);
  for (int n = 1; n <= c.n; ++n) compute_complex_row(m, composition, static_cast<float>(n));
  const auto i = static_cast<std::size_t>(c.n);
  EXPECT_EQ(m.vehicles[i], c.vehicles);
  EXPECT_EQ(m.straw_sets, c.straw_sets);
  EXPECT_NEAR(m.grain_cost[i], c.grain_cost, 0.005);
  EXPECT_NEAR(m.unit_cost[i], c.unit_cost, 0.005);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ComplexRow,
                         testing::Values(RowCase{1, 1, 1, 5, 1, 2, 1, 544.98f, 895.53f},
                                         RowCase{1, 1, 1, 5, 2, 3, 2, 515.89f, 838.86f},
                                         RowCase{1, 1, 1, 5, 9, 7, 8, 473.87f, 754.83f},
                                         RowCase{1, 1, 1, 5, 15, 11, 14, 471.28f, 765.37f},
                                         RowCase{3, 2, 2, 10, 1, 2, 1, 623.14f, 1151.71f},
                                         RowCase{3, 2, 2, 10, 2, 3, 1, 596.15f, 860.44f},
                                         RowCase{3, 2, 2, 10, 3, 3, 2, 569.17f, 921.54f},
                                         RowCase{3, 2, 2, 10, 13, 8, 6, 548.41f, 792.36f},
                                         RowCase{3, 2, 2, 10, 15, 9, 7, 547.58f, 794.24f}));

// The table prints these with seven digits: the stored values must be the
// floats the written order of the steps gives, not merely close to them.
TEST(ComplexRow, FirstRowToTheLastDigit) {
  ComplexModel m;
  compute_complex_row(m, compose(1, 1, 1, 5), 1);
  EXPECT_FLOAT_EQ(m.grain_cost[1], 544.9756f);
  EXPECT_FLOAT_EQ(m.unit_cost[1], 895.5311f);
  // 0.27 h away / 0.757 h to fill a hauler: 1.36 haulers, so 2.
  EXPECT_EQ(m.haulers, 2);
}

TEST(ComplexRow, FifteenCombinesNeedNineteenHaulers) {
  ComplexModel m;
  compute_complex_row(m, compose(1, 1, 1, 5), 15);
  EXPECT_EQ(m.haulers, 19);
}

TEST(CountingRules, MatchTheComplexRow) {
  for (int n = 1; n <= max_combines; ++n) {
    ComplexModel m;
    const Composition c = compose(3, 3, 4, 7.5f);
    compute_complex_row(m, c, static_cast<float>(n));
    const auto v = grain_vehicle_count(c.combine, c.vehicle, static_cast<float>(n), c.J);
    const auto s = straw_set_count(c.combine, c.straw_set, static_cast<float>(n));
    const auto i = static_cast<std::size_t>(n);
    EXPECT_EQ(v.vehicle_need, m.vehicle_need[i]) << n;
    EXPECT_EQ(v.vehicles, m.vehicles[i]) << n;
    EXPECT_EQ(s.straw_need, m.straw_need) << n;
    EXPECT_EQ(s.straw_sets, m.straw_sets) << n;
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

TEST(ComplexRow, StrawSharesDoNotDependOnVehicleOrDistance) {
  ComplexModel a;
  ComplexModel b;
  compute_complex_row(a, compose(2, 1, 3, 1), 6);
  compute_complex_row(b, compose(2, 3, 3, 9), 6);
  EXPECT_EQ(a.straw_set_cost, b.straw_set_cost);
  EXPECT_EQ(a.hauler_cost, b.hauler_cost);
  ComplexModel c;
  compute_complex_row(c, compose(2, 1, 5, 1), 6);
  EXPECT_EQ(a.grain_cost[6], c.grain_cost[6]);
}

TEST(ComplexRow, NegativeDistanceIsComputedLikeAnyOther) {
  ComplexModel m;
  compute_complex_row(m, compose(1, 1, 1, -3), 1);
  EXPECT_LT(m.travel_time[1], 0);
  EXPECT_LT(m.grain_cost[1], combines[0].cost_per_ha + 1000);
}

TEST(ComplexRow, HugeDistanceOverflows) {
  ComplexModel m;
  try {
    compute_complex_row(m, compose(1, 1, 1, 1e38f), 1);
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
