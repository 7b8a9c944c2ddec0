// The desuperheater form's selections and entry boxes: the cascade configuration and secondary
// fluid > tube material > series > model > nozzles, the refrigerant and the corrections, the reset of
// the results and of the values the last balance filled, and each box's change, storage and check.
#include <cmath>

#include "FCond.h"
#include "FDesup.h"
#include "mCondenser.h"
#include "mCondenser_Forms.h"
#include "mDataUtility.h"
#include "mDesuperheater.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "mMsgFixed.h"
#include "FOtherFluid.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
using vb::ErrorText;

void Warn(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }

const FluidListEntry& SelectedBrine(const forms::ComboBox& combo) {
  return FluidAt(ProgramGlobals.DesupBrines, combo.ListIndex());
}

// The number in a box; nothing for an empty box or a text that is no number.
std::optional<double> NumberIn(const forms::TextBox& box) {
  if (box.Text().empty()) return std::nullopt;
  try {
    return vb::CDbl(box.Text());
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

// The fouling factors of the suggestions, m2K/W: the usual tube-side value, the value for water
// leaving at 60 degC or more (scale forms faster), and the least for sea water.
constexpr vb::Single kFoulingNormal = 4.3E-05f;
constexpr vb::Single kFoulingHotWater = 6.5E-05f;
constexpr vb::Single kFoulingSeaWater = 8.6E-05f;
constexpr vb::Single kHotWaterOutlet = 60;  // degC
}  // namespace

// ---- Results -------------------------------------------------------------------------------------

void FDesup::ResetResults() {
  // The values the last balance computed go with it: a computed value never stays as if entered.
  // Emptying a box runs its Change handler, which comes back here and finds nothing more to do.
  const vb::Integer jt = JT, jb = JB, jr = JR;
  JT = JB = JR = 0;
  if (jb > 0) txtBrine(jb).SetText("");
  if (jr > 0) txtRef(jr).SetText("");
  if (jt > 0) txtBrine(0).SetText("");
  lstResult.ClearItems();
  cmdMsg.SetEnabled(false);
  labCounter.SetCaption("");
  Results = ModelResults(0, 0);
  RatingDone = false;
}

// ---- Selection cascade ---------------------------------------------------------------------------

void FDesup::cboConfiguration_Click() {
  const std::string model = cboModel.Text();
  const vb::Single din = vb::CSng(NumberIn(txtDin).value_or(0)), dout = vb::CSng(NumberIn(txtDout).value_or(0));
  const vb::Integer n = vb::CInt(NumberIn(txtNConn).value_or(0));
  CfgCode = GetPassCode(cboConfiguration.ListIndex());
  if (Loading) return;
  FillComboTubeMaterials_C(CfgCode, SelectedBrine(cboBrine).FluidCode, cboTubeMat, cboSeries, cboModel);
  ResetResults();
  // The user's own nozzles stay with the same model.
  if (!model.empty() && cboModel.Text() == model) {
    if (din > 0) txtDin.SetText(vb::CStr(din));
    if (dout > 0) txtDout.SetText(vb::CStr(dout));
    if (n > 0) txtNConn.SetText(vb::CStr(n));
  }
}

void FDesup::cboTubeMat_Click() { RefreshSeries(); }

void FDesup::RefreshSeries() {
  db::Recordset records;
  GetSeries_C(records, CfgCode, GetBrineCodeParam_C(SelectedBrine(cboBrine).FluidCode), cboTubeMat.Text());
  if (records.IsOpen() && records.RecordCount() > 0) {
    FillComboFromRecordset(records, "QRANGE", cboQRange, "", false);
    QRangeList.clear();
    for (vb::Integer i = 0; i < cboQRange.ListCount(); ++i) QRangeList.push_back(cboQRange.List(i));
    FillCapacityRanges(-1, ProgramGlobals.ActiveUnitSystem);
    FillComboFromRecordset(records, "SERIES", cboSeries, "", false);
  } else {
    Warn("No available series to calculate!");
    cboSeries.Clear();
    cboModel.Clear();
  }
  if (records.IsOpen()) records.Close();
}

void FDesup::cboSeries_Click() {
  try {
    ResetResults();
    // The two lists are parallel; a shorter range list (error 380) ends the handler silently.
    if (cboSeries.ListIndex() >= cboQRange.ListCount()) return;
    cboQRange.SetListIndex(cboSeries.ListIndex());
    const std::string model = cboModel.Text();
    cboModel.Clear();
    db::Recordset records;
    GetModels_C(records, CfgCode, cboSeries.Text());
    if (records.IsOpen()) {
      FillComboFromRecordset(records, "MODEL", cboModel, "-- ALL --", false);
      records.Close();
    }
    // The same model when the new series has it, else "-- ALL --".
    if (cboModel.ListCount() > 0) cboModel.SetListIndex(FindComboIndex(cboModel, model));
  } catch (const vb::Error& e) {
    Warn(ErrorText(e));
  }
}

void FDesup::cboModel_Click() {
  ResetResults();
  UpdateCaption();
  UpdateNozzle(cboSeries.Text(), cboModel.Text());
}

void FDesup::UpdateNozzle(const std::string& series, const std::string& model) {
  try {
    if (cboModel.ListIndex() <= 0) {
      for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConn}) b->SetText("");
      return;
    }
    vb::Single refIn = 0, refOut = 0;
    vb::Integer nozzleCfg = 0;
    GetRefNozzle_D(series, model, refIn, refOut, nozzleCfg);
    // A model the database holds no nozzles of leaves its bores empty: no bore of 0 mm to rate.
    txtDin.SetText(refIn > 0 ? vb::CStr(vb::Round(refIn * 1000.0, 3)) : std::string());
    // Nozzle configurations 2 and 3 have two outlet connections; refout is the bore of the same
    // total cross-section, the box shows the bore of each.
    const vb::Integer n = (nozzleCfg == 2 || nozzleCfg == 3) ? 2 : 1;
    txtNConn.SetText(vb::CStr(n));
    txtDout.SetText(refOut > 0 ? vb::CStr(vb::Round(refOut * 1000.0 / std::sqrt(static_cast<double>(n)), 3))
                               : std::string());
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", Name() + "/UpdateNozzle");
  }
}

