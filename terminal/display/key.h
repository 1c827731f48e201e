// One key as the line editor sees it, whatever keyboard it came from.
#pragma once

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

struct Key {
  KeyCode code = KeyCode::ignored;
  char ch = 0;

  static constexpr Key character(char c) { return Key{KeyCode::character, c}; }
  static constexpr Key of(KeyCode code) { return Key{code, 0}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace term
