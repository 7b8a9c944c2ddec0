// Cost of one whole condenser selection run, as the condenser form's Calculate button makes it: every
// model of the selected series and configuration rated by the condenser engine for the entered duty,
// the models that meet the duty kept, sorted and listed. The run is the selection module's
// (RunSelection_C), on plain records: no form, no desktop session. The series is the one with the
// most models in the sample product database, in its configuration with the most models; the duty
// is water from 38 to 43 degC taking 200 kW of R134a condensing at 44.5 degC, which that catalogue's
// models can be rated for. Target: below 1.2 ms per run on the largest series of the sample
// catalogue.
//
// The second case times a series of 96 models: the benchmark's own copy of the product database
// gets the MJX series' two-pass models repeated under new names (with their correction factors)
// until the series holds 96 two-pass models, whatever the catalogue holds of it. Target: below
// 12 ms per run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CatalogueSupport.h"
#include "ProgramSessionSupport.h"
#include "SelectionSupport.h"
#include "db/db.h"
#include "mCondenser.h"
#include "mCondenser_Selection.h"
#include "mGenericUtility_Results.h"
#include "shell/ProgramGlobals.h"
#include "vb/text.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

struct Selection {
  fs::path root;  // the benchmark's own program folder
  condtest::PreparedSelection run;
  std::string series, passCode, tubeMaterial;
  vb::Long candidates = 0;  // model records of the series in the chosen configuration
  vb::Long rated = 0;       // models the engine rates in one run
  vb::Long listed = 0;      // models that meet the duty and are listed
};

Selection& Session() {
  static Selection s;
  return s;
}

// A tube material of the configuration that offers the series and suits R134a.
std::string TubeMaterialFor(const std::string& series, const std::string& passCode) {
  db::Recordset materials;
  trelm::GetTubeMaterials_C(materials, passCode, trelm::GetBrineCodeParam_C(ProgramGlobals.CondBrines.at(0).FluidCode));
  if (!materials.IsOpen() || materials.RecordCount() == 0) return "";
  for (materials.MoveFirst(); !materials.Eof(); materials.MoveNext()) {
    const std::string material = materials.Field("TubeMaterial").ToString();
    if (!trelm::IsMaterialCompatible(material, 81)) continue;  // R134a
    db::Recordset offered;
    trelm::GetSeries_C(offered, passCode, trelm::GetBrineCodeParam_C(ProgramGlobals.CondBrines.at(0).FluidCode),
                       material);
    if (!offered.IsOpen() || offered.RecordCount() == 0) continue;
    for (offered.MoveFirst(); !offered.Eof(); offered.MoveNext())
      if (offered.Field("SERIES").ToString() == series) return material;
  }
  return "";
}

std::string Texts(const std::vector<trelm::SelectionMessage>& messages) {
  std::string all;
  for (const auto& m : messages) all += "\n  " + m.Text;
  return all;
}

// The selection prepared for the session's series and configuration, and one checked run in R&D
// mode (every rated model listed) and one as the user runs it. Returns an empty text, or why the
// run cannot be timed.
std::string ChooseAndCheck() {
  Selection& s = Session();
  s.tubeMaterial = TubeMaterialFor(s.series, s.passCode);
  if (s.tubeMaterial.empty()) return "no tube material offers the series " + s.series + " " + s.passCode;
  s.run = condtest::PrepareSelection(s.series, s.passCode, s.tubeMaterial, 200000, 38, 43, 44.5f);
  if (!s.run.Error.empty()) return s.run.Error;

  db::Recordset records;
  trelm::GetModelData_C(s.series, "%", s.passCode, s.tubeMaterial, records);
  s.candidates = 0;
  if (records.IsOpen() && records.RecordCount() > 0)
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) ++s.candidates;

  trelm::CondenserChoice rd = s.run.Choice;
  rd.RDVersion = true;
  trelm::SelectionResult all = trelm::RunSelection_C(s.run.Duty, rd, s.run.Engine);
  if (!all.Messages.empty()) return "the run was refused or warned:" + Texts(all.Messages);
  if (!all.Results(0).CFG.empty()) s.rated = all.Results.UBound() + 1;
  trelm::SelectionResult listed = trelm::RunSelection_C(s.run.Duty, s.run.Choice, s.run.Engine);
  if (!listed.Messages.empty()) return "the run was refused or warned:" + Texts(listed.Messages);
  s.listed = listed.Listed ? listed.Results.UBound() + 1 : 0;
  if (s.rated == 0 || s.listed == 0)
    return "the run over " + s.series + " " + s.passCode + " rated " + std::to_string(s.rated) + " and listed " +
           std::to_string(s.listed) + " models: nothing to time";
  return {};
}

