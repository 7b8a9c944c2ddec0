// The condenser batch form: load, file summary, and the Calculate button's run with its result file
// and report (the controls, file selection, options and checks are the shared batch form's).
#include "FCondNerio.h"

#include "FContainer.h"
#include "shell/ProgramGlobals.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kCaption = "Condenser: catalogue performance calculations";
}  // namespace

FCondNerio::FCondNerio() : BatchForm("FCondNerio") {
  SetCaption(kCaption);
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
}

FCondNerio::~FCondNerio() = default;

std::shared_ptr<FCondNerio> FCondNerio::ShowNew() { return forms::ShowNewInstance<FCondNerio>(); }

void FCondNerio::Form_Load() {
  LoadWindow(9400, 5700, kCondenserBatchEngine);
  RefrigerantSide = 1;
  SecondaryFluidSide = 2;
  LastFolder = ProgramGlobals.AppPath + "jobs/c_cat/";
  ResetOptions();
}

void FCondNerio::ShowFileSummary() {
  ClearSummaryBoxes();
  // A short file shows what it has: a missing value is left empty.
  const auto v = [this](int n) { return HeaderValue(n); };
  namespace H = CondBatchHeader;
  txtGen.SetText("Input file: " + InputFilePath + kCrLf + "Series: " + v(H::Series) + kCrLf +
                 "Configuration: " + v(H::Configuration) + kCrLf + "Tube material: " + v(H::TubeMaterial) + kCrLf +
                 "Suph treated: " + v(H::SuphTreated) + "   Subc treated: " + v(H::SubcTreated) +
                 "   Phys Prop recalculation: " + v(H::RecalcProperties) + "  (0=No/1=Yes)" + kCrLf);
}

// ---- The run ------------------------------------------------------------------------------------

CondBatchSettings FCondNerio::ReadSettings() const {
  CondBatchSettings s;
  s.Mode = ReadMode();
  s.TolQ = ReadTolerance(txtTolQ);
  s.TolDP = ReadTolerance(txtTolDP);
  return s;
}

void FCondNerio::cmdCalculate_Click() {
  Calculate(CondenserBatchLayout(), "condenser engine", kCondenserBatchEngine,
            {[this](BatchRatingPool* pool, const BatchEvents& events) {
               return RunCondenserBatch(InputLines, ReadSettings(), Engine, pool, events);
             },
             [this](const BatchRun& run, BatchRatingPool* pool) {
               return CondenserBatchResultLines(InputLines, run, txtTolQ.Text(), txtTolDP.Text(), pool);
             },
             kBatchWarningLead});
}

}  // namespace trelm
