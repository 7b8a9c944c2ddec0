// The desuperheater form: its controls and layout, its load, the keyboard, and the engine calls made
// while the user types (refrigerant selection, dew temperature, saturation pressure, heat balance)
// with the checks of the balanced values and the engine input of one model.
#include "FDesup.h"

#include <algorithm>

#include <cmath>

#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "FCond.h"
#include "mCondenser_Forms.h"
#include "mDesuperheater.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
using vb::ErrorText;
constexpr vb::Single NA = vb::NotAvailable;
namespace in = pelna::CondRatingIn;
namespace din = pelna::DesupRatingIn;

// The program folder without its trailing separator.
std::string ProgramFolder() {
  std::string p = ProgramGlobals.AppPath;
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

void Warn(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }
}  // namespace

// ---- Construction and layout ---------------------------------------------------------------------

FDesup::FDesup() : DispatchForm("FDesup") {
  CreateControls();
  LayOut();
  WireEvents();
}

FDesup::~FDesup() = default;

const com::MethodTable<FDesup>& FDesup::Methods() {
  static const com::MethodTable<FDesup> table = [] {
    com::MethodTable<FDesup> t;
    t.Add("UpdateUnits", &FDesup::UpdateUnits);
    return t;
  }();
  return table;
}

std::shared_ptr<FDesup> FDesup::ShowNew() { return forms::ShowNewInstance<FDesup>(); }

void FDesup::CreateControls() {
  // Rows are made in the order the Tab key walks them.
  labBrine.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "labBrine"); });
  txtBrine.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraBrine, "txtBrine"); });
  LabBrineUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraBrine, "LabBrineUnit"); });
  labRef.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "labRef"); });
  txtRef.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraRef, "txtRef"); });
  LabRefUnit.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraRef, "LabRefUnit"); });
  for (vb::Integer i = 0; i <= 5; ++i) {
    labBrine.Load(i);
    txtBrine.Load(i);
    LabBrineUnit.Load(i);
    labRef.Load(i);
    txtRef.Load(i);
    LabRefUnit.Load(i);
  }
  Label13 = &labRef(5);
}

