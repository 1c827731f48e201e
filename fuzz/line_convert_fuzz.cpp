// SPDX-License-Identifier: MIT
// The conversion of a typed line into a number, over any line: it never
// crashes; it accepts exactly the lines the conversion rules describe (here
// as a pattern of their own); the value of a line of at most 18 significant
// digits is the Single nearest to the number written (as the C library
// reads it), or an overflow exactly where that is beyond the Single range;
// and an accepted value shown by the format reads back (round_trip.h).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "check.h"
#include "core/line_convert.h"
#include "round_trip.h"

namespace {

using term::NumberLineStatus;

// Blanks and tabs are ignored everywhere in a number line.
std::string without_blanks(std::string_view line) {
  std::string text;
  for (const char c : line) {
    if (c != ' ' && c != '\t') text += c;
  }
  return text;
}

// The lines the rules accept, blanks taken out: a sign, then "&H" and
// hexadecimal digits, "&O" or "&" and octal digits, or digits with at most
// one point and an exponent (E or D, a sign, digits), every part optional.
const std::regex number_line(
    R"([+-]?(&([Hh][0-9A-Fa-f]*|[Oo]?[0-7]*)|[0-9]*(\.[0-9]*)?([EeDd][+-]?[0-9]*)?))");

// What the line's number is, found without the conversion's own reading:
// nothing where the line has too many digits to say so simply.
struct Expected {
  bool overflow = false;
  term::Single value = 0;
};

std::optional<Expected> whole_number_value(const std::string& text, std::size_t at, bool negative) {
  int base = 8;
  if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
    base = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
    ++at;
  }
  const std::string digits = text.substr(at);
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return Expected{false, 0};
  // What fits in 64 bits is read as a whole number and rounded once.
  if (digits.size() - first > (base == 16 ? 16U : 21U)) return std::nullopt;
  const auto magnitude =
      static_cast<term::Single>(std::strtoull(digits.c_str() + first, nullptr, base));
  return Expected{false, negative ? -magnitude : magnitude};
}

std::optional<Expected> decimal_value(const std::string& text, std::size_t at, bool negative) {
  std::string mantissa;
  std::size_t significant = 0;
  bool leading = true;
  for (; at < text.size() && (text[at] == '.' || (text[at] >= '0' && text[at] <= '9')); ++at) {
    mantissa += text[at];
    if (text[at] == '.') continue;
    if (text[at] != '0') leading = false;
    if (!leading) ++significant;
  }
  std::string exponent = "0";
  if (at < text.size()) {
    ++at;  // E or D
    std::string sign;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++];
    std::string digits = text.substr(at);
    const auto first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    if (digits.size() > 5) return std::nullopt;
    exponent = sign + digits;
  }
  if (significant > 18) return std::nullopt;
  if (significant == 0) return Expected{false, 0};
  const std::string written = (negative ? "-" : "") + mantissa + "e" + exponent;
  errno = 0;
  const term::Single value = std::strtof(written.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) return Expected{true, 0};
  return Expected{false, value};
}

std::optional<Expected> expected_value(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at < text.size() && text[at] == '&') return whole_number_value(text, at + 1, negative);
  return decimal_value(text, at, negative);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const term::NumberLine got = term::convert_number_line(line);
  const std::string text = without_blanks(line);
  const bool number = std::regex_match(text, number_line);
  fuzz::check((got.status != NumberLineStatus::refused) == number,
              "a line is refused exactly when the rules refuse it",
              [&] { return fuzz::shown(line) + (number ? " is a number" : " is no number"); });
  if (!number) return 0;

  if (const auto expected = expected_value(text)) {
    fuzz::check((got.status == NumberLineStatus::overflow) == expected->overflow,
                "an overflow exactly beyond the Single range", [&] { return fuzz::shown(line); });
    fuzz::check(expected->overflow || got.value == expected->value,
                "the value is the Single nearest to the number written", [&] {
                  return fuzz::shown(line) + " gave " + std::to_string(got.value) + ", not " +
                         std::to_string(expected->value);
                });
  }
  if (got.status == NumberLineStatus::accepted) fuzz::check_round_trip(got.value);
  return 0;
}
