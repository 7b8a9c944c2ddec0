// The condenser form's selections and field events (the cascade configuration > tube material >
// series > model, the fluids, the corrections, the nozzles, the validation of every box), the checks
// of the entered duty and the engine input written from the form.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "FCond.h"
#include "FOtherFluid.h"
#include "forms/application.h"
#include "mCondenser.h"
#include "mCondenser_Forms.h"
#include "mDataUtility.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr vb::Single NA = vb::NotAvailable;

using vb::ErrorText;
vb::Single BoxValue(const forms::TextBox& box) { return vb::CSng(vb::CDbl(box.Text())); }
void Notice(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }

const FluidListEntry& SelectedBrine(const forms::ComboBox& combo) {
  return FluidAt(ProgramGlobals.CondBrines, combo.ListIndex());
}
}  // namespace

// ---- Result reset ------------------------------------------------------------------------------

void FCond::ResetResult() {
  for (forms::OptionButton* o : optBrine.Elements())
    if (o->Value()) txtBrine(o->Index()).SetText("");
  lstResult.ClearItems();
  labCounter.SetCaption("");
  Results = ModelResults(0, 0);
  ResultShown = false;
  cmdMsg.SetEnabled(false);
}

// ---- Selection cascade ---------------------------------------------------------------------------

void FCond::cboConfiguration_Click() {
  const std::string model = cboModel.Text();
  auto number = [](const forms::TextBox& b) { return b.Text().empty() ? vb::Single(0) : BoxValue(b); };
  const vb::Single din = number(txtDin), dout = number(txtDout);
  const vb::Integer nin = txtNConnIn.Text().empty() ? 0 : vb::CInt(vb::CDbl(txtNConnIn.Text()));
  const vb::Integer nout = txtNConnOut.Text().empty() ? 0 : vb::CInt(vb::CDbl(txtNConnOut.Text()));
  PassCode = GetPassCode(cboConfiguration.ListIndex());
  if (Loading) return;
  FillComboTubeMaterials_C(PassCode, SelectedBrine(cboBrine).FluidCode, cboTubeMat, cboSeries, cboModel);
  ResetResult();
  if (!model.empty() && cboModel.Text() == model) {
    if (din > 0) txtDin.SetText(vb::CStr(din));
    if (dout > 0) txtDout.SetText(vb::CStr(dout));
    if (nin > 0) txtNConnIn.SetText(vb::CStr(nin));
    if (nout > 0) txtNConnOut.SetText(vb::CStr(nout));
  }
}

void FCond::cboTubeMat_Click() { FillSeriesList(); }

void FCond::FillSeriesList() {
  db::Recordset records;
  GetSeries_C(records, PassCode, GetBrineCodeParam_C(SelectedBrine(cboBrine).FluidCode), cboTubeMat.Text());
  if (records.IsOpen() && records.RecordCount() > 0) {
    FillComboFromRecordset(records, "QRANGE", cboQRange, "", false);
    QRanges.clear();
    for (vb::Integer i = 0; i < cboQRange.ListCount(); ++i) QRanges.push_back(cboQRange.List(i));
    FillCapacityRanges(-1, ProgramGlobals.ActiveUnitSystem);
    FillComboFromRecordset(records, "SERIES", cboSeries, "", false);
  } else {
    Notice("No available series to calculate!");
    cboSeries.Clear();
    cboModel.Clear();
  }
  if (records.IsOpen()) records.Close();
}

void FCond::cboSeries_Click() {
  try {
    ResetResult();
    if (cboSeries.ListIndex() < cboQRange.ListCount()) cboQRange.SetListIndex(cboSeries.ListIndex());
    const std::string model = cboModel.Text();
    cboModel.Clear();
    db::Recordset records;
    GetModels_C(records, PassCode, cboSeries.Text());
    if (records.IsOpen()) {
      // The previous model is looked for below; the filler's own choice is replaced at once.
      FillComboFromRecordset(records, "MODEL", cboModel, "-- ALL --", false);
      records.Close();
    }
    if (cboModel.ListCount() > 0) cboModel.SetListIndex(FindComboIndex(cboModel, model));
    ApplySeriesRefrigerant();
  } catch (const vb::Error& e) {
    Notice(ErrorText(e));
  }
}

