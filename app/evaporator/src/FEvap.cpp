// The evaporator and heat-pump form: its controls and layout, its load, the engine calls made while
// the user types (refrigerant selection, approval pressure, start-of-evaporation and mean
// temperatures, secondary-fluid balance) and the keyboard; the menu entries of the evaporator
// application.
#include "FEvap.h"

#include <filesystem>

#include "FContainer.h"
#include "FEvapChk.h"
#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "mDataUtility.h"
#include "mEvaporator.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "mRunLog.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
using vb::ErrorText;
constexpr vb::Single NA = vb::NotAvailable;
namespace in = morvi::EvapRatingIn;

}  // namespace

// ---- Construction and layout ---------------------------------------------------------------------

FEvap::FEvap() : DispatchForm("FEvap") {
  CreateControls();
  LayOut();
  WireEvents();
}

FEvap::~FEvap() = default;

const com::MethodTable<FEvap>& FEvap::Methods() {
  static const com::MethodTable<FEvap> table = [] {
    com::MethodTable<FEvap> t;
    t.Add("UpdateUnits", &FEvap::UpdateUnits);
    t.Add("CheckSeriesVSTMin", &FEvap::CheckSeriesVSTMin);
    return t;
  }();
  return table;
}

std::shared_ptr<FEvap> FEvap::ShowNew() { return forms::ShowNewInstance<FEvap>(); }

void AttachEvaporatorForms(FContainer& main) {
  main.mnuApplicationEvapRating.Click = [] { FEvap::ShowNew(); };
  main.mnuApplicationEvapChk.Click = [] { FEvapChk::ShowDefault(); };
}

void FEvap::CreateControls() {
  // Rows are made in the order the Tab key walks them.
  optBrine.SetMaker([this](vb::Integer) -> forms::OptionButton& { return AddTo<forms::OptionButton>(fraBrine, "optBrine"); });
  labBrine.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "labBrine"); });
  txtBrine.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraBrine, "txtBrine"); });
  LabBrineUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "LabBrineUnit"); });
  labRef.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "labRef"); });
  txtRef.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraRef, "txtRef"); });
  LabRefUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "LabRefUnit"); });
  LabCalcUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "LabCalcUnit"); });
  labOil.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame3, "labOil"); });
  txtOil.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(Frame3, "txtOil"); });
  LabOilUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame3, "LabOilUnit"); });
  for (vb::Integer i = 0; i <= 5; ++i) {
    optBrine.Load(i);
    labBrine.Load(i);
    txtBrine.Load(i);
    LabBrineUnit.Load(i);
  }
  // The entered rows first, then the two computed temperatures and the fouling (R&D).
  for (vb::Integer i : {0, 1, 2, 5, 3, 4, 6}) {
    labRef.Load(i);
    txtRef.Load(i);
    LabRefUnit.Load(i);
  }
  LabCalcUnit.Load(0);
  LabCalcUnit.Load(1);
  for (vb::Integer i = 0; i <= 1; ++i) {
    labOil.Load(i);
    txtOil.Load(i);
    LabOilUnit.Load(i);
  }
}

