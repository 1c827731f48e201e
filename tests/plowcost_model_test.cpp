// The cost model of the comparison on the built-in sets, to the digits the
// table prints: the stored floats must be those the written order of the
// steps gives, not merely close to them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "comparison.h"
#include "cost_model.h"
#include "number_format.h"

namespace plowcost {
namespace {

using term::format_number;

Comparison built_in_with(Single C1) {
  Comparison c;
  load_built_in_sets(c);
  c.C1 = C1;
  return c;
}

struct Example {
  Single C1;
  const char* Nk1;
  const char* X;
  const char* Y;  // Y1 and Y2 alike
};

class WorkedExample : public testing::TestWithParam<Example> {};

TEST_P(WorkedExample, PrintsTheDigitsOfTheExample) {
  const Example& e = GetParam();
  Comparison c = built_in_with(e.C1);
  compute_set_costs(c);
  cost_loop(c, table_step, [] {});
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

INSTANTIATE_TEST_SUITE_P(BuiltInSets, WorkedExample,
                         testing::Values(Example{500000, " 66894.88 ", " 206.9281 ", " 779.539 "},
                                         Example{200000, " 50394.88 ", " 73.18758 ", " 1144.834 "},
                                         // beyond the 360 of the table, shown all the same
                                         Example{950000, " 91644.88 ", " 407.539 ", " 681.137 "}));

TEST(WorkedExample, FixedCostsAreRoundedOnceAfterTheScaling) {
  Comparison c = built_in_with(500000);
  compute_set_costs(c);
  EXPECT_EQ(c.Nk1, 66894.875f);
}

// 0.0001 is held as the float 9.99999975e-05: with C1 = 200 008 the sum
// 503953150 scales to 50395.3137..., stored as 50395.3125; the decimal 0.0001
// would give 50395.315 and print 50395.32.
TEST(WorkedExample, ScalingConstantIsTheFloatNearestToOneTenThousandth) {
  Comparison c = built_in_with(200008);
  compute_set_costs(c);
  EXPECT_EQ(c.Nk1, 50395.3125f);
  EXPECT_EQ(format_number(c.Nk1), " 50395.31 ");
}

// Wr, Nk1 / Wr, Nm1, Nk2 / Wr, Nm2 as the rows print them.
TEST(WorkedExample, TableRowsAtFiveHundredThousand) {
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
  Comparison c = built_in_with(500000);
  compute_set_costs(c);
  std::vector<std::array<std::string, 5>> rows;
  cost_loop(c, table_step, [&] {
    rows.push_back({format_number(c.Wr), format_number(fixed_cost_per_ha(c.Nk1, c.Wr)),
                    format_number(c.Nm1), format_number(fixed_cost_per_ha(c.Nk2, c.Wr)),
                    format_number(c.Nm2)});
  });
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(rows[i][j], expected[i][j]) << i << "," << j;
  }
}

}  // namespace
}  // namespace plowcost
