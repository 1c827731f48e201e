// SPDX-License-Identifier: MIT
#include "core/terminal_replies.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace term {

namespace {

// The numbers of a reply's parameters: each one or more digits, ";" between
// them. No reply has more than this many or longer ones.
struct Numbers {
  static constexpr std::size_t most = 32;
  std::array<int, most> value{};
  std::size_t count = 0;
};

// Succeeds only when all of `params` is used up, so an empty parameter ("6;;8") or a trailing ";"
// fails; `numbers` may then hold the values read so far.
bool read_numbers(std::string_view params, Numbers& numbers) {
  for (;;) {
    if (numbers.count == Numbers::most) return false;
    int value = 0;
    std::size_t digits = 0;
    while (digits < params.size() && params[digits] >= '0' && params[digits] <= '9') {
      // Six digits keep a value at 999999 or below, so the sum cannot overflow an int.
      if (digits == 6) return false;
      value = value * 10 + (params[digits] - '0');
      ++digits;
    }
    if (digits == 0) return false;
    numbers.value[numbers.count++] = value;
    params.remove_prefix(digits);
    if (params.empty()) return true;
    if (params.front() != ';') return false;
    params.remove_prefix(1);
  }
}

}  // namespace

// A refused sequence leaves the replies as they were.
bool ReplyWatcher::take(const ControlSequence& sequence) {
  if (!awaiting_) return false;
  std::string_view params = sequence.params;
  const bool private_marker = params.starts_with('?');
  if (private_marker) params.remove_prefix(1);
  Numbers numbers;
  if (!read_numbers(params, numbers)) return false;
  if (sequence.final_byte == 'c' && private_marker) {
    replies_.attributes = true;
    // Index 0 is the class and does not count: "?62;4" sets sixel, "?4;6" does not.
    for (std::size_t i = 1; i < numbers.count; ++i) replies_.sixel |= numbers.value[i] == 4;
    // The last reply: the wait is over.
    awaiting_ = false;
    return true;
  }
  if (sequence.final_byte != 't' || private_marker || numbers.count != 3) return false;
  // The height comes first in the reply: "6;16;8" gives width 8 and height 16.
  const CellSize size{numbers.value[2], numbers.value[1]};
  // A second reply of the same kind falls through to the refusal at the end, so the first size
  // stays.
  if (numbers.value[0] == 6 && !cell_came_) {
    cell_came_ = true;
    replies_.cell = size;
    return true;
  }
  if (numbers.value[0] == 4 && !text_area_came_) {
    text_area_came_ = true;
    replies_.text_area = size;
    return true;
  }
  return false;
}

}  // namespace term