void FDesup::LayOut() {
  constexpr double boxH = 300, top0 = 300, rowGap = 360;
  auto row = [&](int k) { return top0 + rowGap * k; };

  // Selection: configuration, tube material, series, its capacity range, model; the flow
  // arrangement and the corrections (R&D). The range has a row of its own, as in the condenser
  // form: beside the series neither "PLOR-E" nor "28.4-369.6 tons" showed whole.
  fraSelection.SetCaption("Selection");
  fraSelection.Move(90, 60, 4200, 2900);
  struct SelRow {
    forms::Label* label;
    const char* caption;
    forms::ComboBox* combo;
    double width;
  };
  const SelRow sel[] = {{&labConfiguration, "Tube passes", &cboConfiguration, 900},
                        {&labTubeMat, "Tube Material", &cboTubeMat, 2550},
                        {&labSeries, "Series", &cboSeries, 2550},
                        {&labQRange, "Nom. Capacity", &cboQRange, 2550},
                        {&labModel, "Model", &cboModel, 2550},
                        {&Label16, "Flow", &cboFlow, 2550},
                        {&labCorrCaption, "Corrections", &cboCorr, 2550}};
  for (int k = 0; k < 7; ++k) {
    sel[k].label->SetCaption(sel[k].caption);
    sel[k].label->Move(120, row(k), 1350, boxH);
    sel[k].combo->Move(1500, row(k), sel[k].width, boxH);
  }
  cboQRange.SetToolTipText("Nominal capacity range of the series");
  labCorr.Move(2550, row(0), 1500, boxH);  // the reference refrigerant code
  labCorr.SetAlignment(1);

  // Secondary fluid (water side): the fluid, then caption, box and unit of each value.
  fraBrine.SetCaption("Secondary fluid");
  fraBrine.Move(4380, 60, 4200, 2900);
  cboBrine.Move(120, row(0), 3960, boxH);
  const char* brineCaptions[] = {"Capacity", "Conc.", "Flow rate", "Inlet Temperature", "Outlet Temperature",
                                 "Fouling * 10000"};
  for (vb::Integer i = 0; i <= 5; ++i) {
    const double y = row(i + 1);
    labBrine(i).SetCaption(brineCaptions[i]);
    labBrine(i).Move(120, y, 1900, boxH);
    txtBrine(i).Move(2070, y, 1060, boxH);
    txtBrine(i).SetAlignment(1);
    LabBrineUnit(i).Move(3210, y, 930, boxH);
  }

  // Refrigerant (hot-gas side): the fluid, the pressure with its dew temperature, the vapour.
  fraRef.SetCaption("Refrigerant");
  fraRef.Move(8670, 60, 4100, 2900);
  cboRef.Move(120, row(0), 3860, boxH);
  const char* refCaptions[] = {"Inlet vapor Pressure", "Cond.Temp. (DEW)", "Vapor inlet Temp.",
                               "Vapor outlet Temp.",   "Mass flow rate",   "Fouling * 10000"};
  for (vb::Integer i = 0; i <= 5; ++i) {
    const double y = row(i + 1);
    labRef(i).SetCaption(refCaptions[i]);
    labRef(i).Move(120, y, 1900, boxH);
    txtRef(i).Move(2070, y, 1060, boxH);
    txtRef(i).SetAlignment(1);
    LabRefUnit(i).Move(3210, y, 830, boxH);
  }
  txtRef(1).SetToolTipText("Dew temperature of the inlet pressure");

  // The user's refrigerant nozzles (R&D).
  fraNozzle.SetCaption("Ref Nozzles");
  fraNozzle.Move(90, 3040, 4200, 1380);
  labDin.SetCaption("D in (mm)");
  labDout.SetCaption("D out (mm)");
  labNConn.SetCaption("No. of outlets");
  labDin.Move(120, 330, 1350, boxH);
  txtDin.Move(1500, 330, 1000, boxH);
  labDout.Move(120, 690, 1350, boxH);
  txtDout.Move(1500, 690, 1000, boxH);
  labNConn.Move(120, 1050, 1350, boxH);
  txtNConn.Move(1500, 1050, 1000, boxH);
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConn}) b->SetAlignment(1);

  // Commands.
  cmdCalculate.SetCaption("CALCULATE");
  cmdCalculate.Move(8670, 3100, 4100, 480);
  cmdCalculate.SetFontBold(true);
  const std::pair<forms::CommandButton*, const char*> buttons[] = {
      {&cmdImport, "Import..."}, {&cmdExport, "Export..."},         {&cmdDefault, "Set as default"},
      {&cmdMsg, "Warnings"},     {&cmdPrint, "Print/Save to file"}, {&cmdSave, "Save CSV..."}};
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
  cmdMsg.SetEnabled(false);  // until a listed model has messages

  // The result list below its two-row header.
  lstHeader.Move(90, 4830, 12680, 600);
  lstResult.Move(90, 5430, 12680, 1290);
  lstHeader.SetColumnHeadersVisible(false);
  lstResult.SetColumnHeadersVisible(false);
  lstHeader.FollowHorizontalScroll(lstResult);
}

