// Cost of one flooded-evaporator rating as a selection over a series would make it: MakeFloodRating
// called by name on the model fixture (R134a at about 2 degC, water 12 to 7 degC at 14.3 l/s,
// 300 kW) with its one-row and its four-row performance table. The rating runs once through its
// steps without iteration; its refrigerant property set is computed in every call.
#include <benchmark/benchmark.h>

#include <string>

#include "MorviBenchSupport.h"
#include "RatingCases.h"
#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/FloodSlots.h"

namespace {

using namespace morvi;

// The engine with the model's inputs.
struct Setup : morvibench::Setup {
  com::Array<vb::Single> in;
};

Setup& Prepared() {
  static Setup s = [] {
    Setup s;
    // The flooded rating takes the refrigerant (R134a, 81) as side 1, the water (46) as side 2.
    static_cast<morvibench::Setup&>(s) = morvibench::PrepareEngine(81, 46, [] {
      return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "flood_check_values.csv", FloodRatingCheck::kUpper);
    });
    if (!s.error.empty()) return s;
    s.in = rating_cases::duties::FloodInputs();
    return s;
  }();
  return s;
}

void Rate(benchmark::State& state, const std::string& table) {
  Setup& s = Prepared();
  if (!morvibench::EngineReady(state, s)) return;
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
  morvibench::TimeRating(
      state,
      [&](vb::Long& err, std::string& msg) {
        com::Call(s.engine, "MakeFloodRating", in, s.check, Dtl, tlie, m, q, out, err, msg);
      },
      out, FloodRatingOut::T0);
}

void BM_MakeFloodRating_OneRow(benchmark::State& state) { Rate(state, "R134a water"); }
void BM_MakeFloodRating_FourRows(benchmark::State& state) { Rate(state, "R134a water four rows"); }
BENCHMARK(BM_MakeFloodRating_OneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeFloodRating_FourRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
