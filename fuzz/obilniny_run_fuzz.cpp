// SPDX-License-Identifier: MIT
// Whole runs of the harvest-line planner from typed keys (program_run.h).
#include <cstddef>
#include <cstdint>

#include "planner.h"
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::run_program(data, size, obilniny::run_planner);
  return 0;
}
