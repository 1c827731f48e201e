// SPDX-License-Identifier: MIT
// The window presentation: the 640 x 350 canvas in a desktop window.
//
// The canvas is shown with the aspect of the 4:3 display it was drawn for
// (each pixel about 1.37 times as tall as wide), as large as the window
// allows and centred, with black bars where the window's shape differs;
// pixels are scaled by the nearest neighbour so that the glyphs stay sharp,
// and averaged where the window is smaller than the canvas, so that no line
// and no stroke is lost (picture_scale.h). The window is at least 320 x 240.
// The colours are the exact EGA levels of palette.h, or its high-contrast
// palette where that is asked for. While a line is edited
// the cursor mark blinks over its cell: the bottom two pixel rows in
// overwrite mode, the lower half in insert mode, in the current colour.
// A present draws only the cells the model changed and the cells the mark
// left and stands on, and a blink only the mark's cell; between blinks the
// window waits for an event without waking.
//
// Keys come from the window's key and text events: printable ASCII as
// typed, the editor's named keys by their keys, Ctrl+letter as the terminal
// would send it (Ctrl+C and Ctrl+Break end the run, any other control key is
// refused). F11 and Alt+Enter switch full screen on and off and are no key
// of the program; other keys that produce nothing (function keys, Page Up,
// Shift alone) are ignored.
//
// The beep is BeepSound's (beep_sound.h); a run of refused keys rings once
// (core/bell_rate.h). Closing the window ends the run at
// once with status 0. After a normal end the window stays on the last
// screen, its title saying so, until a key is pressed or it is closed.
#pragma once

#include <memory>
#include <string>

#include "core/presentation.h"
#include "pixels/palette.h"

namespace term {

class WindowPresentation final : public Presentation {
 public:
  // A window on the desktop the environment names (DISPLAY or
  // WAYLAND_DISPLAY), through SDL's X11 or Wayland driver alone: a driver
  // that shows nobody a window (offscreen, dummy), which SDL falls back to
  // where no server answers, is never taken, also where SDL_VIDEODRIVER
  // asks for it. nullptr when the environment names no desktop, or when no
  // window opens there; then `why_not`, where given, tells why in one line
  // (empty when no desktop is named at all). `title` is the window's title;
  // the colours are those of `contrast`'s palette.
  static std::unique_ptr<WindowPresentation> open(const std::string& title,
                                                  std::string* why_not = nullptr,
                                                  Contrast contrast = Contrast::normal);
  ~WindowPresentation() override;
  WindowPresentation(const WindowPresentation&) = delete;
  WindowPresentation& operator=(const WindowPresentation&) = delete;

  // Both throw DisplayClosed{0} once the window has been closed.
  void present(const ScreenModel& model) override;
  Key read_key() override;
  // Takes the window's events without waiting: a Ctrl+C among the keys, or
  // the window closed, is the answer.
  bool break_pressed() override;
  void beep() override;
  void settle_and_discard_keys() override;
  // Waits for a key or the window's closing, the title ending in
  // " - koniec, stlac klaves".
  void hold_last_screen() override;
  // Closes the window.
  void restore() override;

  struct State;

 private:
  explicit WindowPresentation(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace term