std::string Prepare() {
  Selection& s = Session();
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!condtest::ProgramFolderAssembled(program))
    return "the program folder " + program.string() + " is not assembled (build the default target first)";
  s.root = fs::temp_directory_path() / ("trelm_selection_bench_" + std::to_string(::getpid()));
  if (!condtest::StartProgramSession(program, s.root, false)) return "the product database does not open";
  std::tie(s.series, s.passCode) = benchsupport::LargestSeries();
  if (s.series.empty()) return "the product database holds no condenser model";
  return ChooseAndCheck();
}

void TearDown() {
  Selection& s = Session();
  s.run = {};
  condtest::EndProgramSession(s.root);
}

// Makes the MJX series hold 96 two-pass models in the benchmark's own database: its two-pass models
// repeated under the names "<model>~<n>", their correction factors with them. Returns an empty
// text, or why the series cannot be made.
std::string GrowMjxSeries() {
  constexpr int kModels = 96;
  db::Connection& cn = *ProgramGlobals.DbConnection;
  db::Recordset table;
  table.OpenTable(ProgramGlobals.DbConnection, "C_Models");
  int present = 0;
  for (table.MoveFirst(); !table.Eof(); table.MoveNext())
    if (vb::UCase(table.Field("Series").ToString()) == "MJX" && vb::UCase(table.Field("CFG").ToString()) == "2P") ++present;
  std::vector<std::string> columns;
  for (int i = 0; i < table.FieldCount(); ++i) columns.push_back(table.FieldName(i));
  table.Close();
  if (present == 0) return "the product database holds no two-pass model of the MJX series";
  const int originals = present;
  std::string names, copied;
  for (const std::string& c : columns) {
    names += (names.empty() ? "\"" : ", \"") + c + "\"";
    const std::string q = "\"" + c + "\"";
    copied += (copied.empty() ? "" : ", ") +
              (c == "Index" ? q + " + {n} * 1000000" : c == "Model" ? q + " || '~{n}'" : q);
  }
  std::string script;
  for (int n = 1; present < kModels; ++n) {
    const int take = std::min(kModels - present, originals);
    auto withN = [&](std::string text) {
      for (size_t at; (at = text.find("{n}")) != std::string::npos;) text.replace(at, 3, std::to_string(n));
      return text;
    };
    script += withN("INSERT INTO C_Models (" + names + ") SELECT " + copied +
                    " FROM C_Models WHERE Series = 'MJX' AND CFG = '2P' AND \"Index\" < 1000000"
                    " ORDER BY \"Index\" LIMIT " + std::to_string(take) + ";\n");
    script += withN("INSERT INTO C_CORRECTIVE_FACTORS (Family, SERIES, MODEL, REFCODE, \"ALL\", Factor, RowOrder)"
                    " SELECT Family, SERIES, MODEL || '~{n}', REFCODE, \"ALL\", Factor, RowOrder"
                    " FROM C_CORRECTIVE_FACTORS WHERE SERIES = 'MJX' AND MODEL NOT LIKE '%~%';\n");
    present += take;
  }
  db::ExecuteScript(cn, script);
  Session().series = "MJX";
  Session().passCode = "2P";
  return ChooseAndCheck();
}

void BM_CondenserSelection_LargestSeries(benchmark::State& state) {
  Selection& s = Session();
  trelm::SelectionResult last;
  for (auto _ : state) {
    last = trelm::RunSelection_C(s.run.Duty, s.run.Choice, s.run.Engine);
    benchmark::DoNotOptimize(last.Results(0).Out);
  }
  if (!last.Messages.empty() || !last.Listed || last.Results.UBound() + 1 != s.listed)
    state.SkipWithError("a timed run did not end as the checked run did");
  state.SetLabel(s.series + " " + s.passCode + " " + s.tubeMaterial);
  state.counters["models_rated"] = static_cast<double>(s.rated);
  state.counters["models_listed"] = static_cast<double>(s.listed);
  state.counters["candidates"] = static_cast<double>(s.candidates);
}
BENCHMARK(BM_CondenserSelection_LargestSeries)->Unit(benchmark::kMillisecond);

void BM_CondenserSelection_Mjx96Models(benchmark::State& state) {
  if (const std::string error = GrowMjxSeries(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  BM_CondenserSelection_LargestSeries(state);
}
BENCHMARK(BM_CondenserSelection_Mjx96Models)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunPreparedBenchmarks(argc, argv, "condenser selection benchmark", Prepare, TearDown);
}
