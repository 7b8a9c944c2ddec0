// Cost of one whole evaporator selection run, as the evaporator form's Calculate button makes it:
// the entries checked, the secondary-fluid balance, the engine input, the models of the series read
// and approved for the refrigerant's pressure, every model rated by the evaporator engine as a
// dry-expansion evaporator, the models within the margin window sorted and listed. The form is
// loaded (its engine, lists and defaults) but not shown. The series is the one with the most models
// in the sample product database, in its tube material with the most models, every model ("-- ALL --")
// with the number of circuits that the most of them are built for; the duty is the shipped defaults'
// (R407C evaporating at 2.75 degC, water from 12 to 7 degC) at the first of 100, 150, 200 and 300 kW
// for which models are listed without a message. Target: below 50 ms per run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "CatalogueSupport.h"
#include "FEvap.h"
#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "forms/scripted_presenter.h"
#include "mEvaporator.h"
#include "mJobFile.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

struct Selection : benchsupport::FormSession<trelm::FEvap> {
  std::string series, tube, circuits;
  vb::Long models = 0;  // model records rated by a run
  vb::Long listed = 0;  // models that meet the duty and are listed
  std::string capacity;  // kW
};

Selection& Session() {
  static Selection s;
  return s;
}

std::string Prepare() {
  Selection& s = Session();
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!programtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
    return "the program folder " + program.string() + " is not assembled (build the default target first)";
  s.root = fs::temp_directory_path() / ("trelm_evap_selection_bench_" + std::to_string(::getpid()));
  if (!programtest::StartProgramSession(program, s.root)) return "the product database does not open";
  s.messages = std::make_unique<forms::ScriptedPresenter::Scope>();
  trelm::GetCheckValues();
  std::tie(s.series, s.tube) = benchsupport::LargestEvaporatorSeries();
  if (s.series.empty()) return "the product database holds no evaporator model";

  s.form = std::make_shared<trelm::FEvap>();
  s.form->Load();
  trelm::FEvap& f = *s.form;
  const vb::Integer series = trelm::FindExactItem(f.cboSeries, s.series);
  if (series < 0) return "the form does not offer the series " + s.series;
  f.cboSeries.SetListIndex(series);
  const vb::Integer tube = trelm::FindExactItem(f.cboTubeMat, s.tube);
  if (tube < 0) return "the form does not offer the tube material " + s.tube + " for " + s.series;
  f.cboTubeMat.SetListIndex(tube);
  // The number of circuits that the most models of the series are built for.
  vb::Integer bestCircuits = 0;
  for (vb::Integer i = 0; i < f.cboNC.ListCount(); ++i) {
    db::Recordset rs;
    trelm::GetModelData_E(s.series, "%", f.cboNC.List(i), s.tube, 0, rs);
    const vb::Long count = rs.IsOpen() ? rs.RecordCount() : 0;
    if (count > s.models) s.models = count, bestCircuits = i;
  }
  f.cboNC.SetListIndex(bestCircuits);
  s.circuits = f.cboNC.Text();
  f.cboModel.SetListIndex(0);
  std::string tried;
  for (const char* kw : {"100", "150", "200", "300"}) {
    f.txtBrine(0).SetText(kw);
    f.txtBrine_LostFocus(0);
    s.Run();
    s.listed = f.lstResult.ItemCount();
    if (s.listed > 0 && (*s.messages)->Messages.empty()) {
      s.capacity = kw;
      return {};
    }
    tried += "\n" + std::string(kw) + " kW:" + s.Texts();
  }
  return "the run over " + s.series + " " + s.tube + " listed no model: nothing to time" + tried;
}

void TearDown() { Session().TearDown(); }

void BM_EvaporatorSelection_LargestSeries(benchmark::State& state) {
  Selection& s = Session();
  for (auto _ : state) {
    s.Run();
    benchmark::DoNotOptimize(s.form->Results(0).Out);
  }
  if (!(*s.messages)->Messages.empty() || s.form->lstResult.ItemCount() != s.listed)
    state.SkipWithError("a timed run did not end as the checked run did");
  state.SetLabel(s.series + " " + s.tube + " NC " + s.circuits + " " + s.capacity + " kW");
  state.counters["models_rated"] = static_cast<double>(s.models);
  state.counters["models_listed"] = static_cast<double>(s.listed);
  state.counters["target_ms"] = 50;
}
BENCHMARK(BM_EvaporatorSelection_LargestSeries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunPreparedBenchmarks(argc, argv, "evaporator selection benchmark", Prepare, TearDown);
}
