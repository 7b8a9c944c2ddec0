// Cost of one flooded-evaporator rating as a selection over a series would make it: MakeFloodRating
// called by name on the model fixture (R134a at about 2 degC, water 12 to 7 degC at 14.3 l/s,
// 300 kW) with its one-row and its four-row performance table. The rating runs once through its
// steps without iteration; its refrigerant property set is computed in every call.
#include <benchmark/benchmark.h>

#include <string>

#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/FloodSlots.h"

namespace {

using namespace morvi;
namespace I = FloodRatingIn;

struct Setup {
  com::ObjectPtr engine;
  com::Array<vb::Single> in, check;
  std::string error;
};

Setup& Prepared() {
  static Setup s = [] {
    Setup s;
    // The flooded rating takes the refrigerant (R134a, 81) as side 1, the water (46) as side 2.
    auto prepared = rating_fixtures::PrepareEngine(TRELM_PROGRAM_DIR, "Morvi.dll", "cSTEvapInside", 81, 46);
    s.engine = prepared.engine;
    s.error = prepared.error;
    if (!s.error.empty()) return s;
    s.check = rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "flood_check_values.csv", FloodRatingCheck::kUpper);
    const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "flood_models.csv");
    s.in = com::Array<vb::Single>(0, I::kUpper);
    for (const auto& [slot, value] : models.at("FLD-410-100")) s.in(slot) = static_cast<vb::Single>(value);
    s.in(I::BrineCode) = 46;
    s.in(I::RefCode) = 81;
    s.in(I::Q) = 300000;
    s.in(I::wTi) = 12;
    s.in(I::wTu) = 7;
    s.in(I::wMV) = 0.0143f;
    s.in(I::rTdew) = 2;
    s.in(I::rTCbub) = 40;
    s.in(I::rDTsubc) = 3;
    s.in(I::Xi) = -1;
    return s;
  }();
  return s;
}

void Rate(benchmark::State& state, const std::string& table) {
  Setup& s = Prepared();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const auto rows = rating_fixtures::LoadNamedRows(MORVI_FIXTURES_DIR, "flood_tables.csv", table);
  const int upper = static_cast<int>(rows.size()) - 1;
  com::Array<vb::Single> Dtl(0, upper), tlie(0, upper), m(0, upper), q(0, upper);
  for (int i = 0; i <= upper; ++i) {
    Dtl(i) = static_cast<vb::Single>(rows[i].at(0));
    tlie(i) = static_cast<vb::Single>(rows[i].at(1));
    m(i) = static_cast<vb::Single>(rows[i].at(2));
    q(i) = static_cast<vb::Single>(rows[i].at(3));
  }
  auto in = s.in;
  com::Array<vb::Single> out(0, FloodRatingOut::kUpper);
  vb::Long err = 0;
  std::string msg;
  for (auto _ : state) {
    msg.clear();
    com::Call(s.engine, "MakeFloodRating", in, s.check, Dtl, tlie, m, q, out, err, msg);
    if (err != 0) {
      state.SkipWithError(("rating failed: " + msg).c_str());
      break;
    }
    benchmark::DoNotOptimize(out(FloodRatingOut::T0));
  }
}

void BM_MakeFloodRating_OneRow(benchmark::State& state) { Rate(state, "R134a water"); }
void BM_MakeFloodRating_FourRows(benchmark::State& state) { Rate(state, "R134a water four rows"); }
BENCHMARK(BM_MakeFloodRating_OneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeFloodRating_FourRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
