// The evaporator form's units and display: the quantity tags of the boxes, the conversion of an entry
// into its calculation-unit variable, the redisplay in another unit system, the built-in start
// values, the application layout (captions, colours, rows) and the window caption.
#include "FEvap.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/text.h"

namespace trelm {

namespace {
// Concentration of a secondary fluid and oil share of the refrigerant, % by mass.
constexpr vb::Integer kConcentration = 25;
constexpr vb::Integer kBrineTags[] = {UnitQuantity::Capacity,    kConcentration,
                                      UnitQuantity::VolumeFlowRate, UnitQuantity::Temperature,
                                      UnitQuantity::Temperature, UnitQuantity::FoulingFactor};
// -1: the computed rows' unit labels, which carry no quantity.
constexpr vb::Integer kRefTags[] = {UnitQuantity::Temperature, UnitQuantity::TemperatureDifference,
                                    UnitQuantity::Temperature, UnitQuantity::Temperature,
                                    UnitQuantity::Temperature, UnitQuantity::TemperatureDifference,
                                    UnitQuantity::FoulingFactor};
constexpr vb::Integer kOilTags[] = {kConcentration, UnitQuantity::DynamicViscosity};
// The secondary-fluid value behind each box (BrineValues), -1 for the concentration box.
constexpr vb::Integer kBrineSlot[] = {0, -1, 1, 2, 3, 4};

// Colours of the two fluid groups: the fluid that gives up heat in red, the one that takes it in
// blue (run-time colour values &H00BBGGRR).
constexpr vb::Long kRed = 0x0000FF, kBlue = 0xC00000, kNavy = 0x800000, kWhite = 0xFFFFFF;
}  // namespace

void FEvap::SetUnitTags() {
  for (vb::Integer i = 0; i <= 5; ++i) {
    txtBrine(i).Tag = std::to_string(kBrineTags[i]);
    LabBrineUnit(i).Tag = std::to_string(kBrineTags[i]);
  }
  for (vb::Integer i = 0; i <= 6; ++i) {
    txtRef(i).Tag = std::to_string(kRefTags[i]);
    if (i != 3 && i != 4) LabRefUnit(i).Tag = std::to_string(kRefTags[i]);
  }
  for (vb::Integer i = 0; i <= 1; ++i) {
    LabCalcUnit(i).Tag = std::to_string(UnitQuantity::Temperature);
    txtOil(i).Tag = std::to_string(kOilTags[i]);
    LabOilUnit(i).Tag = std::to_string(kOilTags[i]);
  }
}

vb::Integer FEvap::RefQuantity(vb::Integer index) { return kRefTags[index]; }

std::optional<double> FEvap::EnteredNumber(const forms::TextBox& box) {
  const std::string text = box.Text();
  if (text.empty()) return std::nullopt;
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

std::string FEvap::Shown(vb::Single value, vb::Integer quantity) const {
  return FormatBoxValue(value, ProgramGlobals.ActiveUnitSystem, quantity);
}

vb::Single FEvap::FromBox(double entered, vb::Integer quantity) const {
  vb::Integer flag = 0;
  if (quantity == UnitQuantity::FoulingFactor) entered /= 10000.0;
  return UnitCoversion(vb::CSng(entered), ProgramGlobals.ActiveUnitSystem, -1, quantity, flag);
}

// ---- Entries into their variables ------------------------------------------------------------------

void FEvap::txtBrine_LostFocus(vb::Integer index) {
  if (index == 1) UpdateCaption();
  const std::optional<double> entered = EnteredNumber(txtBrine(index));
  if (!entered || kBrineSlot[index] < 0 || !IsAcceptedNumber(txtBrine(index), BrineLimits(index))) return;
  BrineValues(kBrineSlot[index]) = FromBox(*entered, kBrineTags[index]);
}

void FEvap::txtRef_LostFocus(vb::Integer index) {
  const std::optional<double> entered = EnteredNumber(txtRef(index));
  // The computed boxes are the engine's; the user does not type into them.
  if (entered && index != 3 && index != 4 && IsAcceptedNumber(txtRef(index), RefLimits(index)))
    RefValues(index) = FromBox(*entered, kRefTags[index]);
  const bool feedsTmean = IsEvaporator ? (index <= 2) : (index == 2);
  if (feedsTmean) UpdateTmean();
}

void FEvap::txtOil_LostFocus(vb::Integer index) {
  const std::optional<double> entered = EnteredNumber(txtOil(index));
  if (entered && IsAcceptedNumber(txtOil(index), OilLimits(index))) OilValues(index) = FromBox(*entered, kOilTags[index]);
}

// ---- Unit system ---------------------------------------------------------------------------------

void FEvap::RefreshUnitValues(vb::Integer /*fromSystem: always the calculation units*/, vb::Integer toSystem) {
  auto show = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity) {
    if (!box.Text().empty()) box.SetText(FormatBoxValue(value, toSystem, quantity));
  };
  for (vb::Integer i : {0, 2, 3, 4, 5}) show(txtBrine(i), BrineValues(kBrineSlot[i]), kBrineTags[i]);
  for (vb::Integer i = 0; i <= 6; ++i) show(txtRef(i), RefValues(i), kRefTags[i]);
  // The oil boxes too, so that no box shows a number of the old unit under the new label.
  for (vb::Integer i = 0; i <= 1; ++i) show(txtOil(i), OilValues(i), kOilTags[i]);
  // A value the format rounds onto or beyond a limit of its box (0.01 degC of water shown as its
  // freezing point 0.0) shows the digits the box takes, once every box is in the new units.
  // The limits in the units shown (the broadcast sets the active system first; a caller may not).
  const ActiveUnitSystemFor active(toSystem);
  const LimitBasis basis = ShownLimitBasis();
  auto keep = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity, const NumberLimits& limits) {
    if (!box.Text().empty()) box.SetText(BoxValueTextOf(value, toSystem, quantity, limits).Shown);
  };
  for (vb::Integer i : {0, 2, 3, 4, 5}) keep(txtBrine(i), BrineValues(kBrineSlot[i]), kBrineTags[i], BrineLimits(i, basis));
  for (vb::Integer i : {0, 1, 2, 5, 6}) keep(txtRef(i), RefValues(i), kRefTags[i], RefLimits(i, basis));
  for (vb::Integer i = 0; i <= 1; ++i) keep(txtOil(i), OilValues(i), kOilTags[i], OilLimits(i));
  // The listed models in the new units, on the same row.
  if (RatingDone && lstResult.ItemCount() > 0) ShowResult();
}

