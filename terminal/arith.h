// Arithmetic of both programs.
//
// Every variable is a Single (float). Every expression is evaluated in
// Extended, a type with a 64-bit significand, and rounded to the nearest
// Single when it is stored: write `x = store(Extended{a} * b + c);` with the
// operands in the order of the formula. Constants are float literals (5.15f),
// converted up to Extended, never double literals.
//
// Faults are raised by checked operations, not by hardware traps:
//   a / 0 with a != 0          -> "Division by zero"
//   0 / 0, a result beyond the
//   extended range, a store
//   beyond the Single range     -> "Overflow"
//   round_index outside int16   -> "Overflow"
// Each checked operation records where it was called from, which the fault
// report shows as its locator.
#pragma once

#include <cstdint>
#include <limits>

#include "fault.h"

namespace term {

using Single = float;
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended needs a 64-bit significand (x86 long double)");

// Rounds an extended value to the nearest Single; a value that leaves the
// Single range (or is not a number) raises "Overflow". Results too small to
// represent become 0 or the nearest tiny value without a message.
Single store(Extended value, Where where = Where::current());

// a / b in extended precision with the faults above.
Extended divide(Extended a, Extended b, Where where = Where::current());

// The largest whole number not above the extended value.
Extended floor_of(Extended value);

// The nearest whole number as a 16-bit signed integer, halves to even;
// outside -32768..32767 raises "Overflow".
std::int16_t round_index(Extended value, Where where = Where::current());

}  // namespace term
