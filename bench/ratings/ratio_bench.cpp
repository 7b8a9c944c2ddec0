// The cost of every fixture rating of both engines (every driver) as a multiple of one fixed cheap
// reference timed in the same run: the correction factor of a one-shell exchanger, as the engine
// numerics benchmark times it. A ratio compares across machines where a time does not. After the
// usual table the run prints one line per rating: its CPU time per rating and the ratio to the
// reference; with --benchmark_repetitions=N each figure is the least of the N (a shared machine
// only ever adds time). Pin the run to one core (taskset -c N) for steady figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CorrectionFactorReference.h"
#include "RatingCases.h"

namespace {

constexpr const char* kReference = "reference: correction factor F, one shell";

// The console table, and the least CPU time per iteration of each benchmark over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
      const std::string name = run.benchmark_name();
      auto [it, fresh] = least_.try_emplace(name, seconds);
      if (fresh)
        order_.push_back(name);
      else
        it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ref = least_.find(kReference);
    if (ref == least_.end()) {
      std::printf("\nno reference figure: the ratios need the reference benchmark in the run\n");
      return;
    }
    std::printf("\n%-70s %12s %10s\n", "rating (least CPU time of the repetitions)", "us", "x reference");
    std::printf("%-70s %12.4f %10s\n", kReference, ref->second * 1e6, "1");
    for (const std::string& name : order_) {
      if (name == kReference) continue;
      const double t = least_[name];
      std::printf("%-70s %12.2f %10.0f\n", name.c_str(), t * 1e6, t / ref->second);
    }
  }

 private:
  std::map<std::string, double> least_;
  std::vector<std::string> order_;
};

rating_cases::Engines& TheEngines() {
  static rating_cases::Engines engines;
  return engines;
}

void TimeCase(benchmark::State& state, const rating_cases::Case& c) {
  rating_cases::Engines& engines = TheEngines();
  std::string why;
  if (!engines.error.empty() || !engines.Select(c, why)) {
    state.SkipWithError((engines.error.empty() ? why : engines.error).c_str());
    return;
  }
  rating_cases::Rating rating(c);
  if (!rating.Prime(engines.Of(c.engine), why)) {
    state.SkipWithError(("duty not balanced: " + why).c_str());
    return;
  }
  rating_cases::Result r;
  for (auto _ : state) {
    rating.Rate(engines.Of(c.engine), r);
    if (r.lngErr != 0) {
      state.SkipWithError(("rating failed: " + r.sErrMsg).c_str());
      break;
    }
    benchmark::DoNotOptimize(r.out(r.out.UBound()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark(kReference, enginebench::TimeCorrectionFactorOneShell);
  static const std::vector<rating_cases::Case> cases = rating_cases::AllCases();
  for (const rating_cases::Case& c : cases)
    benchmark::RegisterBenchmark(c.name.c_str(), [&c](benchmark::State& state) {
      TimeCase(state, c);
    })->Unit(benchmark::kMicrosecond);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
