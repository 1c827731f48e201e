// SPDX-License-Identifier: MIT
// The arithmetic's operations over the machine's long double (the 80-bit
// extended type on x86), for measuring the software Extended against it.
// It stands in for core/arith.h in the library that extended_speed
// compares with; nothing else uses it.
#pragma once

#include <concepts>
#include <cstdint>

#include "core/fault.h"

namespace term {

using Single = float;

struct Extended {
  long double v = 0;
  Extended() = default;
  Extended(Single s) : v(s) {}
  template <std::integral Integer>
  Extended(Integer i) : v(static_cast<long double>(i)) {}
  Extended(double) = delete;
};

inline Extended native(long double v) {
  Extended e;
  e.v = v;
  return e;
}
inline Extended operator+(Extended a, Extended b) {
  return native(a.v + b.v);
}
inline Extended operator-(Extended a, Extended b) {
  return native(a.v - b.v);
}
inline Extended operator*(Extended a, Extended b) {
  return native(a.v * b.v);
}
inline Extended operator-(Extended a) {
  return native(-a.v);
}

Single store(Extended value, Where where = Where::current());
Extended divide(Extended a, Extended b, Where where = Where::current());
Extended floor_of(Extended value);
std::int16_t round_index(Extended value, Where where = Where::current());

}  // namespace term
