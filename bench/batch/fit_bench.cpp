// Cost of a whole condenser catalogue fit as the batch form's Calculate button makes it: the first 12
// duty lines of the sample MJX_2P_fit_IN.csv with "0" in their model field, so that every line fits
// each of the twelve MJX two-pass models (144 fits) to its catalogue values, the result file written, through
// the form offscreen. The argument is the number of threads (1: the rating step on the user-interface
// thread alone). Target: below 25 ms a model on one thread (a fit costs up to 24 ratings), and a
// speed-up of at least 0.8 x the threads up to 8 cores (the counter "s_per_model" gives the cost per
// model). The evaporator catalogue fit is measured the same way with the same targets: the 14 duty
// lines of the sample FENWAX3_fit_IN.csv with "0" in their model field, each fitting the seven
// FENWAX3 models (98 fits of up to 34 ratings), through the evaporator batch form.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FCondNerio.h"
#include "FEvapNerio.h"
#include "ProgramSessionSupport.h"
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  S().evapForm->UnloadSilently();
  S().evapForm.reset();
  S().form->UnloadSilently();
  S().form.reset();
  condtest::EndProgramSession(S().root);
  return 0;
}
