// SPDX-License-Identifier: MIT
// Keys by the names the test tools take them in: a key code as
// key_code_name spells it ("ctrl_left"), "character X" for the character X,
// and on a command line "=TEXT" for the characters of TEXT.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/key.h"

namespace key_names {

// The key `name` names; throws std::runtime_error when it names none.
inline term::Key key_named(std::string_view name) {
  constexpr std::string_view character = "character ";
  if (name.size() == character.size() + 1 && name.starts_with(character)) {
    return term::Key::character(name.back());
  }
  for (int code = 0; code <= static_cast<int>(term::KeyCode::ignored); ++code) {
    if (term::key_code_name(static_cast<term::KeyCode>(code)) == name) {
      return term::Key::of(static_cast<term::KeyCode>(code));
    }
  }
  throw std::runtime_error("no key is named \"" + std::string(name) + "\"");
}

// The keys of command-line words: "=TEXT" is the characters of TEXT (none
// for "="), any other word one key by its name.
inline std::vector<term::Key> keys_of_words(const std::vector<std::string>& words) {
  std::vector<term::Key> keys;
  for (const std::string& word : words) {
    if (word.starts_with('=')) {
      for (const char c : std::string_view(word).substr(1)) keys.push_back(term::Key::character(c));
    } else {
      keys.push_back(key_named(word));
    }
  }
  return keys;
}

}  // namespace key_names