void FEvap::LayOut() {
  constexpr double boxH = 300, top0 = 300, rowGap = 340;
  auto row = [&](int k) { return top0 + rowGap * k; };

  // Selection: application, series, tube material, circuits and model; flow, corrections and
  // passes (R&D).
  fraSelection.SetCaption("Selection");
  // Three columns that fit inside the window's frame at its designed width (12700 twips outside).
  fraSelection.Move(90, 60, 3900, 3000);
  cboApp.Move(120, row(0), 3660, boxH);
  struct SelRow {
    forms::Label* label;
    const char* caption;
    forms::ComboBox* combo;
  };
  const SelRow sel[] = {{&labSeries, "Series", &cboSeries},   {&labTubeMat, "Tube Material", &cboTubeMat},
                        {&labNC, "No. of Circuits", &cboNC},  {&labModel, "Model", &cboModel},
                        {&labFlow, "Flow", &cboFlow},         {&labCorr, "Corrections", &cboCorr},
                        {&labNPref, "NPref", &cboNPref}};
  for (int k = 0; k < 7; ++k) {
    sel[k].label->SetCaption(sel[k].caption);
    sel[k].label->Move(120, row(k + 1), 1700, boxH);
    sel[k].combo->Move(1850, row(k + 1), 1930, boxH);
  }
  // The corrections (R&D) take the row from their short caption on: "No comm. corr. (Q/DP)" is
  // wider than the column of the other lists.
  labCorr.Move(120, row(6), 1000, boxH);
  cboCorr.Move(1150, row(6), 2630, boxH);
  cboNPref.SetToolTipText("No. of passes (refrigerant side): - = default from database");

  // Secondary fluid: the fluid, then one row per value with the option of the computed one.
  fraBrine.SetCaption("Secondary fluid");
  fraBrine.Move(4060, 60, 4100, 3000);
  cboBrine.Move(120, row(0), 3860, boxH);
  const char* brineCaptions[] = {"Capacity", "Conc.", "Flow rate", "Inlet Temperature", "Outlet Temperature",
                                 "Fouling  * 10000"};
  for (vb::Integer i = 0; i <= 5; ++i) {
    const double y = row(i + 1);
    // The concentration is never computed and the fouling is no balance quantity: their members
    // exist for the job file's option lines and lie outside the visible area.
    optBrine(i).Move(i == 1 || i == 5 ? -1500 : 120, y + 15, 270, 270);
    labBrine(i).SetCaption(brineCaptions[i]);
    // Wide enough for "Outlet Temperature" at the form's font.
    labBrine(i).Move(420, y, 1700, boxH);
    txtBrine(i).Move(2130, y, 1000, boxH);
    txtBrine(i).SetAlignment(1);
    LabBrineUnit(i).Move(3210, y, 850, boxH);
  }

  // Refrigerant: the fluid, the entered state and the engine's two temperatures.
  fraRef.SetCaption("Refrigerant");
  fraRef.Move(8230, 60, 4100, 3000);
  cboRef.Move(120, row(0), 3860, boxH);
  // Row of each box: the entered rows first, the computed ones below them, the fouling last.
  const int refRow[] = {1, 2, 3, 5, 6, 4, 7};
  for (vb::Integer i = 0; i <= 6; ++i) {
    const double y = row(refRow[i]);
    labRef(i).Move(120, y, 1850, boxH);
    txtRef(i).Move(2070, y, 1060, boxH);
    txtRef(i).SetAlignment(1);
    LabRefUnit(i).Move(3210, y, 830, boxH);
  }
  labRef(6).SetCaption("Fouling * 10000");
  // The unit labels of the computed rows carry no unit quantity and lie outside the visible area;
  // the temperature unit beside those boxes is shown by two labels of their own.
  for (vb::Integer i : {3, 4}) {
    LabRefUnit(i).Move(-1500, row(refRow[i]), 830, boxH);
    LabCalcUnit(i - 3).Move(3210, row(refRow[i]), 830, boxH);
    // The engine computes these two; the user reads them.
    txtRef(i).SetLocked(true);
    txtRef(i).SetBackColor(forms::color::ButtonFace);
  }

  // Oil in the refrigerant (R&D, evaporator).
  Frame3.SetCaption("Oil");
  Frame3.Move(90, 3120, 3900, 1060);
  const char* oilCaptions[] = {"Oil mass", "Oil viscosity"};
  for (vb::Integer i = 0; i <= 1; ++i) {
    labOil(i).SetCaption(oilCaptions[i]);
    labOil(i).Move(120, row(i), 1700, boxH);
    txtOil(i).Move(1850, row(i), 1060, boxH);
    txtOil(i).SetAlignment(1);
    LabOilUnit(i).Move(2990, row(i), 850, boxH);
  }

  // Shell-side pressure-drop method and correction exclusions (R&D), beside the oil.
  labDPModelCaption.SetCaption("DP shell side");
  labDPModelCaption.Move(4300, 3180, 1300, boxH);
  cboDPModel.Move(5620, 3180, 900, boxH);
  cboDPModel.SetToolTipText("Select model for DPw calculation: - default; BD=Bell-Delaware; WJ=Wills-Johnston");
  labDPModel.Move(6600, 3180, 600, boxH);
  lstICorr.SetStyle(forms::ListBox::CheckBoxStyle);
  lstICorr.Move(4300, 3540, 3000, 620);
  lstICorr.SetToolTipText(
      "Check to exclude the corrective factor vs size and the performance correction vs Te at low temperature  "
      "(< - 5\xC2\xB0" "C)");  // the controls take UTF-8

  chkPoly.SetCaption("Use polynomia");
  chkPoly.Move(-3000, 3200, 2500, 255);
  chkResult.SetCaption("Find Tdew to get the entered capacity");
  chkResult.Move(-4500, 3500, 4000, 255);

  // Commands.
  cmdCalculate.SetCaption("CALCULATE");
  cmdCalculate.Move(8230, 3160, 4100, 450);
  cmdCalculate.SetFontBold(true);
  cmdCalculate.SetToolTipText("Press to start the calculation");
  const std::pair<forms::CommandButton*, const char*> buttons[] = {
      {&cmdImport, "Import"},   {&cmdExport, "Export"},  {&cmdDefault, "Set as default"},
      {&cmdMsg, "Warnings"},    {&cmdPrint, "Print"},    {&cmdHP, "Heat Pump"}};
  for (int k = 0; k < 6; ++k) {
    buttons[k].first->SetCaption(buttons[k].second);
    buttons[k].first->Move(8230 + 1375 * (k % 3), 3680 + 380 * (k / 3), 1350, 340);
  }
  cmdPrint.SetToolTipText("Print/Save to file");
  cmdHP.SetToolTipText("Change to Condenser (Heat Pump) application");
  cmdMsg.SetToolTipText("Press to see eventual warnings");
  cmdSave.SetCaption("Save CSV");
  cmdSave.SetToolTipText("Save internal results  to csv file");
  cmdSave.Move(8230, 4440, 1350, 340);
  cmdClose.SetCaption("Close");
  cmdClose.Move(8230 + 1375 * 2, 4440, 1350, 340);
  cmdClose.Cancel = true;
  labCounter.Move(4300, 4250, 3900, 255);

  // The result lists below, the header list's two rows naming the columns of the result list.
  lstHeader.Move(90, 4860, 12240, 600);
  lstResult.Move(90, 5460, 12240, 1800);  // six models and the scroll bar
  lstHeader.SetColumnHeadersVisible(false);
  lstResult.SetColumnHeadersVisible(false);
  lstHeader.FollowHorizontalScroll(lstResult);
}