void FEvap::ShowHeaderUnits(vb::Integer toSystem) {
  // The unit row of the result header; the blank R&D columns stay blank.
  if (lstHeader.ItemCount() < 2) return;
  for (vb::Integer i = 1; i < lstHeader.ColumnCount(); ++i)
    if (lstHeader.SubItem(2, i) != " ")
      lstHeader.SetSubItem(2, i, ProgramGlobals.UnitTable(toSystem, ResultColumnQuantity(i)).Label);
  AutoSizeListViewColumns(lstHeader);
}

void FEvap::UpdateUnits(vb::Integer& /*fromSystem*/, vb::Integer& toSystem) {
  try {
    UpdatingUnits = true;
    for (forms::Control* c : Controls()) {
      if (c->TypeName() != "Label" || c->Tag.empty()) continue;
      static_cast<forms::Label*>(c)->SetCaption(ProgramGlobals.UnitTable(toSystem, vb::CInt(vb::CDbl(c->Tag))).Label);
    }
    ShowHeaderUnits(toSystem);
    RefreshUnitValues(-1, toSystem);
    UpdatingUnits = false;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", Tag + "/UpdateUnits");
    UpdatingUnits = false;
  }
}

// ---- Start values --------------------------------------------------------------------------------

void FEvap::SetDefaultConditions() {
  BrineValues(2) = 12;  // degC: water cooled from 12 to 7 degC, the rating point of chillers
  BrineValues(3) = 7;
  RefValues(0) = 45.26f;  // liquid line at its bubble temperature, degC
  RefValues(1) = 3;       // subcooling, K
  RefValues(2) = 2.749994f;
  RefValues(3) = -1.490873f;
  RefValues(4) = 0.6295602f;
  RefValues(5) = 5;  // superheat, K
  BrineValues(4) = 0.000043f;
  RefValues(6) = 0;
  OilValues(0) = 0;
  OilValues(1) = 0.001f;  // Pa s

  txtBrine(3).SetText(Shown(BrineValues(2), UnitQuantity::Temperature));
  txtBrine(4).SetText(Shown(BrineValues(3), UnitQuantity::Temperature));
  for (vb::Integer i = 0; i <= 5; ++i) txtRef(i).SetText(Shown(RefValues(i), kRefTags[i]));
  txtBrine(5).SetText(Shown(BrineValues(4), UnitQuantity::FoulingFactor));
  txtRef(6).SetText(Shown(RefValues(6), UnitQuantity::FoulingFactor));
  txtOil(0).SetText(FormatForDisplay(OilValues(0), "0.00"));
  txtOil(1).SetText(Shown(OilValues(1), UnitQuantity::DynamicViscosity));
  optBrine(2).SetValue(true);
  // The start and mean temperatures of these entries, from the engine.
  UpdateTmean();
}

