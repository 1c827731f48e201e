// SPDX-License-Identifier: MIT
// The extended type: directed cases at the places where rounding decides
// (ties at the 64th bit, ties and the subnormal range when rounding to
// Single, carries and cancellation), the faults, and, on machines whose own
// long double is the 80-bit extended type, millions of random operations
// compared bit for bit with it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "core/arith.h"
#include "extended_reference.h"

namespace {

using extended_check::value;
using term::divide;
using term::Extended;
using term::Fault;
using term::floor_of;
using term::round_index;
using term::Single;
using term::store;

// Copies the bits rather than comparing floats, because == on floats takes 0.0 and -0.0 as equal.
// The tables expect 0x80000000 for a negative zero, which only a comparison of bits can tell from
// 0.
std::uint32_t bits_of(Single v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The inverse of bits_of, for Singles that are awkward to write as literals: single_of(1) is the
// smallest subnormal, 2^-149.
Single single_of(std::uint32_t b) {
  Single v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Gives the sign and exponent word, then the significand, both in hexadecimal, so 1 reads
// "3fff:8000000000000000". Tests compare these texts, so equality means the same bits, and a
// failure prints both patterns.
std::string describe(Extended v) {
  char text[48];
  std::snprintf(text, sizeof text, "%04x:%016llx", v.bits().sign_exponent,
                static_cast<unsigned long long>(v.bits().significand));
  return text;
}

// Each case of a table is named by its `name`.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  // GoogleTest makes this part of the test's name, so names must be unique within a table and hold
  // only letters, digits and underscores.
  return info.param.name;
}

// The significand with only its leading bit set. From here up to 2^64 neighbouring Extended values
// are 1 apart, so adding value(1, -1) makes an exact tie.
constexpr std::uint64_t two_63 = std::uint64_t{1} << 63;
// The largest significand, and an odd one: a tie just above it rounds up and carries out of the
// top bit.
constexpr std::uint64_t all_ones = ~std::uint64_t{0};

// --- operations that give an Extended ---

struct ExtendedCase {
  const char* name;
  // Worked out while the table is built, outside any test body. An operation that throws therefore
  // belongs in FaultCase, which holds a callable instead.
  Extended result;
  Extended expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// output would be the raw bytes of the struct.
void PrintTo(const ExtendedCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtendedResults : public testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedResults, GiveTheRoundedValue) {
  // Compared as text and not with ==, which holds between zeros of either sign and would let a
  // lost sign pass.
  EXPECT_EQ(describe(GetParam().result), describe(GetParam().expected));
}

// The spacing changes here: the next value above is 2^-63 away, the next below only 2^-64. So one
// - 2^-65 is a tie, which the difference cases use.
const Extended one = value(1, 0);

// Expected values follow from the spacing at the result. TieBelowRoundsDownToEven is 2^63 + 0.5,
// halfway between 2^63 and 2^63 + 1, and the even significand wins. ProductTieRoundsDownToEven is
// (2^32 + 1)^2 = 2^64 + 2^33 + 1, where the spacing is 2, so the last 1 is a tie. In the subnormal
// range the spacing stays at 2^-16445: SubnormalTieRoundsToEven gives 1.5 such steps, which go to
// 2.
INSTANTIATE_TEST_SUITE_P(
    Rounding, ExtendedResults,
    testing::Values(
        // Sums at the 64th bit: value(s, e) is s x 2^e exactly.
        ExtendedCase{"TieBelowRoundsDownToEven", value(1, 63) + value(1, -1), value(1, 63)},
        ExtendedCase{"TieAboveRoundsUpToEven", value(two_63 + 1, 0) + value(1, -1),
                     value(two_63 + 2, 0)},
        ExtendedCase{"JustAboveATieRoundsUp", value(1, 63) + (value(1, -1) + value(1, -60)),
                     value(two_63 + 1, 0)},
        ExtendedCase{"CarryOutOfTheTopBit", value(all_ones, 0) + value(1, -1), value(1, 64)},
        ExtendedCase{"BorrowIntoTheLowerBinade", value(1, 64) - value(3, -1),
                     value(all_ones - 1, 0)},
        ExtendedCase{"DifferenceAtATieKeepsTheEvenNeighbour", one - value(1, -65), one},
        ExtendedCase{"DifferenceBelowATieRoundsDown", one - (value(1, -65) + value(1, -128)),
                     value(all_ones, -64)},
        ExtendedCase{"FarSmallerTermOnlyRounds", one - value(1, -80), one},
        // The cancellation that a wider significand would keep.
        ExtendedCase{"CancellationLosesWhatDoesNotFit", (Extended{1e20f} + 1) - Extended{1e20f},
                     value(0, 0)},
        ExtendedCase{"ExactCancellationIsPositiveZero", -value(3, 5) + value(3, 5), value(0, 0)},
        ExtendedCase{"NegativeZerosAddToNegativeZero", -value(0, 0) + -value(0, 0), -value(0, 0)},
        // Products of 33-bit factors need 65 or 66 bits.
        ExtendedCase{
            "ProductTieRoundsDownToEven",
            value((std::uint64_t{1} << 32) + 1, 0) * value((std::uint64_t{1} << 32) + 1, 0),
            value(two_63 + (std::uint64_t{1} << 32), 1)},
        ExtendedCase{
            "ProductTieRoundsUpToEven",
            value((std::uint64_t{1} << 32) + 1, 0) * value((std::uint64_t{1} << 32) + 3, 0),
            value(two_63 + (std::uint64_t{1} << 33) + 2, 1)},
        ExtendedCase{"ProductOfZeroKeepsTheSign", -value(0, 0) * 5, -value(0, 0)},
        // Quotients.
        ExtendedCase{"OneThirdRoundsUp", divide(1, 3), value(0xAAAAAAAAAAAAAAABU, -65)},
        ExtendedCase{"TwoThirdsRoundsUp", divide(2, 3), value(0xAAAAAAAAAAAAAAABU, -64)},
        ExtendedCase{"ExactQuotient", divide(Extended{-7.5f}, 2.5f), value(3, 0) * -1},
        ExtendedCase{"ZeroDividend", divide(0, -5), -value(0, 0)},
        // Below the normal range the significand keeps fewer bits.
        ExtendedCase{"SubnormalResult", value(1, -16000) * value(1, -400), value(1, -16400)},
        ExtendedCase{"SubnormalTieRoundsToEven", value(3, -16445) * value(1, -1), value(1, -16444)},
        ExtendedCase{"UnderflowToZero", value(1, -16000) * value(1, -1000), value(0, 0)},
        // floor.
        ExtendedCase{"FloorOfPositiveFraction", floor_of(Extended{2.7f}), value(2, 0)},
        ExtendedCase{"FloorOfNegativeFraction", floor_of(Extended{-2.3f}), value(3, 0) * -1},
        ExtendedCase{"FloorOfWholeNumber", floor_of(5), value(5, 0)},
        ExtendedCase{"FloorOfNegativeWholeNumber", floor_of(-5), value(5, 0) * -1},
        ExtendedCase{"FloorBelowOne", floor_of(Extended{0.5f}), value(0, 0)},
        ExtendedCase{"FloorAboveMinusOne", floor_of(Extended{-0.5f}), value(1, 0) * -1},
        ExtendedCase{"FloorOfNegativeZero", floor_of(-value(0, 0)), -value(0, 0)},
        ExtendedCase{"FloorAtTheLastFractionBit", floor_of(value(1, 62) + value(1, -1)),
                     value(1, 62)},
        ExtendedCase{"FloorCarriesIntoTheNextBinade", floor_of(-(value(1, 62) - value(1, -1))),
                     value(1, 62) * -1}),
    case_name<ExtendedCase>);

// --- stores to Single ---

struct StoreCase {
  const char* name;
  Extended value;
  // Held as bits so that the sign of a zero result counts.
  std::uint32_t expected_bits;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << c.name;
}

class Stores : public testing::TestWithParam<StoreCase> {};

TEST_P(Stores, RoundOnceToTheNearestSingle) {
  EXPECT_EQ(bits_of(store(GetParam().value)), GetParam().expected_bits)
      << "from " << describe(GetParam().value);
}

// LargestSubnormalRoundsUpToTheSmallestNormal stores 2^-126 - 2^-150, halfway between the largest
// subnormal and FLT_MIN; the even one is FLT_MIN, so the carry must move into the exponent field.
// Near FLT_MAX the spacing is 2^104: adding 2^102 is under half a step and rounds back, while
// adding 2^103 is the tie that faults below.
INSTANTIATE_TEST_SUITE_P(
    Rounding, Stores,
    testing::Values(StoreCase{"TieRoundsDownToEven", 16777217, bits_of(16777216.0f)},
                    StoreCase{"TieRoundsUpToEven", 16777219, bits_of(16777220.0f)},
                    // Rounded twice (first to 53 bits) this would tie and stay at 1.
                    StoreCase{"OneRoundingNotTwo", one + value(1, -24) + value(1, -60),
                              bits_of(1.0f + 0x1p-23f)},
                    StoreCase{"SmallestSubnormal", value(1, -149), 1},
                    StoreCase{"HalfTheSmallestSubnormalIsZero", value(1, -150), 0},
                    StoreCase{"AboveHalfTheSmallestSubnormal", value(1, -150) + value(1, -200), 1},
                    StoreCase{"SubnormalTieRoundsUpToEven", value(3, -150), 2},
                    StoreCase{"LargestSubnormalRoundsUpToTheSmallestNormal",
                              value((std::uint64_t{1} << 24) - 1, -150), bits_of(FLT_MIN)},
                    StoreCase{"TinyNegativeKeepsItsSign", -value(1, -151), 0x80000000U},
                    StoreCase{"BelowTheOverflowTie", Extended{FLT_MAX} + value(1, 102),
                              bits_of(FLT_MAX)},
                    StoreCase{"NegativeZero", -value(0, 0), 0x80000000U}),
    case_name<StoreCase>);

// --- faults ---

struct FaultCase {
  const char* name;
  // Called only inside the test's try block, so the fault is thrown where it can be caught.
  std::function<void()> operation;
  const char* text;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, StopWithTheirText) {
  try {
    GetParam().operation();
    // Reached only when the operation returned normally.
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), GetParam().text);
    // The locator must name this file, where the operation was called, and not the file that
    // implements the arithmetic.
    EXPECT_NE(fault.locator().find("extended_test.cpp:"), std::string::npos) << fault.locator();
  }
}

// FLT_MAX is just under 2^128, so 131 factors come to about 2^16768, past the format's limit of
// 2^16384. The products themselves raise no fault and stay infinite; the fault comes from the
// store.
Extended beyond_the_extended_range() {
  Extended v = FLT_MAX;
  for (int i = 0; i < 130; ++i) v = v * FLT_MAX;
  return v;
}

// Zero by zero reports "Overflow", unlike other divisions by zero. StoreAtTheOverflowTie is
// halfway between FLT_MAX and 2^128 and rounds to the even 2^128, which no Single holds. Likewise
// 32767.5 rounds to 32768, one above the index range.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Faults,
    testing::Values(
        FaultCase{"DivisionByZero", [] { divide(1, 0); }, "Division by zero"},
        FaultCase{"DivisionByNegativeZero", [] { divide(-1, -value(0, 0)); }, "Division by zero"},
        FaultCase{"ZeroByZero", [] { divide(0, 0); }, "Overflow"},
        FaultCase{"StoreBeyondSingle", [] { store(value(1, 128)); }, "Overflow"},
        FaultCase{"StoreAtTheOverflowTie", [] { store(Extended{FLT_MAX} + value(1, 103)); },
                  "Overflow"},
        FaultCase{"ResultBeyondTheExtendedRange", [] { store(beyond_the_extended_range()); },
                  "Overflow"},
        FaultCase{"QuotientBeyondTheExtendedRange",
                  [] { divide(value(1, 16000), value(1, -1000)); }, "Overflow"},
        FaultCase{"InfinityMinusInfinity",
                  [] { store(beyond_the_extended_range() - beyond_the_extended_range()); },
                  "Overflow"},
        FaultCase{"IndexAboveInt16", [] { round_index(Extended{32767.5f}); }, "Overflow"},
        FaultCase{"IndexBelowInt16", [] { round_index(-32769); }, "Overflow"},
        FaultCase{"IndexOfAHugeValue", [] { round_index(Extended{1e10f}); }, "Overflow"}),
    case_name<FaultCase>);

