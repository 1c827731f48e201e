// SPDX-License-Identifier: MIT
#include "classset/decimal.h"

#include <cstdlib>

namespace classset {

// Parsing turns text into units and places, so "12.50" becomes 1250 with 2 places, and text()
// strips the zeros again to give "12.5". Comparing leaves both numbers at their own scale, while
// common_places widens the one with fewer places through with_places. The widening tests the units
// before each step of ten, so no product passes 15 digits or overflows.
std::optional<Decimal> Decimal::with_places(int more) const {
  Decimal widened = *this;
  while (widened.places < more) {
    if (std::llabs(widened.units) > most_units / 10) return std::nullopt;
    widened.units *= 10;
    ++widened.places;
  }
  return widened;
}

std::string Decimal::text() const {
  std::int64_t units_left = units;
  int places_left = places;
  // 1250 with 2 places becomes 125 with 1; a zero sheds all its places and prints as "0".
  while (places_left > 0 && units_left % 10 == 0) {
    units_left /= 10;
    --places_left;
  }
  const bool negative = units_left < 0;
  const std::string digits = std::to_string(negative ? -units_left : units_left);
  const auto fraction = static_cast<std::size_t>(places_left);
  std::string text = negative ? "-" : "";
  if (fraction == 0) return text + digits;
  // Too few digits to leave one before the point: 5 units with 2 places become "0.05".
  if (digits.size() <= fraction) {
    return text + "0." + std::string(fraction - digits.size(), '0') + digits;
  }
  return text + digits.substr(0, digits.size() - fraction) + "." +
         digits.substr(digits.size() - fraction);
}

ParsedDecimal parse_decimal(std::string_view text) {
  ParsedDecimal parsed;
  const auto fail = [&parsed](DecimalError error) {
    parsed.error = error;
    return parsed;
  };
  if (text.find(',') != std::string_view::npos) return fail(DecimalError::comma);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  bool point = false;
  int digits = 0;
  std::int64_t units = 0;
  int places = 0;
  for (const char c : text) {
    if (c == '.') {
      if (point) return fail(DecimalError::not_a_number);
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return fail(DecimalError::not_a_number);
    // Trailing zeros count here too, so "1.0000000" is refused for its seventh place.
    if (point && ++places > Decimal::most_places) return fail(DecimalError::too_many_places);
    // Leading zeros are no digits of the value.
    if (units == 0 && c == '0' && !point) continue;
    if (++digits > 15) return fail(DecimalError::too_many_digits);
    units = units * 10 + (c - '0');
  }
  // Skipped leading zeros leave the digit count at 0, so the text itself is searched: "0" passes,
  // while "", "-" and "." do not.
  const bool any_digit = text.find_first_of("0123456789") != std::string_view::npos;
  if (!any_digit) return fail(DecimalError::not_a_number);
  parsed.value = {negative ? -units : units, places};
  return parsed;
}

std::optional<std::pair<Decimal, Decimal>> common_places(const Decimal& a, const Decimal& b) {
  const int places = a.places > b.places ? a.places : b.places;
  const auto wide_a = a.with_places(places);
  const auto wide_b = b.with_places(places);
  if (!wide_a || !wide_b) return std::nullopt;
  return std::pair{*wide_a, *wide_b};
}

int compare(const Decimal& a, const Decimal& b) {
  // The whole parts, then the rest in millionths: each fits 64 bits where
  // the two brought to common places may not.
  const auto split = [](const Decimal& d) {
    std::int64_t unit = 1;
    for (int p = 0; p < d.places; ++p) unit *= 10;
    // Division truncates toward zero, so the rest keeps the sign: -0.5 splits into 0 and -500000,
    // below 0.25's 0 and 250000.
    std::int64_t rest = d.units % unit;
    for (int p = d.places; p < Decimal::most_places; ++p) rest *= 10;
    return std::pair{d.units / unit, rest};
  };
  const auto left = split(a);
  const auto right = split(b);
  if (left != right) return left < right ? -1 : 1;
  return 0;
}

}  // namespace classset