void FEvap::WireEvents() {
  KeyPreview = true;
  cboApp.Click = [this] { cboApp_Click(); };
  cboSeries.Click = [this] { cboSeries_Click(); };
  cboTubeMat.Click = [this] { cboTubeMat_Click(); };
  cboNC.Click = [this] { cboNC_Click(); };
  cboModel.Click = [this] { cboModel_Click(); };
  cboRef.Click = [this] { cboRef_Click(); };
  cboBrine.Click = [this] { cboBrine_Click(); };
  cboCorr.Click = [this] { cboCorr_Click(); };
  for (forms::ComboBox* c : {&cboFlow, &cboNPref})
    c->Click = [this] {
      ResetResult();
      EvapResultKept = false;
    };
  cboDPModel.Click = [this] { ResetResult(); };
  lstICorr.Click = [this] { ResetResult(); };
  for (forms::CheckBox* c : {&chkPoly, &chkResult}) c->Click = [this] { ResetResult(); };
  optBrine.Click = [this](vb::Integer i) { optBrine_Click(i); };
  txtBrine.Change = [this](vb::Integer i) { txtBrine_Change(i); };
  txtBrine.GotFocus = [this](vb::Integer i) { SelectAllText(txtBrine(i)); };
  txtBrine.LostFocus = [this](vb::Integer i) { txtBrine_LostFocus(i); };
  txtBrine.Validate = [this](vb::Integer i, bool& cancel) { txtBrine_Validate(i, cancel); };
  txtRef.Change = [this](vb::Integer i) { txtRef_Change(i); };
  txtRef.GotFocus = [this](vb::Integer i) { SelectAllText(txtRef(i)); };
  txtRef.LostFocus = [this](vb::Integer i) { txtRef_LostFocus(i); };
  txtRef.Validate = [this](vb::Integer i, bool& cancel) { txtRef_Validate(i, cancel); };
  txtOil.Change = [this](vb::Integer i) { txtOil_Change(i); };
  txtOil.GotFocus = [this](vb::Integer i) { SelectAllText(txtOil(i)); };
  txtOil.LostFocus = [this](vb::Integer i) { txtOil_LostFocus(i); };
  txtOil.Validate = [this](vb::Integer i, bool& cancel) { txtOil_Validate(i, cancel); };
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cmdClose.Click = [this] { CloseByUser(); };
  cmdHP.Click = [this] { cmdHP_Click(); };
  cmdMsg.Click = [this] { cmdMsg_Click(); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdImport.Click = [this] { cmdImport_Click(); };
  // Import replaces every box, and the fluid lists choose what the boxes are judged by.
  ReachableWithoutValidation({&cmdImport, &cboRef, &cboBrine});
  cmdDefault.Click = [this] { cmdDefault_Click(); };
  lstResult.ItemClick = [this](vb::Long item) { lstResult_ItemClick(item); };
}

// ---- Load ------------------------------------------------------------------------------------------

void FEvap::Form_Resize() { listSizer_.Fit(*this, lstHeader, lstResult); }

void FEvap::Form_Load() {
  try {
    Loading = true;
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 12700, 7800);
    ScaleFormToScreen(*this, "");
    listSizer_.Remember(lstResult);  // the least the list keeps when the window is made smaller
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a program folder without the icon keeps the window's default one
    }

    Engine = st::CreateObjectFromDll(ProgramLibraryPath("Morvi.dll"), "cSTEvapInside");
    const std::string folder = GetFluidDataFolder();
    WriteLogLine("FEvap_Load", "PhysProp path Set: " + folder);
    lngErr = 0;
    sErrMsg.clear();
    com::Call(Engine, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg);
    if (lngErr > 0)
      ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
    iSideB = 1;
    iSideR = 2;
    chkPoly.SetValue(forms::CheckBox::Unchecked);
    SteelTubeRefCodes[0] = 48;    // ammonia
    SteelTubeRefCodes[1] = 5138;  // carbon dioxide

    FillDPModelCombo();
    cboDPModel.SetListIndex(0);
    FillApplicationCombo();
    cboApp.SetListIndex(0);
    FillFlowArrangementCombo(cboFlow);
    cboFlow.SetListIndex(0);
    FillSeriesCombo();
    // The third series of the catalogue, or its first when it offers fewer.
    if (cboSeries.ListCount() > 0) cboSeries.SetListIndex(cboSeries.ListCount() >= 3 ? 2 : 0);
    FillTubeMaterialCombo();
    if (cboTubeMat.ListCount() > 0) cboTubeMat.SetListIndex(0);
    FillCircuitsCombo();
    cboNC.SetListIndex(0);
    ClearBrineBoxes();
    ClearRefrigerantBoxes();
    FillComboFromArray(cboRef, ProgramGlobals.EvapRefrigerants, -1);
    SetSeriesRefrigerant();
    FillComboFromArray(cboBrine, ProgramGlobals.EvapBrines, -1);
    if (cboBrine.ListCount() > 0) cboBrine.SetListIndex(FindComboIndex(cboBrine, "Water"));
    TickFindTdew();
    FillCorrectionCombo(cboCorr);
    cboCorr.SetListIndex(1);
    RefreshComboModels();
    FillRefPassesCombo(cboNPref);
    cboNPref.SetListIndex(0);

    LastFolder = ProgramGlobals.AppPath + "jobs/";
    OtherFluid.InUse = 0;
    SetDefaultConditions();
    labCounter.SetVisible(false);
    MarginMin = -1.0f;
    MarginMax = 50.0f;

    const bool rd = ProgramGlobals.RDVersion;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &labNPref, &cboNPref, &lstICorr, &cboDPModel, &labDPModel, &labDPModelCaption, &cboFlow, &labFlow,
             &cboCorr, &labCorr, &labRef(6), &txtRef(6), &LabRefUnit(6), &cmdSave, &Frame3})
      c->SetVisible(rd);
    // The exclusions belong to the evaporator only.
    lstICorr.SetVisible(rd && IsEvaporator);
    chkPoly.SetVisible(false);
    chkResult.SetEnabled(true);
    chkResult.SetVisible(false);

    RatingDone = false;
    InitListHeaderNEW();
    SetUnitTags();
    vb::Integer from = -1, to = ProgramGlobals.ActiveUnitSystem;
    UpdateUnits(from, to);
    UpdatingUnits = false;
    LoadDefaultValues();
    Loading = false;
  } catch (const vb::Error& e) {
    Loading = false;
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "FEvap", "", "", "Load");
  }
}

