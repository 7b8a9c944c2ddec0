// Targets: a saturated-property call through the object interface below 1 microsecond; reading the
// data file below 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "com/object.h"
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

// Reading and checking the whole data file.
void LoadDataFile(benchmark::State& state) {
  const auto file = st::VortaxWorkingFolder(kProgram) / "Fl_data.bnr";
  for (auto _ : state) benchmark::DoNotOptimize(vortax::ReadDataFile(file).fluids.size());
}
BENCHMARK(LoadDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
