// The condenser form: its controls and layout, its load, the engine calls made while the user types
// (refrigerant selection, approval pressure, mean condensing temperature, secondary-fluid balance),
// the keyboard and the unit system of the display.
#include "FCond.h"

#include "FCondChk.h"

#include <algorithm>
#include <filesystem>

#include "FContainer.h"
#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "forms/mdiform.h"
#include "mCondenser_Forms.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr vb::Single NA = vb::NotAvailable;

using vb::ErrorText;

}  // namespace

// ---- Construction and layout ---------------------------------------------------------------------

FCond::FCond() : DispatchForm("FCond") {
  CreateControls();
  LayOut();
  WireEvents();
}

FCond::~FCond() = default;

const com::MethodTable<FCond>& FCond::Methods() {
  static const com::MethodTable<FCond> table = [] {
    com::MethodTable<FCond> t;
    t.Add("UpdateUnits", &FCond::UpdateUnits);
    return t;
  }();
  return table;
}

std::shared_ptr<FCond> FCond::ShowNew() { return forms::ShowNewInstance<FCond>(); }

void AttachCondenserForms(FContainer& main) {
  main.mnuApplicationCondRating.Click = [] { FCond::ShowNew(); };
  main.mnuApplicationCondChk.Click = [] { FCondChk::ShowDefault(); };
}

void FCond::CreateControls() {
  // Rows are made in the order the Tab key walks them.
  optBrine.SetMaker([this](vb::Integer) -> forms::OptionButton& { return AddTo<forms::OptionButton>(fraBrine, "optBrine"); });
  labBrine.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "labBrine"); });
  txtBrine.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraBrine, "txtBrine"); });
  LabBrineUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "LabBrineUnit"); });
  labRef.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "labRef"); });
  txtRef.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraRef, "txtRef"); });
  LabRefUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "LabRefUnit"); });
  LabCalcUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "LabCalcUnit"); });
  for (vb::Integer i = 0; i <= 5; ++i) {
    optBrine.Load(i);
    labBrine.Load(i);
    txtBrine.Load(i);
    LabBrineUnit.Load(i);
  }
  // The refrigerant-side fouling row (R&D only) comes last, below the computed temperatures.
  for (vb::Integer i : {0, 1, 2, 4, 5, 3}) {
    labRef.Load(i);
    txtRef.Load(i);
    if (i <= 3) LabRefUnit.Load(i);
  }
  LabCalcUnit.Load(0);
  LabCalcUnit.Load(1);
  Label13 = &labRef(3);
}

