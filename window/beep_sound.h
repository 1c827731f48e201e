// SPDX-License-Identifier: MIT
// The window's beep: a short square wave on the default audio device.
//
// Looking for an audio device can take a tenth of a second, so it is done
// once, at the first call of open() or play(), whichever comes first: the
// window calls open() when the program first waits for a key, after its
// first screen is shown. Where no device can be opened there is no beep and
// no error.
#pragma once

#include <cstdint>
#include <vector>

#include "window/sdl_library.h"

namespace term {

class BeepSound {
 public:
  BeepSound() = default;
  ~BeepSound() { close(); }
  BeepSound(const BeepSound&) = delete;
  BeepSound& operator=(const BeepSound&) = delete;

  // Looks for the device the first time; does nothing after that.
  void open();
  // Sounds the beep, cutting short the one still sounding.
  void play();
  // Lets the device rest once the last beep has sounded.
  void pause_when_done();
  // Closes the device; nothing sounds after this.
  void close();

 private:
  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> wave_;
};

}  // namespace term
