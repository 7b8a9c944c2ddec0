// Unit conversion and display formatting of one value, as every text box and result column does.
#include <benchmark/benchmark.h>

#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"

namespace {

// Rebuilds the shared table from nothing, so a conversion benchmark gives the same figure whether
// it runs first, last or alone.
void FillTable() {
  auto& t = trelm::ProgramGlobals.UnitTable;
  t.ReDim({{-1, 1}, {0, 46}});
  for (int q = 0; q <= 46; ++q) {
    t(-1, q) = {"SI", 1, ""};
    t(0, q) = {"k", 1000, "0.0"};
    t(1, q) = {"imp", 6894.757f, ""};
  }
  // Has to follow the loop, which would otherwise replace these three labels with SI, k and imp.
  t(-1, 1).Label = "°C";
  t(0, 1).Label = "°C";
  t(1, 1).Label = "°F";
}

void BM_UnitCoversionByFactor(benchmark::State& state) {
  FillTable();
  vb::Single v = 250000;
  for (auto _ : state) benchmark::DoNotOptimize(trelm::UnitCoversion(v, -1, 1, trelm::UnitQuantity::Pressure));
}
BENCHMARK(BM_UnitCoversionByFactor);

// 20 °C is 68 °F, an offset as well as a factor, so the table's factor alone cannot give this
// result.
void BM_UnitCoversionTemperature(benchmark::State& state) {
  FillTable();
  vb::Single v = 20;
  for (auto _ : state) benchmark::DoNotOptimize(trelm::UnitCoversion(v, -1, 1, trelm::UnitQuantity::Temperature));
}
BENCHMARK(BM_UnitCoversionTemperature);

// The separator is global state that FillTable leaves alone, so it is set here, before the timed
// loop.
void BM_FormatForDisplayAutomatic(benchmark::State& state) {
  trelm::ProgramGlobals.DecimalSeparator = ".";
  for (auto _ : state) benchmark::DoNotOptimize(trelm::FormatForDisplay(12.345f, ""));
}
BENCHMARK(BM_FormatForDisplayAutomatic);

}  // namespace
