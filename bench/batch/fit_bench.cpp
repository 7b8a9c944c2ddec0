// Cost of a whole condenser catalogue fit as the batch form's Calculate button makes it: the first 12
// duty lines of the sample MJX_2P_fit_IN.csv with "0" in their model field, so that every line fits
// each of the twelve MJX two-pass models (144 fits) to its catalogue values, the result file written, through
// the form offscreen. The argument is the number of threads (1: the rating step on the user-interface
// thread alone). Target: below 25 ms a model on one thread (a fit costs up to 24 ratings), and a
// speed-up of at least 0.8 x the threads up to 8 cores (the counter "s_per_model" gives the cost per
// model). The evaporator catalogue fit is measured the same way with the same targets: the 14 duty
// lines of the sample FENWAX3_fit_IN.csv with "0" in their model field, each fitting the seven
// FENWAX3 models (98 fits of up to 34 ratings), through the evaporator batch form. Beside them the
// catalogue runs of each engine in Rating mode (BM_CondenserCatalogueRun, BM_EvaporatorCatalogueRun).
//
// The reference in the same run: threads that each rate a fixture model again and again with engines
// of their own, nothing shared (BM_IndependentRatings, 1 to 8 threads). Its speed-up at n threads is
// what the cores give independent ratings while this run measures; after the table the run prints
// each fit's speed-up at n threads as a share of it (the target: at least 0.9 at 8 threads). On a
// shared machine run it with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true:
// each figure of the table is then the best of its N repetitions, the one the machine's other load
// disturbed least, and the repetitions of all the benchmarks are spread over the whole run, so that
// a slow spell of the machine does not fall on one figure's repetitions alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FCondNerio.h"
#include "FEvapNerio.h"
#include "ProgramSessionSupport.h"
#include "RatingCases.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 12;
constexpr int kFits = kLines * 12;  // each line rates the series' twelve two-pass models
constexpr int kEvapLines = 14;
constexpr int kEvapFits = kEvapLines * 7;  // each line rates the seven FENWAX3 models

// The sample file's header and first `lines` data lines, each with its model field set to "0"
// (every model of the series).
void WriteAllModelsInput(const fs::path& sample, const fs::path& into, int lines = kLines) {
  std::ifstream in(sample, std::ios::binary);
  std::ofstream out(into, std::ios::binary);
  std::string line;
  for (int n = 0; n < 9 + lines && std::getline(in, line); ++n) {
    if (n >= 9) line = "0" + line.substr(line.find(','));
    out << line << '\n';
  }
}

// What happens between two clicks and is no part of a run, untimed: the previous result file
// removed, and the window's pending paint events handled as the program's event loop handles them
// once a click has been answered (otherwise the first repaint of the counter in the next run would
// paint the previous run's report as well).
void BetweenRuns(benchmark::State& state, const fs::path& out) {
  state.PauseTiming();
  fs::remove(out);
  forms::DoEvents();
  state.ResumeTiming();
}

struct Session {
  fs::path root;
  std::shared_ptr<trelm::FCondNerio> form;
  std::shared_ptr<trelm::FEvapNerio> evapForm;
  std::shared_ptr<trelm::FCondNerio> condRun;  // the catalogue runs' forms
  std::shared_ptr<trelm::FEvapNerio> evapRun;
};
Session& S() {
  static Session s;
  return s;
}

