// SPDX-License-Identifier: MIT
// What a class file may vary in each program, and what the program accepts
// for each value: the walk-through's S, D, Km, T07 and K07, the machines
// and the distance J of obilniny's complex; any of plowcost's 28 values,
// with the range of the price C1 that the program checks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/arith.h"

namespace classset {

using term::Single;

enum class Program { obilniny, plowcost };

struct ValueRule {
  std::string_view name;
  // A machine of the catalogue, picked by its number 1 to `machines`; 0 for
  // a number.
  int machines = 0;
  // Why the program cannot take 0 (it divides by the value, or asks again);
  // empty where 0 is taken.
  std::string_view zero_refused;
  // The values the program accepts, as the float it stores (plowcost's C1).
  std::optional<Single> lowest;
  std::optional<Single> highest;
  // The value the programs hold without a class file (plowcost's built-in
  // data; obilniny's values of the guide's first exercise), as typed.
  std::string usual;
  // A percentage share: "typed within" keeps it at most 100.
  bool share = false;
};

struct ProgramValues {
  Program program;
  std::string_view name;
  // In the order the program asks for them.
  std::span<const ValueRule> values;
  // Whether "typed within P%" is a line of its class files (plowcost's
  // typed data around its built-in values).
  bool typed_within = false;
};

const ProgramValues& program_values(Program program);
// The rule of `name` (any case of its letters), or nothing.
const ValueRule* find_value(const ProgramValues& program, std::string_view name);

}  // namespace classset
