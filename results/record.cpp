// SPDX-License-Identifier: MIT
#include "results/record.h"

#include "core/number_format.h"

namespace results {

std::string_view Cell::trimmed() const {
  std::string_view s = shown;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

Cell text_cell(std::string_view text) {
  return {std::string(text), std::nullopt};
}

Cell number_cell(Single value) {
  return {term::format_number(value), value};
}

}  // namespace results
