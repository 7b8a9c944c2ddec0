#pragma once
// What the evaporator-engine benchmarks share: the engine of the program folder made by name once per
// benchmark program with its check values, and the timed loop of one rating called by name.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"

namespace morvibench {

struct Setup {
  com::ObjectPtr engine;
  com::Array<vb::Single> check;
  std::string error;  // why the engine is not ready (empty when it is)
};

// The program folder the engine is loaded from: TRELM_BENCH_PROGRAM_DIR when set (a copy of the
// built one elsewhere, say on a memory file system, to tell the disk's share of a rating that writes
// a file beside the engine), else the built one.
inline std::string ProgramFolder() {
  const char* other = std::getenv("TRELM_BENCH_PROGRAM_DIR");
  return other && *other ? other : TRELM_PROGRAM_DIR;
}

// The evaporator engine of the program folder with the fluids side1 and side2 selected on its two
// sides, and the check values loadChecks reads once the engine is ready.
inline Setup PrepareEngine(vb::Long side1, vb::Long side2, const std::function<com::Array<vb::Single>()>& loadChecks) {
  Setup s;
  auto prepared = rating_fixtures::PrepareEngine(ProgramFolder(), "Morvi.dll", "cSTEvapInside", side1, side2);
  s.engine = prepared.engine;
  s.error = prepared.error;
  if (s.error.empty()) s.check = loadChecks();
  return s;
}

// False, with the benchmark skipped for the reason, when the engine is not ready.
inline bool EngineReady(benchmark::State& state, const Setup& s) {
  if (s.error.empty()) return true;
  state.SkipWithError(s.error.c_str());
  return false;
}

// Times rate(err, msg), one rating of the engine, until the state ends; a rating that fails ends the
// benchmark with the engine's text. out(watched) is the result kept from being optimised away.
template <class Rate>
void TimeRating(benchmark::State& state, Rate rate, com::Array<vb::Single>& out, int watched) {
  vb::Long err = 0;
  std::string msg;
  for (auto _ : state) {
    msg.clear();
    rate(err, msg);
    if (err != 0) {
      state.SkipWithError(("rating failed: " + msg).c_str());
      break;
    }
    benchmark::DoNotOptimize(out(watched));
  }
}

}  // namespace morvibench