// The range is checked after rounding, so its ends differ: -32768.5 goes to the even -32768 and is
// accepted, while 32767.5 is a fault case above.
TEST(RoundIndex, HalvesGoToTheEvenNeighbour) {
  const struct {
    Single value;
    int index;
  } cases[] = {{0.5f, 0},   {1.5f, 2},         {2.5f, 2},           {-1.5f, -2}, {-0.5f, 0},
               {0.49f, 0},  {32767.4f, 32767}, {-32768.5f, -32768}, {-2.7f, -3}, {0.0f, 0},
               {1e-30f, 0}, {100.5f, 100},     {101.5f, 102}};
  for (const auto& c : cases) EXPECT_EQ(round_index(c.value), c.index) << c.value;
}

TEST(Comparison, OrdersAsNumbers) {
  EXPECT_TRUE(value(0, 0) == -value(0, 0));
  EXPECT_TRUE(Extended{-2} < Extended{-1});
  EXPECT_TRUE(Extended{-1} < value(0, 0));
  // 2^-16382 is the smallest normal value, so this pair has different exponent fields.
  EXPECT_TRUE(value(1, -16440) < value(1, -16382));  // subnormal below normal
  EXPECT_TRUE(value(1, -16440) > value(0, 0));
  EXPECT_TRUE(Extended{1.5f} >= Extended{1.5f});
  // Infinity minus infinity gives a not-a-number without a fault.
  const Extended nan = beyond_the_extended_range() - beyond_the_extended_range();
  EXPECT_TRUE(nan.is_nan());
  EXPECT_FALSE(nan == nan);
  // A not-a-number is unordered, so all four relations must be false; the || makes the check fail
  // if even one holds.
  EXPECT_FALSE(nan < one || nan > one || nan <= one || nan >= one);
}