void FCond::LayOut() {
  constexpr double boxH = 300, top0 = 300, rowGap = 360;
  auto row = [&](int k) { return top0 + rowGap * k; };

  // Selection: configuration, tube, series, capacity range and model; flow and corrections (R&D).
  fraSelection.SetCaption("Selection");
  fraSelection.Move(90, 60, 4200, 2900);
  struct SelRow {
    forms::Label* label;
    const char* caption;
    forms::ComboBox* combo;
    double width;
  };
  const SelRow sel[] = {{&labConfiguration, "Passes no. (tube side)", &cboConfiguration, 900},
                        {&labTubeMat, "Tube Material", &cboTubeMat, 1950},
                        {&labSeries, "Series", &cboSeries, 1950},
                        {&labQRange, "Nom. Capacity", &cboQRange, 1950},
                        {&labModel, "Model", &cboModel, 1950},
                        {&Label16, "Flow", &cboFlow, 1950},
                        {&labCorrCaption, "Corrections", &cboCorr, 1950}};
  for (int k = 0; k < 7; ++k) {
    sel[k].label->SetCaption(sel[k].caption);
    sel[k].label->Move(120, row(k), 1950, boxH);
    sel[k].combo->Move(2100, row(k), sel[k].width, boxH);
  }
  // The corrections (R&D) take the row from their short caption on: "No comm. corr. (Q/DP)" is
  // wider than the column of the other lists.
  labCorrCaption.Move(120, row(6), 1000, boxH);
  cboCorr.Move(1150, row(6), 2930, boxH);
  labCorr.Move(3150, row(0), 900, boxH);  // the reference refrigerant code
  labCorr.SetAlignment(1);

  // Secondary fluid: the fluid, then one row per value with the option of the calculated one.
  fraBrine.SetCaption("Secondary fluid");
  fraBrine.Move(4380, 60, 4200, 2900);
  cboBrine.Move(120, row(0), 3960, boxH);
  const char* brineCaptions[] = {"Capacity", "Conc.", "Flow rate", "Inlet Temperature", "Outlet Temperature",
                                 "Fouling  * 10000"};
  for (vb::Integer i = 0; i <= 5; ++i) {
    const double y = row(i + 1);
    // Members 1 and 5 exist for the job file's option lines; they lie outside the visible area.
    optBrine(i).Move(i == 1 || i == 5 ? -1500 : 120, y + 15, 270, 270);
    labBrine(i).SetCaption(brineCaptions[i]);
    // Wide enough for "Outlet Temperature" at the form's font.
    labBrine(i).Move(420, y, 1700, boxH);
    txtBrine(i).Move(2130, y, 1000, boxH);
    txtBrine(i).SetAlignment(1);
    LabBrineUnit(i).Move(3210, y, 930, boxH);
  }

  // Refrigerant: the fluid, the entered temperatures and the engine's bubble and mean temperatures.
  fraRef.SetCaption("Refrigerant");
  fraRef.Move(8670, 60, 4100, 2900);
  cboRef.Move(120, row(0), 3860, boxH);
  const char* refCaptions[] = {"Inlet Vapor Temp.", "Cond.Temp. (DEW)", "Subcooling DT", "Fouling * 10000",
                               "Tbubble", "Tmean"};
  const int refRow[] = {1, 2, 3, 6, 4, 5};
  for (vb::Integer i = 0; i <= 5; ++i) {
    const double y = row(refRow[i]);
    labRef(i).SetCaption(refCaptions[i]);
    labRef(i).Move(120, y, 1850, boxH);
    txtRef(i).Move(2070, y, 1060, boxH);
    txtRef(i).SetAlignment(1);
    if (i <= 3) LabRefUnit(i).Move(3210, y, 830, boxH);
    else LabCalcUnit(i - 4).Move(3210, y, 830, boxH);
  }
  // The engine computes these two; the user reads them.
  for (vb::Integer i : {4, 5}) {
    txtRef(i).SetLocked(true);
    txtRef(i).SetBackColor(forms::color::ButtonFace);
  }

  // Calculation switches (R&D) and the refrigerant nozzles (R&D).
  fraOptions.SetCaption("Options");
  fraOptions.Move(90, 3040, 4200, 1380);
  chkSuph.SetCaption("Superheating treated");
  chkSubc.SetCaption("Subcooling treated");
  chkPhysProp.SetCaption("Recalculate refr. physical properties");
  chkResult.SetCaption("Find Tdew to get the entered capacity");
  forms::CheckBox* checks[] = {&chkSuph, &chkSubc, &chkPhysProp, &chkResult};
  for (int k = 0; k < 4; ++k) checks[k]->Move(120, 300 + 255 * k, 3950, 255);

  fraNozzle.SetCaption("Ref Nozzles");
  fraNozzle.Move(4380, 3040, 4200, 1380);
  chkRefNoz.SetCaption("Customize nozzles");
  chkRefNoz.Move(120, 270, 3000, 255);
  labDin.SetCaption("D in (mm)");
  labDout.SetCaption("D out (mm)");
  labNConnIn.SetCaption("No.");
  labNConnOut.SetCaption("No.");
  labDin.Move(120, 600, 1100, boxH);
  txtDin.Move(1250, 600, 1000, boxH);
  labNConnIn.Move(2450, 600, 500, boxH);
  txtNConnIn.Move(2950, 600, 700, boxH);
  labDout.Move(120, 960, 1100, boxH);
  txtDout.Move(1250, 960, 1000, boxH);
  labNConnOut.Move(2450, 960, 500, boxH);
  txtNConnOut.Move(2950, 960, 700, boxH);
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut}) b->SetAlignment(1);

  // Commands.
  cmdCalculate.SetCaption("CALCULATE");
  cmdCalculate.Move(8670, 3100, 4100, 480);
  cmdCalculate.SetFontBold(true);
  const std::pair<forms::CommandButton*, const char*> buttons[] = {
      {&cmdImport, "Import..."}, {&cmdExport, "Export..."}, {&cmdDefault, "Set as default"},
      {&cmdMsg, "Warnings"},     {&cmdPrint, "Print/Save to file"},   {&cmdSave, "Save CSV..."}};
  for (int k = 0; k < 6; ++k) {
    buttons[k].first->SetCaption(buttons[k].second);
    buttons[k].first->Move(8670 + 1395 * (k % 3), 3660 + 390 * (k / 3), 1310, 345);
  }
  // The print caption is the longest: it takes width from the warnings button beside it.
  cmdMsg.Move(8670, 4050, 1150, 345);
  cmdPrint.Move(8670 + 1235, 4050, 1470, 345);
  cmdMsg.SetToolTipText("Press to see eventual warnings");
  cmdCalculate.SetToolTipText("Press to start the calculation");
  cmdClose.SetCaption("Close");
  cmdClose.Move(8670 + 1395 * 2, 4440, 1310, 345);
  cmdClose.Cancel = true;
  labCounter.Move(8670, 4485, 2600, 255);

  // The result list below its two-row header.
  lstHeader.Move(90, 4830, 12680, 600);
  lstResult.Move(90, 5430, 12680, 1290);
  // The header list's two rows are the captions and units of the result list's columns: neither
  // list shows a caption bar of its own, and the header scrolls sideways with the results.
  lstHeader.SetColumnHeadersVisible(false);
  lstResult.SetColumnHeadersVisible(false);
  lstHeader.FollowHorizontalScroll(lstResult);
}

