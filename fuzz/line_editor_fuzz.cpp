// SPDX-License-Identifier: MIT
// The line editor over arbitrary key sequences (each input byte is a key:
// printable ASCII as itself, a byte below 0x20 or 0x7F as one of the
// editor's named keys, a byte from 0x80 up as a character key that is not
// printable ASCII): after every key the line holds at most 255 characters,
// all printable ASCII, the edit position is inside the line or right after
// it, a moving key leaves overwrite mode, and Enter and Ctrl+C leave the
// line as it is.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "core/line_editor.h"

namespace {

using term::Key;
using term::KeyCode;

constexpr KeyCode named_keys[] = {
    KeyCode::enter,      KeyCode::backspace, KeyCode::del,    KeyCode::left,
    KeyCode::right,      KeyCode::home,      KeyCode::end,    KeyCode::ctrl_left,
    KeyCode::ctrl_right, KeyCode::ctrl_end,  KeyCode::escape, KeyCode::tab,
    KeyCode::insert,     KeyCode::ctrl_t,    KeyCode::ctrl_c, KeyCode::line_feed,
    KeyCode::refused,    KeyCode::ignored,
};

Key key_of(std::uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return Key::character(static_cast<char>(byte));
  // 0x80..0x9F: a control character as a character key; 0xA0 up: a byte
  // outside ASCII.
  if (byte >= 0x80) return Key::character(static_cast<char>(byte < 0xA0 ? byte - 0x80 : byte));
  return Key::of(named_keys[byte % std::size(named_keys)]);
}

bool moves(KeyCode code) {
  switch (code) {
    case KeyCode::left:
    case KeyCode::right:
    case KeyCode::home:
    case KeyCode::end:
    case KeyCode::ctrl_left:
    case KeyCode::ctrl_right:
    case KeyCode::ctrl_end:
    case KeyCode::escape:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  term::EditState state;
  for (std::size_t i = 0; i < size; ++i) {
    const Key key = key_of(data[i]);
    const term::EditState before = state;
    const term::EditOutcome outcome = term::apply_key(state, key);
    const auto where = [&] { return fuzz::shown(state.line) + " after key " + std::to_string(i); };
    fuzz::check(state.line.size() <= term::EditState::max_length, "at most 255 characters", where);
    fuzz::check(state.pos <= state.line.size(), "the position inside the line", where);
    for (const char c : state.line) {
      fuzz::check(c >= 0x20 && c <= 0x7E, "only printable ASCII in the line", where);
    }
    if (moves(key.code)) fuzz::check(!state.insert, "a moving key leaves overwrite mode", where);
    if (outcome == term::EditOutcome::done || outcome == term::EditOutcome::break_run) {
      fuzz::check(state.line == before.line && state.pos == before.pos,
                  "Enter and Ctrl+C leave the line as it is", where);
    }
  }
  return 0;
}