void FEvap::ClearBrineBoxes() {
  for (forms::TextBox* b : txtBrine.Elements()) b->SetText("");
}

void FEvap::ClearRefrigerantBoxes() {
  for (forms::TextBox* b : txtRef.Elements()) b->SetText("");
}

// ---- Engine calls ------------------------------------------------------------------------------

void FEvap::SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText) {
  code = vb::CLng(FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex()));
  concentration = NA;
  com::Call(Engine, "SetFluid_CAS", code, concentration, iSideR, err, errText);
}

vb::Single FEvap::GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText) {
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, err, errText);
  if (ReportEngineError(err, errText, true)) return NA;
  // Above the critical temperature there is no saturation pressure to judge the approval by
  // (carbon dioxide at the 45 degC of a summer standstill): none, as beyond the critical point, and
  // the data are not asked for a state they do not hold.
  if (NoSaturationPressureAt(code, t)) return NA;
  vb::Single value = NA;
  com::Call(Engine, "CalculateTPref", t, NA, x, value, err, errText);
  if (ReportEngineError(err, errText, true)) return NA;
  return value;
}

void FEvap::UpdateTmean() {
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return;
  const std::vector<vb::Integer> needed = IsEvaporator ? std::vector<vb::Integer>{2, 0, 1} : std::vector<vb::Integer>{2};
  for (vb::Integer i : needed)
    if (txtRef(i).Text().empty()) {
      txtRef(3).SetText("");
      txtRef(4).SetText("");
      return;
    }
  // An entry that is no number, or lies outside its box's limits, is not taken: the temperatures
  // shown stay (the box's own check says what is wrong).
  const LimitBasis basis = ShownLimitBasis();
  std::vector<double> shown;
  std::vector<vb::Single> v;
  for (vb::Integer i : needed) {
    const std::optional<double> entered = EnteredNumber(txtRef(i));
    if (!entered || !IsAcceptedNumber(txtRef(i), RefLimits(i, basis))) return;
    shown.push_back(*entered);
    v.push_back(UnitCoversion(vb::CSng(*entered), ProgramGlobals.ActiveUnitSystem, -1, RefQuantity(i), UnitError));
  }
  // The liquid expands into the evaporator only when it leaves the condenser (its bubble
  // temperature less the subcooling) warmer than the evaporating dew temperature; otherwise there is
  // no start of evaporation to show, and the run's input check says why.
  if (IsEvaporator && !(shown[1] - shown[2] > shown[0])) {
    txtRef(3).SetText("");
    txtRef(4).SetText("");
    return;
  }
  vb::Single tdew = v[0], tmean = NA, tx = NA, poly = 0;
  bool boEvap = IsEvaporator;
  // A liquid so near its critical point that it flashes wholly to vapour at the dew pressure has no
  // start of evaporation either.
  if (boEvap && !InletQualityOf(v[0], v[1], v[2], code)) {
    txtRef(3).SetText("");
    txtRef(4).SetText("");
    return;
  }
  if (boEvap) {
    vb::Single tc = v[1], dtsubc = v[2];
    com::Call(Engine, "CalculateMeanRefTemperature", boEvap, tdew, tmean, tx, poly, code, lngErr, sErrMsg, tc, dtsubc);
  } else {
    com::Call(Engine, "CalculateMeanRefTemperature", boEvap, tdew, tmean, tx, poly, code, lngErr, sErrMsg);
  }
  if (ReportEngineError(lngErr, sErrMsg, true)) return;
  RefValues(3) = tx;
  RefValues(4) = tmean;
  txtRef(3).SetText(Shown(tx, UnitQuantity::Temperature));
  txtRef(4).SetText(Shown(tmean, UnitQuantity::Temperature));
}