void FCond::WireEvents() {
  KeyPreview = true;
  cboConfiguration.Click = [this] { cboConfiguration_Click(); };
  cboBrine.Click = [this] { cboBrine_Click(); };
  cboTubeMat.Click = [this] { cboTubeMat_Click(); };
  cboSeries.Click = [this] { cboSeries_Click(); };
  cboModel.Click = [this] { cboModel_Click(); };
  cboRef.Click = [this] { cboRef_Click(); };
  cboCorr.Click = [this] { cboCorr_Click(); };
  cboFlow.Click = [this] { ResetResult(); };
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdMsg.Click = [this] { cmdMsg_Click(); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  lstResult.ItemClick = [this](vb::Long item) { lstResult_ItemClick(item); };
  for (forms::CheckBox* c : {&chkPhysProp, &chkResult, &chkSubc, &chkSuph}) c->Click = [this] { ResetResult(); };
  chkRefNoz.Click = [this] { chkRefNoz_Click(); };
  optBrine.Click = [this](vb::Integer i) { optBrine_Click(i); };
  txtBrine.Change = [this](vb::Integer i) { txtBrine_Change(i); };
  txtBrine.GotFocus = [this](vb::Integer i) { SelectAllText(txtBrine(i)); };
  txtBrine.LostFocus = [this](vb::Integer i) { txtBrine_LostFocus(i); };
  txtBrine.Validate = [this](vb::Integer i, bool& cancel) { txtBrine_Validate(i, cancel); };
  txtRef.Change = [this](vb::Integer i) { txtRef_Change(i); };
  txtRef.GotFocus = [this](vb::Integer i) { SelectAllText(txtRef(i)); };
  txtRef.LostFocus = [this](vb::Integer i) { txtRef_LostFocus(i); };
  txtRef.Validate = [this](vb::Integer i, bool& cancel) { txtRef_Validate(i, cancel); };
  for (forms::TextBox* b : {&txtDin, &txtDout}) {
    b->Change = [this] { ResetResult(); };
    b->GotFocus = [b] { SelectAllText(*b); };
    b->Validate = [this, b](bool& cancel) { ValidateNozzleBox(*b, cancel); };
  }
  for (forms::TextBox* b : {&txtNConnIn, &txtNConnOut}) {
    b->Change = [this] { ResetResult(); };
    b->GotFocus = [b] { SelectAllText(*b); };
    b->Validate = [this, b](bool& cancel) { ValidateNozzleBox(*b, cancel); };
  }
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdImport.Click = [this] { cmdImport_Click(); };
  // Import replaces every box, and the fluid lists choose what the boxes are judged by.
  ReachableWithoutValidation({&cmdImport, &cboRef, &cboBrine});
  cmdDefault.Click = [this] { cmdDefault_Click(); };
  cmdClose.Click = [this] { CloseByUser(); };
}

// ---- Load ------------------------------------------------------------------------------------------

void FCond::Form_Resize() { listSizer_.Fit(*this, lstHeader, lstResult); }

void FCond::Form_Load() {
  try {
    Loading = true;
    ImportingJobFile = false;
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 12950, 7200);
    ScaleFormToScreen(*this, "");
    // The result list as laid out: the least it keeps when the window is made smaller.
    listSizer_.Remember(lstResult);
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a program folder without the icon keeps the window's default one
    }

    Engine = st::CreateObjectFromDll(ProgramLibraryPath("Pelna.dll"), "cSTCondOutside");
    lngErr = 0;
    sErrMsg.clear();
    const std::string folder = GetFluidDataFolder();
    WriteLogLine("FCond_Load", "PPWF_" + folder);
    if (lngErr > 0)
      ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
    com::Call(Engine, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg);
    if (lngErr > 0)
      ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
    RefrigerantSide = 1;
    BrineSide = 2;

    ClearBrineBoxes();
    ClearRefrigerantBoxes();
    cboQRange.Clear();
    FillComboPasses_C(cboConfiguration);
    cboConfiguration.SetListIndex(1);
    SetDefaultConditions(PassCode);
    FillFlowArrangementCombo(cboFlow);
    cboFlow.SetListIndex(0);
    WriteLogLine("FCond_Load", "done FillComboFlow");
    FillComboFromArray(cboRef, ProgramGlobals.CondRefrigerants, -1);
    WriteLogLine("FCond_Load", "done FillComboFluidsRef");
    cboRef.SetListIndex(FindComboIndex(cboRef, "R134a"));
    FillComboFromArray(cboBrine, ProgramGlobals.CondBrines, -1);
    WriteLogLine("FCond_Load", "done FillComboFluidsBrine");
    cboBrine.SetListIndex(FindComboIndex(cboBrine, "Water"));
    SetCalculationFlags();
    WriteLogLine("FCond_Load", "done SetCalculationFlags");
    FillCorrectionCombo(cboCorr);
    cboCorr.SetListIndex(1);
    InitListHeaderNEW();
    LastJobFolder = ProgramGlobals.AppPath + "jobs/";
    OtherFluid.InUse = 0;
    MarginMin = -1;
    MarginMax = 75;
    labCounter.SetVisible(false);

    const bool rd = ProgramGlobals.RDVersion;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cboCorr, &labCorr, &labCorrCaption, &chkSuph, &chkSubc, &chkPhysProp, &cboFlow, &Label16, Label13,
             &txtRef(3), &LabRefUnit(3), &cmdSave})
      c->SetVisible(rd);
    Loading = false;
    cboConfiguration_Click();
    chkResult.SetEnabled(true);
    chkResult.SetVisible(rd && ProgramGlobals.DeveloperMode);
    fraNozzle.SetVisible(rd);
    // The frame of the switches shows only when one of them does.
    fraOptions.SetVisible(rd);
    ResultShown = false;
    SetUnitTags();
    vb::Integer from = -1, to = ProgramGlobals.ActiveUnitSystem;
    UpdateUnits(from, to);
    UpdatingUnits = false;
    LoadDefaultValues();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "FCond", "", "", "Load");
  }
}

