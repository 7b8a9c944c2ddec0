// Cost of CALCULATE's box checks: the first step of every CALCULATE of a rating form checks each box
// the run reads against its limits, as leaving the box does (the property data's range of the chosen
// fluids, the unit conversions, the number's text). A check that passes shows nothing and must not
// cost more than the arithmetic of its limits: the message texts that name a refused box (the caption
// beside it) are found only for a refusal. Each case opens its form as the menu opens it (shown, with
// its start entries), checks once that every box passes, and then times the checks alone.
// Target: below 0.5 M instructions (about 0.2 ms) per CALCULATE in every form.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "CatalogueSupport.h"
#include "FCond.h"
#include "FDesup.h"
#include "FEvap.h"
#include "ProgramSessionSupport.h"
#include "forms/scripted_presenter.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;

struct Session {
  fs::path root;  // the benchmark's own program folder
  std::unique_ptr<forms::ScriptedPresenter::Scope> messages;
};

Session& TheSession() {
  static Session s;
  return s;
}

std::string Prepare() {
  Session& s = TheSession();
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!programtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
    return "the program folder " + program.string() + " is not assembled (build the default target first)";
  s.root = fs::temp_directory_path() / ("trelm_box_checks_bench_" + std::to_string(::getpid()));
  if (!programtest::StartProgramSession(program, s.root)) return "the product database does not open";
  s.messages = std::make_unique<forms::ScriptedPresenter::Scope>();
  trelm::GetCheckValues();
  return {};
}

void TearDown() {
  Session& s = TheSession();
  s.messages.reset();
  programtest::EndProgramSession(s.root);
}

// Times the box checks of a form opened by open(); the form is closed at the end.
template <class Form, class Open>
void TimeChecks(benchmark::State& state, Open open) {
  Session& s = TheSession();
  std::shared_ptr<Form> form = open();
  (*s.messages)->Messages.clear();
  if (!form->CheckEveryBox() || !(*s.messages)->Messages.empty()) {
    state.SkipWithError("the start entries do not pass the checks");
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(form->CheckEveryBox());
    if (!(*s.messages)->Messages.empty()) state.SkipWithError("a timed check showed a message");
  }
  form->UnloadSilently();
  state.counters["target_us"] = 200;
}

void BM_CalculateChecks_Condenser(benchmark::State& state) {
  TimeChecks<trelm::FCond>(state, [] { return trelm::FCond::ShowNew(); });
}
BENCHMARK(BM_CalculateChecks_Condenser)->Unit(benchmark::kMicrosecond);

void BM_CalculateChecks_Evaporator(benchmark::State& state) {
  TimeChecks<trelm::FEvap>(state, [] { return trelm::FEvap::ShowNew(); });
}
BENCHMARK(BM_CalculateChecks_Evaporator)->Unit(benchmark::kMicrosecond);

// The heat-pump application of the evaporator form, with its own start entries.
void BM_CalculateChecks_HeatPump(benchmark::State& state) {
  TimeChecks<trelm::FEvap>(state, [] {
    auto form = trelm::FEvap::ShowNew();
    form->cboApp.SetListIndex(1);
    form->LoadDefaultValues();
    return form;
  });
}
BENCHMARK(BM_CalculateChecks_HeatPump)->Unit(benchmark::kMicrosecond);

void BM_CalculateChecks_Desuperheater(benchmark::State& state) {
  TimeChecks<trelm::FDesup>(state, [] { return trelm::FDesup::ShowNew(); });
}
BENCHMARK(BM_CalculateChecks_Desuperheater)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunPreparedBenchmarks(argc, argv, "CALCULATE box checks benchmark", Prepare, TearDown);
}