std::optional<vb::Single> FEvap::InletQualityOf(vb::Single tdew, vb::Single tc, vb::Single dtsubc, vb::Long code) {
  vb::Single poly = 0, quality = NA;
  vb::Long err = 0;
  std::string errText;
  try {
    com::Call(Engine, "CalculateInletQuality", tdew, tc, dtsubc, poly, code, quality, err, errText);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
  if (err != 0 || !(quality >= 0 && quality < 1)) return std::nullopt;
  return quality;
}

bool FEvap::CheckBalancedBoxes() {
  for (const auto& [box, value] : Balanced)
    if (!CheckComputedBoxValue(*box, value, BrineLimits(box->Index()))) return false;
  return true;
}

bool FEvap::CalculateThermalBalance() {
  Balanced.clear();
  try {
    vb::Long code = 0;
    vb::Single density = NA, specificHeat = NA;
    if (OtherFluid.InUse) {
      code = static_cast<vb::Long>(kUserDefinedFluidCode);
      density = OtherFluid.Density;
      specificHeat = OtherFluid.SpecificHeat;
    } else {
      code = vb::CLng(GetBrineCode_E(cboBrine.ListIndex()));
      vb::Single conc = txtBrine(1).Text().empty() ? NA : vb::CSng(vb::CDbl(txtBrine(1).Text()));
      com::Call(Engine, "SetFluid_CAS", code, conc, iSideB, lngErr, sErrMsg);
      if (ReportEngineError(lngErr, sErrMsg, true)) return false;
    }
    vb::Integer selected = -1;
    for (forms::OptionButton* o : optBrine.Elements())
      if (o->Value()) {
        selected = o->Index();
        break;
      }
    // The quantity computed (iCase) from the three given; the others stay NotAvailable.
    vb::Integer iCase = 0;
    vb::Single ti = NA, tu = NA, mv = NA, q = NA;
    switch (selected) {
      case 0: iCase = 4, ti = BrineValues(2), tu = BrineValues(3), mv = BrineValues(1); break;
      case 2: iCase = 3, ti = BrineValues(2), tu = BrineValues(3), q = BrineValues(0); break;
      case 3: iCase = 1, mv = BrineValues(1), tu = BrineValues(3), q = BrineValues(0); break;
      case 4: iCase = 2, ti = BrineValues(2), q = BrineValues(0), mv = BrineValues(1); break;
      default: break;
    }
    bool boEvap = IsEvaporator;
    const vb::Single value = vb::CSng(com::Call(Engine, "BalanceBrineSide", iCase, density, specificHeat, code, ti, tu,
                                                mv, q, iSideB, boEvap, lngErr, sErrMsg)
                                          .ToDouble());
    if (ReportEngineError(lngErr, sErrMsg, true)) return false;
    struct Target {
      vb::Integer slot, box, quantity;
    };
    std::optional<Target> target;
    switch (iCase) {
      case 1: target = Target{2, 3, UnitQuantity::Temperature}; break;
      case 2: target = Target{3, 4, UnitQuantity::Temperature}; break;
      case 3: target = Target{1, 2, UnitQuantity::VolumeFlowRate}; break;
      case 4: target = Target{0, 0, UnitQuantity::Capacity}; break;
      default: break;
    }
    if (target) {
      BrineValues(target->slot) = value;
      txtBrine(target->box).SetText(Shown(value, target->quantity));
      vb::Integer flag = 0;
      Balanced.emplace_back(&txtBrine(target->box),
                            UnitCoversion(value, -1, ProgramGlobals.ActiveUnitSystem, target->quantity, flag));
    }
    return true;
  } catch (const vb::Error& e) {
    // A balance that did not complete leaves nothing the run could go on with.
    ShowProgramMessage(msgkind::Critical, ErrorText(e), "Warning!", "", "", "", "CalculateThermalBalance");
    return false;
  }
}

// ---- Keyboard ------------------------------------------------------------------------------------

void FEvap::Form_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii == forms::key::Return) {
    keyAscii = 0;
    SendTab();
  }
}

void FEvap::Form_KeyDown(vb::Integer& keyCode, vb::Integer /*shift*/) { ArrowKeyMovesFromTextBox(*this, keyCode); }

}  // namespace trelm