TEST(Conversion, SinglesAndWholeNumbersAreExact) {
  // Widening and storing back must restore each bit pattern, including both signs of subnormals
  // and -0.0f.
  for (const Single v :
       {1.0f, -0.1f, FLT_MAX, FLT_MIN, single_of(1), single_of(0x807FFFFFU), 3.14159265f, -0.0f}) {
    EXPECT_EQ(bits_of(store(v)), bits_of(v)) << v;
  }
  // The magnitude 2^63 does not fit in int64_t, so a conversion that negates the signed value
  // first would overflow.
  EXPECT_EQ(describe(Extended{std::numeric_limits<std::int64_t>::min()}),
            describe(value(1, 63) * -1));
  // Needs all 64 bits of the significand; taken as signed, the same bits would be -1.
  EXPECT_EQ(describe(Extended{all_ones}), describe(value(all_ones, 0)));
  EXPECT_EQ(describe(Extended{-1}), describe(value(1, 0) * -1));
}

// --- against the machine's own extended type ---

#if LDBL_MANT_DIG == 64

TEST(AgainstNativeExtended, RandomOperationsGiveTheSameBits) {
  // The seed and count can be set through the environment, so a reported mismatch can be repeated
  // with its seed.
  const extended_check::ReferenceRun run =
      extended_check::compare_with_native(extended_check::seed_from_environment(20261224),
                                          extended_check::count_from_environment(3'000'000));
  EXPECT_EQ(run.mismatches, 0U) << run.first_mismatch;
  // A count of zero, which unreadable text in the environment also gives, would otherwise pass
  // with nothing compared.
  EXPECT_GT(run.operations, 0U);
}

#endif

}  // namespace
