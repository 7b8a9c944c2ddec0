// The condenser form's units and display: the quantity tags of the boxes, the conversion of an entry
// into its calculation-unit variable, the redisplay in another unit system, the capacity ranges of
// the series, the default operating conditions and the window caption.
#include <cctype>

#include "FCond.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;

// Concentration of a secondary fluid, %.
constexpr vb::Integer kConcentration = 25;
// Indexed by txtBrine position. Entry 1 is a percentage, not a UnitQuantity member, yet it becomes
// a label tag too, so UpdateUnits looks it up in the unit table like the others.
constexpr vb::Integer kBrineTags[] = {UnitQuantity::Capacity,    kConcentration,
                                      UnitQuantity::VolumeFlowRate, UnitQuantity::Temperature,
                                      UnitQuantity::Temperature, UnitQuantity::FoulingFactor};
constexpr vb::Integer kRefTags[] = {UnitQuantity::Temperature,   UnitQuantity::Temperature,
                                    UnitQuantity::TemperatureDifference, UnitQuantity::FoulingFactor,
                                    UnitQuantity::Temperature,   UnitQuantity::Temperature};

}  // namespace

// Stores the quantity numbers as text in the tags. UpdateUnits skips a label with an empty tag, so
// a label must be tagged before its caption can follow the unit system.
void FCond::SetUnitTags() {
  for (vb::Integer i = 0; i <= 5; ++i) {
    txtBrine(i).Tag = std::to_string(kBrineTags[i]);
    LabBrineUnit(i).Tag = std::to_string(kBrineTags[i]);
    txtRef(i).Tag = std::to_string(kRefTags[i]);
    if (i <= 3) LabRefUnit(i).Tag = std::to_string(kRefTags[i]);
  }
  for (forms::Label* unit : LabCalcUnit.Elements()) unit->Tag = std::to_string(UnitQuantity::Temperature);
}

// Empty or unconvertible text gives no value rather than zero, so callers can tell a blank box
// from an entered 0.
std::optional<double> FCond::EnteredNumber(const forms::TextBox& box) {
  const std::string text = box.Text();
  if (text.empty()) return std::nullopt;
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

// Converts an accepted entry from the active system into calculation units (-1). An empty or
// refused entry leaves the variable at its previous value.
void FCond::txtBrine_LostFocus(vb::Integer index) {
  // The caption carries the concentration text, so it is refreshed before the checks that may
  // return early.
  if (index == 1) UpdateCaption();
  const std::optional<double> entered = EnteredNumber(txtBrine(index));
  if (!entered || !IsAcceptedNumber(txtBrine(index), BrineLimits(index))) return;
  vb::Single* variable = BrineVariable(index);
  if (variable == nullptr) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  const double x = *entered;
  // The box shows the factor times 10000, so an entry of 0.43 is scaled back to 0.000043 before
  // its unit is converted.
  if (index == 5)
    *variable = UnitCoversion(vb::CSng(x / 10000.0), active, -1, UnitQuantity::FoulingFactor, UnitError);
  else
    *variable = UnitCoversion(vb::CSng(x), active, -1, kBrineTags[index], UnitError);
}

void FCond::txtRef_LostFocus(vb::Integer index) {
  if (index == 1) UpdateTmean();
  const std::optional<double> entered = EnteredNumber(txtRef(index));
  // Boxes 4 and 5 are display only here: they are redisplayed on a unit change but never stored
  // from their text.
  if (!entered || index >= 4 || !IsAcceptedNumber(txtRef(index), RefLimits(index))) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  const double x = *entered;
  vb::Single* variable = RefVariable(index);
  if (index == 3)
    *variable = UnitCoversion(vb::CSng(x / 10000.0), active, -1, UnitQuantity::FoulingFactor, UnitError);
  else
    *variable = UnitCoversion(vb::CSng(x), active, -1, kRefTags[index], UnitError);
}

// Refills the boxes from the stored variables, not from their rounded text, so repeated unit
// switches do not add up rounding errors. The first pass puts every box in the new units; the
// second corrects the values whose rounding meets a limit.
void FCond::RefreshUnitValues(vb::Integer fromSystem, vb::Integer toSystem) {
  // Every value is held in calculation units: fromSystem is -1.
  auto show = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity) {
    // A blank box stays blank, so a computed quantity that was cleared does not reappear from its
    // variable.
    if (!box.Text().empty()) box.SetText(FormatBoxValue(value, toSystem, quantity));
  };
  // Box 1 is left out because a percentage is the same in every unit system. The other pointers
  // are used without a null test, so each of these indexes needs a variable.
  for (vb::Integer i : {0, 2, 3, 4, 5}) show(txtBrine(i), *BrineVariable(i), kBrineTags[i]);
  for (vb::Integer i = 0; i <= 5; ++i) show(txtRef(i), *RefVariable(i), kRefTags[i]);
  // A value the format rounds onto or beyond a limit of its box (0.01 degC of water shown as its
  // freezing point 0.0) shows the digits the box takes, once every box is in the new units.
  // The limits in the units shown (the broadcast sets the active system first; a caller may not).
  const ActiveUnitSystemFor active(toSystem);
  // The basis reads the concentration and dew temperature from the box texts, so it must follow
  // the first pass. Taking it once keeps the limits fixed while the second pass rewrites those
  // texts.
  const LimitBasis basis = ShownLimitBasis();
  auto keep = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity, const NumberLimits& limits) {
    if (!box.Text().empty()) box.SetText(BoxValueTextOf(value, toSystem, quantity, limits).Shown);
  };
  for (vb::Integer i : {0, 2, 3, 4, 5}) keep(txtBrine(i), *BrineVariable(i), kBrineTags[i], BrineLimits(i, basis));
  // Boxes 4 and 5 have no limits in RefLimits, so the first pass is enough for them.
  for (vb::Integer i = 0; i <= 3; ++i) keep(txtRef(i), *RefVariable(i), kRefTags[i], RefLimits(i, basis));
  if (ResultShown) ShowResult();
}

