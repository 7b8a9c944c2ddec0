// Cost of one heat-pump condenser rating as the evaporator selection makes it with its application
// switch on heating: MakeCondRatingNEW, and the older MakeCondRating, called by name on each model
// fixture (R134a condensing at 45 degC entering 25 K superheated and leaving 3 K subcooled, water 30
// to 40 degC at the 128.8 kW it carries, dew search on), with the heat-pump check values the program ships.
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

using morvibench::Setup;

Setup& Prepared() {
  static Setup s = morvibench::PrepareEngine(46, 81, rating_cases::duties::HeatPumpChecks);
  return s;
}

com::Array<vb::Single> Inputs(const std::string& model) { return rating_cases::duties::HeatPumpInputs(model, 81); }

void Rate(benchmark::State& state, const char* method, const std::string& model) {
  Setup& s = Prepared();
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs(model);
  std::string why;
  // the duty the water carries at the fixture's flow (the water is side 1)
  if (!rating_cases::duties::BalanceRequiredDuty(s.engine, true, 1, false, in, why)) {
    state.SkipWithError(("duty not balanced: " + why).c_str());
    return;
  }
  com::Array<vb::Single> out(0, EvapRatingOut::kUpper);
  morvibench::TimeRating(
      state, [&](vb::Long& err, std::string& msg) { com::Call(s.engine, method, in, s.check, out, err, msg); }, out,
      EvapRatingOut::QCalcMatch);
}

void BM_MakeCondRatingNEW_PlainTube(benchmark::State& state) { Rate(state, "MakeCondRatingNEW", "EVP-205-100P"); }
void BM_MakeCondRatingNEW_Microfin(benchmark::State& state) { Rate(state, "MakeCondRatingNEW", "EVP-205-100M"); }
void BM_MakeCondRating_PlainTube(benchmark::State& state) { Rate(state, "MakeCondRating", "EVP-205-100P"); }
void BM_MakeCondRating_Microfin(benchmark::State& state) { Rate(state, "MakeCondRating", "EVP-205-100M"); }
BENCHMARK(BM_MakeCondRatingNEW_PlainTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeCondRatingNEW_Microfin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeCondRating_PlainTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeCondRating_Microfin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