void FCond::ApplySeriesRefrigerant() {
  if (const std::string only = SeriesRefrigerant_C(cboSeries.Text()); !only.empty()) {
    cboRef.SetListIndex(FindComboIndex(cboRef, only));
    cboRef.SetEnabled(ProgramGlobals.RDVersion);
  } else {
    cboRef.SetEnabled(true);
  }
}

void FCond::cboModel_Click() {
  ResetResult();
  UpdateCaption();
  UpdateNozzle(cboSeries.Text(), cboModel.Text());
}

void FCond::UpdateNozzle(const std::string& series, const std::string& model) {
  try {
    chkRefNoz.SetEnabled(false);
    forms::TextBox* boxes[] = {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut};
    if (cboModel.ListIndex() <= 0) {
      for (forms::TextBox* b : boxes) {
        b->SetText("");
        b->SetEnabled(false);
      }
      return;
    }
    vb::Single refIn = 0, refOut = 0;
    vb::Integer nozzleCfg = 0;
    GetRefNozzle_C(series, model, refIn, refOut, nozzleCfg);
    txtDin.SetText(vb::CStr(vb::Round(refIn * 1000.0, 3)));
    txtNConnIn.SetText("1");
    const int n = (nozzleCfg == 2 || nozzleCfg == 3) ? 2 : 1;
    txtDout.SetText(vb::CStr(vb::Round(refOut * 1000.0 / std::sqrt(static_cast<double>(n)), 3)));
    txtNConnOut.SetText(vb::CStr(static_cast<vb::Integer>(n)));
    for (forms::TextBox* b : boxes) b->SetEnabled(false);
    chkRefNoz.SetEnabled(true);
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", Name() + "/UpdateNozzle");
  }
}

void FCond::chkRefNoz_Click() {
  const bool on = chkRefNoz.Value() == forms::CheckBox::Checked;
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut}) b->SetEnabled(on);
}

// ---- Fluids and corrections ----------------------------------------------------------------------