void BM_CondenserCatalogueFit(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  setenv("TRELM_BATCH_THREADS", std::to_string(threads).c_str(), 1);
  trelm::FCondNerio& f = *S().form;
  const fs::path out = S().root / "jobs" / "c_cat" / "MJX_2P_all_OUT.csv";
  f.cmdCalculate.DoClick();  // the worker threads start and read their property data once
  for (auto _ : state) {
    BetweenRuns(state, out);
    f.cmdCalculate.DoClick();
  }
  if (!fs::exists(out) || !f.Results.IsAllocated() || f.Results.UBound() != kFits - 1)
    state.SkipWithError("the run did not fit the 144 models");
  state.counters["threads"] = threads;
  // Models fitted per second, shown inverted: seconds per model.
  state.counters["s_per_model"] =
      benchmark::Counter(double(kFits) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CondenserCatalogueFit)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EvaporatorCatalogueFit(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  setenv("TRELM_BATCH_THREADS", std::to_string(threads).c_str(), 1);
  trelm::FEvapNerio& f = *S().evapForm;
  const fs::path out = S().root / "jobs" / "e_cat" / "FENWAX3_all_OUT.csv";
  f.cmdCalculate.DoClick();  // the worker threads start and read their property data once
  for (auto _ : state) {
    BetweenRuns(state, out);
    f.cmdCalculate.DoClick();
  }
  if (!fs::exists(out) || !f.Results.IsAllocated() || f.Results.UBound() != kEvapFits - 1)
    state.SkipWithError("the run did not fit the 98 models");
  state.counters["threads"] = threads;
  state.counters["s_per_model"] = benchmark::Counter(double(kEvapFits) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaporatorCatalogueFit)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A catalogue run in Rating mode: the sample rating file's header and its data lines repeated to
// kRunLines lines, each repeat's capacity scaled by 0.8 to 1.2 so that no two lines rate one duty
// (the lines of one run ask the same fluids at the same temperatures, as a catalogue's do). The
// counter lines_per_s is the run's rate. Its lines go to a form of their own.
constexpr int kRunLines = 240;
void WriteRatingRun(const fs::path& sample, const fs::path& into, int headerLines) {
  std::ifstream in(sample, std::ios::binary);
  std::vector<std::string> header, data;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    (static_cast<int>(header.size()) < headerLines ? header : data).push_back(line);
  }
  std::ofstream out(into, std::ios::binary);
  for (const std::string& h : header) out << h << "\r\n";
  for (int k = 0; k < kRunLines && !data.empty(); ++k) {
    const std::string& d = data[static_cast<std::size_t>(k) % data.size()];
    // Field 3 is the capacity, kW (-999: given by the flow instead).
    const std::size_t a = d.find(','), b = d.find(',', a + 1), c = d.find(',', b + 1);
    const double capacity = std::stod(d.substr(b + 1, c - b - 1));
    const double scale = 0.8 + 0.4 * k / kRunLines;
    out << d.substr(0, b + 1) << (capacity > 0 ? std::to_string(capacity * scale) : d.substr(b + 1, c - b - 1))
        << d.substr(c) << "\r\n";
  }
}

template <class Form>
void CatalogueRun(benchmark::State& state, Form& f, const fs::path& out) {
  const int threads = static_cast<int>(state.range(0));
  setenv("TRELM_BATCH_THREADS", std::to_string(threads).c_str(), 1);
  f.cmdCalculate.DoClick();  // the worker threads start and read their property data once
  for (auto _ : state) {
    BetweenRuns(state, out);
    f.cmdCalculate.DoClick();
  }
  if (!fs::exists(out) || !f.Results.IsAllocated()) state.SkipWithError("the run wrote no result file");
  state.counters["threads"] = threads;
  state.counters["lines_per_s"] = benchmark::Counter(double(kRunLines) * state.iterations(), benchmark::Counter::kIsRate);
}
void BM_CondenserCatalogueRun(benchmark::State& state) {
  CatalogueRun(state, *S().condRun, S().root / "jobs" / "c_cat" / "TQ_2P_run_OUT.csv");
}
void BM_EvaporatorCatalogueRun(benchmark::State& state) {
  CatalogueRun(state, *S().evapRun, S().root / "jobs" / "e_cat" / "FENWAX_E_run_OUT.csv");
}
BENCHMARK(BM_CondenserCatalogueRun)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvaporatorCatalogueRun)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Threads each rating one fixture model with engines of their own; items_per_second counts the
// ratings of all threads together.
void BM_IndependentRatings(benchmark::State& state, const char* caseName) {
  thread_local rating_cases::Engines engines;
  static const std::vector<rating_cases::Case> cases = rating_cases::AllCases();
  const auto c = std::find_if(cases.begin(), cases.end(), [&](const auto& k) { return k.name == caseName; });
  std::string why;
  if (c == cases.end() || !engines.error.empty() || !engines.Select(*c, why)) {
    state.SkipWithError(c == cases.end() ? "no such case" : engines.error.empty() ? why.c_str() : engines.error.c_str());
    return;
  }
  rating_cases::Rating rating(*c);
  if (!rating.Prime(engines.Of(c->engine), why)) {
    state.SkipWithError(("duty not balanced: " + why).c_str());
    return;
  }
  rating_cases::Result r;
  for (auto _ : state) {
    rating.Rate(engines.Of(c->engine), r);
    benchmark::DoNotOptimize(r.out(r.out.UBound()));
  }
  if (r.lngErr != 0) state.SkipWithError(("rating failed: " + r.sErrMsg).c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_IndependentRatings, Condenser, "condenser MakeRatingNEW MJX263-4 2P")
    ->ThreadRange(1, 8)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_IndependentRatings, Evaporator, "evaporator MakeEvapRatingNEW EVP-205-100P R134a water")
    ->ThreadRange(1, 8)
    ->UseRealTime()
    ->MinTime(0.5);

