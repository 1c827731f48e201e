// SPDX-License-Identifier: MIT
#include "catalogue.h"

namespace obilniny {

namespace {

// The choice is compared as a float with each row number, counted from 1, and not turned into an
// index: 2 gives rows[1], while 0, 2.5 or N + 1 give nullptr.
template <typename Row, std::size_t N>
const Row* pick(const std::array<Row, N>& rows, Single choice) {
  for (std::size_t i = 0; i < N; ++i) {
    if (choice == static_cast<Single>(i + 1)) return &rows[i];
  }
  return nullptr;
}

}  // namespace

const CombineType* combine_type(Single choice) {
  return pick(combines, choice);
}
const VehicleType* vehicle_type(Single choice) {
  return pick(vehicles, choice);
}
const StrawSetType* straw_set_type(Single choice) {
  return pick(straw_sets, choice);
}

}  // namespace obilniny
