// The evaporator form's selections and field events: the lists and their cascade (application,
// series, tube material, circuits, models, correction exclusions), the fluids and corrections, the
// validation of every box, the reset of the result, the print context and the messages shown.
#include <algorithm>

#include "FEvap.h"
#include "FOtherFluid.h"
#include "forms/application.h"
#include "mDataUtility.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
using vb::ErrorText;

void Notice(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }

// The blend a rating of the FENWAX3 series may take only as an evaporator (no heat-pump version).
constexpr vb::Single kEvaporatorOnlyRefCode = 1005;

const FluidListEntry& SelectedBrine(const forms::ComboBox& combo) {
  const vb::Integer i = combo.ListIndex();
  if (i < 0 || static_cast<size_t>(i) >= ProgramGlobals.EvapBrines.size()) vb::Raise(vb::err::SubscriptOutOfRange);
  return ProgramGlobals.EvapBrines[static_cast<size_t>(i)];
}
}  // namespace

// ---- List fillers ----------------------------------------------------------------------------------

void FEvap::FillApplicationCombo() {
  cboApp.AddItem("Evaporator");
  cboApp.AddItem("Condenser (Heat Pump)");
}

void FEvap::FillCircuitsCombo() {
  for (const char* n : {"1", "2", "3", "4"}) cboNC.AddItem(n);
}

void FEvap::FillDPModelCombo() {
  for (const char* m : {"-", "BD", "WJ"}) cboDPModel.AddItem(m);
}

void FEvap::TickFindTdew() { chkResult.SetValue(forms::CheckBox::Checked); }

void FEvap::FillSeriesCombo() {
  db::Recordset records;
  GetSeries_E(records);
  if (!records.IsOpen()) return;  // reported by the query
  for (; !records.Eof(); records.MoveNext()) cboSeries.AddItem(records.Field("Series").ToString());
  records.Close();
}

void FEvap::FillTubeMaterialCombo() {
  db::Recordset records;
  GetPossibleTubeMaterial_E(cboSeries.Text(), records);
  cboTubeMat.Clear();
  if (!records.IsOpen()) return;  // reported by the query
  for (; !records.Eof(); records.MoveNext()) cboTubeMat.AddItem(records.Field("TubeMaterial").ToString());
  records.Close();
}

void FEvap::RefreshComboModels() {
  try {
    const std::string previous = cboModel.Text();
    db::Recordset records;
    GetComboModels_E(records, cboApp.ListIndex(), cboSeries.Text(), cboTubeMat.Text(), cboNC.Text());
    if (!records.IsOpen()) return;  // reported by the query
    if (records.RecordCount() != 0) {
      FillComboFromRecordset(records, "MODEL", cboModel, "-- ALL --", false);
      cboModel.SetListIndex(FindComboIndex(cboModel, previous));
    } else {
      Notice("No available models to calculate!");
      cboModel.Clear();
    }
    records.Close();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "RefreshComboModels");
  }
}

void FEvap::FillCorrectionExclusions(bool isEvaporator) {
  lstICorr.Clear();
  lstICorr.AddItem("Exclude size corr.");
  if (isEvaporator) lstICorr.AddItem("Exclude LowT corr.");
  lstICorr.SetVisible(isEvaporator && ProgramGlobals.RDVersion);
}

// ---- Result reset, print context, messages ---------------------------------------------------------

void FEvap::ResetResult() {
  for (forms::OptionButton* o : optBrine.Elements())
    if (o->Value()) {
      txtBrine(o->Index()).SetText("");
      break;
    }
  lstResult.ClearItems();
  Results = ModelResults(0, 0);
  RatingDone = false;
  labCounter.SetCaption("");
  labDPModel.SetCaption("");
}

void FEvap::SetPrintData() {
  ModelResult& p = ProgramGlobals.PrintResult;
  p = Results(SelectedResult);
  p.Refrigerant = cboRef.Text();
  p.TubeMaterial = cboTubeMat.Text();
  p.Brine = cboBrine.Text();
  p.OtherFluid = OtherFluid;
  p.AppCode = IsEvaporator ? ProgramGlobals.ApplicationCodes.Evaporator : ProgramGlobals.ApplicationCodes.HeatPump;
  // find Tdew / correction mode (reference refrigerant) / polynomials [/ the two exclusions]
  p.OptionsText = vb::CStr(chkResult.Value()) + "/" + vb::CStr(cboCorr.ListIndex()) + "(" + vb::CStr(GenCorrRefCode) +
                  ")" + "/" + vb::CStr(chkPoly.Value());
  if (IsEvaporator) {
    auto flag = [this](vb::Integer i) { return std::string(lstICorr.Selected(i) ? "True" : "False"); };
    p.OptionsText += "/" + flag(0) + "/" + flag(1);
  }
}

