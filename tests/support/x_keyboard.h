// SPDX-License-Identifier: MIT
// Keys typed on a display of a test's own as a user types them on a US
// keyboard, through the X server's test extension: the server takes them
// as key presses of its keyboard and gives them to the window with the
// focus. The X headers stay in x_keyboard.cpp (see x_display.h).
#pragma once

#include <string>

#include "core/key.h"

namespace x_keyboard {

class Keyboard {
 public:
  explicit Keyboard(const std::string& display_name);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Whether the display answered and has the test extension.
  bool open() const { return display_ != nullptr; }
  // Gives the window the keyboard focus.
  void focus(unsigned long window) const;
  // Presses and lets go the keys of `key` (Shift or Ctrl held where it
  // takes them; Ctrl+A for a refused key, F1 for an ignored one); the
  // server takes them `delay_ms` from now, and this connection's later
  // requests after them. Returns once the server has taken them, or at
  // once when they are delayed.
  void type(const term::Key& key, unsigned long delay_ms = 0) const;

 private:
  void* display_ = nullptr;
};

}  // namespace x_keyboard
