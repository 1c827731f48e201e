// SPDX-License-Identifier: MIT
// 128-bit whole numbers: products, sums, order and floor division, at the
// ends of the 64-bit range and with every sign, against the compiler's own
// 128-bit type where it has one.
#include "core/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace term {
namespace {

constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();

TEST(WideInteger, FloorDivisionRoundsTowardsMinusInfinity) {
  const struct {
    std::int64_t a, b;  // num = a * b + c
    std::int64_t c;
    std::uint64_t den;
    std::int64_t quotient;
    std::uint64_t rest;
  } cases[] = {
      {7, 1, 0, 2, 3, 1},
      {-7, 1, 0, 2, -4, 1},
      {-8, 1, 0, 2, -4, 0},
      {0, 0, 0, 5, 0, 0},
      {-1, 1, 0, 5, -1, 4},
      // 2^62 * 8 = 2^65 needs more than 64 bits before the division.
      {std::int64_t{1} << 62, 8, 0, 16, std::int64_t{1} << 61, 0},
      {-(std::int64_t{1} << 62), 8, -1, 16, -(std::int64_t{1} << 61) - 1, 15},
      {max64, max64, 0, static_cast<std::uint64_t>(max64), max64, 0},
  };
  for (const auto& c : cases) {
    const FloorDivision d = floor_divide(Int128::product(c.a, c.b) + Int128(c.c), c.den);
    EXPECT_EQ(d.quotient, c.quotient) << c.a << " * " << c.b << " + " << c.c << " / " << c.den;
    EXPECT_EQ(d.rest, c.rest) << c.a << " * " << c.b << " + " << c.c << " / " << c.den;
  }
}

TEST(WideInteger, OrderOfProductsAcrossTheSign) {
  EXPECT_TRUE(Int128::product(-1, 1) < Int128(0));
  EXPECT_TRUE(Int128::product(min64, max64) < Int128::product(min64 + 1, max64));
  EXPECT_TRUE(Int128::product(max64, max64) < Int128::product(min64, min64));
  EXPECT_FALSE(Int128::product(3, 4) < Int128::product(2, 6));
  EXPECT_FALSE(Int128(0) < Int128::product(-5, 7));
}

#ifdef __SIZEOF_INT128__
__extension__ using Native = __int128;
__extension__ using NativeUnsigned = unsigned __int128;

Native native(Int128 v) {
  return static_cast<Native>((static_cast<NativeUnsigned>(v.bits.hi) << 64) | v.bits.lo);
}

TEST(WideInteger, RandomProductsSumsAndQuotientsAsTheCompilersOwnType) {
  std::mt19937_64 random(7);
  // Values near 0, near the 64-bit ends and in between.
  const auto operand = [&]() -> std::int64_t {
    const auto r = static_cast<std::int64_t>(random());
    switch (random() % 4) {
      case 0:
        return r % 1000;
      case 1: {
        // Up to 15 inside either end.
        const std::int64_t inside = r % 16 < 0 ? -(r % 16) : r % 16;
        return random() % 2 == 0 ? min64 + inside : max64 - inside;
      }
      case 2:
        return r >> (random() % 63);
      default:
        return r;
    }
  };
  for (int i = 0; i < 200000; ++i) {
    const std::int64_t a = operand(), b = operand(), c = operand(), d = operand();
    const Int128 sum = Int128::product(a, b) + Int128::product(c, d);
    const Native expected = Native{a} * b + Native{c} * d;
    ASSERT_EQ(native(sum), expected) << a << " " << b << " " << c << " " << d;
    ASSERT_EQ(Int128::product(a, b) < Int128::product(c, d), Native{a} * b < Native{c} * d);
    // num = q den + r, 0 <= r < den, with divisors of up to 40 bits: the
    // division gives q and r back.
    const auto den = static_cast<std::int64_t>((random() >> (24 + random() % 40)) | 1);
    const std::int64_t q = a >> 1;
    const std::int64_t r = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(den));
    const FloorDivision back =
        floor_divide(Int128::product(q, den) + Int128(r), static_cast<std::uint64_t>(den));
    ASSERT_EQ(back.quotient, q) << q << " " << den << " " << r;
    ASSERT_EQ(back.rest, static_cast<std::uint64_t>(r)) << q << " " << den << " " << r;
  }
}
#endif

}  // namespace
}  // namespace term