void FDesup::WireEvents() {
  KeyPreview = true;
  cboConfiguration.Click = [this] { cboConfiguration_Click(); };
  cboBrine.Click = [this] { cboBrine_Click(); };
  cboTubeMat.Click = [this] { cboTubeMat_Click(); };
  cboSeries.Click = [this] { cboSeries_Click(); };
  cboModel.Click = [this] { cboModel_Click(); };
  cboRef.Click = [this] { cboRef_Click(); };
  cboCorr.Click = [this] { cboCorr_Click(); };
  cboFlow.Click = [this] { cboFlow_Click(); };
  txtBrine.Change = [this](vb::Integer i) { txtBrine_Change(i); };
  txtBrine.GotFocus = [this](vb::Integer i) { SelectAllText(txtBrine(i)); };
  txtBrine.LostFocus = [this](vb::Integer i) { txtBrine_LostFocus(i); };
  txtBrine.Validate = [this](vb::Integer i, bool& cancel) { txtBrine_Validate(i, cancel); };
  txtRef.Change = [this](vb::Integer i) { txtRef_Change(i); };
  txtRef.GotFocus = [this](vb::Integer i) { SelectAllText(txtRef(i)); };
  txtRef.LostFocus = [this](vb::Integer i) { txtRef_LostFocus(i); };
  txtRef.Validate = [this](vb::Integer i, bool& cancel) { txtRef_Validate(i, cancel); };
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConn}) {
    b->Change = [this] { ResetResults(); };
    b->GotFocus = [b] { SelectAllText(*b); };
    b->Validate = [this, b](bool& cancel) { txtNozzle_Validate(*b, cancel); };
  }
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdImport.Click = [this] { cmdImport_Click(); };
  // Import replaces every box, and the fluid lists choose what the boxes are judged by.
  ReachableWithoutValidation({&cmdImport, &cboRef, &cboBrine});
  cmdDefault.Click = [this] { cmdDefault_Click(); };
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cmdMsg.Click = [this] { cmdMsg_Click(); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  lstResult.ItemClick = [this](vb::Long item) { lstResult_ItemClick(item); };
  cmdClose.Click = [this] { CloseByUser(); };
}

// ---- Load ------------------------------------------------------------------------------------------

void FDesup::Form_Resize() { listSizer_.Fit(*this, lstHeader, lstResult); }

void FDesup::Form_Load() {
  Loading = true;
  Importing = false;
  SetFormFontName(*this, "Arial");
  Move(Left(), Top(), 12900, 7050);
  ScaleFormToScreen(*this, "");
  listSizer_.Remember(lstResult);  // the least the list keeps when the window is made smaller
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // a program folder without the icon keeps the window's default one
  }

  lngErr = 0;
  sErrMsg.clear();
  try {
    Engine = st::CreateObjectFromDll(ProgramFolder() + "\\Pelna.dll", "cSTCondOutside");
    com::Call(Engine, "SetWorkingFolder_CAS", GetFluidDataFolder(), lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    // The form stays open without its engine: the selections and the job files still work, and
    // every later engine call reports that the engine is missing.
    Engine.reset();
    lngErr = e.Number();
    sErrMsg = "The condenser engine cannot be created:" + std::string(kCrLf) + e.Description();
  }
  if (lngErr > 0) ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
  iSideR = 1;
  iSideB = 2;

  ClearBrineBoxes();
  ClearRefBoxes();
  cboQRange.Clear();
  FillComboPasses_C(cboConfiguration);
  cboConfiguration.SetListIndex(1);
  SetDefaultValues(CfgCode);
  FillFlowArrangementCombo(cboFlow);
  cboFlow.SetListIndex(0);
  FillComboFromArray(cboRef, ProgramGlobals.DesupRefrigerants, -1);
  cboRef.SetListIndex(FindComboIndex(cboRef, "R407C"));
  FillComboFromArray(cboBrine, ProgramGlobals.DesupBrines, -1);
  cboBrine.SetListIndex(FindComboIndex(cboBrine, "Water"));
  FillCorrectionCombo(cboCorr);
  cboCorr.SetListIndex(1);
  InitListHeader();
  LastFolder = ProgramGlobals.AppPath + "jobs/";
  OtherFluid.InUse = 0;
  MarginWindow[0] = -50;
  MarginWindow[1] = 75;
  labCounter.SetVisible(false);

  const bool rd = ProgramGlobals.RDVersion;
  for (forms::Control* c : std::initializer_list<forms::Control*>{&cboCorr, &labCorr, &labCorrCaption, &cboFlow,
                                                                  &Label16, Label13, &txtRef(5), &LabRefUnit(5),
                                                                  &cmdSave})
    c->SetVisible(rd);
  Loading = false;
  fraNozzle.SetVisible(rd);
  cboConfiguration_Click();

  RatingDone = false;
  SetUnitTags();
  vb::Integer from = -1, to = ProgramGlobals.ActiveUnitSystem;
  UpdateUnits(from, to);
  UpdatingUnits = false;
  LoadDefaults();
}

