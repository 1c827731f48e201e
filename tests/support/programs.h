// SPDX-License-Identifier: MIT
// Both programs by the names they are started with, for the tools that run
// one of them on the scripted presentation.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "comparison.h"
#include "planner.h"

namespace test_programs {

// The program called `name`; nullptr when there is none.
inline const std::function<void()>* named(const std::string& name) {
  static const std::map<std::string, std::function<void()>> programs = {
      {"obilniny", obilniny::run_planner},
      {"plowcost", plowcost::run_comparison},
  };
  const auto found = programs.find(name);
  return found == programs.end() ? nullptr : &found->second;
}

}  // namespace test_programs