bool FEvap::IsWarningShown(const std::string& message, const ModelResult& result) {
  if (result.ErrLevel > 0 || ProgramGlobals.RDVersion) return true;
  for (const std::string& code : GetWarningCodes_E(IsEvaporator))
    if (message.find(code) != std::string::npos) return true;
  // The design-version messages.
  return message.find("W0046") != std::string::npos || message.find("W0045") != std::string::npos;
}

void FEvap::ShowDPModel(vb::Single value) {
  if (!labDPModel.Visible() || cboDPModel.ListIndex() >= 1) return;
  if (value == 0) labDPModel.SetCaption("BD");
  else if (value == 1.0f) labDPModel.SetCaption("WJ");
}

// ---- Selection cascade -----------------------------------------------------------------------------

void FEvap::cboApp_Click() {
  const vb::Integer app = cboApp.ListIndex();
  // Choosing the application already shown changes nothing.
  if (app == ShownApplication) return;
  KeepApplicationEntries(ShownApplication);
  ShownApplication = app;
  IsEvaporator = app == 0;
  SetApplicationLayout();
  // Back in an application, its entries as the user left them (a file being read brings its own).
  if (!Loading && !Importing) RestoreApplicationEntries(app);
  ResetResult();
  // The result header names the columns of this application.
  InitListHeaderNEW();
  ShowHeaderUnits(ProgramGlobals.ActiveUnitSystem);
  UpdateCaption();
  if (!Loading || Importing) RefreshComboModels();
  FillCorrectionExclusions(IsEvaporator);
  EvapResultKept = false;
}

void FEvap::cboSeries_Click() {
  ResetResult();
  UpdateCaption();
  if (!Loading || Importing) {
    FillTubeMaterialCombo();
    if (cboTubeMat.ListCount() > 0) cboTubeMat.SetListIndex(0);
    RefreshComboModels();
    SetSeriesRefrigerant();
    SetSeriesTubeMaterial();
  }
  EvapResultKept = false;
}

void FEvap::cboTubeMat_Click() {
  ResetResult();
  UpdateCaption();
  if (!Loading || Importing) RefreshComboModels();
  EvapResultKept = false;
}

void FEvap::cboNC_Click() { cboTubeMat_Click(); }

void FEvap::cboModel_Click() {
  ResetResult();
  UpdateCaption();
  EvapResultKept = false;
}

void FEvap::cboRef_Click() {
  cmdCalculate.SetEnabled(true);
  const std::string series = vb::UCase(cboSeries.Text());
  if (series == "FENWAX3") {
    const bool evaporatorOnly = !ProgramGlobals.RDVersion && cboRef.ListIndex() >= 0 &&
                                FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex()) == kEvaporatorOnlyRefCode;
    if (evaporatorOnly && cboApp.ListIndex() != 0) cboApp.SetListIndex(0);
    cboApp.SetEnabled(!evaporatorOnly);
    cmdHP.SetEnabled(!evaporatorOnly);
  }
  bool allowed = true;
  IsRefrigerantAllowed(allowed, cboRef.Text(), cboSeries.Text());
  if (allowed) {
    LastAllowedRef = cboRef.ListIndex();
    LastAllowedRefSeries = series;
  } else {
    const std::string refused =
        "The selected refrigerant " + cboRef.Text() + " is not allowed for calculation with " + cboSeries.Text() +
        " series!";
    const bool goBack = !ProgramGlobals.RDVersion && !Loading && !Importing && LastAllowedRef >= 0 &&
                        LastAllowedRef < cboRef.ListCount() && LastAllowedRef != cboRef.ListIndex() &&
                        LastAllowedRefSeries == series;
    if (goBack) {
      // Back on the fluid chosen before, which this series allows (its Click redoes the rest).
      Notice(refused + kCrLf + "The refrigerant goes back to " + cboRef.List(LastAllowedRef) + ".");
      cboRef.SetListIndex(LastAllowedRef);
      return;
    }
    Notice(refused);
    if (!ProgramGlobals.RDVersion) {
      cmdCalculate.SetEnabled(false);
      Notice("No models to calculate. Please, change the evaporator series or the refrigerant!");
    }
  }
  ResetResult();
  UpdateTmean();
  UpdateCaption();
  EvapResultKept = false;
  if (Loading || Importing) return;
  // The refrigerant's data move the limits of the refrigerant boxes: a value the new fluid refuses
  // is said now, not when the box is next left.
  const LimitBasis basis = ShownLimitBasis();
  RecheckTypableBoxes(txtRef, [&](vb::Integer i) { return RefLimits(i, basis); });
}