void FDesup::ClearBrineBoxes() {
  for (forms::TextBox* b : txtBrine.Elements()) b->SetText("");
}

void FDesup::ClearRefBoxes() {
  for (forms::TextBox* b : txtRef.Elements()) b->SetText("");
}

// ---- Keyboard ------------------------------------------------------------------------------------

void FDesup::Form_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii == forms::key::Return) {
    keyAscii = 0;
    SendTab();
  }
}

void FDesup::Form_KeyDown(vb::Integer& keyCode, vb::Integer /*shift*/) { ArrowKeyMovesFromTextBox(*this, keyCode); }

// ---- Engine calls ------------------------------------------------------------------------------

void FDesup::SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText) {
  code = vb::CLng(FluidAt(ProgramGlobals.DesupRefrigerants, cboRef.ListIndex()).FluidCode);
  concentration = NA;
  com::Call(Engine, "SetFluid_CAS", code, concentration, iSideR, err, errText);
}

void FDesup::UpdateDewTemperature() {
  // What is written into the dew box here is the engine's answer, not the user's entry.
  struct Writing {
    bool& flag;
    explicit Writing(bool& f) : flag(f) { flag = true; }
    ~Writing() { flag = false; }
  } writing(SettingDew);
  // Without an engine (reported at load) there is no dew temperature to show.
  if (!Engine) {
    txtRef(1).SetText("");
    return;
  }
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return;
  // No pressure, or one the pressure box refuses (its check says why): no dew temperature, and none
  // of an earlier pressure stays shown.
  const LimitBasis basis = ShownLimitBasis();
  if (txtRef(0).Text().empty() || !IsWithinBoxLimits(txtRef(0).Text(), RefLimits(0, basis))) {
    txtRef(1).SetText("");
    return;
  }
  const vb::Single p = UnitCoversion(vb::CSng(vb::CDbl(ReplaceAll(txtRef(0).Text(), ",", "."))),
                                     ProgramGlobals.ActiveUnitSystem, -1, UnitQuantity::Pressure, UnitError);
  vb::Single tdew = NA;
  com::Call(Engine, "CalculateTPref", NA, p, vb::Single(1), tdew, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) {
    txtRef(1).SetText("");
    return;
  }
  CalcValues.Tdew = tdew;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  // The dew box's limits are the dew temperatures of the pressure box's, each cut to 0.01 inwards: a
  // pressure at its limit shows the dew box's limit, not a dew temperature a trace beyond it.
  const NumberLimits dewLimits = RefLimits(1, basis);
  double shown = UnitCoversion(tdew, -1, active, UnitQuantity::Temperature, UnitError);
  if (dewLimits.Minimum) shown = std::max(shown, *dewLimits.Minimum);
  if (dewLimits.Maximum) shown = std::min(shown, *dewLimits.Maximum);
  txtRef(1).SetText(
      TextTheBoxTakes(shown, ProgramGlobals.UnitTable(active, UnitQuantity::Temperature).DisplayFormat, dewLimits));
}

void FDesup::UpdatePressureFromDew() {
  if (!Engine) return;
  const LimitBasis basis = ShownLimitBasis();
  if (!basis.Dew) return;
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return;
  // The dew pressure: saturated vapour (quality 1) at the dew temperature.
  vb::Single p = NA;
  com::Call(Engine, "CalculateTPref", vb::CSng(*basis.Dew), NA, vb::Single(1), p, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true) || p <= 0) return;
  CalcValues.Pin = p;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  txtRef(0).SetText(TextTheBoxTakes(UnitCoversion(p, -1, active, UnitQuantity::Pressure, UnitError),
                                    ProgramGlobals.UnitTable(active, UnitQuantity::Pressure).DisplayFormat,
                                    RefLimits(0, basis)));
}