void FCond::cboBrine_Click() {
  const FluidListEntry& fluid = SelectedBrine(cboBrine);
  SetConcentrationBox(fluid, txtBrine(1));
  if (fluid.FluidCode != kUserDefinedFluidCode) {
    OtherFluid.InUse = 0;
  } else if (!ImportingJobFile) {
    // The dialog starts from the fluid in use and hands its fields back.
    SetMousePointer(forms::pointer::Hourglass);
    EditOtherFluid(OtherFluid);
    SetMousePointer(forms::pointer::Default);
  }
  ResetResult();
  UpdateCaption();
  if (Loading) return;
  if (!ImportingJobFile && !ApplyingJobFile) {
    // The secondary fluid's range moves the limits of its temperature boxes.
    const LimitBasis basis = ShownLimitBasis();
    RecheckTypableBoxes(txtBrine, [&](vb::Integer i) { return BrineLimits(i, basis); });
  }
  FillComboTubeMaterials_C(PassCode, fluid.FluidCode, cboTubeMat, cboSeries, cboModel);
  if (fluid.FluidCode > 10000) {
    for (vb::Integer i = 0; i < cboSeries.ListCount(); ++i)
      if (cboSeries.List(i) == "MJZ") {
        cboSeries.SetListIndex(i);
        break;
      }
  }
  // A job file brings its own fouling factor with its fluid.
  if (ApplyingJobFile) return;
  // A fouling factor its box refuses (left there when the list was reached past the box) suggests
  // nothing: the recheck above has said what is wrong with it.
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

void FCond::ApplyFoulingSuggestion(vb::Single suggested) {
  txtBrine(5).SetText(vb::CStr(vb::Round(suggested * 10000.0, 2)));
  txtBrine_LostFocus(5);
}

void FCond::cboCorr_Click() {
  try {
    CorrRefCode = -1;
    ResetResult();
    labCorr.SetCaption("");
    if (cboCorr.ListIndex() != 3) return;
    const std::string prompt = std::string("Select which refrigerant is to be considered to get the capacity") +
                               " corrective factors:" + kCrLf + "81=R134a" + kCrLf + "1004=R407C" + kCrLf + "1001=R404A";
    for (;;) {
      const std::string answer = vb::InputBox(prompt, "Select the reference refrigerant", "81");
      try {
        CorrRefCode = vb::CLng(vb::CDbl(answer));
        break;
      } catch (const vb::Error&) {
        Notice("Please, enter a valid number");
      }
    }
    labCorr.SetCaption(vb::CStr(CorrRefCode));
  } catch (const vb::Error& e) {
    Notice(ErrorText(e));
  }
}

void FCond::cboRef_Click() {
  ResetResult();
  UpdateTmean();
  UpdateCaption();
  // A job file's boxes are judged with its own fluids before they are shown.
  if (Loading || ImportingJobFile || ApplyingJobFile) return;
  // The refrigerant's data move the limits of the refrigerant boxes: a value the new fluid refuses
  // is said now, not when the box is next left.
  const LimitBasis basis = ShownLimitBasis();
  RecheckTypableBoxes(txtRef, [&](vb::Integer i) { return RefLimits(i, basis); });
}

void FCond::optBrine_Click(vb::Integer index) {
  MarkComputedBox(txtBrine, index, 1);
}

// ---- Field events --------------------------------------------------------------------------------

void FCond::txtBrine_Change(vb::Integer) {
  if (Calculating || UpdatingUnits) return;
  for (forms::OptionButton* o : optBrine.Elements())
    if (o->Value()) {
      txtBrine(o->Index()).SetText("");
      break;
    }
  ResetResult();
}

void FCond::txtRef_Change(vb::Integer) {
  if (!UpdatingUnits) ResetResult();
}

FormFluidLists FCond::FluidLists() {
  return {ProgramGlobals.CondRefrigerants, ProgramGlobals.CondBrines, &GetCondenserBrineCode};
}

FCond::LimitBasis FCond::ShownLimitBasis() const {
  LimitBasis b;
  b.Fluids = ShownFluids(FluidLists(), cboRef.ListIndex(), cboRef.Text(), cboBrine.ListIndex(), OtherFluid.InUse != 0,
                         EnteredNumber(txtBrine(1)));
  SetBasisDew(b, txtRef(1).Text(), [this](const LimitBasis& basis) { return RefLimits(1, basis); });
  return b;
}

FCond::NumberLimits FCond::BrineLimits(vb::Integer index, const LimitBasis& basis) const {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  const FluidSelection& fluids = basis.Fluids;
  NumberLimits l;
  switch (index) {
    case 0: l = {0.0, "S", conv(5500000, UnitQuantity::Capacity), "L"}; break;
    case 1:
      // Without a secondary fluid chosen (never left so by the form) its range is not known.
      if (fluids.Secondary) l = {fluids.Secondary->ConcMin, "L", fluids.Secondary->ConcMax, "L"};
      break;
    case 2: l = {0.0, "S", 1e35, "S"}; break;
    case 3:
    case 4:
      l = {conv(-10, UnitQuantity::Temperature), "L", conv(140, UnitQuantity::Temperature), "L"};
      // The brine's own range, its freezing point refused (the engine stops at it).
      TightenToSecondaryFluid(l, fluids, true);
      break;
    case 5: {
      const vb::Single maxFouling = ProgramGlobals.CondCheckValues.size() > 6 ? ProgramGlobals.CondCheckValues[6] : 0;
      l = {0.0, "L", conv(maxFouling, UnitQuantity::FoulingFactor) * 10000.0, "L"};
      break;
    }
    default: break;
  }
  // The fouling box shows the factor times 10000: its limits are in units of 10^-4 of the factor's.
  l.Unit = index != 5 ? BoxUnitLabel(LabBrineUnit(index)) : FoulingBoxUnit();
  return l;
}

FCond::NumberLimits FCond::RefLimits(vb::Integer index, const LimitBasis& basis) const {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, flag); };
  NumberLimits l;
  switch (index) {
    case 0:
      l = {0.0, "L", conv(160, UnitQuantity::Temperature), "L"};
      // The inlet vapour within the superheated data at the dew temperature entered.
      if (basis.Dew) TightenToSuperheatedVapour(l, basis.Fluids, *basis.Dew, basis.DewShown);
      break;
    case 1:
      l = {0.0, "L", conv(160, UnitQuantity::Temperature), "L"};
      // The dew temperature within the refrigerant's data: saturated, and superheated vapour at
      // the inlet above it.
      TightenToRefrigerant(l, basis.Fluids, RefrigerantTemperature::Dew, "dew temperature");
      break;
    case 2: l = {0.0, "L", conv(50, UnitQuantity::TemperatureDifference), "L"}; break;
    case 3: l = {0.0, "L", conv(0.000344f, UnitQuantity::FoulingFactor) * 10000.0, "L"}; break;
    default: break;
  }
  if (index <= 2) l.Unit = BoxUnitLabel(LabRefUnit(index));
  if (index == 3) l.Unit = FoulingBoxUnit();
  return l;
}

