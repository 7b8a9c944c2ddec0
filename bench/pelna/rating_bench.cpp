// Cost of one condenser rating as the condenser selection makes it: MakeRatingNEW called by name on
// the plain-tube model PLOR-E27-3 2P (R134a condensing at 40 degC, water 30 to 35 degC at the duty
// the water carries, dew search on). Target: below 120 us per rating. Two cases: the refrigerant property set computed in every
// call, and reused from the previous call (the selection computes it once per duty and reuses it
// for every further model). And the cost of the dew search's refrigerant sets: the same duty
// entered at the dew temperature that meets it (every pass at one dew temperature: one set, as a
// rating without the search), and the finned-tube model MJX263-4 2P, whose search passes each
// rate their own set.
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

// The fixture duty of `model` at `flow` (m3/s); entered at the dew temperature that meets it with
// `atFoundDew`.
Setup MakeSetup(const char* model, vb::Single flow, bool atFoundDew) {
  Setup s;
  auto prepared = rating_fixtures::PrepareEngine(TRELM_PROGRAM_DIR, "Pelna.dll", "cSTCondOutside", 81, 46);
  s.engine = prepared.engine;
  s.error = prepared.error;
  if (!s.error.empty()) return s;
  s.in = rating_cases::duties::CondenserInputs(model, 0, flow);
  // the duty the water carries at the fixture's flow (the water is side 2)
  if (!rating_cases::duties::BalanceRequiredDuty(s.engine, false, 2, false, s.in, s.error)) {
    s.error = "duty not balanced: " + s.error;
    return s;
  }
  s.check = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", CondRatingCheck::kUpper);
  s.out = com::Array<vb::Single>(0, CondRatingOut::kUpper);
  if (atFoundDew) {
    vb::Long err = 0;
    std::string msg;
    auto in = s.in;
    com::Call(s.engine, "MakeRatingNEW", in, s.check, s.out, err, msg);
    if (err != 0) s.error = "rating failed: " + msg;
    s.in(I::rTdew) = s.out(CondRatingOut::rTdewMatch);
  }
  return s;
}

Setup& Prepared() {
  static Setup s = MakeSetup("PLOR-E27-3 2P", rating_cases::duties::kPlorFlow, false);
  return s;
}

void Rate(benchmark::State& state, float reuse, Setup& s = Prepared()) {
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
void BM_MakeRatingNEW_PlainTube_EnteredAtTheDewFound(benchmark::State& state) {
  static Setup s = MakeSetup("PLOR-E27-3 2P", rating_cases::duties::kPlorFlow, true);
  Rate(state, 0, s);
}
void BM_MakeRatingNEW_FinnedTube(benchmark::State& state) {
  static Setup s = MakeSetup("MJX263-4 2P", 0.006f, false);
  Rate(state, 0, s);
}
BENCHMARK(BM_MakeRatingNEW_PlainTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeRatingNEW_PlainTube_ReusedProperties)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeRatingNEW_PlainTube_EnteredAtTheDewFound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeRatingNEW_FinnedTube)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
