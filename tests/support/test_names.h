// SPDX-License-Identifier: MIT
// Readable names for the cases of parameterised tests. A case's name goes
// into the test's name, which takes only letters, digits and '_'; the value
// itself never does (a dump of its bytes is no name).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace test_names {

// A typed text as a name: letters and digits as they are, a blank as '_',
// other characters spelt out ("-.5" is "MinusPoint5"); "Empty" for "".
inline std::string name_of(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ':
        name += '_';
        break;
      case '\t':
        name += "Tab";
        break;
      case '-':
        name += "Minus";
        break;
      case '+':
        name += "Plus";
        break;
      case '.':
        name += "Point";
        break;
      case ',':
        name += "Comma";
        break;
      case '&':
        name += "Amp";
        break;
      case '"':
        name += "Quote";
        break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "X%02X", byte);
        name += hex;
      }
    }
  }
  return name;
}

// The name generator of cases that carry their own `name`.
struct ByName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
inline constexpr ByName by_name{};

// A case that carries a name prints as that name in gtest's messages. Bring
// it into a test's namespace with `using test_names::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
  std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace test_names