vb::Single FDesup::GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText) {
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, err, errText);
  if (ReportEngineError(err, errText, true)) return NA;
  // Above the critical temperature there is no saturation pressure to judge the approval by
  // (carbon dioxide at a summer standstill): none, and the engine is not asked for a state whose
  // refusal would quote a temperature the user never entered.
  if (NoSaturationPressureAt(code, t)) return NA;
  vb::Single value = NA;
  com::Call(Engine, "CalculateTPref", t, NA, x, value, err, errText);
  if (ReportEngineError(err, errText, true)) return NA;
  return value;
}

bool FDesup::CheckBalancedBoxes() {
  const LimitBasis basis = ShownLimitBasis();
  for (const auto& [box, value] : Balanced) {
    const bool brine = box == &txtBrine(box->Index());
    if (!CheckComputedBoxValue(*box, value, brine ? BrineLimits(box->Index(), basis) : RefLimits(box->Index(), basis)))
      return false;
  }
  return true;
}

bool FDesup::CalculateThermalBalance() {
  Balanced.clear();
  try {
    vb::Long code = 0;
    vb::Single density = NA, specificHeat = NA;
    if (OtherFluid.InUse) {
      code = vb::CLng(kUserDefinedFluidCode);
      density = OtherFluid.Density;
      specificHeat = OtherFluid.SpecificHeat;
    } else {
      code = vb::CLng(GetDesuperheaterBrineCode(cboBrine.ListIndex()));
      const vb::Single conc = txtBrine(1).Text().empty() ? NA : vb::CSng(vb::CDbl(txtBrine(1).Text()));
      com::Call(Engine, "SetFluid_CAS", code, conc, iSideB, lngErr, sErrMsg);
      if (ReportEngineError(lngErr, sErrMsg, true)) return false;
    }
    vb::Long refCode = 0;
    vb::Single refConc = 0;
    SetRefrigerant(refCode, refConc, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return false;

    auto filled = [](forms::TextBox& b) { return !b.Text().empty(); };
    auto firstEmpty = [](forms::ControlArray<forms::TextBox>& boxes) -> vb::Integer {
      for (vb::Integer i : {2, 3, 4})
        if (boxes(i).Text().empty()) return i;
      return 0;
    };
    JT = JB = JR = 0;
    if (filled(txtBrine(2)) && filled(txtBrine(3)) && filled(txtBrine(4))) JT = 1;
    if (filled(txtRef(2)) && filled(txtRef(3)) && filled(txtRef(4))) JT = 2;
    JR = firstEmpty(txtRef);
    JB = firstEmpty(txtBrine);

    DesupCalcValues& v = CalcValues;
    auto given = [](forms::TextBox& b, vb::Single value) { return b.Text().empty() ? NA : value; };
    const vb::Single q = given(txtBrine(0), v.Capacity), mv = given(txtBrine(2), v.BrineFlow),
                     ti = given(txtBrine(3), v.BrineTin), tu = given(txtBrine(4), v.BrineTout);
    vb::Single rti = given(txtRef(2), v.VapourTin), rtu = given(txtRef(3), v.VapourTout),
               rm = given(txtRef(4), v.VapourFlow), pin = v.Pin;
    vb::Single x = NA, y = NA, z = NA;
    com::Call(Engine, "BalanceBrineSideDesup", JT, JB, JR, density, specificHeat, code, ti, tu, mv, q, rti, rtu, rm,
              pin, x, y, z, iSideB, iSideR, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return false;

    struct WriteBack {
      bool applies;
      vb::Single* field;
      vb::Single value;
      forms::TextBox* box;
      vb::Integer quantity;
    };
    const WriteBack rows[] = {
        {JT > 0, &v.Capacity, x, &txtBrine(0), UnitQuantity::Capacity},
        {JB == 2, &v.BrineFlow, y, &txtBrine(2), UnitQuantity::VolumeFlowRate},
        {JB == 3, &v.BrineTin, y, &txtBrine(3), UnitQuantity::Temperature},
        {JB == 4, &v.BrineTout, y, &txtBrine(4), UnitQuantity::Temperature},
        {JR == 2, &v.VapourTin, z, &txtRef(2), UnitQuantity::Temperature},
        {JR == 3, &v.VapourTout, z, &txtRef(3), UnitQuantity::Temperature},
        {JR == 4, &v.VapourFlow, z, &txtRef(4), UnitQuantity::MassFlowRate},
    };
    for (const WriteBack& r : rows) {
      if (!r.applies) continue;
      *r.field = r.value;
      r.box->SetText(Shown(r.value, r.quantity));
    }
    for (const WriteBack& r : rows) {
      if (!r.applies) continue;
      vb::Integer flag = 0;
      Balanced.emplace_back(r.box, UnitCoversion(r.value, -1, ProgramGlobals.ActiveUnitSystem, r.quantity, flag));
    }
    return true;
  } catch (const vb::Error& e) {
    // A balance that did not complete leaves values that are neither balanced nor checked: the run
    // must not go on with them.
    ShowProgramMessage(msgkind::Critical, ErrorText(e), "Warning!", "", "", "", "CalculateThermalBalance");
    return false;
  }
}

bool FDesup::CheckBalanceInputData() {
  try {
    const DesupCalcValues& v = CalcValues;
    if (!(v.BrineTout > v.BrineTin)) {
      // An outlet equal to the inlet is not lower than it: the message says what is wrong with it.
      Warn(v.BrineTout < v.BrineTin ? "Brine Tout is lower than Tin: check the input data!"
                                    : "Brine Tout is not above Tin: check the input data!");
      return false;
    }
    if (!(v.BrineFlow > 0)) {
      Warn("The brine flow rate must be higher than 0: check the input data!");
      return false;
    }
    if (!(v.Capacity > 0)) {
      Warn("The required capacity must be higher than 0: check the input data!");
      return false;
    }
    if (!(v.VapourTin > v.VapourTout)) {
      Warn("The refrigerant inlet temperature must be higher than the outlet temperature: check the input data!");
      return false;
    }
    if (!(v.VapourFlow > 0)) {
      Warn("The refrigerant flow rate must be higher than 0: check the input data!");
      return false;
    }
    const vb::Single approach = v.VapourTout - v.BrineTout;
    // Check value 13: the smallest approach of the vapour outlet to the water outlet, K.
    if (ProgramGlobals.DesupCheckValues.size() <= 13) vb::Raise(vb::err::SubscriptOutOfRange);
    const vb::Single minimum = ProgramGlobals.DesupCheckValues[13];
    if (approach < minimum) {
      const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
      const UnitTableEntry& unit = ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference);
      auto shown = [&](vb::Single d) {
        return FormatForDisplay(UnitCoversion(d, -1, active, UnitQuantity::TemperatureDifference, UnitError),
                                unit.DisplayFormat);
      };
      Warn("The difference between the outlet refrigerant temperature and the brine Tout (" + shown(approach) +
           ") must be higher than " + shown(minimum) + " " + unit.Label + ": change the input data!");
      return false;
    }
    return true;
  } catch (const vb::Error& e) {
    // Values that could not be checked stop the run.
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "CheckBalanceInputData");
    return false;
  }
}

