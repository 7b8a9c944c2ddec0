// Cost of one dry-expansion evaporator rating as the evaporator selection makes it: MakeEvapRatingNEW
// called by name on each model fixture (R134a evaporating at 2 degC, water 12 to 7 degC, 100 kW,
// dew search on). Target: below 1 ms per rating. Each model twice: the refrigerant property set
// computed in every call, and reused from the previous call (the selection computes it once per duty
// and reuses it for every further model).
#include <benchmark/benchmark.h>

#include <string>

#include "MorviBenchSupport.h"
#include "RatingCases.h"
#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/EvapSlots.h"

namespace {

using namespace morvi;
namespace I = EvapRatingIn;

using morvibench::Setup;

Setup& Prepared() {
  static Setup s = morvibench::PrepareEngine(46, 81, [] {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", EvapRatingCheck::kUpper);
  });
  return s;
}

com::Array<vb::Single> Inputs(const std::string& model) { return rating_cases::duties::EvaporatorInputs(model, {}); }

void Rate(benchmark::State& state, const std::string& model, float reuse) {
  Setup& s = Prepared();
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs(model);
  com::Array<vb::Single> out(0, EvapRatingOut::kUpper);
  vb::Long err = 0;
  std::string msg;
  com::Call(s.engine, "MakeEvapRatingNEW", in, s.check, out, err, msg);  // leaves a property set to reuse
  in(I::ReusePhysProp) = reuse;
  morvibench::TimeRating(
      state,
      [&](vb::Long& err, std::string& msg) { com::Call(s.engine, "MakeEvapRatingNEW", in, s.check, out, err, msg); },
      out, EvapRatingOut::QCalcMatch);
}

void BM_MakeEvapRatingNEW_PlainTube(benchmark::State& state) { Rate(state, "EVP-205-100P", 0); }
void BM_MakeEvapRatingNEW_PlainTube_ReusedProperties(benchmark::State& state) { Rate(state, "EVP-205-100P", 1); }
void BM_MakeEvapRatingNEW_Microfin(benchmark::State& state) { Rate(state, "EVP-205-100M", 0); }
void BM_MakeEvapRatingNEW_Microfin_ReusedProperties(benchmark::State& state) { Rate(state, "EVP-205-100M", 1); }
BENCHMARK(BM_MakeEvapRatingNEW_PlainTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeEvapRatingNEW_PlainTube_ReusedProperties)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeEvapRatingNEW_Microfin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeEvapRatingNEW_Microfin_ReusedProperties)->Unit(benchmark::kMicrosecond);

// What the machine gives several threads that rate at once, each with an engine of its own and
// nothing shared: the ceiling of any parallel catalogue run. items_per_second counts the ratings of
// all threads together; its ratio to the one-thread figure is the best speed-up the cores allow.
void BM_MakeEvapRatingNEW_PlainTube_IndependentThreads(benchmark::State& state) {
  thread_local Setup s = morvibench::PrepareEngine(46, 81, [] {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", EvapRatingCheck::kUpper);
  });
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs("EVP-205-100P");
  com::Array<vb::Single> out(0, EvapRatingOut::kUpper);
  morvibench::TimeRating(
      state,
      [&](vb::Long& err, std::string& msg) { com::Call(s.engine, "MakeEvapRatingNEW", in, s.check, out, err, msg); },
      out, EvapRatingOut::QCalcMatch);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeEvapRatingNEW_PlainTube_IndependentThreads)
    ->Unit(benchmark::kMicrosecond)
    ->ThreadRange(1, 8)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