FCond::NumberLimits FCond::NozzleLimits(const forms::TextBox& box) const {
  if (&box == &txtNConnIn || &box == &txtNConnOut) return {0.0, "S", 10.0, "L", "integer"};
  return {0.0, "S", 1000.0, "L"};
}

bool FCond::CheckNumberBox(forms::TextBox& box, const NumberLimits& l) {
  if (CheckBoxLimits(box, l)) return true;
  SelectAllText(box);
  return false;
}

bool FCond::IsAcceptedNumber(const forms::TextBox& box, const NumberLimits& l) {
  return IsWithinBoxLimits(box.Text(), l);
}

std::optional<double> FCond::AcceptedFouling() const { return AcceptedFoulingNumber(txtBrine(5), BrineLimits(5)); }

void FCond::txtBrine_Validate(vb::Integer index, bool& cancel) {
  forms::TextBox& box = txtBrine(index);
  if (!CheckNumberBox(box, BrineLimits(index))) {
    cancel = true;
    return;
  }
  if (Loading) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  auto conv = [&](vb::Single v, vb::Integer q) -> double { return UnitCoversion(v, -1, active, q, UnitError); };
  vb::Single suggested = 0;
  // The suggestion compares the fouling factor the box holds: none while the box refuses its text.
  const std::optional<double> shownFouling = AcceptedFouling();
  if (!shownFouling) return;
  if (SuggestFoulingByOutletTemp(index, box.Text(), vb::CSng(*shownFouling),
                                 vb::CSng(conv(60, UnitQuantity::Temperature)),
                                 vb::CSng(conv(0.000043f, UnitQuantity::FoulingFactor)),
                                 vb::CSng(conv(0.000065f, UnitQuantity::FoulingFactor)), suggested))
    ApplyFoulingSuggestion(suggested);
}

void FCond::txtRef_Validate(vb::Integer index, bool& cancel) {
  if (!CheckNumberBox(txtRef(index), RefLimits(index))) cancel = true;
}

void FCond::ValidateNozzleBox(forms::TextBox& box, bool& cancel) {
  if (!CheckNumberBox(box, NozzleLimits(box))) cancel = true;
}

bool FCond::CheckEveryBox() {
  // Property data that cannot be read leave nothing to compute: said in words, once a click.
  const PropertyDataRange r =
      RefrigerantDataRange(vb::CLng(FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()).FluidCode));
  if (!r.Known()) {
    Notice(r.Problem);
    return false;
  }
  const LimitBasis basis = ShownLimitBasis();
  std::vector<std::pair<forms::TextBox*, NumberLimits>> boxes;
  for (forms::TextBox* b : txtBrine.Elements()) boxes.emplace_back(b, BrineLimits(b->Index(), basis));
  for (forms::TextBox* b : txtRef.Elements()) boxes.emplace_back(b, RefLimits(b->Index(), basis));
  for (forms::TextBox* b : {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut}) boxes.emplace_back(b, NozzleLimits(*b));
  for (auto& [box, limits] : boxes) {
    if (!box->Enabled() || !box->Visible() || box->Locked()) continue;
    if (!CheckNumberBox(*box, limits)) {
      try {
        box->SetFocus();
      } catch (const vb::Error&) {
        // a box of a hidden frame cannot take the focus; the message has told the user
      }
      return false;
    }
  }
  return true;
}

// ---- Checks of the entered duty --------------------------------------------------------------------