void FDesup::cboFlow_Click() { ResetResults(); }

void FDesup::cboRef_Click() {
  ResetResults();
  UpdateDewTemperature();
  UpdateCaption();
  if (Loading || Importing) return;
  // The refrigerant's data move the limits of the refrigerant boxes: a value the new fluid refuses
  // is said now, not when the box is next left.
  const LimitBasis basis = ShownLimitBasis();
  RecheckTypableBoxes(txtRef, [&](vb::Integer i) { return RefLimits(i, basis); });
}

// ---- Secondary fluid and corrections -------------------------------------------------------------

void FDesup::cboBrine_Click() {
  const FluidListEntry& fluid = SelectedBrine(cboBrine);
  SetConcentrationBox(fluid, txtBrine(1));
  const vb::Single code = fluid.FluidCode;
  if (code != kUserDefinedFluidCode) {
    OtherFluid.InUse = 0;
  } else if (!Importing) {
    // The dialog starts from the fluid in use and hands its fields back; during an import the
    // fluid comes from the file.
    SetMousePointer(forms::pointer::Hourglass);
    EditOtherFluid(OtherFluid);
    SetMousePointer(forms::pointer::Default);
  }
  ResetResults();
  UpdateCaption();
  if (Loading) return;
  if (!Importing) {
    // The secondary fluid's range moves the limits of its temperature boxes: a value the new fluid
    // refuses is said now, not when CALCULATE is pressed.
    const LimitBasis basis = ShownLimitBasis();
    RecheckTypableBoxes(txtBrine, [&](vb::Integer i) { return BrineLimits(i, basis); });
  }
  FillComboTubeMaterials_C(CfgCode, code, cboTubeMat, cboSeries, cboModel);
  if (code > 10000) {
    const vb::Integer marine = FindExactItem(cboSeries, "MJZ");
    if (marine >= 0) cboSeries.SetListIndex(marine);
  }
  // The fouling suggestion needs the number in the fouling box; without one it suggests nothing. A
  // job file brings its own fouling factor with its fluid.
  const std::optional<double> shown = NumberIn(txtBrine(5));
  if (!shown || Importing || !IsWithinBoxLimits(txtBrine(5).Text(), BrineLimits(5))) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Single suggested = 0;
  if (CheckFoulingFactor(code, vb::CSng(*shown / 10000.0),
                         UnitCoversion(kFoulingNormal, -1, active, UnitQuantity::FoulingFactor, UnitError),
                         UnitCoversion(kFoulingSeaWater, -1, active, UnitQuantity::FoulingFactor, UnitError), suggested))
    ApplyFoulingSuggestion(suggested);
}

