// SPDX-License-Identifier: MIT
// Whole runs of the ploughing-set cost comparison from typed keys
// (program_run.h).
#include <cstddef>
#include <cstdint>

#include "comparison.h"
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::run_program(data, size, plowcost::run_comparison);
  return 0;
}
