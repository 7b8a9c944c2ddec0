// Cost of one oil-heater rating called by name on the two-pass fixture: oil (a user fluid, 40 to
// 50 degC, 0.0015 m3/s) heated by steam condensing at 120 degC or by a user's hot water, rated by the
// given temperatures (with its result file beside the engine library) and by effectiveness.
// Target: below 1 ms per rating, and the rating by temperatures within 2 times the rating by
// effectiveness. Most of what the first costs beyond the second is the replacement of its result
// file: on a disk file system renaming the new file over the old one makes the file system write the
// new file's data out first (ext4 does so to keep either the old or the new whole file after a
// crash). To tell that share from the program's own, run it once more with the program folder copied
// onto a memory file system:
//   cp -r build/program /dev/shm/trelm_program
//   TRELM_BENCH_PROGRAM_DIR=/dev/shm/trelm_program build/bench/morvi_oilheater_bench
#include <benchmark/benchmark.h>

#include <string>

#include "MorviBenchSupport.h"
#include "RatingCases.h"
#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace morvi;

using morvibench::Setup;

Setup& Prepared() {
  static Setup s = morvibench::PrepareEngine(
      46, 46, [] { return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "oil_heater_check_values.csv", 25); });
  return s;
}

com::Array<vb::Single> Inputs(bool steam) { return rating_cases::duties::OilHeaterInputs(steam); }

void Rate(benchmark::State& state, const char* method, bool steam) {
  Setup& s = Prepared();
  if (!morvibench::EngineReady(state, s)) return;
  auto in = Inputs(steam);
  com::Array<vb::Single> out(0, OilHeaterRatingOut::kUpper);
  morvibench::TimeRating(
      state, [&](vb::Long& err, std::string& msg) { com::Call(s.engine, method, in, s.check, out, err, msg); }, out,
      OilHeaterRatingOut::Result62);
}

void BM_MakeOilHeaterRating_Steam(benchmark::State& state) { Rate(state, "MakeOilHeaterRating", true); }
void BM_MakeOilHeaterRating_UserWater(benchmark::State& state) { Rate(state, "MakeOilHeaterRating", false); }
void BM_MakeOilHeaterRating_NTU_Steam(benchmark::State& state) { Rate(state, "MakeOilHeaterRating_NTU", true); }
void BM_MakeOilHeaterRating_NTU_UserWater(benchmark::State& state) {
  Rate(state, "MakeOilHeaterRating_NTU", false);
}
BENCHMARK(BM_MakeOilHeaterRating_Steam)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeOilHeaterRating_UserWater)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeOilHeaterRating_NTU_Steam)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeOilHeaterRating_NTU_UserWater)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
