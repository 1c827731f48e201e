// SPDX-License-Identifier: MIT
// What the software Extended costs: one whole complex table of the planner
// (15 rows) and one whole cost table of the comparison, with the software
// type and with the machine's long double, side by side in one run. Before
// measuring it checks that both give the same bits.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "catalogue.h"
#include "comparison.h"
#include "table_runs.h"

extern "C" void long_double_complex_table(const obilniny::Composition*, table_runs::ComplexTable*);
extern "C" void long_double_cost_table(table_runs::CostTable*);

namespace {

// E-514, S 706, H 4800 over 5 km.
obilniny::Composition composition() {
  return {obilniny::combines[1], obilniny::vehicles[1], obilniny::straw_sets[1], 5.0f};
}

// The built-in sets with C1 = 500000.
table_runs::CostTable built_in_table() {
  table_runs::CostTable t;
  plowcost::load_built_in_sets(t.model);
  t.model.C1 = 500000.0f;
  return t;
}

void software_complex_table(benchmark::State& state) {
  const obilniny::Composition c = composition();
  table_runs::ComplexTable rows;
  for (auto _ : state) {
    table_runs::complex_table(c, rows);
    benchmark::DoNotOptimize(rows);
  }
}

void long_double_complex(benchmark::State& state) {
  const obilniny::Composition c = composition();
  table_runs::ComplexTable rows;
  for (auto _ : state) {
    long_double_complex_table(&c, &rows);
    benchmark::DoNotOptimize(rows);
  }
}

void software_cost_table(benchmark::State& state) {
  for (auto _ : state) {
    table_runs::CostTable t = built_in_table();
    table_runs::cost_table(t);
    benchmark::DoNotOptimize(t);
  }
}

void long_double_cost(benchmark::State& state) {
  for (auto _ : state) {
    table_runs::CostTable t = built_in_table();
    long_double_cost_table(&t);
    benchmark::DoNotOptimize(t);
  }
}

BENCHMARK(software_complex_table);
BENCHMARK(long_double_complex);
BENCHMARK(software_cost_table);
BENCHMARK(long_double_cost);

// The same bits in every value (the tables hold floats and nothing else).
template <typename T>
bool same_bits(const T& a, const T& b) {
  std::array<unsigned char, sizeof(T)> bytes_a{}, bytes_b{};
  std::memcpy(bytes_a.data(), &a, sizeof(T));
  std::memcpy(bytes_b.data(), &b, sizeof(T));
  return bytes_a == bytes_b;
}

bool both_types_agree() {
  const obilniny::Composition c = composition();
  table_runs::ComplexTable soft{}, native{};
  table_runs::complex_table(c, soft);
  long_double_complex_table(&c, &native);
  table_runs::CostTable soft_costs = built_in_table(), native_costs = built_in_table();
  table_runs::cost_table(soft_costs);
  long_double_cost_table(&native_costs);
  return same_bits(soft, native) && same_bits(soft_costs, native_costs);
}

}  // namespace

int main(int argc, char** argv) {
  if (!both_types_agree()) {
    std::fputs("extended_speed: the software type and long double give other numbers\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