void FDesup::ApplyFoulingSuggestion(vb::Single suggested) {
  txtBrine(5).SetText(vb::CStr(vb::Round(vb::CDbl(vb::CStr(suggested)) * 10000.0, 2)));
  txtBrine_LostFocus(5);
}

void FDesup::cboCorr_Click() {
  try {
    CorrectionIndex = -1;
    ResetResults();
    labCorr.SetCaption("");
    if (cboCorr.ListIndex() != 3) return;
    const std::string prompt = std::string("Select which refrigerant is to be considered to get the capacity") +
                               " corrective factors:" + kCrLf + "81=R134a" + kCrLf + "1004=R407C" + kCrLf + "1001=R404A";
    for (;;) {
      const std::string answer = vb::InputBox(prompt, "Select the reference refrigerant", "79");
      try {
        CorrectionIndex = vb::CLng(vb::CDbl(answer));
        break;
      } catch (const vb::Error&) {
        Warn("Please, enter a valid number");
      }
    }
    labCorr.SetCaption(vb::CStr(CorrectionIndex));
  } catch (const vb::Error& e) {
    Warn(ErrorText(e));
  }
}

// ---- Entry boxes ---------------------------------------------------------------------------------

void FDesup::txtBrine_Change(vb::Integer) {
  if (!Busy && !UpdatingUnits) ResetResults();
}

void FDesup::txtRef_Change(vb::Integer index) {
  if (Busy || UpdatingUnits) return;
  if (index == 1 && !SettingDew && !Loading && !Importing) DewTyped = true;
  ResetResults();
}

void FDesup::StoreBox(forms::TextBox& box, vb::Single* field) {
  const std::optional<double> entered = NumberIn(box);
  if (!entered || field == nullptr) return;
  const vb::Integer quantity = vb::CInt(vb::CDbl(box.Tag));
  const double shown = quantity == UnitQuantity::FoulingFactor ? *entered / 10000.0 : *entered;
  *field = UnitCoversion(vb::CSng(shown), ProgramGlobals.ActiveUnitSystem, -1, quantity, UnitError);
}

void FDesup::txtBrine_LostFocus(vb::Integer index) {
  if (index == 1) UpdateCaption();
  // A text the box refuses is not taken (its check keeps the focus in the box and says why).
  if (!IsWithinBoxLimits(txtBrine(index).Text(), BrineLimits(index))) return;
  StoreBox(txtBrine(index), BrineField(index));
}

void FDesup::txtRef_LostFocus(vb::Integer index) {
  if (index == 0) UpdateDewTemperature();
  if (!IsWithinBoxLimits(txtRef(index).Text(), RefLimits(index))) {
    if (index == 1) DewTyped = false;
    return;
  }
  StoreBox(txtRef(index), RefField(index));
  // A dew temperature typed sets the inlet pressure it condenses at.
  if (index == 1 && DewTyped) UpdatePressureFromDew();
  if (index == 1) DewTyped = false;
}

FormFluidLists FDesup::FluidLists() {
  return {ProgramGlobals.DesupRefrigerants, ProgramGlobals.DesupBrines, &GetDesuperheaterBrineCode};
}

