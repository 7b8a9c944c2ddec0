// Cost of a condenser catalogue file with one long field, from the choice of the file to the report
// of its check in the window, through the batch form offscreen: the sample TQ_2P_rating_IN.csv with
// the model field of its first data line (the argument: its length in bytes) made of one letter
// repeated, then "Calculate" in Rating mode. The check refuses the line and quotes the field's
// beginning only, so the cost grows with the file's size alone and the report stays a few lines
// long. Target: a field of 1 MB refused in well below a second (the whole field quoted into the
// report box took 113 s; 100 kB took 0.95 s). Beside it, the check of a long file of distinct lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FCondNerio.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mBatchFile.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;

fs::path& Root() {
  static fs::path root;
  return root;
}
std::shared_ptr<trelm::FCondNerio>& Form() {
  static std::shared_ptr<trelm::FCondNerio> form;
  return form;
}

// The sample with line `line`'s field 0 (a model) or field 1 (a header value) made of `length`
// letters.
void LongFieldRefused(benchmark::State& state, size_t line) {
  const size_t length = static_cast<size_t>(state.range(0));
  const fs::path input = Root() / "long_IN.csv";
  {
    const std::vector<std::string> lines =
        trelm::ReadBatchInputFile(fs::path(TRELM_BATCH_SAMPLES) / "TQ_2P_rating_IN.csv").Lines;
    std::ofstream o(input, std::ios::binary);
    for (size_t k = 0; k < lines.size(); ++k) {
      const size_t comma = lines[k].find(',');
      if (k != line) o << lines[k];
      else if (k < 9) o << lines[k].substr(0, comma + 1) << std::string(length, 'S');
      else o << std::string(length, 'M') << lines[k].substr(comma);
      o << "\r\n";
    }
  }
  trelm::FCondNerio& f = *Form();
  f.optInclude.SetValue(true);
  f.optRating.SetValue(true);
  for (auto _ : state) {
    f.ChooseInputFile(input.string());
    f.cmdCalculate.DoClick();
    state.PauseTiming();
    forms::DoEvents();
    state.ResumeTiming();
  }
  const std::string report = f.txtReport.Text();
  if (report.rfind("The input file cannot be rated", 0) != 0) state.SkipWithError("the file was not refused");
  state.counters["report_chars"] = static_cast<double>(report.size());
  state.counters["summary_chars"] = static_cast<double>(f.txtGen.Text().size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(length));
}
// The model field of the first data line; the series (header line 1), which the file's summary
// shows as soon as the file is chosen (the whole value in the summary box took 135 s at 1 MB).
void BM_LongModelFieldRefused(benchmark::State& state) { LongFieldRefused(state, 9); }
void BM_LongSeriesRefused(benchmark::State& state) { LongFieldRefused(state, 0); }
BENCHMARK(BM_LongModelFieldRefused)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongSeriesRefused)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check of a long file before its run: the argument's number of data lines, each with its own
// water inlet and outlet temperature (every line asks the engine for the water's properties), the
// last one refused, so that the whole file is checked and nothing is rated. Target: the check of the
// longest file a batch form holds stays well below a second.
void BM_CheckOfDistinctLines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path input = Root() / "distinct_IN.csv";
  {
    const std::vector<std::string> lines =
        trelm::ReadBatchInputFile(fs::path(TRELM_BATCH_SAMPLES) / "TQ_2P_rating_IN.csv").Lines;
    std::ofstream o(input, std::ios::binary);
    for (int k = 0; k < 9; ++k) o << lines[k] << "\r\n";
    for (int k = 0; k < count; ++k) {
      const double tIn = 20 + 10.0 * k / count;
      o << "TQ21-9,81,120," << tIn << "," << tIn + 5 << ",-999,-999,0.35,70,3,40,-999,0,46,-999,0.000043\r\n";
    }
    o << "TQ21-9,81,x,30,35,-999,-999,0.35,70,3,40,-999,0,46,-999,0.000043\r\n";
  }
  trelm::FCondNerio& f = *Form();
  f.optInclude.SetValue(true);
  f.optRating.SetValue(true);
  f.ChooseInputFile(input.string());
  for (auto _ : state) {
    f.cmdCalculate.DoClick();
    state.PauseTiming();
    forms::DoEvents();
    state.ResumeTiming();
  }
  if (f.txtReport.Text().find("field 2 (capacity)") == std::string::npos) state.SkipWithError("the file was not refused");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_CheckOfDistinctLines)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!condtest::ProgramFolderAssembled(program)) {
    std::fprintf(stderr, "long field benchmark: the program folder is not assembled\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Root() = fs::temp_directory_path() / ("trelm_long_field_bench_" + std::to_string(::getpid()));
  if (!condtest::StartProgramSession(program, Root())) return 1;
  trelm::ProgramGlobals.RDVersion = true;
  forms::ScriptedPresenter::Scope presenter;
  Form() = trelm::FCondNerio::ShowNew();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Form()->UnloadSilently();
  Form().reset();
  condtest::EndProgramSession(Root());
  return 0;
}
