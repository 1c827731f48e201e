// SPDX-License-Identifier: MIT
// The 28 input values: their prompts in the order of entry, the built-in
// values of the two named sets (tractor Z-16245 with the plough AGRONOM ROTO
// 535, tractor Z-6245 with the plough Privat ROTO 330), and the price C1 with
// its range test.
#include <array>
#include <optional>
#include <string_view>

#include "comparison.h"
#include "core/terminal.h"

namespace plowcost {

using term::input_number;
using term::line_end;
using term::print_text;

namespace {

// The K and G prompts are the same for all four machines; the U2 prompt has
// two blanks before "V %".
const std::array<InputValue, 28> input_values{{
    {"A1", "ZADAJ % ROCNEHO ODPISU A1", &CostModel::A1, 12.5f},
    {"U1", "ZADAJ UROKOVU MIERU U1 V %", &CostModel::U1, 17.0f},
    {"K1", "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &CostModel::K1, 1.0f},
    {"C1", "ZADAJ NADOBUD. CENU MP C1", &CostModel::C1, std::nullopt},
    {"G1", "ZADAJ % PODIEL PRACE STROJA PRI ORBE", &CostModel::G1, 25.0f},
    {"A2", "ZADAJ % ROCNEHO ODPISU A2", &CostModel::A2, 10.0f},
    {"U2", "ZADAJ UROKOVU MIERU U2  V %", &CostModel::U2, 17.0f},
    {"K2", "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &CostModel::K2, 1.0f},
    {"C2", "ZADAJ NADOBUD. CENU MP C2", &CostModel::C2, 202025.0f},
    {"G2", "ZADAJ % PODIEL PRACE STROJA PRI ORBE", &CostModel::G2, 100.0f},
    {"A3", "ZADAJ % ROCNEHO ODPISU A3", &CostModel::A3, 12.5f},
    {"U3", "ZADAJ UROKOVU MIERU U3 V %", &CostModel::U3, 17.0f},
    {"K3", "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &CostModel::K3, 1.0f},
    {"C3", "ZADAJ NADOBUD. CENU MP C3", &CostModel::C3, 424553.0f},
    {"G3", "ZADAJ % PODIEL PRACE STROJA PRI ORBE", &CostModel::G3, 25.0f},
    {"A4", "ZADAJ % ROCNEHO ODPISU A4", &CostModel::A4, 10.0f},
    {"U4", "ZADAJ UROKOVU MIERU U4 V %", &CostModel::U4, 17.0f},
    {"K4", "ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &CostModel::K4, 1.0f},
    {"C4", "ZADAJ NADOBUD. CENU MP C4", &CostModel::C4, 92385.0f},
    {"G4", "ZADAJ % PODIEL PRACE STROJA PRI ORBE", &CostModel::G4, 100.0f},
    {"Z1", "ZADAJ NAKLADY NA PRACOVNU SILU Z1", &CostModel::Z1, 45.0f},
    {"O1", "ZADAJ NAKLADY NA OPRAVY O1", &CostModel::O1, 93.0f},
    {"P1", "ZADAJ NAKLADY NA PHM P1", &CostModel::P1, 311.0f},
    {"Z2", "ZADAJ NAKLADY NA PRACOVNU SILU Z2", &CostModel::Z2, 40.0f},
    {"O2", "ZADAJ NAKLADY NA OPRAVY O2", &CostModel::O2, 87.0f},
    {"P2", "ZADAJ NAKLADY NA PHM P2", &CostModel::P2, 291.0f},
    {"W1", "ZADAJ HODINOVU VYKONNOST 1.SUPRAVY W1", &CostModel::W1, 0.95f},
    {"W2", "ZADAJ HODINOVU VYKONNOST 2.SUPRAVY W2", &CostModel::W2, 0.44f},
}};

}  // namespace

void load_built_in_sets(CostModel& m) {
  for (const InputValue& v : input_values) {
    if (v.built_in) m.*v.value = *v.built_in;
  }
}

std::span<const InputValue> input_values_in_order() {
  return input_values;
}

void ask_typed_data(CostModel& m) {
  // Taken as typed: zero, negative and fractional values alike.
  for (const InputValue& v : input_values) {
    print_text(v.prompt, line_end);
    m.*v.value = input_number();
  }
}

void ask_c1_price(CostModel& m) {
  // The bounds hold for the stored float: a typed 950000.01 is 950000.
  for (;;) {
    print_text("ZADAJ NADOBUDACIU CENU MP C1=", line_end);
    m.C1 = input_number();
    if (m.C1 < c1_lowest) continue;
    if (m.C1 > c1_highest) continue;
    return;
  }
}

}  // namespace plowcost
