#pragma once
// What the selection benchmarks share: the series they look for in the product database (the one
// with the most model records and its configuration or tube material with the most records), the
// loaded form a form-driven run times, and the main that prepares the session before timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "forms/scripted_presenter.h"
#include "shell/ProgramGlobals.h"

namespace benchsupport {

// The series of table with the most model records, and that series' value of field with the most
// records (preferred when several have as many).
inline std::pair<std::string, std::string> LargestSeriesOf(const std::string& table, const std::string& field,
                                                          const std::string& preferred) {
  db::Recordset rs;
  rs.OpenTable(trelm::ProgramGlobals.DbConnection, table, {"Series", field});
  std::map<std::string, int> perSeries;
  std::map<std::pair<std::string, std::string>, int> perValue;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const std::string series = rs.Field("Series").ToString();
    ++perSeries[series];
    ++perValue[{series, rs.Field(field).ToString()}];
  }
  rs.Close();
  std::string series;
  for (const auto& [name, count] : perSeries)
    if (series.empty() || count > perSeries[series]) series = name;
  std::string value;
  for (const auto& [key, count] : perValue) {
    if (key.first != series) continue;
    const int best = value.empty() ? -1 : perValue[{series, value}];
    if (count > best || (count == best && key.second == preferred)) value = key.second;
  }
  return {series, value};
}

// The condenser series with the most model records, and its configuration with the most records
// (the two-pass one when several have as many).
inline std::pair<std::string, std::string> LargestSeries() { return LargestSeriesOf("C_Models", "CFG", "2P"); }

// The evaporator series and tube material with the most model records together: the largest set
// one selection run rates (a series built with several tube materials rates one of them a run).
inline std::pair<std::string, std::string> LargestEvaporatorSeries() {
  db::Recordset rs;
  rs.OpenTable(trelm::ProgramGlobals.DbConnection, "E_Models", {"Series", "TubeMaterial"});
  std::map<std::pair<std::string, std::string>, int> perTube;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    ++perTube[{rs.Field("Series").ToString(), rs.Field("TubeMaterial").ToString()}];
  rs.Close();
  std::pair<std::string, std::string> best;
  for (const auto& [key, count] : perTube)
    if (best.first.empty() || count > perTube[best]) best = key;
  return best;
}

// A selection run made by a loaded (not shown) form's Calculate button, in the benchmark's own
// program folder; the messages the run shows are caught and kept.
template <class Form>
struct FormSession {
  std::filesystem::path root;  // the benchmark's own program folder
  std::unique_ptr<forms::ScriptedPresenter::Scope> messages;
  std::shared_ptr<Form> form;

  // The prompts of the messages caught since the last run began, one an indented line.
  std::string Texts() const {
    std::string all;
    for (const auto& m : (*messages)->Messages) all += "\n  " + m.Prompt;
    return all;
  }

  // One run; its messages are kept for the caller.
  void Run() {
    (*messages)->Messages.clear();
    form->cmdCalculate_Click();
  }

  // The form unloaded and the program folder removed.
  void TearDown() {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    messages.reset();
    programtest::EndProgramSession(root);
  }
};

// The main of a benchmark that times a prepared session: prepare answers an empty text, or why there
// is nothing to time (then reported under name and the program ends with 1); tearDown runs either way.
inline int RunPreparedBenchmarks(int argc, char** argv, const char* name, const std::function<std::string()>& prepare,
                                 const std::function<void()>& tearDown) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (const std::string error = prepare(); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    tearDown();
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tearDown();
  return 0;
}

}  // namespace benchsupport
