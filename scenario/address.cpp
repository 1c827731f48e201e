// SPDX-License-Identifier: MIT
#include "scenario/address.h"

#include <array>
#include <cstdio>

namespace scenario {

namespace {

// Writes a list of answers as one string for a web address and reads such a string back. Both
// directions share the test below: what passes it is written bare, and the reader refuses other
// bare characters except the separating comma and the percent sign. The reader makes one pass,
// building one answer at a time and storing it at its comma; the first fault ends the reading
// without a partial list.
bool kept_as_is(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == '~';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string address_fragment(std::string_view program, const std::vector<std::string>& answers) {
  std::string fragment = std::string(program) + "=";
  for (const std::string& answer : answers) {
    for (const char c : answer) {
      if (kept_as_is(c)) {
        fragment += c;
      } else {
        // Room for the percent sign, two digits and the closing NUL. The cast keeps a negative
        // char from being printed with more than two digits.
        std::array<char, 4> escaped{};
        std::snprintf(escaped.data(), escaped.size(), "%%%02X", static_cast<unsigned char>(c));
        fragment += escaped.data();
      }
    }
    fragment += ',';
  }
  return fragment;
}

std::variant<std::vector<std::string>, ReadError> parse_address_fragment(std::string_view fragment,
                                                                         std::string_view program) {
  if (fragment.size() > max_file_size) {
    return ReadError{0, to_translate("longer than 1 MiB: not a scenario"), {}};
  }
  const std::size_t equals = fragment.find('=');
  if (equals == std::string_view::npos) {
    return ReadError{0,
                     to_translate("not a scenario: the address does not begin with \"%s=\""),
                     {std::string(program)}};
  }
  if (fragment.substr(0, equals) != program) {
    return ReadError{0,
                     to_translate("a scenario of %s, not of %s"),
                     {std::string(fragment.substr(0, equals)), std::string(program)}};
  }
  std::vector<std::string> answers;
  std::string answer;
  const auto bad = [&answers](const char* why, std::vector<std::string> values = {}) {
    return ReadError{answers.size() + 1, why, std::move(values)};
  };
  for (std::size_t at = equals + 1; at < fragment.size(); ++at) {
    char c = fragment[at];
    if (c == ',') {
      answers.push_back(std::move(answer));
      // A moved-from string has unspecified contents, so it is emptied before the next answer.
      answer.clear();
      continue;
    }
    if (c == '%') {
      const int high = at + 1 < fragment.size() ? hex_digit(fragment[at + 1]) : -1;
      const int low = at + 2 < fragment.size() ? hex_digit(fragment[at + 2]) : -1;
      if (high < 0 || low < 0) {
        return bad(to_translate("a percent sign is not followed by two hexadecimal digits"));
      }
      // "%2C" gives 2 * 16 + 12 = 44, a comma that joins the answer because the separator test is
      // already past.
      c = static_cast<char>(high * 16 + low);
      at += 2;
      // Where char is signed, codes from 0x80 up are negative and fail the first test; where it is
      // unsigned, they fail the second.
      if (c < 0x20 || c > 0x7E) return bad(to_translate("not a printable ASCII character"));
    } else if (!kept_as_is(c)) {
      return bad(to_translate("the character '%s' is not written as its code"),
                 {std::string(1, c)});
    }
    // Counts decoded characters, so an escape counts as one; the 256th is refused.
    if (answer.size() == max_line_length) {
      return bad(to_translate("longer than %s characters"), {std::to_string(max_line_length)});
    }
    answer += c;
  }
  if (!answer.empty()) return bad(to_translate("the last answer has no comma after it"));
  return answers;
}

}  // namespace scenario