void FCond::ClearBrineBoxes() {
  for (forms::TextBox* b : txtBrine.Elements()) b->SetText("");
}

void FCond::ClearRefrigerantBoxes() {
  for (forms::TextBox* b : txtRef.Elements()) b->SetText("");
}

void FCond::SetCalculationFlags() {
  chkSubc.SetValue(forms::CheckBox::Checked);
  chkSuph.SetValue(forms::CheckBox::Checked);
  chkResult.SetValue(forms::CheckBox::Checked);
  chkPhysProp.SetValue(forms::CheckBox::Unchecked);
}

// ---- Engine calls ------------------------------------------------------------------------------

void FCond::SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText) {
  code = vb::CLng(FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()).FluidCode);
  concentration = NA;
  WriteLogLine("SetRefrigerant", "Code=" + vb::CStr(code) + "_Conc=" + vb::CStr(concentration));
  com::Call(Engine, "SetFluid_CAS", code, concentration, RefrigerantSide, err, errText);
}

vb::Single FCond::GetApprovalTemperature(const std::string& enteredValue) {
  vb::Single v = UnitCoversion(vb::CSng(vb::CDbl(enteredValue)), ProgramGlobals.ActiveUnitSystem, -1,
                               UnitQuantity::Temperature, UnitError);
  v = vb::CSng(vb::Round(v, 2));
  return v > 55 ? v : vb::Single(55);
}

