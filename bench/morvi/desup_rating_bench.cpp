// Cost of one desuperheater rating with the vapour in the tubes (MakeDesupRating by name) on the small
// desuperheater fixture: R134a at 1.2 MPa, R407C at 1.9 MPa and R410A at 2.7 MPa cooled from 90 to
// 55 degC by water entering at 40 degC at 3 m3/h, the outlet search started at 46 degC (near the
// result) and at 75 degC (far above it).
#include <benchmark/benchmark.h>

#include <string>

#include "MorviBenchSupport.h"
#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace morvi;
namespace I = EvapRatingIn;

using morvibench::Setup;

constexpr vb::Long kWater = 46;

Setup& Prepared(vb::Long refrigerant) {
  static Setup s[3];
  const int i = refrigerant == 81 ? 0 : refrigerant == 1004 ? 1 : 2;
  if (!s[i].engine && s[i].error.empty())
    s[i] = morvibench::PrepareEngine(kWater, refrigerant, [] {
      return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", EvapRatingCheck::kUpper);
    });
  return s[i];
}

com::Array<vb::Single> Inputs(vb::Long refrigerant, vb::Single pressure, vb::Single start) {
  static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "desuperheater_model.csv");
  com::Array<vb::Single> in(0, I::kUpper);
  for (const auto& [slot, value] : models.at("DSH-100-30P")) in(slot) = static_cast<vb::Single>(value);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = static_cast<vb::Single>(refrigerant);
  in(I::Q) = 5000;
  in(I::wTi) = 40;
  in(I::wTu) = start;
  in(I::wMV) = 0.00083f;
  in(I::FoulingExt) = 0.000017f;
  in(I::TvapIn) = 90;
  in(I::TvapOut) = 55;
  in(I::PvapIn) = pressure;
  in(I::FlowArrangement) = 1;
  return in;
}

void Rate(benchmark::State& state, vb::Long refrigerant, vb::Single pressure, vb::Single start) {
  Setup& s = Prepared(refrigerant);
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs(refrigerant, pressure, start);
  com::Array<vb::Single> out(0, EvapRatingOut::kUpper);
  morvibench::TimeRating(
      state,
      [&](vb::Long& err, std::string& msg) { com::Call(s.engine, "MakeDesupRating", in, s.check, out, err, msg); },
      out, EvapRatingOut::QCalc);
}

void BM_MakeDesupRating_R134a(benchmark::State& state) { Rate(state, 81, 1.2e6f, 46); }
void BM_MakeDesupRating_R407C(benchmark::State& state) { Rate(state, 1004, 1.9e6f, 46); }
void BM_MakeDesupRating_R410A(benchmark::State& state) { Rate(state, 80, 2.7e6f, 46); }
void BM_MakeDesupRating_R410A_FarStart(benchmark::State& state) { Rate(state, 80, 2.7e6f, 75); }
BENCHMARK(BM_MakeDesupRating_R134a)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeDesupRating_R407C)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeDesupRating_R410A)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeDesupRating_R410A_FarStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
