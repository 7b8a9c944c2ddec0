// The evaporator batch form: its own controls and load, the application change, the polynomial
// switch, the file summary, and the Calculate button's run with its result file and report.
#include "FEvapNerio.h"

#include "FContainer.h"
#include "FCondNerio.h"
#include "shell/ProgramGlobals.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kCaption = "Evaporator performance calculations";
// The same models rated as heat-pump condensers: named as their datasheet names them.
constexpr const char* kHeatPumpCaption = "Heat-pump condenser performance calculations";
// The commercial correction sits at position 3 here but at position 1 in the heat-pump list, so a
// ticked position has a meaning only together with the application it was filled for.
constexpr const char* kEvaporatorItems[] = {"Exclude size corr.", "Exclude LowT corr.", "Exclude XiCorr/R134a",
                                            "Exclude commercial corr."};
constexpr const char* kHeatPumpItems[] = {"Exclude size corr.", "Exclude commercial corr."};
}  // namespace

FEvapNerio::FEvapNerio() : BatchForm("FEvapNerio") {
  SetCaption(kCaption);
  // The shared layout with lower summary boxes, the evaporator's own controls under them.
  constexpr double row = 5000, boxH = 300;
  txtSummaryRef.Move(120, 4300, 4450, 600);
  txtSummaryBrine.Move(4700, 4300, 4450, 600);
  cboApp.Move(120, row, 2800, boxH);  // wide enough for "Condenser (Heat Pump)"
  chkPoly.SetCaption("Use polynomia");
  chkPoly.SetToolTipText("Some refrigerant physical properties are calculated using polynomia to shorten time calculation");
  chkPoly.Move(3050, row, 1900, boxH);
  Label4.SetCaption("DPw model");
  Label4.Move(120, row + 450, 1100, boxH);
  cboDPModel.Move(1250, row + 420, 1000, boxH);
  cboDPModel.SetToolTipText(" - default (from database); BD=Bell-Delaware; WJ=Wills-Johnston");
  lstICorr.SetStyle(forms::ListBox::CheckBoxStyle);
  lstICorr.Move(5700, row - 20, 3450, 980);
  // Handlers are attached here, before Form_Load, because Form_Load relies on cboApp's Click to
  // set up the application.
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cboApp.Click = [this] { cboApp_Click(); };
  chkPoly.Click = [this] { chkPoly_Click(); };
}

FEvapNerio::~FEvapNerio() = default;

std::shared_ptr<FEvapNerio> FEvapNerio::ShowNew() { return forms::ShowNewInstance<FEvapNerio>(); }

// The handlers drop the pointer ShowNew returns, so nothing here keeps a window alive or reuses an
// earlier one.
void AttachBatchForms(FContainer& main) {
  main.mnuApplicationNerioCalculation.Click = [] { FCondNerio::ShowNew(); };
  main.mnuAppEvapNerioCalculation.Click = [] { FEvapNerio::ShowNew(); };
}

void FEvapNerio::Form_Load() {
  LoadWindow(9400, 6400, kEvaporatorBatchEngine);
  RefrigerantSide = 2;
  SecondaryFluidSide = 1;
  cboApp.Clear();
  cboApp.AddItem("Evaporator");
  cboApp.AddItem("Condenser (Heat Pump)");
  // The handler sets the caption, the start folder and the correction list, so a newly loaded form
  // goes through the same path as a later change of application.
  cboApp.SetListIndex(0);  // runs cboApp_Click
  chkPoly.SetValue(forms::CheckBox::Unchecked);
  // Set directly as well, so that the state does not depend on whether SetValue raises Click.
  PolyValue = 0;
  FillDPModelCombo();
  cboDPModel.SetListIndex(0);
  ResetOptions();
}

// lstICorr is in this list and in the one for the right side: it lies under the report, and its
// right edge (5700 + 3450 = 9150) lines up with that of txtSummaryBrine (4700 + 4450).
std::vector<forms::Control*> FEvapNerio::ControlsBelowReport() {
  std::vector<forms::Control*> below = BatchForm::ControlsBelowReport();
  below.insert(below.end(), {&cboApp, &chkPoly, &Label4, &cboDPModel, &lstICorr});
  return below;
}

