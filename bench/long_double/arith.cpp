// SPDX-License-Identifier: MIT
#include "core/arith.h"

#include <cmath>

namespace term {

Single store(Extended value, Where where) {
  if (std::isnan(value.v)) raise_fault("Overflow", where);
  const auto rounded = static_cast<Single>(value.v);
  // Tested after narrowing: 1e39 is finite as a long double but infinite as a float.
  if (std::isinf(rounded)) raise_fault("Overflow", where);
  return rounded;
}

Extended divide(Extended a, Extended b, Where where) {
  // 0/0 faults as Overflow, 1/0 as Division by zero.
  if (b.v == 0) raise_fault(a.v == 0 ? "Overflow" : "Division by zero", where);
  const long double q = a.v / b.v;
  if (std::isinf(q) || std::isnan(q)) raise_fault("Overflow", where);
  return native(q);
}

Extended floor_of(Extended value) {
  return native(std::floor(value.v));
}

std::int16_t round_index(Extended value, Where where) {
  // In the default rounding mode halves go to even: 2.5 gives 2, and 32767.5 gives 32768, which
  // faults.
  const long double whole = std::nearbyint(value.v);
  // Negated so that NaN, which fails both comparisons, faults too.
  if (!(whole >= -32768 && whole <= 32767)) raise_fault("Overflow", where);
  return static_cast<std::int16_t>(whole);
}

}  // namespace term
