// SPDX-License-Identifier: MIT
#include "core/line_convert.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace term {

namespace {

constexpr std::size_t significant_digits = 18;
// Exponents are counted up to here; any number this far out is 0 or
// beyond the Single range already.
constexpr long exponent_limit = 100000;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_octal(char c) {
  return c >= '0' && c <= '7';
}
bool is_hex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
char upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The line without its blanks: they are ignored between the characters of a
// number and at both ends.
std::string without_blanks(std::string_view line) {
  std::string compact;
  for (const char c : line)
    if (!is_blank(c)) compact += c;
  return compact;
}

// Rounds a numeric text (written without a decimal point, so the locale does
// not matter) once to the nearest Single. Beyond the largest Single is an
// overflow; below the smallest it is 0 or the nearest tiny value, without a
// message.
NumberLine rounded(const std::string& text, bool negative) {
  const Single magnitude = std::strtof(text.c_str(), nullptr);
  if (std::isinf(magnitude)) return {NumberLineStatus::overflow, 0};
  return {NumberLineStatus::accepted, negative ? -magnitude : magnitude};
}

// The digits after "&H", "&O" or "&", as a whole number.
NumberLine whole_number(std::string_view digits, bool hex, bool negative) {
  for (const char c : digits)
    if (!(hex ? is_hex(c) : is_octal(c))) return {};
  // Written as a hexadecimal text, whose rounding to Single is exact: octal
  // digits are regrouped from three bits to four.
  std::string hex_digits;
  if (hex) {
    hex_digits = digits;
  } else {
    std::string bits;
    for (const char c : digits)
      for (int bit = 2; bit >= 0; --bit) bits += ((c - '0') >> bit) & 1 ? '1' : '0';
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    for (std::size_t i = 0; i < bits.size(); i += 4) {
      int nibble = 0;
      for (std::size_t b = i; b < i + 4; ++b) nibble = nibble * 2 + (bits[b] - '0');
      hex_digits += "0123456789ABCDEF"[nibble];
    }
  }
  if (hex_digits.empty()) return {NumberLineStatus::accepted, 0};
  return rounded("0x" + hex_digits, negative);
}

}  // namespace

NumberLine convert_number_line(std::string_view line) {
  const std::string text = without_blanks(line);
  std::size_t pos = 0;
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };

  bool negative = false;
  if (at(pos) == '+' || at(pos) == '-') negative = text[pos++] == '-';

  if (at(pos) == '&') {
    ++pos;
    bool hex = false;
    if (upper(at(pos)) == 'H' || upper(at(pos)) == 'O') hex = upper(text[pos++]) == 'H';
    return whole_number(std::string_view(text).substr(pos), hex, negative);
  }

  // The significant digits (the first 18 of them) and the power of ten of the
  // point before them: the value is 0.<digits> x 10^point.
  std::string digits;
  long point = 0;
  bool seen_point = false;
  for (;; ++pos) {
    const char c = at(pos);
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (is_digit(c)) {
      const bool significant = !digits.empty() || c != '0';
      if (significant && digits.size() < significant_digits) digits += c;
      if (significant && !seen_point) ++point;
      if (!significant && seen_point) --point;
    } else {
      break;
    }
  }

  long exponent = 0;
  if (const char c = upper(at(pos)); c == 'E' || c == 'D') {
    ++pos;
    bool exponent_negative = false;
    if (at(pos) == '+' || at(pos) == '-') exponent_negative = text[pos++] == '-';
    for (; is_digit(at(pos)); ++pos)
      if (exponent < exponent_limit) exponent = exponent * 10 + (text[pos] - '0');
    if (exponent_negative) exponent = -exponent;
  }

  if (pos != text.size()) return {};
  if (digits.empty()) return {NumberLineStatus::accepted, 0};
  const long scale = point + exponent - static_cast<long>(digits.size());
  return rounded(digits + "e" + std::to_string(scale), negative);
}

std::optional<std::string> convert_text_line(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  const std::string_view rest = line.substr(start);

  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    for (const char c : rest.substr(close + 1))
      if (!is_blank(c)) return std::nullopt;
    return std::string(rest.substr(1, close - 1));
  }

  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  std::string text(rest);
  // Only spaces come off the end; a tab there stays part of the text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace term
