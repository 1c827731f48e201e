// SPDX-License-Identifier: MIT
// What the fuzz targets do when a property does not hold: the property and
// what broke it go to standard error, then the process aborts, which
// libFuzzer (and the corpus replay of the test suite) reports with the
// input that did it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// `detail` is called only when the property fails.
template <typename Detail>
void check(bool holds, const char* property, const Detail& detail) {
  if (holds) return;
  const std::string said = detail();
  std::fprintf(stderr, "property failed: %s\n  %s\n", property, said.c_str());
  std::abort();
}

inline void check(bool holds, const char* property) {
  check(holds, property, [] { return std::string(); });
}

// A text with its bytes that are not printable ASCII written as \xNN.
inline std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return "\"" + out + "\"";
}

}  // namespace fuzz
