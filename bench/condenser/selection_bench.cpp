// Cost of one whole condenser selection run, as the condenser form's Calculate button makes it: every
// model of the selected series and configuration rated by the condenser engine for the entered duty,
// the models that meet the duty kept, sorted and listed. The series is the one with the most models
// in the sample product database, in its configuration with the most models; the duty is water from
// 38 to 43 degC taking 200 kW of R134a condensing at 44.5 degC, which that catalogue's models can be
// rated for. The form is loaded but never shown (its controls work unshown, on the offscreen
// platform); message boxes are answered by a scripted presenter so that nothing waits for a user.
// Target: below 1.2 ms per run on the largest series of the sample catalogue (six models).
//
// The second case times a series of 96 models: the benchmark's own copy of the product database
// gets the MJX series' two-pass models repeated under new names (with their correction factors)
// until the series holds 96 two-pass models, whatever the catalogue holds of it. Target: below
// 12 ms per run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FCond.h"
#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mCondenser.h"
#include "mDatabase.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mInitSession.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace {

namespace fs = std::filesystem;
using trelm::FCond;
using trelm::ProgramGlobals;

struct Selection {
  fs::path root;  // the benchmark's own program folder
  std::optional<forms::ScriptedPresenter::Scope> messages;
  std::shared_ptr<FCond> form;
  std::string series, passCode, tubeMaterial;
  vb::Long candidates = 0;  // model records of the series in the chosen configuration
  vb::Long rated = 0;       // models the engine rates in one run
  vb::Long listed = 0;      // models that meet the duty and are listed
};

Selection& Session() {
  static Selection s;
  return s;
}

// The series with the most model records in the product database, and its configuration with the
// most records (the form's present configuration when several have as many).
std::pair<std::string, std::string> LargestSeries(const std::string& presentPassCode) {
  db::Recordset rs;
  rs.OpenTable(ProgramGlobals.DbConnection, "C_Models", {"Series", "CFG"});
  std::map<std::string, int> perSeries;
  std::map<std::pair<std::string, std::string>, int> perConfiguration;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const std::string series = rs.Field("Series").ToString();
    ++perSeries[series];
    ++perConfiguration[{series, rs.Field("CFG").ToString()}];
  }
  rs.Close();
  std::string series;
  for (const auto& [name, count] : perSeries)
    if (series.empty() || count > perSeries[series]) series = name;
  std::string cfg;
  for (const auto& [key, count] : perConfiguration) {
    if (key.first != series) continue;
    const int best = cfg.empty() ? -1 : perConfiguration[{series, cfg}];
    if (count > best || (count == best && key.second == presentPassCode)) cfg = key.second;
  }
  return {series, cfg};
}

// What the user types into a box of the secondary-fluid rows, followed by leaving it.
void TypeBrine(FCond& f, vb::Integer index, const std::string& text) {
  f.txtBrine(index).SetText(text);
  f.txtBrine_LostFocus(index);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The message boxes the scripted presenter has answered so far.
std::vector<forms::ScriptedPresenter::Shown>& Shown() { return Session().messages->presenter->Messages; }

std::string ShownTexts() {
  std::string all;
  for (const auto& m : Shown()) all += "\n  " + m.Prompt;
  return all;
}

// A program folder of its own (libraries and property data linked to the assembled folder, the data
// folder copied: the form writes its defaults there), the session started and the form loaded on the
// largest series with the duty entered. Returns an empty text, or why the run cannot be timed.
std::string ChooseAndCheck();
std::string Prepare() {
  Selection& s = Session();
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!condtest::ProgramFolderAssembled(program))
    return "the program folder " + program.string() + " is not assembled (build the default target first)";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  forms::StartSession();
  s.messages.emplace();
  s.root = fs::temp_directory_path() / ("trelm_selection_bench_" + std::to_string(::getpid()));
  if (!condtest::StartProgramSession(program, s.root)) return "the product database does not open";

  s.form = forms::DefaultInstance<FCond>();
  s.form->Load();
  FCond& f = *s.form;
  if (!f.IsLoaded()) return "the condenser form did not load:" + ShownTexts();

  std::tie(s.series, s.passCode) = LargestSeries(f.PassCode);
  if (s.series.empty()) return "the product database holds no condenser model";
  return ChooseAndCheck();
}

