// SPDX-License-Identifier: MIT
// The screens the end-to-end tests wait for, each named once for all of
// them in the fixture screens.txt: a line holds a name and, after one blank,
// a text the screen shows on one of its rows (to the end of the line, its
// blanks included). A test names the screen it waits for; the text it
// stands for is the fixture's, and whether a run reaches it is seen on the
// scripted presentation before any real program is waited for.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/screen_model.h"

namespace named_screens {

// Every name of the fixture with its text.
inline const std::map<std::string, std::string, std::less<>>& all() {
  static const std::map<std::string, std::string, std::less<>> screens = [] {
    const std::string path = AGROMACH_FIXTURES "/screens.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the named screens in " + path);
    std::map<std::string, std::string, std::less<>> read;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line.starts_with('#')) continue;
      const std::size_t blank = line.find(' ');
      const std::string name = line.substr(0, blank);
      std::string problem;
      if (blank == std::string::npos || blank + 1 == line.size()) {
        problem = ": no text for \"";
      } else if (!read.emplace(name, line.substr(blank + 1)).second) {
        problem = ": twice the name \"";
      }
      if (!problem.empty()) {
        problem.insert(0, path);
        problem += name;
        problem += '"';
        throw std::runtime_error(problem);
      }
    }
    return read;
  }();
  return screens;
}

// The text of the screen `name`; throws std::runtime_error when the fixture
// names no such screen.
inline const std::string& text_of(std::string_view name) {
  const auto found = all().find(name);
  if (found == all().end()) {
    throw std::runtime_error("screens.txt names no screen \"" + std::string(name) + "\"");
  }
  return found->second;
}

// Whether a row of `model` holds `text`.
inline bool shows(const term::ScreenModel& model, std::string_view text) {
  for (int row = 1; row <= term::ScreenModel::rows; ++row) {
    if (model.row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace named_screens
