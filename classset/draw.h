// SPDX-License-Identifier: MIT
// The variation of a class set: which of a value's possible answers a
// student gets. The draw depends on the class file's seed, the student's
// identifier and the value's name alone, so that the same file always gives
// the same cases, a student's case can be made again without the others,
// and adding a student or a value changes no other draw.
#pragma once

#include <cstdint>
#include <string_view>

namespace classset {

// A whole number from 0 to count - 1 (count at least 1), each equally
// likely over many identifiers. The bytes of the three texts seed the
// standard Mersenne twister through std::seed_seq, both of which the C++
// standard defines to the bit, so every platform draws the same.
std::uint64_t draw_index(std::string_view seed, std::string_view identifier,
                         std::string_view value_name, std::uint64_t count);

}  // namespace classset
