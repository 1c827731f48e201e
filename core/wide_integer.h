// SPDX-License-Identifier: MIT
// 128-bit whole numbers for the few computations whose products need more
// than 64 bits (the significands of Extended, the clipping of a line), in
// plain C++ so that every compiler and target has them.
#pragma once

#include <cstdint>

namespace term {

// Unsigned, as two 64-bit halves.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  friend bool operator==(const U128&, const U128&) = default;
};

inline bool operator<(U128 a, U128 b) {
  return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

inline U128 operator+(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

inline U128 operator-(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

inline U128 shift_left(U128 v, int n) {
  if (n == 0) return v;
  if (n >= 128) return {};
  if (n >= 64) return {v.lo << (n - 64), 0};
  return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

// The exact product of two 64-bit numbers.
inline U128 multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFFU, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFFU, b_hi = b >> 32;
  const std::uint64_t low = a_lo * b_lo;
  const std::uint64_t mid1 = a_hi * b_lo;
  const std::uint64_t mid2 = a_lo * b_hi;
  const std::uint64_t high = a_hi * b_hi;
  const std::uint64_t carry = ((low >> 32) + (mid1 & 0xFFFFFFFFU) + (mid2 & 0xFFFFFFFFU)) >> 32;
  return {high + (mid1 >> 32) + (mid2 >> 32) + carry, low + (mid1 << 32) + (mid2 << 32)};
}

// Signed, in two's complement: sums and comparisons of products of 64-bit
// numbers, and their division by a positive 64-bit number.
struct Int128 {
  U128 bits;

  Int128() = default;
  Int128(std::int64_t v)  // exact
      : bits{v < 0 ? ~std::uint64_t{0} : 0, static_cast<std::uint64_t>(v)} {}

  bool negative() const { return (bits.hi >> 63) != 0; }

  friend Int128 operator+(Int128 a, Int128 b) { return from(a.bits + b.bits); }
  friend Int128 operator-(Int128 a) { return from(U128{~a.bits.hi, ~a.bits.lo} + U128{0, 1}); }
  friend bool operator<(Int128 a, Int128 b) {
    // Flipping the sign bit orders two's complement numbers as unsigned ones.
    const std::uint64_t sign = std::uint64_t{1} << 63;
    return U128{a.bits.hi ^ sign, a.bits.lo} < U128{b.bits.hi ^ sign, b.bits.lo};
  }

  static Int128 product(std::int64_t a, std::int64_t b) {
    const Int128 magnitude = from(multiply(magnitude_of(a), magnitude_of(b)));
    return (a < 0) != (b < 0) ? -magnitude : magnitude;
  }

 private:
  static Int128 from(U128 bits) {
    Int128 v;
    v.bits = bits;
    return v;
  }
  static std::uint64_t magnitude_of(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  }
};

// num = quotient * den + rest with 0 <= rest < den, for den > 0 and a
// quotient that fits 64 bits.
struct FloorDivision {
  std::int64_t quotient = 0;
  std::uint64_t rest = 0;
};

inline FloorDivision floor_divide(Int128 num, std::uint64_t den) {
  const bool negative = num.negative();
  const U128 magnitude = negative ? (-num).bits : num.bits;
  // Long division, one bit at a time; the remainder stays below 2 den.
  U128 quotient;
  U128 rest;
  for (int bit = 127; bit >= 0; --bit) {
    rest = shift_left(rest, 1);
    const std::uint64_t word = bit >= 64 ? magnitude.hi : magnitude.lo;
    rest.lo |= (word >> (bit % 64)) & 1;
    quotient = shift_left(quotient, 1);
    if (!(rest < U128{0, den})) {
      rest = rest - U128{0, den};
      quotient.lo |= 1;
    }
  }
  const auto q = static_cast<std::int64_t>(quotient.lo);
  if (!negative) return {q, rest.lo};
  if (rest.lo == 0) return {-q, 0};
  return {-q - 1, den - rest.lo};
}

}  // namespace term