vb::Single FCond::GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText) {
  vb::Single result = NA;
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, err, errText);
  if (ReportEngineError(err, errText, true)) return result;
  // Above the critical temperature there is no saturation pressure to judge the approval by
  // (carbon dioxide at the 55 degC of a summer standstill): none, and the engine is not asked for
  // a state whose refusal would quote a temperature the user never entered.
  if (NoSaturationPressureAt(code, t)) return result;
  vb::Single value = NA;
  com::Call(Engine, "CalculateTPref", t, NA, x, value, err, errText);
  if (!ReportEngineError(err, errText, true)) result = value;
  return result;
}

void FCond::UpdateTmean() {
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) {
    WriteLogLine("UpdateTmean", vb::CStr(lngErr) + "_" + sErrMsg);
    return;
  }
  if (txtRef(1).Text().empty()) {
    txtRef(4).SetText("");
    txtRef(5).SetText("");
    return;
  }
  // A dew temperature that is no number, or lies outside its box's limits, is not taken: the
  // temperatures shown stay (the box's own check says what is wrong).
  const std::optional<double> entered = EnteredNumber(txtRef(1));
  if (!entered || !IsAcceptedNumber(txtRef(1), RefLimits(1))) return;
  vb::Single tdew = UnitCoversion(vb::CSng(*entered), ProgramGlobals.ActiveUnitSystem, -1,
                                  UnitQuantity::Temperature, UnitError);
  vb::Single pcond = NA;
  com::Call(Engine, "CalculateMeanCondensingTemperature", tdew, pcond, MeanTemp, BubbleTemp, lngErr, sErrMsg);
  if (!ReportEngineError(lngErr, sErrMsg, true)) {
    txtRef(4).SetText(Shown(BubbleTemp, UnitQuantity::Temperature));
    txtRef(5).SetText(Shown(MeanTemp, UnitQuantity::Temperature));
  }
}

bool FCond::CheckBalancedBoxes() {
  for (const auto& [box, value] : Balanced)
    if (!CheckComputedBoxValue(*box, value, BrineLimits(box->Index()))) return false;
  return true;
}