void FDesup::AssignInputData(db::Recordset& rsModel, com::Array<vb::Single>& sngIN, vb::Long& err,
                             std::string& errText) {
  try {
    const DesupCalcValues& v = CalcValues;
    sngIN(in::BrineCode) = GetDesuperheaterBrineCode(cboBrine.ListIndex());
    sngIN(in::BrineConc) = txtBrine(1).Text().empty() ? NA : vb::CSng(vb::CDbl(txtBrine(1).Text()));
    const bool user = OtherFluid.InUse != 0;
    sngIN(in::UserFluidCp) = user ? OtherFluid.SpecificHeat : NA;
    sngIN(in::UserFluidConductivity) = user ? OtherFluid.Conductivity : NA;
    sngIN(in::UserFluidDensity) = user ? OtherFluid.Density : NA;
    sngIN(in::UserFluidViscosity) = user ? OtherFluid.Viscosity : NA;
    sngIN(in::UserFluidFreezing) = user ? OtherFluid.FreezingPoint : NA;
    sngIN(in::RefCode) = FluidAt(ProgramGlobals.DesupRefrigerants, cboRef.ListIndex()).FluidCode;
    sngIN(in::Q) = v.Capacity;
    sngIN(in::wTi) = v.BrineTin;
    sngIN(in::wTu) = v.BrineTout;
    sngIN(in::wMV) = v.BrineFlow;
    sngIN(in::FoulingInt) = v.FoulingInt;
    sngIN(din::rMFR) = v.VapourFlow;
    sngIN(din::rTi) = v.VapourTin;
    sngIN(din::rTu) = v.VapourTout;
    sngIN(din::rPin) = v.Pin;
    sngIN(in::FoulingExt) = v.FoulingExt;
    sngIN(in::FlowArrangement) = cboFlow.ListIndex() == 0 ? 1.0f : 0.0f;
    sngIN(in::FlagDPI) = vb::CSng(rsModel.Field("FlagDPI").ToDouble());
    // The desuperheater's shell side has one pressure-drop and one coefficient method, whatever the
    // condenser record says.
    sngIN(in::FlagDPE) = 1;
    sngIN(in::FlagALFAI) = vb::CSng(rsModel.Field("FlagALFAI").ToDouble());
    sngIN(in::FlagALFAE) = 1;
    AssignGeometricInputData_D(rsModel, sngIN, err, errText);
    if (ReportEngineError(err, errText, true)) return;
    if (cboModel.ListIndex() > 0 && ProgramGlobals.RDVersion) {
      if (!txtDin.Text().empty()) sngIN(in::refin) = vb::CSng(vb::CDbl(txtDin.Text()) / 1000.0);
      // The box holds the bore of each of the n outlet connections; the engine takes the one bore
      // of the same total cross-section.
      if (!txtDout.Text().empty())
        sngIN(in::refout) =
            vb::CSng(vb::CDbl(txtDout.Text()) * std::sqrt(static_cast<double>(vb::CInt(vb::CDbl(txtNConn.Text())))) /
                     1000.0);
    }
    sngIN(din::ConvTol1) = 0.01f;
    sngIN(din::ConvTol2) = 0.01f;
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "AssignInputData");
  }
}