FDesup::LimitBasis FDesup::ShownLimitBasis() const {
  LimitBasis b;
  b.Fluids = ShownFluids(FluidLists(), cboRef.ListIndex(), cboRef.Text(), cboBrine.ListIndex(), OtherFluid.InUse != 0,
                         NumberIn(txtBrine(1)));
  SetBasisDew(b, txtRef(1).Text(), [this](const LimitBasis& basis) { return RefLimits(1, basis); });
  return b;
}

FDesup::NumberLimits FDesup::BrineLimits(vb::Integer index, const LimitBasis& basis) const {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  NumberLimits l;
  switch (index) {
    case 0: l = {0.0, "S", conv(5.5E6f, UnitQuantity::Capacity), "L"}; break;
    case 1:
      if (basis.Fluids.Secondary) l = {basis.Fluids.Secondary->ConcMin, "L", basis.Fluids.Secondary->ConcMax, "L"};
      break;
    case 2: l = {0.0, "S", 1e35, "S"}; break;
    case 3:
    case 4:
      l = {conv(-10, UnitQuantity::Temperature), "L", conv(140, UnitQuantity::Temperature), "L"};
      // The secondary fluid's own range, its freezing point refused.
      TightenToSecondaryFluid(l, basis.Fluids, true);
      break;
    case 5: {
      const auto& check = ProgramGlobals.CondCheckValues;  // 6: the largest tube-side fouling factor
      const vb::Single maxFouling = check.size() > 6 ? check[6] : 0;
      l = {0.0, "L", conv(maxFouling, UnitQuantity::FoulingFactor) * 10000.0, "L"};
      break;
    }
    default: break;
  }
  // The fouling box shows the factor times 10000: its limits are in units of 10^-4 of the factor's.
  l.Unit = index != 5 ? BoxUnitLabel(txtBrine(index)) : FoulingBoxUnit();
  return l;
}

// The dew temperature (degC) the vapour limits are taken at: that of the inlet pressure the rating
// uses. The dew box shows it rounded (0.1 K) and the end of the superheated data moves with it, so a
// limit taken at the rounded one may lie beyond the data at the pressure rated. The pressure's dew
// stands in only while the dew box shows it (within 0.06 K, half a step of the coarsest display).
double FDesup::RatedDew(const LimitBasis& basis) const {
  if (!basis.Dew || basis.Fluids.RefrigerantCode == 0 || !(CalcValues.Pin > 0)) return basis.Dew.value_or(0);
  const std::optional<double> rated = DewTemperatureAt(basis.Fluids.RefrigerantCode, CalcValues.Pin);
  return rated && std::fabs(*rated - *basis.Dew) < 0.06 ? *rated : *basis.Dew;
}

FDesup::NumberLimits FDesup::RefLimits(vb::Integer index, const LimitBasis& basis) const {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  NumberLimits l;
  switch (index) {
    case 0:
      // The pressure of vapour that condenses within the refrigerant's data.
      l = {0.1, "L", conv(4.8E6f, UnitQuantity::Pressure), "L"};
      TightenToDewPressure(l, basis.Fluids);
      break;
    case 1: {
      // The dew temperature within the refrigerant's data, at a pressure the pressure box takes.
      TightenToRefrigerant(l, basis.Fluids, RefrigerantTemperature::Dew, "dew temperature");
      const NumberLimits p = RefLimits(0, basis);
      const std::string pressureBox = "the dew temperature at the %s pressure the box \"" +
                                      forms::NamingCaption(txtRef(0)) + "\" takes";
      auto dewAt = [&](double shownPressure) -> std::optional<double> {
        if (basis.Fluids.RefrigerantCode == 0) return std::nullopt;
        const double pa = UnitCoversion(vb::CSng(shownPressure), active, -1, UnitQuantity::Pressure, flag);
        const std::optional<double> t = DewTemperatureAt(basis.Fluids.RefrigerantCode, pa);
        if (!t) return std::nullopt;
        return UnitCoversion(vb::CSng(*t), -1, active, UnitQuantity::Temperature, flag);
      };
      if (p.Minimum)
        if (const auto t = dewAt(*p.Minimum)) TightenMinimum(l, *t, "L", ReplaceAll(pressureBox, "%s", "lowest"));
      if (p.Maximum)
        if (const auto t = dewAt(*p.Maximum)) TightenMaximum(l, *t, ReplaceAll(pressureBox, "%s", "highest"));
      break;
    }
    case 2:
    case 3:
      l = {0.0, "L", conv(160, UnitQuantity::Temperature), "L"};
      // Vapour superheated above its dew temperature, within the superheated data there.
      if (basis.Dew) {
        TightenMinimum(l, basis.DewDisplay, "S", "the dew temperature at the inlet pressure, " + basis.DewShown);
        TightenToSuperheatedVapour(l, basis.Fluids, RatedDew(basis), basis.DewShown);
      }
      break;
    case 4: l = {0.0, "S", conv(100, UnitQuantity::MassFlowRate), "L"}; break;
    case 5: l = {0.0, "L", conv(0.000344f, UnitQuantity::FoulingFactor) * 10000.0, "L"}; break;
    default: break;
  }
  l.Unit = index != 5 ? BoxUnitLabel(txtRef(index)) : FoulingBoxUnit();
  return l;
}

