// Cost of one heat-pump condenser rating as the evaporator selection makes it with its application
// switch on heating: MakeCondRatingNEW, and the older MakeCondRating, called by name on each model
// fixture (R134a condensing at 45 degC entering 25 K superheated and leaving 3 K subcooled, water 30
// to 40 degC, 130 kW, dew search on), with the heat-pump check values the program ships.
#include <benchmark/benchmark.h>

#include <string>

#include "MorviBenchSupport.h"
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
    com::Array<vb::Single> check(0, EvapRatingCheck::kUpper);
    for (const auto& line : rating_fixtures::DataLines(std::string(MORVI_FIXTURES_DIR) + "/hchk.txt")) {
      const auto cells = rating_fixtures::SplitCsv(line);
      check(std::stoi(cells.at(0))) = static_cast<vb::Single>(std::stod(cells.at(1)));
    }
    check(EvapRatingCheck::WMAX) = 0.012f;  // the highest water flow of the fixtures' shell
    return check;
  });
  return s;
}

com::Array<vb::Single> Inputs(const std::string& model) {
  static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "evaporator_models.csv");
  com::Array<vb::Single> in(0, I::kUpper);
  for (const auto& [slot, value] : models.at(model)) in(slot) = static_cast<vb::Single>(value);
  in(I::BrineCode) = 46;
  in(I::RefCode) = 81;
  in(I::Q) = 130000;
  in(I::wTi) = 30;
  in(I::wTu) = 40;
  in(I::wMV) = 0.0031f;
  in(I::FoulingExt) = 0.000017f;
  in(I::rTdew) = 45;
  in(I::rDTsuph) = 25;
  in(I::rDTsubc) = 3;
  in(I::FindTdew) = 1;
  in(I::FlowArrangement) = 1;
  in(I::Mode35) = 1;
  return in;
}

void Rate(benchmark::State& state, const char* method, const std::string& model) {
  Setup& s = Prepared();
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs(model);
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