// ---- Display helpers -----------------------------------------------------------------------------

std::string FDesup::Shown(vb::Single value, vb::Integer quantity) const {
  const vb::Integer to = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  if (quantity == UnitQuantity::FoulingFactor)
    return FormatForDisplay(vb::CSng(UnitCoversion(value, -1, to, quantity, flag) * 10000.0), "0.00");
  return FormatForDisplay(UnitCoversion(value, -1, to, quantity, flag), ProgramGlobals.UnitTable(to, quantity).DisplayFormat);
}

vb::Single* FDesup::BrineField(vb::Integer index) {
  switch (index) {
    case 0: return &CalcValues.Capacity;
    case 2: return &CalcValues.BrineFlow;
    case 3: return &CalcValues.BrineTin;
    case 4: return &CalcValues.BrineTout;
    case 5: return &CalcValues.FoulingInt;
    default: return nullptr;
  }
}

vb::Single* FDesup::RefField(vb::Integer index) {
  switch (index) {
    case 0: return &CalcValues.Pin;
    case 1: return &CalcValues.Tdew;
    case 2: return &CalcValues.VapourTin;
    case 3: return &CalcValues.VapourTout;
    case 4: return &CalcValues.VapourFlow;
    case 5: return &CalcValues.FoulingExt;
    default: return nullptr;
  }
}

}  // namespace trelm
