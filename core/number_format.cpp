// SPDX-License-Identifier: MIT
#include "core/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace term {

namespace {

constexpr int kept_digits = 7;
constexpr int expansion_digits = 16;

// The magnitude as D x 10^e: D's decimal digits without trailing zeros.
struct DigitString {
  std::string digits;
  int e = 0;
};

// Rounds the 16-digit decimal expansion of a finite, non-zero magnitude to
// seven digits, halves away from zero.
DigitString digit_string(double magnitude) {
  // "d.ddddddddddddddde+xx": 16 significant digits and the decimal exponent.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", expansion_digits - 1, magnitude);
  const std::string text = buffer;
  std::string expansion;
  for (const char c : text.substr(0, text.find('e')))
    if (c != '.') expansion += c;
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);

  std::string digits = expansion.substr(0, kept_digits);
  if (expansion[kept_digits] >= '5') {
    int i = kept_digits - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
      digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      // 9999999 carried out of the first digit: one decade higher.
      digits.assign(kept_digits, '0');
      digits.front() = '1';
      ++exponent;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  // The first digit stands for 10^exponent, the last for 10^e.
  const int n = static_cast<int>(digits.size());
  return {digits, exponent - (n - 1)};
}

// The texts are appended piece by piece to one string: g++ 12 at -O3 raises a
// false -Wrestrict where a literal is prepended to a temporary string.
std::string fixed_body(const DigitString& d) {
  const int n = static_cast<int>(d.digits.size());
  const int k = n + d.e;
  std::string body;
  if (d.e >= 0) {
    body += d.digits;
    body.append(static_cast<std::size_t>(d.e), '0');
  } else if (k > 0) {
    const auto whole = static_cast<std::size_t>(k);
    body.append(d.digits, 0, whole);
    body += '.';
    body.append(d.digits, whole);
  } else {
    body += '.';
    body.append(static_cast<std::size_t>(-k), '0');
    body += d.digits;
  }
  return body;
}

std::string exponent_body(const DigitString& d) {
  const int n = static_cast<int>(d.digits.size());
  const int x = d.e + n - 1;
  std::string body(1, d.digits.front());
  if (n > 1) {
    body += '.';
    body.append(d.digits, 1);
  }
  body += 'E';
  body += x >= 0 ? '+' : '-';
  if (std::abs(x) < 10) body += '0';
  body += std::to_string(std::abs(x));
  return body;
}

}  // namespace

std::string format_number(Single value) {
  if (value == 0) return " 0 ";
  std::string text(1, std::signbit(value) ? '-' : ' ');
  // Runs stop at an arithmetic fault before such a value is shown.
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return text + "INF ";

  const DigitString d = digit_string(std::fabs(static_cast<double>(value)));
  const int n = static_cast<int>(d.digits.size());
  const bool fixed = std::abs(d.e) <= kept_digits && n + d.e <= kept_digits;
  text += fixed ? fixed_body(d) : exponent_body(d);
  text += ' ';
  return text;
}

}  // namespace term