// ---- Fluids and corrections ----------------------------------------------------------------------

void FEvap::cboBrine_Click() {
  if (cboBrine.ListIndex() < 0) return;  // no fluid chosen: nothing to apply
  const FluidListEntry& fluid = SelectedBrine(cboBrine);
  SetConcentrationBox(fluid, txtBrine(1));
  if (fluid.FluidCode != kUserDefinedFluidCode) {
    OtherFluid.InUse = 0;
  } else if (!Importing) {
    // The dialog starts from the fluid in use and hands its fields back.
    SetMousePointer(forms::pointer::Hourglass);
    EditOtherFluid(OtherFluid);
    SetMousePointer(forms::pointer::Default);
  }
  ResetResult();
  UpdateCaption();
  EvapResultKept = false;
  // A job file (or the defaults file) brings its own fouling factor with its fluid, and its boxes
  // are judged with its own fluids.
  if (Loading || Importing) return;
  // The secondary fluid's range moves the limits of its temperature boxes (and the concentration's):
  // a value the new fluid refuses is said now, not when CALCULATE is pressed.
  const LimitBasis basis = ShownLimitBasis();
  RecheckTypableBoxes(txtBrine, [&](vb::Integer i) { return BrineLimits(i, basis); });
  // A fouling factor its box refuses (left there when the list was reached past the box) suggests
  // nothing: the recheck has said what is wrong with it.
  const std::optional<double> shown = AcceptedFouling();
  if (!shown) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Single proposed = 0;
  const vb::Single current = vb::CSng(*shown / 10000.0);
  if (CheckFoulingFactor(fluid.FluidCode, current,
                         UnitCoversion(0.000043f, -1, active, UnitQuantity::FoulingFactor, UnitError),
                         UnitCoversion(0.000086f, -1, active, UnitQuantity::FoulingFactor, UnitError), proposed))
    ApplyFoulingSuggestion(proposed);
}

void FEvap::ApplyFoulingSuggestion(vb::Single suggested) {
  txtBrine(5).SetText(vb::CStr(vb::Round(suggested * 10000.0, 2)));
  txtBrine_LostFocus(5);
}

void FEvap::cboCorr_Click() {
  GenCorrRefCode = -1;
  RefCorrRefCode = -1;
  ResetResult();
  if (cboCorr.ListIndex() != 3) return;
  const std::string prompt = std::string("Select which refrigerant is to be considered to get the capacity") +
                             " corrective factors:" + kCrLf + "81=R134a" + kCrLf + "79=R22" + kCrLf + "1004=R407C" +
                             kCrLf + "1001=R404A";
  for (;;) {
    const std::string answer = vb::InputBox(prompt, "Select the reference refrigerant", "81");
    try {
      GenCorrRefCode = vb::CLng(vb::CDbl(answer));
      return;
    } catch (const vb::Error&) {
      Notice("Please, enter a valid number");
    }
  }
}

void FEvap::optBrine_Click(vb::Integer index) {
  MarkComputedBox(txtBrine, index, 1);
}

// ---- Field events --------------------------------------------------------------------------------

void FEvap::txtBrine_Change(vb::Integer index) {
  if (Busy || UpdatingUnits) return;
  ResetResult();  // empties the box the balance computes as well
  // A new secondary-fluid flow is no longer the one of the kept evaporator result.
  if (index == 2) EvapResultKept = false;
}

void FEvap::txtRef_Change(vb::Integer) {
  if (!UpdatingUnits) ResetResult();
}

void FEvap::txtOil_Change(vb::Integer) {
  if (!UpdatingUnits) ResetResult();
}