// The session's series and configuration chosen in the combos as the user chooses them, the duty
// entered, and one checked run in R&D mode and one as the user runs it. Returns an empty text, or
// why the run cannot be timed.
std::string ChooseAndCheck() {
  Selection& s = Session();
  FCond& f = *s.form;
  // Configuration, a tube material that offers the series and suits the refrigerant, the series,
  // all its models.
  s.tubeMaterial.clear();
  s.candidates = 0;
  const auto cfgIndex = [&]() -> vb::Integer {
    for (vb::Integer i = 0; i < f.cboConfiguration.ListCount(); ++i)
      if (trelm::GetPassCode(i) == s.passCode) return i;
    return -1;
  }();
  if (cfgIndex < 0) return "the form offers no configuration " + s.passCode;
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a"));
  f.cboConfiguration.SetListIndex(cfgIndex);
  for (vb::Integer i = 0; i < f.cboTubeMat.ListCount() && s.tubeMaterial.empty(); ++i) {
    f.cboTubeMat.SetListIndex(i);
    if (trelm::FindComboIndex(f.cboSeries, s.series) >= 0 &&
        trelm::IsMaterialCompatible(f.cboTubeMat.Text(),
                                    trelm::FluidAt(ProgramGlobals.CondRefrigerants, f.cboRef.ListIndex()).FluidCode))
      s.tubeMaterial = f.cboTubeMat.Text();
  }
  if (s.tubeMaterial.empty()) return "no tube material of the form offers the series " + s.series;
  f.cboSeries.SetListIndex(trelm::FindComboIndex(f.cboSeries, s.series));
  f.cboModel.SetListIndex(0);  // -- ALL --
  if (f.cboSeries.Text() != s.series || f.cboModel.Text() != "-- ALL --")
    return "the form did not take the series " + s.series + " with all its models";
  f.cboFlow.SetListIndex(0);  // counter-current: every number of passes is rated
  TypeBrine(f, 3, "38");
  TypeBrine(f, 4, "43");
  TypeBrine(f, 0, "200");
  f.txtRef(1).SetText("44.5");
  f.txtRef_LostFocus(1);

  db::Recordset records;
  trelm::GetModelData_C(s.series, "%", s.passCode, s.tubeMaterial, records);
  if (records.IsOpen())
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) ++s.candidates;

  // Once in R&D mode, where every rated model stays in the result list: the models rated per run.
  Shown().clear();
  ProgramGlobals.RDVersion = true;
  f.cmdCalculate_Click();
  ProgramGlobals.RDVersion = false;
  if (!Shown().empty()) return "the run was refused or warned:" + ShownTexts();
  if (!f.Results(0).CFG.empty()) s.rated = f.Results.UBound() + 1;
  // Once as the user runs it: the models that meet the duty are listed.
  f.cmdCalculate_Click();
  if (!Shown().empty()) return "the run was refused or warned:" + ShownTexts();
  s.listed = f.lstResult.ItemCount();
  if (s.rated == 0 || s.listed == 0)
    return "the run over " + s.series + " " + s.passCode + " rated " + std::to_string(s.rated) + " and listed " +
           std::to_string(s.listed) + " models: nothing to time";
  return {};
}

void TearDown() {
  Selection& s = Session();
  if (s.form && s.form->IsLoaded()) s.form->UnloadSilently();
  s.form.reset();
  condtest::EndProgramSession(s.root);
  s.messages.reset();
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
    if (Upper(table.Field("Series").ToString()) == "MJX" && Upper(table.Field("CFG").ToString()) == "2P") ++present;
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
  FCond& f = *s.form;
  for (auto _ : state) {
    f.cmdCalculate_Click();
    benchmark::DoNotOptimize(f.Results(0).Out);
  }
  if (!Shown().empty() || f.lstResult.ItemCount() != s.listed)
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (const std::string error = Prepare(); !error.empty()) {
    std::fprintf(stderr, "condenser selection benchmark: %s\n", error.c_str());
    TearDown();
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TearDown();
  return 0;
}