void FCond::UpdateUnits(vb::Integer& /*fromSystem*/, vb::Integer& toSystem) {
  try {
    // While this is set, the change events of the boxes do not call ResetResult; otherwise
    // rewriting the texts would wipe the result being redisplayed. It is cleared on the error path
    // as well.
    UpdatingUnits = true;
    for (forms::Control* c : Controls()) {
      if (c->TypeName() != "Label" || c->Tag.empty()) continue;
      static_cast<forms::Label*>(c)->SetCaption(ProgramGlobals.UnitTable(toSystem, vb::CInt(vb::CDbl(c->Tag))).Label);
    }
    // Second row of the header: the unit of each column that has one.
    if (lstHeader.ItemCount() >= 2 && !HeaderUnitTags.empty()) {
      // The first column is the model name: its unit cell stays blank.
      for (vb::Integer i = 1; i < static_cast<vb::Integer>(HeaderUnitTags.size()); ++i)
        if (lstHeader.SubItem(2, i) != " ")
          lstHeader.SetSubItem(2, i, ProgramGlobals.UnitTable(toSystem, HeaderUnitTags[i]).Label);
      AutoSizeListViewColumns(lstHeader);
    }
    FillCapacityRanges(-1, toSystem);
    RefreshUnitValues(-1, toSystem);
    UpdatingUnits = false;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!",
                       "", "", "", Name() + "/UpdateUnits");
    UpdatingUnits = false;
  }
}

