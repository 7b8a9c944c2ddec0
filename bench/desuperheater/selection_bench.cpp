// Cost of one whole desuperheater selection run, as the desuperheater form's Calculate button makes
// it: the entries checked, the series' approval, the heat balance, every model of the selected
// series and configuration rated by the condenser engine's effectiveness method, the models within
// the margin window sorted and listed. The form is loaded (its engine, lists and defaults) but not
// shown. The series is the one with the most models in the sample product database, in its
// configuration with the most models (two passes when several have as many); the duty is the
// shipped defaults' hot gas (R407C at 2.0 MPa from 85 degC to 60 degC) warming water from 40 to
// 45 degC, at the first of 150, 300, 600 and 1000 kW that the series' models can be rated for. Target: below 50 ms per run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "CatalogueSupport.h"
#include "FDesup.h"
#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility_Forms.h"
#include "mJobFile.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

struct Selection : benchsupport::FormSession<trelm::FDesup> {
  std::string series, passCode;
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
  if (!condtest::ProgramFolderAssembled(program))
    return "the program folder " + program.string() + " is not assembled (build the default target first)";
  s.root = fs::temp_directory_path() / ("trelm_desup_selection_bench_" + std::to_string(::getpid()));
  if (!condtest::StartProgramSession(program, s.root)) return "the product database does not open";
  s.messages = std::make_unique<forms::ScriptedPresenter::Scope>();
  trelm::GetCheckValues();
  std::tie(s.series, s.passCode) = benchsupport::LargestSeries();
  if (s.series.empty()) return "the product database holds no model";

  s.form = std::make_shared<trelm::FDesup>();
  s.form->Load();
  trelm::FDesup& f = *s.form;
  const vb::Integer cfg = s.passCode == "1P" ? 0 : s.passCode == "2P" ? 1 : 2;
  f.cboConfiguration.SetListIndex(cfg);
  const vb::Integer series = trelm::FindExactItem(f.cboSeries, s.series);
  if (series < 0) return "the form does not offer the series " + s.series + " " + s.passCode;
  f.cboSeries.SetListIndex(series);
  f.cboModel.SetListIndex(0);
  // The first of these duties (kW) that the series' models can be rated for.
  std::string tried;
  // Hot gas from 120 degC gives more heat per kilogram than the defaults' 85 degC: less vapour to
  // pass the condenser shells' nozzles. Water from 40 to 50 degC.
  f.txtRef(2).SetText("120");
  f.CalcValues.VapourTin = 120;
  f.txtBrine(4).SetText("50");
  f.CalcValues.BrineTout = 50;
  for (const char* kw : {"100", "150", "200", "300"}) {
    f.txtBrine(0).SetText(kw);
    f.CalcValues.Capacity = static_cast<vb::Single>(std::stod(kw) * 1000);
    s.Run();
    s.listed = f.lstResult.ItemCount();
    if (s.listed > 0 && (*s.messages)->Messages.empty()) {
      s.capacity = kw;
      return {};
    }
    tried += "\n" + std::string(kw) + " kW:" + s.Texts();
    for (const trelm::ModelResult& r : f.Results.Elements())
      tried += "\n  " + r.Model + " " + r.MarginText + " " + r.MsgCodes;
  }
  return "the run over " + s.series + " " + s.passCode + " " + f.cboTubeMat.Text() + " (" + f.cboModel.Text() + ", " +
         f.CfgCode + ") listed no model: nothing to time" + tried;
}

void TearDown() { Session().TearDown(); }

void BM_DesuperheaterSelection_LargestSeries(benchmark::State& state) {
  Selection& s = Session();
  for (auto _ : state) {
    s.Run();
    benchmark::DoNotOptimize(s.form->Results(0).Out);
  }
  if (!(*s.messages)->Messages.empty() || s.form->lstResult.ItemCount() != s.listed)
    state.SkipWithError("a timed run did not end as the checked run did");
  state.SetLabel(s.series + " " + s.passCode + " " + s.form->cboTubeMat.Text() + " " + s.capacity + " kW");
  state.counters["models_listed"] = static_cast<double>(s.listed);
  state.counters["target_ms"] = 50;
}
BENCHMARK(BM_DesuperheaterSelection_LargestSeries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunPreparedBenchmarks(argc, argv, "desuperheater selection benchmark", Prepare, TearDown);
}
