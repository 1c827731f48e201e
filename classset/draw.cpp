// SPDX-License-Identifier: MIT
#include "classset/draw.h"

#include <limits>
#include <random>
#include <vector>

namespace classset {

std::uint64_t draw_index(std::string_view seed, std::string_view identifier,
                         std::string_view value_name, std::uint64_t count) {
  // Each text ends in a byte that none of them holds, so that "a" + "bc"
  // and "ab" + "c" seed differently.
  std::vector<std::uint32_t> bytes;
  for (const std::string_view text : {seed, identifier, value_name}) {
    for (const char c : text) bytes.push_back(static_cast<unsigned char>(c));
    bytes.push_back(0x100);
  }
  std::seed_seq sequence(bytes.begin(), bytes.end());
  std::mt19937_64 generator(sequence);
  // The draws below 2^64 mod count are thrown away, so that every index
  // stands for as many draws as every other.
  const std::uint64_t uneven = (std::numeric_limits<std::uint64_t>::max() - count + 1) % count;
  for (;;) {
    const std::uint64_t drawn = generator();
    if (drawn >= uneven) return drawn % count;
  }
}

}  // namespace classset