bool FCond::CheckMissingBoxes() {
  auto missing = [this](forms::TextBox& b) {
    Notice(MissingInputText(b));
    try {
      b.SetFocus();
    } catch (const vb::Error&) {
      // a box of a hidden frame cannot take the focus; the message has named it
    }
    return false;
  };
  for (auto* arr : {&txtBrine, &txtRef})
    for (forms::TextBox* b : arr->Elements())
      if (b->Enabled() && b->Text().empty()) return missing(*b);
  // The user's own nozzles: an empty bore is the model's own, a bore given goes with the number of
  // its connections.
  const CondenserDuty duty = GatherDuty();
  if (duty.NozzlesOffered && duty.OwnNozzles)
    for (const auto& [bore, count] : {std::pair{&txtDin, &txtNConnIn}, std::pair{&txtDout, &txtNConnOut}})
      if (!bore->Text().empty() && count->Text().empty()) return missing(*count);
  return true;
}

bool FCond::CheckInputData(vb::Single& tvapInMax, vb::Single& tvapInMaxAlt) {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  if (SelectedBrine(cboBrine).FluidCode == kNoFluidCode && !IsMarineSeries(cboSeries.Text(), PassCode)) {
    Notice(std::string("You can't use the selected series with sea water!") + kCrLf +
           "Select a marine series or change the brine");
    return false;
  }
  if (!CheckMissingBoxes()) return false;
  // The fouling box shows the factor times 10000.
  const vb::Single minCheck = ProgramGlobals.CondCheckValues.size() > 5 ? ProgramGlobals.CondCheckValues[5] : 0;
  const double minFouling =
      vb::Round(UnitCoversion(minCheck, -1, active, UnitQuantity::FoulingFactor, UnitError) * 10000.0, 2);
  if (BoxValue(txtBrine(5)) < minFouling)
    Notice("The entered tube side fouling factor is lower than the minimum suggested " +
           vb::Format(minFouling / 10000.0, "0.000000") + " " +
           ProgramGlobals.UnitTable(active, UnitQuantity::FoulingFactor).Label);
  double limit = vb::Round(UnitCoversion(tvapInMax, -1, active, UnitQuantity::Temperature, UnitError), 2);
  if (limit < -274) limit = vb::Round(UnitCoversion(tvapInMaxAlt, -1, active, UnitQuantity::Temperature, UnitError), 2);
  if (BoxValue(txtRef(0)) > limit) {
    Notice("Vapor inlet temperature must be lower than " + vb::CStr(limit) + "!");
    txtRef(0).SetFocus();
    return false;
  }
  const vb::Single minSubc = UnitCoversion(1.0f, -1, active, UnitQuantity::TemperatureDifference, UnitError);
  if (BoxValue(txtRef(2)) < minSubc) {
    Notice("DTsubc must be at least equal to " + vb::Format(minSubc, "0.00") + "!");
    txtRef(2).SetFocus();
    return false;
  }
  if (BoxValue(txtRef(0)) - BoxValue(txtRef(1)) < 0) {
    Notice("DTsuph must be higher than 0!");
    txtRef(0).SetFocus();
    return false;
  }
  return true;
}

bool FCond::CheckBalanceInputData() {
  try {
    if (!(BrineOutletTemp > BrineInletTemp)) {
      // An outlet equal to the inlet is not lower than it: the message says what is wrong with it.
      Notice(BrineOutletTemp < BrineInletTemp ? "Brine Tout is lower than Tin: check the input data!"
                                              : "Brine Tout is not above Tin: check the input data!");
      return false;
    }
    if (cboFlow.ListIndex() == 0) {
      const vb::Single dt = DewTemp - BrineOutletTemp;
      if (dt < 0.5f) {
        const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
        const std::string format = ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference).DisplayFormat;
        auto shown = [&](vb::Single v) {
          return FormatForDisplay(UnitCoversion(v, -1, active, UnitQuantity::TemperatureDifference, UnitError), format);
        };
        Notice("The difference between the dew condensing temperature and the brine Tout (" + shown(dt) +
               ") must be higher than " + shown(0.5f) + " " +
               ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference).Label + ": change the input data!");
        return false;
      }
    }
    return true;
  } catch (const vb::Error& e) {
    // Temperatures that could not be checked stop the run.
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "CheckBalanceInputData");
    return false;
  }
}

// ---- Engine input --------------------------------------------------------------------------------

void FCond::AssignInputData(db::Recordset& rsModel, com::Array<vb::Single>& sngIN, vb::Long& err, std::string& errText) {
  AssignInputData_C(GatherDuty(), rsModel, sngIN, DesigOption, OwnNozzles, err, errText);
}

}  // namespace trelm