// Rebuilds the list from QRanges, not from the shown items, so conversions do not accumulate. The
// order is kept because cboSeries_Click selects a range by the position of its series.
void FCond::FillCapacityRanges(vb::Integer fromSystem, vb::Integer toSystem) {
  const vb::Integer selected = cboQRange.ListIndex();
  cboQRange.Clear();
  const UnitTableEntry& unit = ProgramGlobals.UnitTable(toSystem, UnitQuantity::Capacity);
  const std::string label = vb::LCase(unit.Label);
  std::string format = unit.DisplayFormat;
  if (label.find("kw") != std::string::npos || label.find("kbtu/h") != std::string::npos) format = "0";
  else if (label.find("ton") != std::string::npos) format = "0.0";
  for (const std::string& range : QRanges) {
    // Takes the text before the first space, or all of it if there is none: "10-250 kW" gives
    // "10-250", split below into 10 and 250.
    const std::string first = range.substr(0, range.find(' '));
    const auto dash = first.find('-');
    if (dash == std::string::npos) vb::Raise(vb::err::SubscriptOutOfRange);
    const vb::Single low = UnitCoversion(vb::CSng(vb::CDbl(first.substr(0, dash))), fromSystem, toSystem,
                                         UnitQuantity::Capacity, UnitError);
    const vb::Single high = UnitCoversion(vb::CSng(vb::CDbl(first.substr(dash + 1))), fromSystem, toSystem,
                                          UnitQuantity::Capacity, UnitError);
    cboQRange.AddItem(FormatForDisplay(low, format) + "-" + FormatForDisplay(high, format) + " " + unit.Label);
  }
  // Clear dropped the selection, so it is restored by position, unless nothing was selected or the
  // list is now shorter.
  if (selected >= 0 && selected < cboQRange.ListCount()) cboQRange.SetListIndex(selected);
}

// Sets defaults in calculation units, then fills the boxes. Any other pass code keeps the current
// variables and only redisplays them. The defaults leave the dew temperature 9.5 (44.5 - 35.0) or
// 9.6 (39.6 - 30.0) above the brine outlet, over the 0.5 that CheckBalanceInputData asks for.
void FCond::SetDefaultConditions(const std::string& passCode) {
  if (passCode == "1P" || passCode == "2P") {
    BrineInletTemp = 29.4f;
    BrineOutletTemp = 35.0f;
    DewTemp = 44.5f;
  } else if (passCode == "4P") {
    BrineInletTemp = 15.0f;
    BrineOutletTemp = 30.0f;
    DewTemp = 39.6f;
  }
  if (passCode == "1P" || passCode == "2P" || passCode == "4P") {
    BrineFouling = 0.000043f;
    VapourInletTemp = 85.0f;
    Subcooling = 3.0f;
    RefFouling = 0;
  }
  txtBrine(3).SetText(Shown(BrineInletTemp, UnitQuantity::Temperature));
  txtBrine(4).SetText(Shown(BrineOutletTemp, UnitQuantity::Temperature));
  txtBrine(5).SetText(ShownFouling(BrineFouling));
  txtRef(0).SetText(Shown(VapourInletTemp, UnitQuantity::Temperature));
  txtRef(1).SetText(Shown(DewTemp, UnitQuantity::Temperature));
  if (!Loading) UpdateTmean();
  txtRef(2).SetText(Shown(Subcooling, UnitQuantity::TemperatureDifference));
  txtRef(3).SetText(FormatForDisplay(RefFouling, "0.00"));
  // Option indexes match txtBrine indexes, so this selects the volume flow rate as the quantity to
  // compute, and ResetResult blanks that box.
  optBrine(2).SetValue(true);
}

void FCond::UpdateCaption() {
  std::string model = cboModel.Text();
  // Removes each pair of dashes until none is left, so the "-- ALL --" entry reads " ALL " in the
  // caption.
  for (auto p = model.find("--"); p != std::string::npos; p = model.find("--")) model.erase(p, 2);
  std::string caption = "Condenser: " + model + " [" + cboConfiguration.Text() + "]" + " -  Fluids:  " + cboRef.Text();
  // A user-defined fluid in use replaces the list text with its own name.
  caption += "  /  " + (OtherFluid.InUse ? OtherFluid.Name : cboBrine.Text());
  caption += " ";
  if (!txtBrine(1).Text().empty()) caption += txtBrine(1).Text() + "%";
  SetCaption(caption);
}

}  // namespace trelm
