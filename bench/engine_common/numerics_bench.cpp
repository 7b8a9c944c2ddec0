// The shared numerics are called thousands of times per rating; these measure one call each on the
// paths a rating takes (formula paths, table interpolation, warning formatting).
#include <benchmark/benchmark.h>

#include <string>

#include "CorrectionFactorReference.h"
#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mUtility.h"

namespace {

// Runs the shared reference case rather than a copy of it, so the figure here and the one the
// rating benchmarks divide by come from the same call and inputs.
void BM_TFactorOneShell(benchmark::State& state) { enginebench::TimeCorrectionFactorOneShell(state); }
BENCHMARK(BM_TFactorOneShell);

// Water from 0 to 60 degC against 100 to 80 degC: the cold outlet stays 20 degrees below the hot
// outlet, so the temperatures do not cross.
void BM_TFactorTwoShells(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  for (auto _ : state) benchmark::DoNotOptimize(st::Get_TFactor(3, 0, 60, 100, 80, lngErr, sErrMsg));
}
BENCHMARK(BM_TFactorTwoShells);

void BM_ThermalEfficiency(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  // The argument picks the arrangement, 0 or 1, and each is registered as its own run and reported
  // separately.
  const auto arrangement = static_cast<vb::Integer>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(st::Get_ThermalEfficiency(0.6, 1.3, arrangement, true, sErrMsg, lngErr));
}
BENCHMARK(BM_ThermalEfficiency)->Arg(0)->Arg(1);

void BM_ExpansionLossFromTable(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  // The inputs are the same on each pass, so the figure is for one repeated lookup with warm
  // caches, not for a spread of table positions.
  for (auto _ : state) benchmark::DoNotOptimize(st::Get_KE(1250, 0.34, lngErr, sErrMsg));
}
BENCHMARK(BM_ExpansionLossFromTable);

void BM_ContractionLossFromTable(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  for (auto _ : state) benchmark::DoNotOptimize(st::Get_KE_OUT(500, 0.62, lngErr, sErrMsg));
}
BENCHMARK(BM_ContractionLossFromTable);

void BM_HeatFluxCorrection(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  for (auto _ : state) benchmark::DoNotOptimize(st::CalculateK_Corr(8.5f, 1.13, 1.0f, 5000, lngErr, sErrMsg));
}
BENCHMARK(BM_HeatFluxCorrection);

void BM_EvaporatingTemperatureFromLMTD(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(st::Get_TevapFromLMTD(10000, 2000, 12, 7, 0, 1.5, true));
}
BENCHMARK(BM_EvaporatingTemperatureFromLMTD);

// A check that writes a warning entry: the formatting cost of a warning list.
void BM_LimitCheckWithWarning(benchmark::State& state) {
  for (auto _ : state) {
    // Declared inside the loop, unlike in the cases above, so each pass starts with no error and
    // an empty text; otherwise entries could pile up and later passes would time a longer string.
    vb::Long lngErr = 0;
    std::string sErrMsg;
    // The value 0.99e-5 lies 1 % under the lower limit of 1e-5, which is what sends the check down
    // its warning path.
    st::CheckLimitsMinMax(0.99e-5, 1e-5, 5e-4, lngErr, sErrMsg, false);
    benchmark::DoNotOptimize(sErrMsg);
  }
}
BENCHMARK(BM_LimitCheckWithWarning);

}  // namespace
