// SPDX-License-Identifier: MIT
// The cost model of the comparison, to the digits the table prints: every
// step is stored as a float in the order the model computes it, so the
// stored values must be those exact floats, not merely close to them.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "comparison.h"
#include "core/number_format.h"
#include "cost_model.h"
#include "support/test_names.h"

namespace plowcost {
namespace {

using test_names::PrintTo;

using term::format_number;

CostModel built_in_with(Single C1) {
  CostModel c;
  load_built_in_sets(c);
  c.C1 = C1;
  return c;
}

struct PriceCase {
  const char* name;
  Single C1;
  const char* Nk1;
  const char* X;
  const char* Y;  // Y1 and Y2 alike
};

class BuiltInSets : public testing::TestWithParam<PriceCase> {};

TEST_P(BuiltInSets, CostsAndBreakEvenToThePrintedDigits) {
  const PriceCase& e = GetParam();
  CostModel c = built_in_with(e.C1);
  compute_set_costs(c);
  cost_loop(c, table_step, [](const UnitCosts&) {});
  compute_break_even(c);
  EXPECT_EQ(format_number(c.Nk1), e.Nk1);
  // Set 2 and the variable costs do not depend on C1.
  EXPECT_EQ(format_number(c.Nk2), " 41365.49 ");
  EXPECT_EQ(format_number(c.hourly_cost_1), " 138 ");
  EXPECT_EQ(format_number(c.hourly_cost_2), " 127 ");
  EXPECT_EQ(format_number(c.Nv1), " 456.2632 ");
  EXPECT_EQ(format_number(c.Nv2), " 579.6364 ");
  EXPECT_EQ(format_number(c.X), e.X);
  EXPECT_EQ(format_number(c.Y1), e.Y);
  EXPECT_EQ(format_number(c.Y2), e.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, BuiltInSets,
    testing::Values(PriceCase{"C1_500000", 500000, " 66894.88 ", " 206.9281 ", " 779.539 "},
                    PriceCase{"C1_200000", 200000, " 50394.88 ", " 73.18758 ", " 1144.834 "},
                    // beyond the 360 of the table, shown all the same
                    PriceCase{"C1_950000", 950000, " 91644.88 ", " 407.539 ", " 681.137 "}),
    test_names::by_name);

TEST(BuiltInSets, FixedCostsAreRoundedOnceAfterTheScaling) {
  CostModel c = built_in_with(500000);
  compute_set_costs(c);
  EXPECT_EQ(c.Nk1, 66894.875f);
}

// 0.0001 is held as the float 9.99999975e-05: with C1 = 200 008 the sum
// 503953150 scales to 50395.3137..., stored as 50395.3125; the decimal 0.0001
// would give 50395.315 and print 50395.32.
TEST(BuiltInSets, ScalingConstantIsTheFloatNearestToOneTenThousandth) {
  CostModel c = built_in_with(200008);
  compute_set_costs(c);
  EXPECT_EQ(c.Nk1, 50395.3125f);
  EXPECT_EQ(format_number(c.Nk1), " 50395.31 ");
}

// Typed values, in the order of the prompts, and the printed Nk1, Nk2, Nv1,
// Nv2, X, Y1, Y2. Between them the cases tell every store of the model from
// a shortcut: each machine-term sum unrounded before the scaling, Z + O
// stored before the division, X from the unrounded difference and quotient,
// Y1 and Y2 from the stored X. In each case one set has both the lower fixed
// and the lower variable costs, so X is negative; Y1 and Y2 may differ in the
// last digit.
struct TypedCase {
  const char* name;
  std::array<Single, 28> typed;
  std::array<const char*, 7> printed;
};

class TypedValues : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedValues, StoreEveryStepAsAFloat) {
  CostModel c;
  Single* const values[28]{&c.A1, &c.U1, &c.K1, &c.C1, &c.G1, &c.A2, &c.U2, &c.K2, &c.C2, &c.G2,
                           &c.A3, &c.U3, &c.K3, &c.C3, &c.G3, &c.A4, &c.U4, &c.K4, &c.C4, &c.G4,
                           &c.Z1, &c.O1, &c.P1, &c.Z2, &c.O2, &c.P2, &c.W1, &c.W2};
  for (std::size_t i = 0; i < 28; ++i) *values[i] = GetParam().typed[i];
  compute_set_costs(c);
  compute_break_even(c);
  const std::array<Single, 7> results{c.Nk1, c.Nk2, c.Nv1, c.Nv2, c.X, c.Y1, c.Y2};
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(format_number(results[i]), GetParam().printed[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedValues,
    testing::Values(TypedCase{"SecondSetCheaper",
                              {18.2f, 18.0f, 0.7f,   488224, 36,    15.6f,  19.9f, 1.2f, 104409, 29,
                               10.4f, 5.7f,  2.0f,   808927, 16,    18.8f,  18.5f, 1.9f, 183777, 39,
                               35.3f, 64.3f, 352.1f, 47.3f,  54.9f, 244.0f, 1.26f, 1.2f},
                              {" 57136.75 ", " 41203.89 ", " 431.1476 ", " 329.1667 ", "-156.2336 ",
                               " 65.43404 ", " 65.43404 "}},
                    TypedCase{"FirstSetCheaper",
                              {11.8f, 15.5f, 1.5f,   275803, 40,    17.8f,  9.8f,  2.3f, 277213, 51,
                               11.3f, 12.5f, 2.9f,   938182, 50,    10.7f,  16.1f, 1.6f, 87347,  61,
                               25.3f, 39.0f, 284.7f, 59.9f,  85.3f, 267.1f, 0.57f, 0.36f},
                              {" 58567.27 ", " 106771.9 ", " 397.507 ", " 670.4333 ", "-176.6215 ",
                               " 65.90947 ", " 65.90945 "}},
                    TypedCase{
                        "FirstSetCheaperByFar",
                        {10.7f, 12.4f, 1.2f,   221326, 31,     9.1f,   15.8f, 1.1f, 162243, 67,
                         9.9f,  5.4f,  0.7f,   628196, 79,     7.1f,   7.5f,  0.5f, 347317, 80,
                         71.5f, 57.3f, 204.5f, 42.3f,  113.0f, 350.5f, 1.27f, 0.31f},
                        {" 32093.81 ", " 97540.93 ", " 305.9173 ", " 851.4678 ", "-119.9653 ",
                         " 38.39153 ", " 38.39154 "}}),
    test_names::by_name);

// Wr, Nk1 / Wr, Nm1, Nk2 / Wr, Nm2 as the rows print them.
TEST(BuiltInSets, TableRowsAtFiveHundredThousand) {
  const std::array<std::array<const char*, 5>, 8> expected{{
      {" 10 ", " 6689.487 ", " 7145.75 ", " 4136.549 ", " 4716.185 "},
      {" 60 ", " 1114.915 ", " 1571.178 ", " 689.4248 ", " 1269.061 "},
      {" 110 ", " 608.1353 ", " 1064.398 ", " 376.0499 ", " 955.6862 "},
      {" 160 ", " 418.093 ", " 874.3561 ", " 258.5343 ", " 838.1707 "},
      {" 210 ", " 318.547 ", " 774.8102 ", " 196.9785 ", " 776.6149 "},
      {" 260 ", " 257.288 ", " 713.5511 ", " 159.098 ", " 738.7344 "},
      {" 310 ", " 215.7899 ", " 672.0531 ", " 133.4371 ", " 713.0734 "},
      {" 360 ", " 185.8191 ", " 642.0823 ", " 114.9041 ", " 694.5405 "},
  }};
  CostModel c = built_in_with(500000);
  compute_set_costs(c);
  std::vector<std::array<std::string, 5>> rows;
  cost_loop(c, table_step, [&](const UnitCosts& u) {
    rows.push_back({format_number(u.Wr), format_number(fixed_cost_per_ha(c.Nk1, u.Wr)),
                    format_number(u.Nm1), format_number(fixed_cost_per_ha(c.Nk2, u.Wr)),
                    format_number(u.Nm2)});
  });
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(rows[i][j], expected[i][j]) << i << "," << j;
  }
}

}  // namespace
}  // namespace plowcost