// The console table, then each fit's speed-up at n threads over its one-thread time, as a share of
// the speed-up the independent ratings of the same kind reach at n threads.
class ScalingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.run_name.function_name;
      const std::string kind = name.find("Condenser") != std::string::npos ? "condenser" : "evaporator";
      if (name.find("IndependentRatings") != std::string::npos) {
        // Ratings per second of all threads.
        Best(independent_[kind][static_cast<int>(run.threads)], run.counters.at("items_per_second"));
      } else {
        // Fits per second: the inverse of the real time of one run.
        const int threads = static_cast<int>(run.counters.at("threads"));
        Best(fit_[kind][threads], static_cast<double>(run.iterations) / run.real_accumulated_time);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-11s %7s %15s %15s %8s\n", "fit", "threads", "fit speed-up", "independent", "share");
    for (const auto& [kind, fits] : fit_) {
      const auto ind = independent_.find(kind);
      if (!fits.count(1) || ind == independent_.end() || !ind->second.count(1)) continue;
      for (const auto& [threads, rate] : fits) {
        if (threads == 1 || !ind->second.count(threads)) continue;
        const double fitSpeedUp = rate / fits.at(1);
        const double independentSpeedUp = ind->second.at(threads) / ind->second.at(1);
        std::printf("%-11s %7d %15.2f %15.2f %8.2f\n", kind.c_str(), threads, fitSpeedUp, independentSpeedUp,
                    fitSpeedUp / independentSpeedUp);
      }
    }
  }

 private:
  static void Best(double& kept, double rate) { kept = std::max(kept, rate); }
  std::map<std::string, std::map<int, double>> fit_, independent_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!condtest::ProgramFolderAssembled(program)) {
    std::fprintf(stderr, "batch fit benchmark: the program folder is not assembled\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  S().root = fs::temp_directory_path() / ("trelm_batch_bench_" + std::to_string(::getpid()));
  if (!condtest::StartProgramSession(program, S().root)) return 1;
  trelm::ProgramGlobals.RDVersion = true;
  const fs::path samples = S().root / "jobs" / "c_cat";
  fs::create_directories(samples);
  WriteAllModelsInput(fs::path(TRELM_BATCH_SAMPLES) / "MJX_2P_fit_IN.csv", samples / "MJX_2P_all_IN.csv");
  forms::ScriptedPresenter::Scope presenter;
  S().form = trelm::FCondNerio::ShowNew();
  S().form->ChooseInputFile((samples / "MJX_2P_all_IN.csv").string());
  const fs::path evapSamples = S().root / "jobs" / "e_cat";
  fs::create_directories(evapSamples);
  WriteAllModelsInput(fs::path(TRELM_BATCH_DATA) / "e_cat" / "FENWAX3_fit_IN.csv", evapSamples / "FENWAX3_all_IN.csv",
                      kEvapLines);
  S().evapForm = trelm::FEvapNerio::ShowNew();
  S().evapForm->ChooseInputFile((evapSamples / "FENWAX3_all_IN.csv").string());
  WriteRatingRun(fs::path(TRELM_BATCH_SAMPLES) / "TQ_2P_rating_IN.csv", samples / "TQ_2P_run_IN.csv", 9);
  S().condRun = trelm::FCondNerio::ShowNew();
  S().condRun->optInclude.SetValue(true);
  S().condRun->optRating.SetValue(true);
  S().condRun->ChooseInputFile((samples / "TQ_2P_run_IN.csv").string());
  WriteRatingRun(fs::path(TRELM_BATCH_DATA) / "e_cat" / "FENWAX_E_R134a_rating_IN.csv",
                 evapSamples / "FENWAX_E_run_IN.csv", 9);
  S().evapRun = trelm::FEvapNerio::ShowNew();
  S().evapRun->optInclude.SetValue(true);
  S().evapRun->optRating.SetValue(true);
  S().evapRun->ChooseInputFile((evapSamples / "FENWAX_E_run_IN.csv").string());
  ScalingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  S().evapRun->UnloadSilently();
  S().evapRun.reset();
  S().condRun->UnloadSilently();
  S().condRun.reset();
  S().evapForm->UnloadSilently();
  S().evapForm.reset();
  S().form->UnloadSilently();
  S().form.reset();
  condtest::EndProgramSession(S().root);
  return 0;
}
