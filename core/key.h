// SPDX-License-Identifier: MIT
// One key as the line editor sees it, whatever keyboard it came from.
#pragma once

#include <string_view>

namespace term {

enum class KeyCode {
  character,  // a printable ASCII character, in Key::ch
  enter,
  backspace,
  del,
  left,
  right,
  home,
  end,
  ctrl_left,
  ctrl_right,
  ctrl_end,
  escape,
  tab,
  insert,
  ctrl_t,
  ctrl_c,     // also Ctrl+Break
  line_feed,  // ignored by the editor
  refused,    // any other control key or non-ASCII byte: a beep
  ignored,    // keys that produce nothing: function keys, Page Up, arrows up/down
};

// The name of a key code as the enum spells it ("ctrl_left").
constexpr std::string_view key_code_name(KeyCode code) {
  switch (code) {
    case KeyCode::character:
      return "character";
    case KeyCode::enter:
      return "enter";
    case KeyCode::backspace:
      return "backspace";
    case KeyCode::del:
      return "del";
    case KeyCode::left:
      return "left";
    case KeyCode::right:
      return "right";
    case KeyCode::home:
      return "home";
    case KeyCode::end:
      return "end";
    case KeyCode::ctrl_left:
      return "ctrl_left";
    case KeyCode::ctrl_right:
      return "ctrl_right";
    case KeyCode::ctrl_end:
      return "ctrl_end";
    case KeyCode::escape:
      return "escape";
    case KeyCode::tab:
      return "tab";
    case KeyCode::insert:
      return "insert";
    case KeyCode::ctrl_t:
      return "ctrl_t";
    case KeyCode::ctrl_c:
      return "ctrl_c";
    case KeyCode::line_feed:
      return "line_feed";
    case KeyCode::refused:
      return "refused";
    case KeyCode::ignored:
      return "ignored";
  }
  return "?";
}

struct Key {
  KeyCode code = KeyCode::ignored;
  char ch = 0;

  static constexpr Key character(char c) { return Key{KeyCode::character, c}; }
  static constexpr Key of(KeyCode code) { return Key{code, 0}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace term
