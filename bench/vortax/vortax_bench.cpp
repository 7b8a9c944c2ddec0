// Targets: a saturated-property call by name below 1 microsecond, and through the engines' path
// (the calculator's declared interface, as the engines call it) below 60 ns; reading the data file
// below 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "com/object.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mVortax.h"
#include "vb/types.h"
#include "vortax/FluidData.h"

namespace {

const std::filesystem::path kProgram = TRELM_PROGRAM_DIR;

struct Objects {
  st::VortaxObjects o = st::CreateVortaxObjects(kProgram);
  std::string err;
  Objects(vb::Long code) {
    std::string folder = st::VortaxWorkingFolder(kProgram).string();
    com::Call(o.setting, "SetPhysPropWorkingFolder", folder);
    vb::Integer side = 2;
    vb::Single conc = 0;
    com::Call(o.setting, "SetPhysPropFluid", side, code, conc);
  }
};

// Saturated liquid density at a temperature, as the property sets ask it (arguments by reference).
void SaturatedByTemperature(benchmark::State& state) {
  Objects c(81);
  vb::Long code = 2;
  vb::Single t = -7.3f, p = vb::NotAvailable;
  vb::Integer st = 0, side = 2;
  for (auto _ : state) {
    t = t > 40 ? -7.3f : t + 0.37f;
    benchmark::DoNotOptimize(com::Call(c.o.calculator, "GetPhysProp", code, t, p, st, side, c.err).ToDouble());
  }
}
BENCHMARK(SaturatedByTemperature);

// Saturated vapour enthalpy at a pressure of a blend: includes the inversion of the dew line.
void SaturatedByPressure(benchmark::State& state) {
  Objects c(1004);
  vb::Long code = 13;
  vb::Single t = vb::NotAvailable, p = 3.1e5f;
  vb::Integer st = 1, side = 2;
  for (auto _ : state) {
    p = p > 1.5e6f ? 3.1e5f : p * 1.013f;
    benchmark::DoNotOptimize(com::Call(c.o.calculator, "GetPhysProp", code, t, p, st, side, c.err).ToDouble());
  }
}
BENCHMARK(SaturatedByPressure);

// Dew temperature of a blend at a pressure and its dew pressure at a temperature (codes 1 and 0, the
// saturation line and its inversion, which the engines ask first in every property set).
void SaturationLineOfABlend(benchmark::State& state) {
  Objects c(5131);  // R448A
  vb::Long tCode = 1, pCode = 0;
  vb::Single t = 10, p = 3.1e5f, na = vb::NotAvailable;
  vb::Integer st = 1, side = 2;
  for (auto _ : state) {
    p = p > 3.0e6f ? 3.1e5f : p * 1.013f;
    t = t > 70 ? -40.0f : t + 0.37f;
    benchmark::DoNotOptimize(com::Call(c.o.calculator, "GetPhysProp", tCode, na, p, st, side, c.err).ToDouble());
    benchmark::DoNotOptimize(com::Call(c.o.calculator, "GetPhysProp", pCode, t, na, st, side, c.err).ToDouble());
  }
}
BENCHMARK(SaturationLineOfABlend);

// Superheated vapour density at (T, p).
void Superheated(benchmark::State& state) {
  Objects c(81);
  vb::Long code = 3;
  vb::Single t = 12, p = 2.9e5f;
  vb::Integer st = 1, side = 2;
  for (auto _ : state) {
    t = t > 60 ? 12.0f : t + 0.7f;
    benchmark::DoNotOptimize(com::Call(c.o.calculator, "GetPhysProp", code, t, p, st, side, c.err).ToDouble());
  }
}
BENCHMARK(Superheated);

// The same look-ups as the engines make them: st::GetPhysProp on the thread's objects, which calls
// the calculator through its declared interface.
void EnginesPath(benchmark::State& state, vb::Long fluid, st::PhysPropCode code, bool byPressure) {
  Objects c(fluid);
  st::EngineObjects g;
  g.oPhysPropCalculator = c.o.calculator;
  g.oPhysPropSetting = c.o.setting;
  double t = -7.3, p = 3.1e5;
  for (auto _ : state) {
    if (byPressure) {
      p = p > 1.5e6 ? 3.1e5 : p * 1.013;
      benchmark::DoNotOptimize(st::GetPhysProp(g, code, vb::NotAvailableDbl, p, st::kVapourState, st::kTubeSide));
    } else {
      t = t > 40 ? -7.3 : t + 0.37;
      benchmark::DoNotOptimize(st::GetPhysProp(g, code, t, vb::NotAvailableDbl, st::kLiquidState, st::kTubeSide));
    }
  }
}
void EnginesPath_SaturatedByTemperature(benchmark::State& state) {
  EnginesPath(state, 81, st::PhysPropCode::DensityLiq, false);
}
BENCHMARK(EnginesPath_SaturatedByTemperature);
void EnginesPath_SaturatedByPressure(benchmark::State& state) {
  EnginesPath(state, 1004, st::PhysPropCode::EnthalpyVap, true);
}
BENCHMARK(EnginesPath_SaturatedByPressure);

// Reading and checking the whole data file.
void LoadDataFile(benchmark::State& state) {
  const auto file = st::VortaxWorkingFolder(kProgram) / "Fl_data.bnr";
  for (auto _ : state) benchmark::DoNotOptimize(vortax::ReadDataFile(file).fluids.size());
}
BENCHMARK(LoadDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