const std::vector<vb::Single>& FEvap::CheckValuesOf(bool evaporator) {
  return evaporator ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
}

const std::vector<vb::Single>& FEvap::ApplicationCheckValues() const { return CheckValuesOf(IsEvaporator); }

namespace {
// Slot of a check-value list, 0 when the list is shorter (a list that was not read checks nothing
// sensible, but it does not crash the form).
vb::Single CheckValueAt(const std::vector<vb::Single>& values, int slot) {
  return static_cast<size_t>(slot) < values.size() ? values[static_cast<size_t>(slot)] : vb::Single(0);
}
}  // namespace

FormFluidLists FEvap::FluidLists() { return {ProgramGlobals.EvapRefrigerants, ProgramGlobals.EvapBrines, &GetBrineCode_E}; }

FEvap::LimitBasis FEvap::ShownLimitBasis() const {
  LimitBasis b;
  b.Evaporator = IsEvaporator;
  b.Fluids = ShownFluids(FluidLists(), cboRef.ListIndex(), cboRef.Text(), cboBrine.ListIndex(), OtherFluid.InUse != 0,
                         EnteredNumber(txtBrine(1)));
  SetBasisDew(b, txtRef(2).Text(), [this](const LimitBasis& basis) { return RefLimits(2, basis); });
  return b;
}

FEvap::NumberLimits FEvap::BrineLimits(vb::Integer index, const LimitBasis& basis) const {
  namespace chk = morvi::EvapRatingCheck;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  const FluidSelection& fluids = basis.Fluids;
  NumberLimits l;
  switch (index) {
    case 0: l = {0.0, "S", conv(3000000, UnitQuantity::Capacity), "L"}; break;
    case 1:
      // Without a secondary fluid chosen (never left so by the form) its range is not known.
      if (fluids.Secondary) l = {fluids.Secondary->ConcMin, "L", fluids.Secondary->ConcMax, "L"};
      break;
    case 2: l = {0.0, "S", 1e35, "S"}; break;
    case 3:
    case 4:
      l = {conv(-40, UnitQuantity::Temperature), "L", conv(130, UnitQuantity::Temperature), "L"};
      // The brine's own range, its freezing point refused.
      TightenToSecondaryFluid(l, fluids, true);
      break;
    case 5:
      l = {0.0, "L",
           conv(CheckValueAt(CheckValuesOf(basis.Evaporator), chk::FoulingExtMax), UnitQuantity::FoulingFactor) * 10000.0,
           "L"};
      break;
    default: break;
  }
  // The fouling box shows the factor times 10000: its limits are in units of 10^-4 of the factor's.
  l.Unit = index != 5 ? BoxUnitLabel(txtBrine(index)) : FoulingBoxUnit();
  return l;
}

FEvap::NumberLimits FEvap::RefLimits(vb::Integer index, const LimitBasis& basis) const {
  namespace chk = morvi::EvapRatingCheck;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  const std::vector<vb::Single>& c = CheckValuesOf(basis.Evaporator);
  auto temperature = [&](int slot) { return conv(CheckValueAt(c, slot), UnitQuantity::Temperature); };
  const double maxFouling = conv(CheckValueAt(c, chk::FoulingExtMax), UnitQuantity::FoulingFactor) * 10000.0;
  NumberLimits l;
  if (basis.Evaporator) {
    switch (index) {
      case 0: l = {conv(-20, UnitQuantity::Temperature), "L", conv(160, UnitQuantity::Temperature), "L"}; break;
      case 1: l = {0.0, "L", conv(45, UnitQuantity::TemperatureDifference), "L"}; break;
      case 2: l = {temperature(chk::TdewMin), "L", temperature(chk::TdewMax), "L"}; break;
      case 5: l = {0.0, "L", conv(CheckValueAt(c, chk::MaxDTsuph), UnitQuantity::TemperatureDifference), "L"}; break;
      case 6: l = {0.0, "L", maxFouling, "L"}; break;
      default: break;
    }
  } else {
    switch (index) {
      case 0: l = {0.0, "L", conv(150, UnitQuantity::Temperature), "L"}; break;
      case 2: l = {temperature(chk::TdewMin), "L", temperature(chk::TdewMax), "L"}; break;
      case 6: l = {0.0, "L", maxFouling, "L"}; break;
      default: break;
    }
  }
  // The refrigerant's temperatures within its data: the liquid before the valve (bubble
  // temperature) saturated, the dew temperature with superheated vapour above it, and the heat
  // pump's inlet vapour within the superheated data at the dew temperature entered.
  if (basis.Evaporator && index == 0)
    TightenToRefrigerant(l, basis.Fluids, RefrigerantTemperature::Bubble, "bubble temperature");
  if (index == 2) TightenToRefrigerant(l, basis.Fluids, RefrigerantTemperature::Dew, "dew temperature");
  if (!basis.Evaporator && index == 0 && basis.Dew)
    TightenToSuperheatedVapour(l, basis.Fluids, *basis.Dew, basis.DewShown);
  l.Unit = index != 6 ? BoxUnitLabel(txtRef(index)) : FoulingBoxUnit();
  return l;
}

