// SPDX-License-Identifier: MIT
// Keys in gtest's messages by their names ("ctrl_left", "character 'a'")
// instead of a dump of their bytes.
#pragma once

#include <ostream>

#include "core/key.h"

namespace term {

inline void PrintTo(const Key& key, std::ostream* os) {
  *os << key_code_name(key.code);
  if (key.code == KeyCode::character) *os << " '" << key.ch << "'";
}

}  // namespace term
