// SPDX-License-Identifier: MIT
// The long run of the extended type's comparison with the machine's own
// 80-bit long double (the test suite runs a few million operations):
//
//   build/bench/extended_check [OPERATIONS [SEED]]
//
// prints the operations compared, the mismatches, the first of them with
// its seed and operation number, and the rate.
#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "../tests/extended_reference.h"

int main(int argc, char** argv) {
#if LDBL_MANT_DIG == 64
  const std::uint64_t operations = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200'000'000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const auto start = std::chrono::steady_clock::now();
  const extended_check::ReferenceRun run = extended_check::compare_with_native(seed, operations);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%llu operations, %llu mismatches, %.1f million a second\n",
              static_cast<unsigned long long>(run.operations),
              static_cast<unsigned long long>(run.mismatches),
              static_cast<double>(run.operations) / took.count() / 1e6);
  if (run.mismatches != 0) std::printf("first: %s\n", run.first_mismatch.c_str());
  return run.mismatches == 0 ? 0 : 1;
#else
  (void)argc;
  (void)argv;
  std::puts("this machine's long double is not the 80-bit extended type: nothing to compare");
  return 0;
#endif
}
