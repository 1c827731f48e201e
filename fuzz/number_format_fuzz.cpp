// SPDX-License-Identifier: MIT
// The number format over every Single bit pattern (four bytes of input make
// one): the text is a sign position, a body and one blank, 3 to 14
// characters; the body is the fixed form (at most 8 characters: digits, one
// point, no zero before the point, no trailing zero after it) or the
// exponent form (at most 12: "d.ddddddE+dd"); at most seven significant
// digits; and the text reads back as round_trip.h says. Values that are not
// finite never reach the format.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

#include "check.h"
#include "core/number_format.h"
#include "round_trip.h"

namespace {

const std::regex fixed_form(R"(0|[1-9][0-9]*|[1-9][0-9]*\.[0-9]*[1-9]|\.[0-9]*[1-9])");
const std::regex exponent_form(R"([1-9](\.[0-9]*[1-9])?E[+-][0-9][0-9])");

int significant_digits(const std::string& body) {
  std::string digits;
  for (const char c : body) {
    if (c == 'E') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

void check_value(term::Single value) {
  const std::string text = term::format_number(value);
  const auto what = [&] { return fuzz::shown(text); };
  fuzz::check(text.size() >= 3 && text.size() <= 14, "3 to 14 characters", what);
  fuzz::check(text.front() == (value < 0 ? '-' : ' '), "the sign position", what);
  fuzz::check(text.back() == ' ', "one trailing blank", what);
  const std::string body = text.substr(1, text.size() - 2);
  if (body.find('E') == std::string::npos) {
    fuzz::check(body.size() <= 8, "a fixed form of at most 8 characters", what);
    fuzz::check(std::regex_match(body, fixed_form), "the fixed form's shape", what);
  } else {
    fuzz::check(body.size() <= 12, "an exponent form of at most 12 characters", what);
    fuzz::check(std::regex_match(body, exponent_form), "the exponent form's shape", what);
  }
  fuzz::check(significant_digits(body) <= 7, "at most seven significant digits", what);
  fuzz::check(value != 0 || text == " 0 ", "zero, of either sign, is \" 0 \"", what);
  fuzz::check_round_trip(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + sizeof(std::uint32_t) <= size; at += sizeof(std::uint32_t)) {
    term::Single value = 0;
    std::memcpy(&value, data + at, sizeof value);
    if (std::isfinite(value)) check_value(value);
  }
  return 0;
}
