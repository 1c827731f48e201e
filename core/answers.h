// SPDX-License-Identifier: MIT
// Answers that come from elsewhere than the keyboard, and answers told to
// whoever keeps them. An answer is the line typed at a key wait of line
// input: the keys of a replayed answer go through the same editor and the
// same conversion as typed keys, "Redo from start" included, and every
// answer is told when its Enter is taken, whichever way its keys came.
#pragma once

#include <optional>
#include <string>

#include "core/key.h"
#include "core/screen_model.h"

namespace term {

// Keys typed ahead of the keyboard, such as the answers of a replayed
// scenario. Line input takes each key from here while there is one, and
// from the presentation after; the screen is presented before each key all
// the same, so that every presentation shows what a typed run shows.
class KeySource {
 public:
  // The next key, or nothing once there is none left.
  virtual std::optional<Key> next_key() = 0;

 protected:
  KeySource() = default;
  KeySource(const KeySource&) = default;
  KeySource& operator=(const KeySource&) = default;
  ~KeySource() = default;
};

// One answer as it was given.
struct Answer {
  // The question as the screen showed it at the prompt: the text before the
  // prompt on its row, or else the nearest row above that holds anything
  // (after "Redo from start", that line); without trailing blanks.
  std::string question;
  // The line as the editor held it at Enter: printable ASCII, at most 255
  // characters, empty for an Enter alone.
  std::string line;
};

// The question of the prompt about to be written at the screen's cursor.
std::string question_at_cursor(const ScreenModel& screen);

}  // namespace term