// ---- Application layout ------------------------------------------------------------------------------

void FEvap::SetApplicationLayout() {
  const vb::Integer app = cboApp.ListIndex();
  if (app == 0 || app == 1) {
    const bool evaporator = app == 0;
    // The evaporator cools the secondary fluid with the refrigerant; the heat pump's refrigerant
    // heats it.
    cboBrine.SetBackColor(evaporator ? kRed : kBlue);
    cboRef.SetBackColor(evaporator ? kBlue : kRed);
    cboBrine.SetForeColor(kWhite);
    cboRef.SetForeColor(kWhite);
    for (vb::Integer i = 2; i <= 5; ++i) labBrine(i).SetForeColor(evaporator ? kRed : kNavy);
    for (vb::Integer i = 0; i <= 6; ++i) labRef(i).SetForeColor(evaporator ? kNavy : kRed);
    labRef(0).SetCaption(evaporator ? "Tcond. (bubble)" : "Inlet Vapor Temp.");
    labRef(1).SetCaption(evaporator ? "DTsubcooling" : "");
    labRef(2).SetCaption(evaporator ? "Evap. Temp. (DEW)" : "Cond.Temp. (DEW)");
    labRef(3).SetCaption(evaporator ? "Tstart" : "Tbubble");
    labRef(4).SetCaption("Tmean");
    labRef(5).SetCaption(evaporator ? "DT superheating" : "");
    Frame3.SetVisible(evaporator && ProgramGlobals.RDVersion);
    cmdHP.SetVisible(evaporator);
    for (vb::Integer i : {1, 5}) {
      labRef(i).SetVisible(evaporator);
      txtRef(i).SetVisible(evaporator);
      LabRefUnit(i).SetVisible(evaporator);
    }
    if (evaporator)
      for (forms::TextBox* b : txtOil.Elements()) b->SetText("");
  }
  // The refrigerant state and the secondary-fluid temperatures of the other application mean
  // nothing here; the refrigerant-side fouling stays.
  for (vb::Integer i = 0; i <= 5; ++i) txtRef(i).SetText("");
  txtBrine(3).SetText("");
  txtBrine(4).SetText("");
}

void FEvap::KeepApplicationEntries(vb::Integer app) {
  if (app != 0 && app != 1) return;
  ApplicationEntries& kept = AppEntries[app];
  auto keep = [](const forms::TextBox& box, vb::Single value) {
    return box.Text().empty() ? std::nullopt : std::optional<vb::Single>(value);
  };
  for (vb::Integer i = 0; i <= 5; ++i) kept.Ref[i] = keep(txtRef(i), RefValues(i));
  for (vb::Integer i : {3, 4}) kept.Brine[i - 3] = keep(txtBrine(i), BrineValues(kBrineSlot[i]));
  for (vb::Integer i = 0; i <= 1; ++i) kept.Oil[i] = keep(txtOil(i), OilValues(i));
  kept.Kept = true;
}

void FEvap::RestoreApplicationEntries(vb::Integer app) {
  if ((app != 0 && app != 1) || !AppEntries[app].Kept) return;
  const ApplicationEntries& kept = AppEntries[app];
  auto show = [&](forms::TextBox& box, const std::optional<vb::Single>& value, vb::Single& field, vb::Integer quantity) {
    if (!value) return box.SetText("");
    field = *value;
    box.SetText(Shown(*value, quantity));
  };
  // The computed boxes 3 and 4 follow from the others below.
  for (vb::Integer i : {0, 1, 2, 5}) show(txtRef(i), kept.Ref[i], RefValues(i), kRefTags[i]);
  for (vb::Integer i : {3, 4}) show(txtBrine(i), kept.Brine[i - 3], BrineValues(kBrineSlot[i]), kBrineTags[i]);
  if (app == 0)
    for (vb::Integer i = 0; i <= 1; ++i) show(txtOil(i), kept.Oil[i], OilValues(i), kOilTags[i]);
  UpdateTmean();
}

void FEvap::UpdateCaption() {
  std::string designation = BuildModelDesignation(vb::UCase(cboSeries.Text()), cboModel.Text(), cboNC.Text());
  for (auto p = designation.find("--"); p != std::string::npos; p = designation.find("--")) designation.erase(p, 2);
  std::string caption = cboApp.Text() + ": " + cboSeries.Text() + "  " + designation + "  -  Fluids:  " + cboRef.Text() +
                        "  /  " + (OtherFluid.InUse ? OtherFluid.Name : cboBrine.Text());
  caption += txtBrine(1).Text().empty() ? std::string(" ") : " " + txtBrine(1).Text() + "%";
  SetCaption(caption);
}

}  // namespace trelm
