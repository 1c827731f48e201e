// SPDX-License-Identifier: MIT
// A scenario's answers replayed: each answer's characters as typed keys,
// then Enter, for line input to take ahead of the keyboard
// (RunSettings::typed_ahead). When the last answer is given, the keyboard
// answers the next question.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/answers.h"

namespace scenario {

class Replay final : public term::KeySource {
 public:
  explicit Replay(std::vector<std::string> answers) : answers_(std::move(answers)) {}

  std::optional<term::Key> next_key() override;

  // How many answers have been given whole, their Enter included.
  std::size_t answers_given() const { return next_; }
  bool finished() const { return next_ == answers_.size(); }

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;   // the answer being typed
  std::size_t typed_ = 0;  // its characters given so far
};

}  // namespace scenario
