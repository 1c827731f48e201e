// SPDX-License-Identifier: MIT
// Arithmetic of both programs.
//
// Every variable is a Single (float). Every expression is evaluated in
// Extended, a type with a 64-bit significand, and rounded to the nearest
// Single when it is stored: write `x = store(Extended{a} * b + c);` with the
// operands in the order of the formula. Constants are float literals (5.15f),
// converted up to Extended, never double literals (an Extended cannot be made
// from a double, so a stray 0.1 does not compile).
//
// Extended is the 80-bit extended format: a sign, a 15-bit exponent and a
// 64-bit significand with an explicit leading bit, every operation rounded
// to nearest, ties to even, with gradual underflow. It is computed in
// integers, so every machine and every compiler gives the same bits; on x86
// they are the bits of the processor's own extended type.
//
// Faults are raised by checked operations, not by hardware traps:
//   a / 0 with a != 0          -> "Division by zero"
//   0 / 0, a result beyond the
//   extended range, a store
//   beyond the Single range     -> "Overflow"
//   round_index outside int16   -> "Overflow"
// A result beyond the extended range is carried as an infinity (and an
// invalid one such as infinity - infinity as not-a-number) up to the next
// checked operation, which raises the fault. Each checked operation records
// where it was called from, which the fault report shows as its locator.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "core/fault.h"

namespace term {

using Single = float;

class Extended {
 public:
  // The value in the 80-bit interchange layout: bit 15 of `sign_exponent` is
  // the sign, bits 0 to 14 the biased exponent (bias 16383; 0 for zero and
  // subnormals, 32767 for infinities and not-a-number), and `significand`
  // the 64 bits with the leading one explicit.
  struct Bits {
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;
    friend bool operator==(const Bits&, const Bits&) = default;
  };

  constexpr Extended() = default;  // +0
  // Exact conversions, implicit so that formulas read as formulas.
  Extended(Single value);
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) Extended(Integer value)
      : Extended(from_integer(value < 0, magnitude_of(value))) {}
  Extended(double) = delete;
  Extended(long double) = delete;

  static constexpr Extended from_bits(Bits bits) { return Extended(bits); }
  constexpr Bits bits() const { return bits_; }

  bool is_nan() const;
  bool is_infinite() const;

 private:
  constexpr explicit Extended(Bits bits) : bits_(bits) {}
  static Extended from_integer(bool negative, std::uint64_t magnitude);
  template <std::integral Integer>
  static constexpr std::uint64_t magnitude_of(Integer value) {
    if constexpr (std::signed_integral<Integer>) {
      // Negated as unsigned, so the lowest value does not overflow.
      const auto wide = static_cast<std::int64_t>(value);
      return wide < 0 ? 0 - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
    } else {
      return static_cast<std::uint64_t>(value);
    }
  }

  Bits bits_;
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator-(Extended a);
// There is no operator/: every division of the formulas is `divide`, which
// checks its divisor.

// Ordered as numbers: -0 equals +0, a not-a-number is unordered.
bool operator==(Extended a, Extended b);
std::partial_ordering operator<=>(Extended a, Extended b);

// Rounds an extended value to the nearest Single, ties to even; a value that
// leaves the Single range (or is not a number) raises "Overflow". Results
// too small to represent become 0 or the nearest tiny value without a message.
Single store(Extended value, Where where = Where::current());

// a / b in extended precision with the faults above.
Extended divide(Extended a, Extended b, Where where = Where::current());

// The largest whole number not above the extended value.
Extended floor_of(Extended value);

// The nearest whole number as a 16-bit signed integer, halves to even;
// outside -32768..32767 raises "Overflow".
std::int16_t round_index(Extended value, Where where = Where::current());

}  // namespace term
