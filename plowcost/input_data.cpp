// The 28 input values: their prompts in the order of entry, the built-in
// values of the two named sets (tractor Z-16245 with the plough AGRONOM ROTO
// 535, tractor Z-6245 with the plough Privat ROTO 330), and the price C1 with
// its range test.
#include <array>
#include <optional>
#include <string_view>

#include "comparison.h"
#include "terminal.h"

namespace plowcost {

using term::input_number;
using term::line_end;
using term::print_text;

namespace {

struct InputValue {
  std::string_view prompt;
  Single Comparison::*value;
  std::optional<Single> built_in;  // C1 has none: it is always asked for
};

// The K and G prompts are the same for all four machines; the U2 prompt has
// two blanks before "V %".
const std::array<InputValue, 28> input_values{{
    {"ZADAJ % ROCNEHO ODPISU A1", &Comparison::A1, 12.5f},
    {"ZADAJ UROKOVU MIERU U1 V %", &Comparison::U1, 17.0f},
    {"ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &Comparison::K1, 1.0f},
    {"ZADAJ NADOBUD. CENU MP C1", &Comparison::C1, std::nullopt},
    {"ZADAJ % PODIEL PRACE STROJA PRI ORBE", &Comparison::G1, 25.0f},
    {"ZADAJ % ROCNEHO ODPISU A2", &Comparison::A2, 10.0f},
    {"ZADAJ UROKOVU MIERU U2  V %", &Comparison::U2, 17.0f},
    {"ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &Comparison::K2, 1.0f},
    {"ZADAJ NADOBUD. CENU MP C2", &Comparison::C2, 202025.0f},
    {"ZADAJ % PODIEL PRACE STROJA PRI ORBE", &Comparison::G2, 100.0f},
    {"ZADAJ % ROCNEHO ODPISU A3", &Comparison::A3, 12.5f},
    {"ZADAJ UROKOVU MIERU U3 V %", &Comparison::U3, 17.0f},
    {"ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &Comparison::K3, 1.0f},
    {"ZADAJ NADOBUD. CENU MP C3", &Comparison::C3, 424553.0f},
    {"ZADAJ % PODIEL PRACE STROJA PRI ORBE", &Comparison::G3, 25.0f},
    {"ZADAJ % ROCNEHO ODPISU A4", &Comparison::A4, 10.0f},
    {"ZADAJ UROKOVU MIERU U4 V %", &Comparison::U4, 17.0f},
    {"ZADAJ KONSTANTU ROCNYCH POPLATKOV V %", &Comparison::K4, 1.0f},
    {"ZADAJ NADOBUD. CENU MP C4", &Comparison::C4, 92385.0f},
    {"ZADAJ % PODIEL PRACE STROJA PRI ORBE", &Comparison::G4, 100.0f},
    {"ZADAJ NAKLADY NA PRACOVNU SILU Z1", &Comparison::Z1, 45.0f},
    {"ZADAJ NAKLADY NA OPRAVY O1", &Comparison::O1, 93.0f},
    {"ZADAJ NAKLADY NA PHM P1", &Comparison::P1, 311.0f},
    {"ZADAJ NAKLADY NA PRACOVNU SILU Z2", &Comparison::Z2, 40.0f},
    {"ZADAJ NAKLADY NA OPRAVY O2", &Comparison::O2, 87.0f},
    {"ZADAJ NAKLADY NA PHM P2", &Comparison::P2, 291.0f},
    {"ZADAJ HODINOVU VYKONNOST 1.SUPRAVY W1", &Comparison::W1, 0.95f},
    {"ZADAJ HODINOVU VYKONNOST 2.SUPRAVY W2", &Comparison::W2, 0.44f},
}};

}  // namespace

void load_built_in_sets(Comparison& c) {
  for (const InputValue& v : input_values) {
    if (v.built_in) c.*v.value = *v.built_in;
  }
}

void ask_typed_data(Comparison& c) {
  // Taken as typed: zero, negative and fractional values alike.
  for (const InputValue& v : input_values) {
    print_text(v.prompt, line_end);
    c.*v.value = input_number();
  }
}

void ask_c1_price(Comparison& c) {
  // The bounds hold for the stored float: a typed 950000.01 is 950000.
  for (;;) {
    print_text("ZADAJ NADOBUDACIU CENU MP C1=", line_end);
    c.C1 = input_number();
    if (c.C1 < 200000.0f) continue;
    if (c.C1 > 950000.0f) continue;
    return;
  }
}

}  // namespace plowcost
