// SPDX-License-Identifier: MIT
#include "core/bell_rate.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace term {
namespace {

// Beeps asked for at these times (ms from the first) and whether each
// sounds: a run of them rings once, however long, and the next rings once
// 200 ms have passed without one.
TEST(BellRate, ARunOfBeepsRingsOnceAtItsStart) {
  const std::vector<std::pair<int, bool>> asked = {
      {0, true},   {1, false},   {150, false}, {349, false}, {549, true},
      {749, true}, {760, false}, {959, false}, {2000, true},
  };
  BellRate bell;
  const BellRate::Clock::time_point start{std::chrono::hours(1)};
  for (const auto& [ms, rings] : asked) {
    EXPECT_EQ(bell.rings(start + std::chrono::milliseconds(ms)), rings) << "at " << ms << " ms";
  }
}

}  // namespace
}  // namespace term