FEvap::NumberLimits FEvap::OilLimits(vb::Integer index) const {
  vb::Integer flag = 0;
  NumberLimits l;
  if (index == 0) l = {0.0, "L", 20.0, "L"};
  else l = {0.0, "L", UnitCoversion(1.0f, -1, ProgramGlobals.ActiveUnitSystem, UnitQuantity::DynamicViscosity, flag), "L"};
  l.Unit = BoxUnitLabel(txtOil(index));
  return l;
}

bool FEvap::CheckNumberBox(forms::TextBox& box, const NumberLimits& l) {
  if (CheckBoxLimits(box, l)) return true;
  SelectAllText(box);
  return false;
}

bool FEvap::IsAcceptedNumber(const forms::TextBox& box, const NumberLimits& l) {
  return IsWithinBoxLimits(box.Text(), l);
}

std::optional<double> FEvap::AcceptedFouling() const { return AcceptedFoulingNumber(txtBrine(5), BrineLimits(5)); }

bool FEvap::CheckEveryBox() {
  const PropertyDataRange r = RefrigerantDataRange(vb::CLng(FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex())));
  if (!r.Known()) {
    ShowProgramMessage(msgkind::Notice, r.Problem, "Warning!");
    return false;
  }
  const LimitBasis basis = ShownLimitBasis();
  std::vector<std::pair<forms::TextBox*, NumberLimits>> boxes;
  for (forms::TextBox* b : txtBrine.Elements()) boxes.emplace_back(b, BrineLimits(b->Index(), basis));
  for (forms::TextBox* b : txtRef.Elements()) boxes.emplace_back(b, RefLimits(b->Index(), basis));
  for (forms::TextBox* b : txtOil.Elements()) boxes.emplace_back(b, OilLimits(b->Index()));
  for (auto& [box, limits] : boxes) {
    // A box closed to typing holds what the run computes, not an entry.
    if (!box->Enabled() || box->Locked()) continue;
    if (!CheckNumberBox(*box, limits)) {
      try {
        box->SetFocus();
      } catch (const vb::Error&) {
        // a box of a hidden frame cannot take the focus; the message has named it
      }
      return false;
    }
  }
  return true;
}

void FEvap::txtBrine_Validate(vb::Integer index, bool& cancel) {
  forms::TextBox& box = txtBrine(index);
  if (!CheckNumberBox(box, BrineLimits(index))) {
    cancel = true;
    return;
  }
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  auto conv = [&](vb::Single v, vb::Integer q) { return UnitCoversion(v, -1, active, q, UnitError); };
  vb::Single suggested = 0;
  // The suggestion compares the fouling factor the box holds: none while the box refuses its text.
  const std::optional<double> shownFouling = AcceptedFouling();
  if (!shownFouling) return;
  if (SuggestFoulingByOutletTemp(index, box.Text(), vb::CSng(*shownFouling), conv(60, UnitQuantity::Temperature),
                                 conv(0.000043f, UnitQuantity::FoulingFactor),
                                 conv(0.000065f, UnitQuantity::FoulingFactor), suggested))
    ApplyFoulingSuggestion(suggested);
}

void FEvap::txtRef_Validate(vb::Integer index, bool& cancel) {
  if (!CheckNumberBox(txtRef(index), RefLimits(index))) cancel = true;
}

void FEvap::txtOil_Validate(vb::Integer index, bool& cancel) {
  if (!CheckNumberBox(txtOil(index), OilLimits(index))) cancel = true;
}

}  // namespace trelm
