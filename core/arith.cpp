// SPDX-License-Identifier: MIT
#include "core/arith.h"

#include <bit>
#include <cstring>
#include <utility>

#include "core/wide_integer.h"

namespace term {

namespace {

// v >> n, with every bit shifted out ORed into the lowest bit ("sticky"): the
// value stays exact enough to round correctly as long as the rounding point
// lies at least two bits above the lowest bit.
U128 shift_right_sticky(U128 v, int n) {
  if (n == 0) return v;
  if (n >= 128) return {0, (v.hi | v.lo) != 0 ? 1U : 0U};
  U128 out;
  std::uint64_t lost = 0;
  if (n >= 64) {
    out = {0, n == 64 ? v.hi : v.hi >> (n - 64)};
    lost = v.lo | (n == 64 ? 0 : v.hi << (128 - n));
  } else {
    out = {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
    lost = v.lo << (64 - n);
  }
  if (lost != 0) out.lo |= 1;
  return out;
}

int leading_zeros(U128 v) {
  return v.hi != 0 ? std::countl_zero(v.hi) : 64 + std::countl_zero(v.lo);
}

// --- the 80-bit format ---

constexpr int bias = 16383;
constexpr int max_biased = 32767;  // infinities and not-a-number
constexpr std::uint64_t leading_one = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_nan_significand = 0xC000000000000000U;

// A finite value taken apart: value = significand x 2^(exponent - 63), the
// significand normalised (leading one at bit 63) unless the value is zero.
struct Parts {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
  bool is_zero() const { return significand == 0; }
};

Extended::Bits make_bits(bool negative, int biased, std::uint64_t significand) {
  return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand};
}

Extended make(bool negative, int biased, std::uint64_t significand) {
  return Extended::from_bits(make_bits(negative, biased, significand));
}

Extended infinity(bool negative) {
  return make(negative, max_biased, leading_one);
}

Extended not_a_number() {
  return make(false, max_biased, quiet_nan_significand);
}

Extended zero(bool negative) {
  return make(negative, 0, 0);
}

bool negative_of(Extended v) {
  return (v.bits().sign_exponent & 0x8000) != 0;
}

int biased_of(Extended v) {
  return v.bits().sign_exponent & 0x7FFF;
}

Parts parts_of(Extended v) {
  const Extended::Bits b = v.bits();
  Parts p{negative_of(v), 0, b.significand};
  if (p.is_zero()) return p;
  const int biased = biased_of(v);
  // A subnormal (biased exponent 0) has the exponent of the smallest normal.
  p.exponent = (biased == 0 ? 1 : biased) - bias;
  const int shift = std::countl_zero(p.significand);
  p.significand <<= shift;
  p.exponent -= shift;
  return p;
}

// Rounds value = v x 2^(exponent - 127), v != 0, to the format: to nearest,
// ties to even, subnormal below the normal range, infinite above it.
Extended round_to_format(bool negative, int exponent, U128 v) {
  const int shift = leading_zeros(v);
  v = shift_left(v, shift);
  exponent -= shift;
  int biased = exponent + bias;
  // Below the normal range the significand keeps fewer bits: shift it to the
  // exponent of the smallest normal first, so the value is rounded once.
  if (biased < 1) {
    v = shift_right_sticky(v, 1 - biased);
    biased = 0;
  }
  std::uint64_t significand = v.hi;
  const std::uint64_t rest = v.lo;
  if (rest > leading_one || (rest == leading_one && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top bit: one binade up
      significand = leading_one;
      ++biased;
    }
  }
  // A subnormal that rounded up to the leading bit is the smallest normal.
  if (biased == 0 && (significand & leading_one) != 0) biased = 1;
  if (biased >= max_biased) return infinity(negative);
  if (significand == 0) return zero(negative);
  return make(negative, biased, significand);
}

// a + b for non-zero finite a and b.
Extended add_magnitudes(bool negative_a, Parts a, bool negative_b, Parts b) {
  // The operand of larger magnitude first.
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
    std::swap(negative_a, negative_b);
  }
  // Bit 126 holds the leading one, so a sum's carry fits in bit 127.
  const U128 big = shift_right_sticky({a.significand, 0}, 1);
  const U128 small = shift_right_sticky({b.significand, 0}, 1 + a.exponent - b.exponent);
  if (negative_a == negative_b) return round_to_format(negative_a, a.exponent + 1, big + small);
  const U128 difference = big - small;
  // An exact cancellation is +0 when rounding to nearest.
  if (difference.hi == 0 && difference.lo == 0) return zero(false);
  return round_to_format(negative_a, a.exponent + 1, difference);
}

// A whole number of at most 64 bits.
Extended whole_number(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return zero(false);
  const int shift = std::countl_zero(magnitude);
  return make(negative, 63 - shift + bias, magnitude << shift);
}

Extended sum(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return not_a_number();
  if (a.is_infinite() || b.is_infinite()) {
    if (a.is_infinite() && b.is_infinite() && negative_of(a) != negative_of(b))
      return not_a_number();
    return a.is_infinite() ? a : b;
  }
  const Parts pa = parts_of(a), pb = parts_of(b);
  if (pa.is_zero() && pb.is_zero()) return zero(pa.negative && pb.negative);
  if (pa.is_zero()) return b;
  if (pb.is_zero()) return a;
  return add_magnitudes(pa.negative, pa, pb.negative, pb);
}

// The quotient of two normalised significands to 67 bits, with a sticky bit
// for the remainder, as v x 2^(exponent - 127) for round_to_format.
U128 quotient_bits(std::uint64_t dividend, std::uint64_t divisor) {
  U128 remainder{0, dividend};
  const U128 d{0, divisor};
  U128 q;
  for (int i = 0; i < 67; ++i) {
    q = shift_left(q, 1);
    if (!(remainder < d)) {
      remainder = remainder - d;
      q.lo |= 1;
    }
    remainder = shift_left(remainder, 1);
  }
  if (remainder.hi != 0 || remainder.lo != 0) q.lo |= 1;
  return q;
}

Single single_from_bits(std::uint32_t bits) {
  Single out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

std::uint32_t bits_of_single(Single value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Rounds significand x 2^-shift (shift >= 1) to a whole number, ties to even.
std::uint64_t round_shifted(std::uint64_t significand, int shift) {
  const U128 v = shift_right_sticky({significand, 0}, shift);
  std::uint64_t whole = v.hi;
  if (v.lo > leading_one || (v.lo == leading_one && (whole & 1) != 0)) ++whole;
  return whole;
}

}  // namespace

Extended::Extended(Single value) {
  const std::uint32_t b = bits_of_single(value);
  const bool negative = (b >> 31) != 0;
  const int field = static_cast<int>((b >> 23) & 0xFF);
  const std::uint32_t fraction = b & 0x7FFFFF;
  if (field == 0xFF) {
    bits_ = fraction == 0 ? infinity(negative).bits_ : not_a_number().bits_;
  } else if (field == 0 && fraction == 0) {
    bits_ = zero(negative).bits_;
  } else {
    // value = mantissa x 2^(exponent - 23)
    const std::uint64_t mantissa = field == 0 ? fraction : (fraction | 0x800000U);
    const int exponent = (field == 0 ? 1 : field) - 127;
    const int shift = std::countl_zero(mantissa);
    // The leading one to bit 63: value = (mantissa << shift) x 2^(e - 63).
    bits_ = make_bits(negative, exponent + (40 - shift) + bias, mantissa << shift);
  }
}

Extended Extended::from_integer(bool negative, std::uint64_t magnitude) {
  return whole_number(negative, magnitude);
}

bool Extended::is_nan() const {
  return (bits_.sign_exponent & 0x7FFF) == max_biased && bits_.significand != leading_one;
}

bool Extended::is_infinite() const {
  return (bits_.sign_exponent & 0x7FFF) == max_biased && bits_.significand == leading_one;
}

Extended operator+(Extended a, Extended b) {
  return sum(a, b);
}

Extended operator-(Extended a, Extended b) {
  return sum(a, -b);
}

Extended operator-(Extended a) {
  Extended::Bits b = a.bits();
  b.sign_exponent ^= 0x8000;
  return Extended::from_bits(b);
}

Extended operator*(Extended a, Extended b) {
  const bool negative = negative_of(a) != negative_of(b);
  if (a.is_nan() || b.is_nan()) return not_a_number();
  const Parts pa = parts_of(a), pb = parts_of(b);
  if (a.is_infinite() || b.is_infinite()) {
    if ((!a.is_infinite() && pa.is_zero()) || (!b.is_infinite() && pb.is_zero()))
      return not_a_number();
    return infinity(negative);
  }
  if (pa.is_zero() || pb.is_zero()) return zero(negative);
  // (sa x 2^(ea-63)) (sb x 2^(eb-63)) = product x 2^(ea + eb + 1 - 127)
  return round_to_format(negative, pa.exponent + pb.exponent + 1,
                         multiply(pa.significand, pb.significand));
}

bool operator==(Extended a, Extended b) {
  return (a <=> b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return std::partial_ordering::unordered;
  const bool a_zero = !a.is_infinite() && parts_of(a).is_zero();
  const bool b_zero = !b.is_infinite() && parts_of(b).is_zero();
  if (a_zero && b_zero) return std::partial_ordering::equivalent;
  const bool na = negative_of(a) && !a_zero, nb = negative_of(b) && !b_zero;
  if (na != nb) return na ? std::partial_ordering::less : std::partial_ordering::greater;
  // Same sign: the layout orders magnitudes (biased exponent, then significand).
  const auto key = [](Extended v, bool is_zero) {
    return is_zero ? U128{} : U128{static_cast<std::uint64_t>(biased_of(v)), v.bits().significand};
  };
  const U128 ka = key(a, a_zero), kb = key(b, b_zero);
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (ka < kb) magnitude = std::partial_ordering::less;
  if (kb < ka) magnitude = std::partial_ordering::greater;
  if (!na) return magnitude;
  if (magnitude == std::partial_ordering::less) return std::partial_ordering::greater;
  if (magnitude == std::partial_ordering::greater) return std::partial_ordering::less;
  return magnitude;
}

Single store(Extended value, Where where) {
  if (value.is_nan() || value.is_infinite()) raise_fault("Overflow", where);
  const Parts p = parts_of(value);
  const std::uint32_t sign = p.negative ? 0x80000000U : 0;
  if (p.is_zero()) return single_from_bits(sign);
  // value = 1.f x 2^exponent; a Single keeps 24 bits down to 2^-126 and
  // fewer below it, to 2^-149.
  if (p.exponent > 127) raise_fault("Overflow", where);
  if (p.exponent >= -126) {
    std::uint64_t mantissa = round_shifted(p.significand, 40);  // 24 bits, or 2^24
    int exponent = p.exponent;
    if (mantissa == (std::uint64_t{1} << 24)) {
      mantissa >>= 1;
      ++exponent;
    }
    if (exponent > 127) raise_fault("Overflow", where);
    return single_from_bits(sign | (static_cast<std::uint32_t>(exponent + 127) << 23) |
                            (static_cast<std::uint32_t>(mantissa) & 0x7FFFFFU));
  }
  // Subnormal: the value in units of 2^-149. A result of 2^23 units is the
  // smallest normal, whose bits follow on from the subnormals'.
  const int shift = 40 + (-126 - p.exponent);
  const std::uint64_t units = shift >= 128 ? 0 : round_shifted(p.significand, shift);
  return single_from_bits(sign | static_cast<std::uint32_t>(units));
}

Extended divide(Extended a, Extended b, Where where) {
  const bool b_zero = !b.is_nan() && !b.is_infinite() && parts_of(b).is_zero();
  const bool a_zero = !a.is_nan() && !a.is_infinite() && parts_of(a).is_zero();
  if (b_zero) raise_fault(a_zero ? "Overflow" : "Division by zero", where);
  const bool negative = negative_of(a) != negative_of(b);
  Extended q;
  if (a.is_nan() || b.is_nan() || (a.is_infinite() && b.is_infinite())) {
    q = not_a_number();
  } else if (a.is_infinite()) {
    q = infinity(negative);
  } else if (b.is_infinite() || a_zero) {
    q = zero(negative);
  } else {
    const Parts pa = parts_of(a), pb = parts_of(b);
    // The 67 quotient bits stand for (sa / sb) x 2^66: the leading one of
    // a quotient in [1, 2) is bit 66.
    q = round_to_format(negative, pa.exponent - pb.exponent + 127 - 66,
                        quotient_bits(pa.significand, pb.significand));
  }
  if (q.is_infinite() || q.is_nan()) raise_fault("Overflow", where);
  return q;
}

Extended floor_of(Extended value) {
  if (value.is_nan() || value.is_infinite()) return value;
  const Parts p = parts_of(value);
  if (p.is_zero() || p.exponent >= 63) return value;  // already whole
  if (p.exponent < 0) return p.negative ? whole_number(true, 1) : zero(false);
  // Bits below 2^0 are the fraction.
  const int fraction_bits = 63 - p.exponent;
  const std::uint64_t whole = p.significand >> fraction_bits;
  const bool has_fraction = (p.significand << (64 - fraction_bits)) != 0;
  return whole_number(p.negative, p.negative && has_fraction ? whole + 1 : whole);
}

std::int16_t round_index(Extended value, Where where) {
  if (value.is_nan() || value.is_infinite()) raise_fault("Overflow", where);
  const Parts p = parts_of(value);
  if (p.is_zero()) return 0;
  if (p.exponent >= 16) raise_fault("Overflow", where);
  // The magnitude rounded to a whole number, halves to even.
  const std::uint64_t whole = p.exponent < -2 ? 0 : round_shifted(p.significand, 63 - p.exponent);
  if (p.negative ? whole > 32768 : whole > 32767) raise_fault("Overflow", where);
  return static_cast<std::int16_t>(p.negative ? -static_cast<std::int32_t>(whole)
                                              : static_cast<std::int32_t>(whole));
}

}  // namespace term