std::vector<forms::Control*> FEvapNerio::ControlsRightOfReport() {
  std::vector<forms::Control*> right = BatchForm::ControlsRightOfReport();
  right.push_back(&lstICorr);
  return right;
}

// IsEvaporatorApp is set first because the caption, folder and list below follow from it. Any
// position other than 0 counts as the heat pump.
void FEvapNerio::cboApp_Click() {
  IsEvaporatorApp = cboApp.ListIndex() == 0;
  SetCaption(IsEvaporatorApp ? kCaption : kHeatPumpCaption);
  LastFolder = ProgramGlobals.AppPath + (IsEvaporatorApp ? "jobs/e_cat/" : "jobs/h_cat/");
  ClearSummary();
  FillCorrectionList(IsEvaporatorApp);
}

void FEvapNerio::chkPoly_Click() { PolyValue = chkPoly.Value() == forms::CheckBox::Checked ? 1.0f : 0.0f; }

// The result file name goes too, so a name put in txtFileOut before ShowFileSummary or a change of
// application is lost.
void FEvapNerio::ClearSummary() {
  ClearSummaryBoxes();
  txtFileOut.SetText("");
}

// Rebuilding the list discards the earlier items with their ticks. For the heat pump the list is
// filled but hidden, and ReadSettings still hands it to the run.
void FEvapNerio::FillCorrectionList(bool evaporator) {
  lstICorr.Clear();
  if (evaporator)
    for (const char* item : kEvaporatorItems) lstICorr.AddItem(item);
  else
    for (const char* item : kHeatPumpItems) lstICorr.AddItem(item);
  lstICorr.SetVisible(evaporator);
}

// Adds without clearing, so it may run only once per window. The order matters: ReadSettings
// passes the position as the model, 0 for "-", 1 for BD and 2 for WJ.
void FEvapNerio::FillDPModelCombo() {
  for (const char* item : {"-", "BD", "WJ"}) cboDPModel.AddItem(item);
}

void FEvapNerio::ShowFileSummary() {
  ClearSummary();
  const auto v = [this](int n) { return HeaderValue(n); };
  namespace H = EvapBatchHeader;
  txtGen.SetText("Input file: " + InputFilePath + kCrLf + "Series: " + v(H::Series) + kCrLf + "NC: " +
                 v(H::Circuits) + kCrLf + "Tube material: " + v(H::TubeMaterial) +
                 "   Phys Prop recalculation: " + v(H::RecalcProperties) + "  (0=No/1=Yes)" + kCrLf);
}

// ---- The run ------------------------------------------------------------------------------------

EvapBatchSettings FEvapNerio::ReadSettings() const {
  // Exclusions points at the live list box instead of holding a copy of its ticks, so the settings
  // must not outlive the form or a refill of the list.
  EvapBatchSettings s;
  s.Mode = ReadMode();
  s.TolQ = ReadTolerance(txtTolQ);
  s.TolDP = ReadTolerance(txtTolDP);
  s.Evaporator = IsEvaporatorApp;
  s.Poly = PolyValue;
  s.DPModel = cboDPModel.ListIndex();
  s.Exclusions = &lstICorr;
  return s;
}

void FEvapNerio::cmdCalculate_Click() {
  EvapBatchSettings settings;  // read when the run starts, after the checks
  // The layout and settings.Evaporator both come from IsEvaporatorApp and have to agree. The first
  // function fills settings and the second reads them for the result lines, so the run must come
  // first; both hold the local by reference and are valid only until this handler returns.
  Calculate(EvaporatorBatchLayout(IsEvaporatorApp), "evaporator engine", kEvaporatorBatchEngine,
            {[&](BatchRatingPool* pool, const BatchEvents& events) {
               settings = ReadSettings();
               return RunEvaporatorBatch(InputLines, settings, Engine, pool, events);
             },
             [&](const BatchRun& run, BatchRatingPool* pool) {
               return EvaporatorBatchResultLines(InputLines, run, txtTolQ.Text(), txtTolDP.Text(), settings, pool);
             },
             kBatchWarningLead});
}

}  // namespace trelm
