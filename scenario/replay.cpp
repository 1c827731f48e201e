// SPDX-License-Identifier: MIT
#include "scenario/replay.h"

namespace scenario {

// Turns stored answers into keys one call at a time; an empty answer gives just Enter, then
// nullopt follows.
std::optional<term::Key> Replay::next_key() {
  if (finished()) return std::nullopt;
  const std::string& answer = answers_[next_];
  if (typed_ < answer.size()) return term::Key::character(answer[typed_++]);
  ++next_;
  typed_ = 0;
  return term::Key::of(term::KeyCode::enter);
}

}  // namespace scenario
