// Cost of one condenser rating as the condenser selection makes it: MakeRatingNEW called by name on
// the plain-tube model PLOR-E27-3 2P (R134a condensing at 40 degC, water 30 to 35 degC at the duty
// the water carries, dew search on). Target: below 120 us per rating. Two cases: the refrigerant property set computed in every
// call, and reused from the previous call (the selection computes it once per duty and reuses it
// for every further model).
#include <benchmark/benchmark.h>

#include <string>

#include "pelna/CondSlots.h"
#include "RatingCases.h"
#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"

namespace {

using namespace pelna;
namespace I = CondRatingIn;

struct Setup {
  com::ObjectPtr engine;
  com::Array<vb::Single> in, check, out;
  std::string error;
};

Setup& Prepared() {
  static Setup s = [] {
    Setup s;
    auto prepared = rating_fixtures::PrepareEngine(TRELM_PROGRAM_DIR, "Pelna.dll", "cSTCondOutside", 81, 46);
    s.engine = prepared.engine;
    s.error = prepared.error;
    if (!s.error.empty()) return s;
    s.in = rating_cases::duties::CondenserInputs("PLOR-E27-3 2P", 0, rating_cases::duties::kPlorFlow);
    // the duty the water carries at the fixture's flow (the water is side 2)
    if (!rating_cases::duties::BalanceRequiredDuty(s.engine, false, 2, false, s.in, s.error)) {
      s.error = "duty not balanced: " + s.error;
      return s;
    }
    s.check = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", CondRatingCheck::kUpper);
    s.out = com::Array<vb::Single>(0, CondRatingOut::kUpper);
    return s;
  }();
  return s;
}

void Rate(benchmark::State& state, float reuse) {
  Setup& s = Prepared();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  vb::Long err = 0;
  std::string msg;
  s.in(I::ReusePhysProp) = 0;
  com::Call(s.engine, "MakeRatingNEW", s.in, s.check, s.out, err, msg);  // leaves a property set to reuse
  s.in(I::ReusePhysProp) = reuse;
  for (auto _ : state) {
    msg.clear();
    com::Call(s.engine, "MakeRatingNEW", s.in, s.check, s.out, err, msg);
    if (err != 0) {
      state.SkipWithError(("rating failed: " + msg).c_str());
      break;
    }
    benchmark::DoNotOptimize(s.out(CondRatingOut::QcalcMatch));
  }
}

void BM_MakeRatingNEW_PlainTube(benchmark::State& state) { Rate(state, 0); }
void BM_MakeRatingNEW_PlainTube_ReusedProperties(benchmark::State& state) { Rate(state, 1); }
BENCHMARK(BM_MakeRatingNEW_PlainTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeRatingNEW_PlainTube_ReusedProperties)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
