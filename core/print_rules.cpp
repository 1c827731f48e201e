// SPDX-License-Identifier: MIT
#include "core/print_rules.h"

#include <algorithm>

namespace term {

void print_item(LineTarget& target, std::string_view item) {
  const auto length = static_cast<int>(item.size());
  const int room = LineTarget::width - target.column();
  if (length > room && target.column() != 0) target.line_end();
  for (const char c : item) target.put(c);
}

void tab_to(LineTarget& target, int n) {
  // Every n below 1 means the first column (n - 1 would not fit an int for the least n).
  const int goal = (std::max(n, 1) - 1) % LineTarget::width;
  int column = target.column();
  if (goal < column) {
    target.line_end();
    column = 0;
  }
  for (; column < goal; ++column) target.put(' ');
}

}  // namespace term
