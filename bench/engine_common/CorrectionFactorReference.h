#pragma once
// The fixed cheap reference of the engine benchmarks: one correction factor F of a one-shell
// exchanger (water 0 to 50 degC against 100 to 75 degC). The rating benchmarks quote their cost as a
// multiple of it, so that figures taken on different machines compare.
#include <benchmark/benchmark.h>

#include <string>

#include "engine_common/ST_mFTE.h"

namespace enginebench {

inline void TimeCorrectionFactorOneShell(benchmark::State& state) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  double t2 = 50;
  for (auto _ : state) {
    benchmark::DoNotOptimize(st::Get_TFactor(1, 0, t2, 100, 75, lngErr, sErrMsg));
    benchmark::ClobberMemory();
  }
}

}  // namespace enginebench