FDesup::NumberLimits FDesup::NozzleLimits(const forms::TextBox& box) const {
  if (&box == &txtNConn) return {0.0, "S", 10.0, "L", "integer"};
  return {0.0, "S", 1000.0, "L"};
}

bool FDesup::CheckNumberBox(forms::TextBox& box, const NumberLimits& l) {
  if (CheckBoxLimits(box, l)) return true;
  SelectAllText(box);
  return false;
}

std::string FDesup::TextTheBoxTakes(double value, const std::string& format, const NumberLimits& limits) {
  const std::string text = FormatForDisplay(vb::CSng(value), format);
  return IsWithinBoxLimits(text, limits) ? text : FormatForDisplay(vb::CSng(value), "");
}

bool FDesup::CheckEveryBox() {
  // Property data that cannot be read leave nothing to compute: said in words.
  const LimitBasis basis = ShownLimitBasis();
  if (const std::string problem = RefrigerantDataProblem(basis.Fluids); !problem.empty()) {
    Warn(problem);
    return false;
  }
  std::vector<std::pair<forms::TextBox*, NumberLimits>> boxes;
  for (forms::TextBox* b : txtBrine.Elements()) boxes.emplace_back(b, BrineLimits(b->Index(), basis));
  for (forms::TextBox* b : txtRef.Elements()) boxes.emplace_back(b, RefLimits(b->Index(), basis));
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConn}) boxes.emplace_back(b, NozzleLimits(*b));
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

void FDesup::txtBrine_Validate(vb::Integer index, bool& cancel) {
  forms::TextBox& box = txtBrine(index);
  if (!CheckNumberBox(box, BrineLimits(index))) {
    cancel = true;
    return;
  }
  if (Loading) return;
  // The fouling suggestion of the outlet temperature, which needs the number in the fouling box.
  const std::optional<double> shownFouling = NumberIn(txtBrine(5));
  if (!shownFouling || !IsWithinBoxLimits(txtBrine(5).Text(), BrineLimits(5))) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  auto conv = [&](vb::Single v, vb::Integer q) { return UnitCoversion(v, -1, active, q, UnitError); };
  vb::Single suggested = 0;
  if (SuggestFoulingByOutletTemp(index, box.Text(), vb::CSng(*shownFouling), conv(kHotWaterOutlet, UnitQuantity::Temperature),
                                 conv(kFoulingNormal, UnitQuantity::FoulingFactor),
                                 conv(kFoulingHotWater, UnitQuantity::FoulingFactor), suggested))
    ApplyFoulingSuggestion(suggested);
}

void FDesup::txtRef_Validate(vb::Integer index, bool& cancel) {
  if (!CheckNumberBox(txtRef(index), RefLimits(index))) cancel = true;
}

void FDesup::txtNozzle_Validate(forms::TextBox& box, bool& cancel) {
  if (!CheckNumberBox(box, NozzleLimits(box))) cancel = true;
}

}  // namespace trelm
