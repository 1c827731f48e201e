// SPDX-License-Identifier: MIT
#include "support/x_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace x_keyboard {

namespace {

Display* x(void* display) {
  return static_cast<Display*>(display);
}

// Shift has no field, because `type` derives it from the server's key map.
struct Press {
  KeySym keysym = NoSymbol;
  bool control = false;
};

Press press_of(const term::Key& key) {
  using term::KeyCode;
  switch (key.code) {
    case KeyCode::character:
      // The Latin-1 keysyms of printable ASCII are its codes.
      return {static_cast<KeySym>(static_cast<unsigned char>(key.ch))};
    case KeyCode::enter:
      return {XK_Return};
    case KeyCode::backspace:
      return {XK_BackSpace};
    case KeyCode::del:
      return {XK_Delete};
    case KeyCode::left:
      return {XK_Left};
    case KeyCode::right:
      return {XK_Right};
    case KeyCode::home:
      return {XK_Home};
    case KeyCode::end:
      return {XK_End};
    case KeyCode::ctrl_left:
      return {XK_Left, true};
    case KeyCode::ctrl_right:
      return {XK_Right, true};
    case KeyCode::ctrl_end:
      return {XK_End, true};
    case KeyCode::escape:
      return {XK_Escape};
    case KeyCode::tab:
      return {XK_Tab};
    case KeyCode::insert:
      return {XK_Insert};
    case KeyCode::ctrl_t:
      return {XK_t, true};
    case KeyCode::ctrl_c:
      return {XK_c, true};
    // Ctrl+J is the control code of a line feed: J is 0x4A, and its low five bits are 0x0A.
    case KeyCode::line_feed:
      return {XK_j, true};
    case KeyCode::refused:
      return {XK_a, true};
    case KeyCode::ignored:
      return {XK_F1};
  }
  // A code outside the enumeration ends up here, as `NoSymbol` without Ctrl.
  return {};
}

}  // namespace

Keyboard::Keyboard(const std::string& display_name) {
  Display* const display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return;
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  // Without the extension the connection is closed and `display_` stays null, so `open()` reports
  // false just as for a display that did not answer.
  if (XTestQueryExtension(display, &event_base, &error_base, &major, &minor) == 0) {
    XCloseDisplay(display);
    return;
  }
  display_ = display;
}

Keyboard::~Keyboard() {
  if (display_ != nullptr) XCloseDisplay(x(display_));
}

void Keyboard::focus(unsigned long window) const {
  // The X server refuses focus for a window that is not viewable, so the window must be mapped
  // first. The sync makes the focus hold before any key is typed.
  XSetInputFocus(x(display_), window, RevertToParent, CurrentTime);
  XSync(x(display_), False);
}

void Keyboard::type(const term::Key& key, unsigned long delay_ms) const {
  Display* const display = x(display_);
  const Press press = press_of(key);
  // A keycode names a physical key, not a character: on a US layout '5' and '%' give the same one.
  // Its unshifted keysym is '5', so for '%' the comparison below differs and Shift is held.
  const ::KeyCode code = XKeysymToKeycode(display, press.keysym);
  std::vector<::KeyCode> held;
  if (press.control) held.push_back(XKeysymToKeycode(display, XK_Control_L));
  // A keysym that is not the key's first is its shifted one.
  if (XkbKeycodeToKeysym(display, code, 0, 0) != press.keysym) {
    held.push_back(XKeysymToKeycode(display, XK_Shift_L));
  }
  // The first event waits; the others follow it.
  unsigned long delay = delay_ms;
  // `delay` is captured by reference, so the first call uses it up. With 500 ms and Ctrl+C, the
  // Ctrl press carries 500, and the C press and both releases carry 0.
  const auto event = [&](::KeyCode c, bool down) {
    XTestFakeKeyEvent(display, c, down ? True : False, delay);
    delay = 0;
  };
  for (const ::KeyCode modifier : held) event(modifier, true);
  event(code, true);
  event(code, false);
  // Modifiers are let go in reverse order and after the key itself, so the key is pressed with
  // them down and none stays held for the next call.
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) event(*modifier, false);
  // A sync would block until the delayed events had been processed, so a delayed key is only
  // flushed to the server.
  if (delay_ms == 0) {
    XSync(display, False);
  } else {
    XFlush(display);
  }
}

}  // namespace x_keyboard