bool FCond::CalculateThermalBalance() {
  Balanced.clear();
  try {
    vb::Long code = 0;
    vb::Single density = NA, specificHeat = NA;
    if (OtherFluid.InUse) {
      code = 9999;
      density = OtherFluid.Density;
      specificHeat = OtherFluid.SpecificHeat;
    } else {
      code = vb::CLng(GetCondenserBrineCode(cboBrine.ListIndex()));
      vb::Single conc = txtBrine(1).Text().empty() ? NA : vb::CSng(vb::CDbl(txtBrine(1).Text()));
      com::Call(Engine, "SetFluid_CAS", code, conc, BrineSide, lngErr, sErrMsg);
      if (ReportEngineError(lngErr, sErrMsg, true)) return false;
    }
    vb::Integer iCase = 0;
    vb::Integer selected = -1;
    for (forms::OptionButton* o : optBrine.Elements())
      if (o->Value()) {
        selected = o->Index();
        break;
      }
    switch (selected) {
      case 0: iCase = 4; break;
      case 2: iCase = 3; break;
      case 3: iCase = 1; break;
      case 4: iCase = 2; break;
      default: iCase = 0; break;
    }
    const vb::Single ti = BrineInletTemp, tu = BrineOutletTemp, mv = BrineFlow, q = Capacity;
    const vb::Single value = vb::CSng(
        com::Call(Engine, "BalanceBrineSide", iCase, density, specificHeat, code, ti, tu, mv, q, BrineSide, lngErr, sErrMsg)
            .ToDouble());
    if (ReportEngineError(lngErr, sErrMsg, true)) return false;
    struct Target {
      vb::Single* variable;
      vb::Integer box, quantity;
    };
    Target target{nullptr, 0, 0};
    switch (iCase) {
      case 1: target = {&BrineInletTemp, 3, UnitQuantity::Temperature}; break;
      case 2: target = {&BrineOutletTemp, 4, UnitQuantity::Temperature}; break;
      case 3: target = {&BrineFlow, 2, UnitQuantity::VolumeFlowRate}; break;
      case 4: target = {&Capacity, 0, UnitQuantity::Capacity}; break;
      default: break;
    }
    if (target.variable != nullptr) {
      *target.variable = value;
      txtBrine(target.box).SetText(Shown(value, target.quantity));
      vb::Integer flag = 0;
      Balanced.emplace_back(&txtBrine(target.box),
                            UnitCoversion(value, -1, ProgramGlobals.ActiveUnitSystem, target.quantity, flag));
    }
    return true;
  } catch (const vb::Error& e) {
    // The run cannot go on with a balance that did not complete.
    ShowProgramMessage(msgkind::Critical, ErrorText(e), "Warning!", "", "", "", "CalculateThermalBalance");
    return false;
  }
}

// ---- Keyboard ------------------------------------------------------------------------------------

void FCond::Form_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii == forms::key::Return) {
    keyAscii = 0;
    SendTab();
  }
}

void FCond::Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) {
  ArrowKeyMovesFromTextBox(*this, keyCode);
}

// ---- Display helpers -----------------------------------------------------------------------------

std::string FCond::Shown(vb::Single value, vb::Integer quantity) const {
  return FormatBoxValue(value, ProgramGlobals.ActiveUnitSystem, quantity);
}

std::string FCond::ShownFouling(vb::Single value) const {
  return FormatBoxValue(value, ProgramGlobals.ActiveUnitSystem, UnitQuantity::FoulingFactor);
}

vb::Single* FCond::BrineVariable(vb::Integer index) {
  switch (index) {
    case 0: return &Capacity;
    case 2: return &BrineFlow;
    case 3: return &BrineInletTemp;
    case 4: return &BrineOutletTemp;
    case 5: return &BrineFouling;
    default: return nullptr;
  }
}

vb::Single* FCond::RefVariable(vb::Integer index) {
  switch (index) {
    case 0: return &VapourInletTemp;
    case 1: return &DewTemp;
    case 2: return &Subcooling;
    case 3: return &RefFouling;
    case 4: return &BubbleTemp;
    case 5: return &MeanTemp;
    default: return nullptr;
  }
}

// The result list belongs to the rating run; until a run has filled Results there is nothing to
// list, and the header carries no unit columns.

}  // namespace trelm
