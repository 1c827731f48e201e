// SPDX-License-Identifier: MIT
// The item rule and the tabulation rule, shared by the screen and the
// printer. Each target counts its own column and makes its own line ends; the
// rules only decide when a new line comes first and how many blanks a tab
// writes.
#pragma once

#include <string_view>

namespace term {

class LineTarget {
 public:
  static constexpr int width = 80;

  virtual ~LineTarget() = default;
  // Characters on the current line so far, 0..80 (80: the line is full and
  // its move to the next line is still pending).
  virtual int column() const = 0;
  // Writes one character by the target's own character rule.
  virtual void put(char c) = 0;
  virtual void line_end() = 0;
};

// An item that does not fit in the room left on a line that already holds
// something starts on a new line; then its characters are written one by one.
void print_item(LineTarget& target, std::string_view item);

// Target column ((max(n-1, 0)) mod 80) + 1; left of the current column means a
// new line first; then blanks up to the target. Never moves left on a line.
void tab_to(LineTarget& target, int n);

}  // namespace term
