// SPDX-License-Identifier: MIT
// A number shown by the format and typed back: the same Single where the
// format keeps every digit the value needs (its shortest exact decimal form
// has at most seven significant digits), and otherwise the Single nearest
// to the seven digits shown, within half a unit of the seventh digit.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

#include "check.h"
#include "core/line_convert.h"
#include "core/number_format.h"

namespace fuzz {

// The significant digits of the shortest decimal form that reads back as
// `value` (1 for 0).
inline int shortest_digits(term::Single value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string digits;
  for (const char* p = text; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const auto last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

inline void check_round_trip(term::Single value) {
  const std::string text = term::format_number(value);
  const term::NumberLine back = term::convert_number_line(text);
  check(back.status == term::NumberLineStatus::accepted, "the format's text reads as a number",
        [&] { return shown(text); });
  const auto describe = [&] {
    char bits[64];
    std::snprintf(bits, sizeof bits, "%.9g read back as %.9g", static_cast<double>(value),
                  static_cast<double>(back.value));
    return shown(text) + ": " + bits;
  };
  if (shortest_digits(value) <= 7) {
    check(back.value == value, "a value of at most seven digits reads back the same", describe);
  } else {
    const double error = std::fabs(static_cast<double>(back.value) - static_cast<double>(value));
    check(error <= std::fabs(static_cast<double>(value)) * 6e-7,
          "a value of more digits reads back within half a unit of the seventh", describe);
  }
}

}  // namespace fuzz
