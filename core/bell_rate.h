// SPDX-License-Identifier: MIT
// When a presentation's beep sounds. Every refused key asks for a beep, and
// a run of them (a long text pasted into a full answer, a key held down)
// would ring once per key: 99,745 times for a paste of 100,000 characters.
// A beep asked for within `quiet` of the one asked for before it is silent,
// so that a run of refused keys rings once, at its start, and no two beeps
// sound less than `quiet` apart.
#pragma once

#include <chrono>

namespace term {

class BellRate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds quiet{200};

  // Whether a beep asked for at `now` sounds.
  bool rings(Clock::time_point now) {
    const bool ring = !asked_ || now - last_asked_ >= quiet;
    asked_ = true;
    last_asked_ = now;
    return ring;
  }

 private:
  bool asked_ = false;
  Clock::time_point last_asked_{};
};

}  // namespace term
