// SPDX-License-Identifier: MIT
// The line editor of line input: one line of at most 255 characters, an edit
// position and a mode (overwrite or insert). Each operation is a small
// function over the edit state, so the editor is tested without a screen;
// line input shows the state after every key.
#pragma once

#include <cstddef>
#include <string>

#include "core/key.h"

namespace term {

struct EditState {
  static constexpr std::size_t max_length = 255;

  std::string line;
  std::size_t pos = 0;
  bool insert = false;
};

enum class EditOutcome {
  editing,           // the key was taken (or ignored); go on editing
  refused,           // the key was refused: beep
  done,              // Enter: the line is accepted as shown
  break_run,         // Ctrl+C: the run ends
  toggle_key_guide,  // Ctrl+T: the key guide on row 25 goes on or off
};

EditOutcome apply_key(EditState& state, const Key& key);

}  // namespace term
