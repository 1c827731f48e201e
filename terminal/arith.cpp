/*
 * Rounds and divides Extended values; a check that fails goes to raise_fault, which shortens the
 * caller's location and throws Fault.
 */
#include "arith.h"

#include <cmath>
#include <string>

namespace term {

std::string short_locator(const Where& where) {
  std::string file = where.file;
  if (auto slash = file.find_last_of('/'); slash != std::string::npos) file.erase(0, slash + 1);
  return file + ":" + std::to_string(where.line);
}

void raise_fault(const std::string& text, Where where) {
  throw Fault(text, short_locator(where));
}

Single store(Extended value, Where where) {
  if (std::isnan(value)) raise_fault("Overflow", where);
  const auto rounded = static_cast<Single>(value);
  // Tested after the conversion, so a finite 1e39 that becomes infinite as a Single is caught too.
  if (std::isinf(rounded)) raise_fault("Overflow", where);
  return rounded;
}

Extended divide(Extended a, Extended b, Where where) {
  if (b == 0) raise_fault(a == 0 ? "Overflow" : "Division by zero", where);
  const Extended q = a / b;
  if (std::isinf(q) || std::isnan(q)) raise_fault("Overflow", where);
  return q;
}

Extended floor_of(Extended value) {
  return std::floor(value);
}

std::int16_t round_index(Extended value, Where where) {
  // nearbyint rounds halves to even in the default rounding mode.
  const Extended whole = std::nearbyint(value);
  // The negated test also refuses NaN, which fails both comparisons; 32767.5 has become 32768 here
  // and is refused.
  if (!(whole >= -32768 && whole <= 32767)) raise_fault("Overflow", where);
  return static_cast<std::int16_t>(whole);
}

}  // namespace term
