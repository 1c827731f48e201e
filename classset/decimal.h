// SPDX-License-Identifier: MIT
// The numbers of a class file, held exactly as written: a whole number of
// units of 10^-places. A range's values are its low end plus whole steps,
// so that 0.8 to 1.2 in steps of 0.05 gives 0.85 and never 0.8500000001,
// and each value is written for the program as a teacher would type it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace classset {

struct Decimal {
  // At most this many digits after the point, and this many in all.
  static constexpr int most_places = 6;
  static constexpr std::int64_t most_units = 999'999'999'999'999;  // 15 digits

  std::int64_t units = 0;
  int places = 0;

  // The same value with `more` places (never fewer than it has); nothing
  // when it would need more than 15 digits.
  std::optional<Decimal> with_places(int more) const;
  // As typed: "-12.5", "0.85", "300000"; no trailing zeros after the point.
  std::string text() const;
};

// "12", "-0.5", ".5", "5.": an optional minus, digits with at most one
// point; nothing else (no plus, exponent, blank or comma).
enum class DecimalError { none, not_a_number, comma, too_many_places, too_many_digits };
struct ParsedDecimal {
  Decimal value;
  DecimalError error = DecimalError::none;
};
ParsedDecimal parse_decimal(std::string_view text);

// Both brought to the places of the one with more; nothing when that takes
// more than 15 digits.
std::optional<std::pair<Decimal, Decimal>> common_places(const Decimal& a, const Decimal& b);

// a < b, a == b and the like, exactly.
int compare(const Decimal& a, const Decimal& b);

}  // namespace classset
