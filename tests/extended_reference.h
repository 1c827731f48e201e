// SPDX-License-Identifier: MIT
// Checks of the extended type: exact values built from a whole number and a
// power of two, and, where the machine's own long double is the 80-bit
// extended type, a comparison of random operations with it. The test suite
// runs a few million operations; bench/extended_check runs as many as asked.
#pragma once

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/arith.h"

namespace extended_check {

using term::Extended;

// significand x 2^exponent, exactly; the value must fit the format
// (subnormals included) without rounding.
inline Extended value(std::uint64_t significand, int exponent) {
  if (significand == 0) return Extended{};
  int shift = 0;
  while ((significand << shift >> 63) == 0) ++shift;
  // leading bit at 2^(exponent + 63 - shift)
  int biased = exponent + 63 - shift + 16383;
  std::uint64_t s = significand << shift;
  if (biased < 1) {
    const int down = 1 - biased;
    if (down >= 64 || (s & ((std::uint64_t{1} << down) - 1)) != 0) std::abort();  // not exact
    s >>= down;
    biased = 0;
  }
  if (biased >= 32767) std::abort();
  return Extended::from_bits({static_cast<std::uint16_t>(biased), s});
}

inline std::uint64_t seed_from_environment(std::uint64_t fallback) {
  const char* text = std::getenv("AGROMACH_EXTENDED_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

inline std::uint64_t count_from_environment(std::uint64_t fallback) {
  const char* text = std::getenv("AGROMACH_EXTENDED_OPERATIONS");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

struct ReferenceRun {
  std::uint64_t operations = 0;
  std::uint64_t mismatches = 0;
  std::string first_mismatch;
};

#if LDBL_MANT_DIG == 64

inline long double native_of(Extended v) {
  long double n = 0;
  const Extended::Bits b = v.bits();
  std::memcpy(&n, &b.significand, sizeof b.significand);
  std::memcpy(reinterpret_cast<char*>(&n) + sizeof b.significand, &b.sign_exponent,
              sizeof b.sign_exponent);
  return n;
}

inline Extended from_native(long double n) {
  Extended::Bits b;
  std::memcpy(&b.significand, &n, sizeof b.significand);
  std::memcpy(&b.sign_exponent, reinterpret_cast<const char*>(&n) + sizeof b.significand,
              sizeof b.sign_exponent);
  return Extended::from_bits(b);
}

// What an operation gave: a fault's text, or the bits of its result.
struct Outcome {
  std::string fault;
  std::uint64_t bits = 0;
  std::uint16_t high = 0;
  bool nan = false;
  bool operator==(const Outcome& o) const {
    if (fault != o.fault) return false;
    if (!fault.empty()) return true;
    if (nan || o.nan) return nan == o.nan;  // a not-a-number's sign and payload do not matter
    return bits == o.bits && high == o.high;
  }
  std::string text() const {
    if (!fault.empty()) return fault;
    if (nan) return "nan";
    char t[40];
    std::snprintf(t, sizeof t, "%04x:%016llx", high, static_cast<unsigned long long>(bits));
    return t;
  }
};

inline Outcome outcome(Extended v) {
  return {"", v.bits().significand, v.bits().sign_exponent, v.is_nan()};
}
inline Outcome outcome_native(long double n) {
  return std::isnan(n) ? Outcome{"", 0, 0, true} : outcome(from_native(n));
}
inline Outcome outcome(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return {"", b, 0, false};
}
inline Outcome fault(const char* text) {
  return {text, 0, 0, false};
}

// The operations as the machine's long double computes them, with the
// faults raised where they are raised for the programs.
inline Outcome native_divide(long double a, long double b) {
  if (b == 0) return fault(a == 0 ? "Overflow" : "Division by zero");
  const long double q = a / b;
  if (std::isinf(q) || std::isnan(q)) return fault("Overflow");
  return outcome_native(q);
}
inline Outcome native_store(long double v) {
  if (std::isnan(v)) return fault("Overflow");
  const auto f = static_cast<float>(v);
  if (std::isinf(f)) return fault("Overflow");
  return outcome(f);
}
inline Outcome native_round_index(long double v) {
  const long double whole = std::nearbyint(v);
  if (!(whole >= -32768 && whole <= 32767)) return fault("Overflow");
  return {"", static_cast<std::uint64_t>(static_cast<std::int64_t>(whole)), 0, false};
}

template <typename Operation>
Outcome checked(Operation operation) {
  try {
    return operation();
  } catch (const term::Fault& f) {
    return fault(f.what());
  }
}

// Operands that reach the places where rounding decides: random Singles
// (subnormals included), whole numbers, significands next to ties and carries
// (all ones, one above a power of two, a tie bit for 24, 53 or 64 bits), at
// exponents near each other (carries and cancellation), near the Single
// range's ends and near the extended range's ends; and earlier results.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  Extended next(int near_exponent) {
    switch (pick(8)) {
      case 0:
      case 1:
        return random_single();
      case 2:
        return Extended{static_cast<int>(pick(2001)) - 1000};
      case 3:
        if (filled_ > 0) return recent_[pick(filled_)];
        return random_single();
      default:
        return structured(near_exponent);
    }
  }

  void remember(Extended v) {
    if (v.is_nan()) return;
    recent_[next_slot_] = v;
    next_slot_ = (next_slot_ + 1) % recent_size;
    if (filled_ < recent_size) ++filled_;
  }

  static int exponent_of(Extended v) { return (v.bits().sign_exponent & 0x7FFF) - 16383; }

 private:
  static constexpr unsigned recent_size = 16;

  unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

  Extended random_single() {
    std::uint32_t b = static_cast<std::uint32_t>(random_());
    if (((b >> 23) & 0xFF) == 0xFF) b &= ~(std::uint32_t{1} << 30);  // finite
    float f;
    std::memcpy(&f, &b, sizeof f);
    return Extended{f};
  }

  std::uint64_t significand() {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const std::uint64_t r = random_();
    switch (pick(8)) {
      case 0:
        return ~std::uint64_t{0} - pick(4);
      case 1:
        return top + pick(4);
      case 2:
        return (r | top) & ~((std::uint64_t{1} << 40) - 1);  // a Single's bits and a few
      case 3:
        return ((r | top) & ~((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39);
      case 4:
        return ((r | top) & ~((std::uint64_t{1} << 11) - 1)) | (std::uint64_t{1} << 10);
      case 5:
        return (r | top) & ~((std::uint64_t{1} << pick(64)) - 1);
      default:
        return r | top;
    }
  }

  Extended structured(int near_exponent) {
    int exponent = 0;
    switch (pick(6)) {
      case 0:
        exponent = static_cast<int>(pick(141)) - 70;
        break;
      case 1:
        exponent = near_exponent + static_cast<int>(pick(7)) - 3;
        break;
      case 2:
        exponent = near_exponent + static_cast<int>(pick(141)) - 70;
        break;
      case 3:
        exponent = (pick(2) == 0 ? -150 : 100) + static_cast<int>(pick(50));
        break;
      case 4:
        exponent = -16446 + static_cast<int>(pick(120));
        break;
      default:
        exponent = 16383 - static_cast<int>(pick(120));
        break;
    }
    const bool negative = pick(2) == 0;
    std::uint64_t s = significand();
    int biased = exponent + 16383;
    if (biased >= 32767) biased = 32766;
    if (biased < 1) {  // subnormal: the significand shifted down
      const int down = 1 - biased;
      s = down >= 64 ? 1 : s >> down;
      biased = 0;
    }
    return Extended::from_bits({static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), s});
  }

  std::mt19937_64 random_;
  Extended recent_[recent_size];
  unsigned next_slot_ = 0;
  unsigned filled_ = 0;
};

// `count` random operations of every kind, each compared with the machine's
// long double. The first mismatch is described with the seed, so it can be
// run again alone.
inline ReferenceRun compare_with_native(std::uint64_t seed, std::uint64_t count) {
  ReferenceRun run;
  OperandSource source(seed);
  std::mt19937_64 choice(seed ^ 0x9E3779B97F4A7C15U);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Extended a = source.next(0);
    const Extended b = source.next(OperandSource::exponent_of(a));
    const long double na = native_of(a), nb = native_of(b);
    Outcome got, want;
    const char* name = "";
    const auto choice_kind = static_cast<unsigned>(choice() % 8);
    switch (choice_kind) {
      case 0:
        name = "+";
        got = outcome(a + b);
        want = outcome_native(na + nb);
        break;
      case 1:
        name = "-";
        got = outcome(a - b);
        want = outcome_native(na - nb);
        break;
      case 2:
        name = "*";
        got = outcome(a * b);
        want = outcome_native(na * nb);
        break;
      case 3:
        name = "divide";
        got = checked([&] { return outcome(term::divide(a, b)); });
        want = native_divide(na, nb);
        break;
      case 4:
        name = "floor_of";
        got = outcome(term::floor_of(a));
        want = outcome_native(std::floor(na));
        break;
      case 5:
        name = "round_index";
        got = checked([&] {
          return Outcome{"", static_cast<std::uint64_t>(std::int64_t{term::round_index(a)}), 0,
                         false};
        });
        want = native_round_index(na);
        break;
      case 6:
        name = "store";
        got = checked([&] { return outcome(term::store(a)); });
        want = native_store(na);
        break;
      default: {
        name = "<=>";
        const auto order = a <=> b;
        got = {"",
               static_cast<std::uint64_t>(std::is_lt(order)   ? 1
                                          : std::is_gt(order) ? 2
                                          : std::is_eq(order) ? 3
                                                              : 4),
               0, false};
        want = {"",
                static_cast<std::uint64_t>(na < nb    ? 1
                                           : na > nb  ? 2
                                           : na == nb ? 3
                                                      : 4),
                0, false};
        break;
      }
    }
    ++run.operations;
    if (!(got == want)) {
      if (run.mismatches == 0) {
        run.first_mismatch = "seed " + std::to_string(seed) + ", operation " + std::to_string(i) +
                             ": " + outcome(a).text() + " " + name + " " + outcome(b).text() +
                             " gave " + got.text() + ", the machine " + want.text();
      }
      ++run.mismatches;
    }
    // Results feed later operations, so chains of operations are checked too.
    const bool gives_extended = choice_kind <= 4;
    if (gives_extended && !got.nan && got.fault.empty())
      source.remember(Extended::from_bits({got.high, got.bits}));
  }
  return run;
}

#endif

}  // namespace extended_check
