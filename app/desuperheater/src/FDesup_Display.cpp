// The desuperheater form's display: the unit quantities of the boxes, the redisplay of every entry,
// label and capacity range in another unit system, the start entries of a configuration, the window
// caption, the result header, and the print context and message filter of the result buttons.
#include "FDesup.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
// Concentration of a secondary fluid, %.
constexpr vb::Integer kPercentage = 25;
constexpr vb::Integer kBrineTags[] = {UnitQuantity::Capacity,    kPercentage,
                                      UnitQuantity::VolumeFlowRate, UnitQuantity::Temperature,
                                      UnitQuantity::Temperature, UnitQuantity::FoulingFactor};
constexpr vb::Integer kRefTags[] = {UnitQuantity::Pressure,    UnitQuantity::Temperature,
                                    UnitQuantity::Temperature, UnitQuantity::Temperature,
                                    UnitQuantity::MassFlowRate, UnitQuantity::FoulingFactor};

// The result table: caption, unit quantity, and whether the column shows only in R&D mode.
struct ResultColumn {
  const char* Caption;
  vb::Integer Tag;
  bool RD;
};
constexpr ResultColumn kColumns[] = {
    {"Model", 18, false},   {"---", 18, false},    {"  Margin  ", kPercentage, false}, {"wDP", 30, false},
    {"wVel", 16, false},    {"rDP", 30, false},    {"rVel IN", 16, false},             {"rVel OUT", 16, false},
    {"Kglob", 10, true},    {"DTeff", 0, true},    {"Sext", 9, false},                 {"wNP", 18, false},
    {"ODshell", 11, false}, {"LTot", 11, false},   {"LT", 11, true},                   {"NT", 18, true},
    {"rVol", 34, false},    {"wVol", 42, false},   {"NBaffles", 18, true},             {"Pitch", 11, true},
    {"rDPin", 30, true},    {"rDPsh", 30, true},   {"rDPout", 30, true},               {"wAlfa", 10, true},
    {"rAlfa", 10, true}};
constexpr vb::Integer kColumnCount = static_cast<vb::Integer>(std::size(kColumns));
static_assert(kColumnCount == 25);
}  // namespace

bool FDesup::IsRDColumn(vb::Integer c) { return c >= 0 && c < kColumnCount && kColumns[c].RD; }

void FDesup::SetUnitTags() {
  for (vb::Integer i = 0; i <= 5; ++i) {
    txtBrine(i).Tag = LabBrineUnit(i).Tag = std::to_string(kBrineTags[i]);
    txtRef(i).Tag = LabRefUnit(i).Tag = std::to_string(kRefTags[i]);
  }
}

void FDesup::InitListHeader() {
  const bool rd = ProgramGlobals.RDVersion;
  for (forms::ListView* l : {&lstHeader, &lstResult})
    if (l->ColumnCount() == 0)
      for (const ResultColumn& c : kColumns) l->AddColumn(c.RD && !rd ? " " : c.Caption);
  lstHeader.ClearItems();
  HeaderUnitTags.clear();
  for (const ResultColumn& c : kColumns) HeaderUnitTags.push_back(c.Tag);
  // Captions, then the units ("_" until UpdateUnits writes them); the R&D columns blank outside it.
  // The model column has no unit: a blank under "Model".
  for (const bool captions : {true, false}) {
    const vb::Long row = lstHeader.AddItem(captions ? kColumns[0].Caption : " ");
    for (vb::Integer i = 1; i < kColumnCount; ++i)
      lstHeader.SetSubItem(row, i, kColumns[i].RD && !rd ? " " : (captions ? kColumns[i].Caption : "_"));
  }
  AutoSizeListViewColumns(lstHeader);
}

void FDesup::UpdateUnits(vb::Integer& /*fromSystem*/, vb::Integer& toSystem) {
  try {
    UpdatingUnits = true;
    for (forms::Control* c : Controls()) {
      if (c->TypeName() != "Label" || c->Tag.empty()) continue;
      static_cast<forms::Label*>(c)->SetCaption(ProgramGlobals.UnitTable(toSystem, vb::CInt(vb::CDbl(c->Tag))).Label);
    }
    if (lstHeader.ItemCount() >= 2 && !HeaderUnitTags.empty()) {
      for (vb::Integer i = 1; i < static_cast<vb::Integer>(HeaderUnitTags.size()); ++i)
        if (lstHeader.SubItem(2, i) != " ")
          lstHeader.SetSubItem(2, i, ProgramGlobals.UnitTable(toSystem, HeaderUnitTags[i]).Label);
      AutoSizeListViewColumns(lstHeader);
    }
    FillCapacityRanges(-1, toSystem);
    ShowCalcValues(-1, toSystem);
    UpdatingUnits = false;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", Name() + "/UpdateUnits");
    UpdatingUnits = false;
  }
}

void FDesup::ShowCalcValues(vb::Integer fromSystem, vb::Integer toSystem) {
  auto show = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity) {
    if (box.Text().empty()) return;
    const vb::Single v = UnitCoversion(value, fromSystem, toSystem, quantity, UnitError);
    if (quantity == UnitQuantity::FoulingFactor)
      box.SetText(FormatForDisplay(vb::CSng(v * 10000.0), "0.00"));
    else
      box.SetText(FormatForDisplay(v, ProgramGlobals.UnitTable(toSystem, quantity).DisplayFormat));
  };
  for (vb::Integer i : {0, 2, 3, 4, 5}) show(txtBrine(i), *BrineField(i), kBrineTags[i]);
  for (vb::Integer i = 0; i <= 5; ++i) show(txtRef(i), *RefField(i), kRefTags[i]);
  // A value the format rounds onto or beyond a limit of its box (0.01 degC of water shown as its
  // freezing point 0.0) shows the digits the box takes, once every box is in the new units. The
  // values are kept in calculation units (fromSystem -1).
  if (fromSystem == -1) {
    // The limits in the units shown (the broadcast sets the active system first; a caller may not).
    const ActiveUnitSystemFor active(toSystem);
    const LimitBasis basis = ShownLimitBasis();
    auto keep = [&](forms::TextBox& box, vb::Single value, vb::Integer quantity, const NumberLimits& limits) {
      if (!box.Text().empty()) box.SetText(BoxValueTextOf(value, toSystem, quantity, limits).Shown);
    };
    for (vb::Integer i : {0, 2, 3, 4, 5}) keep(txtBrine(i), *BrineField(i), kBrineTags[i], BrineLimits(i, basis));
    for (vb::Integer i = 0; i <= 5; ++i) keep(txtRef(i), *RefField(i), kRefTags[i], RefLimits(i, basis));
  }
  // The listed models in the new units, on the same row.
  if (UpdatingUnits && lstResult.ItemCount() > 0) ShowResult();
}

void FDesup::FillCapacityRanges(vb::Integer fromSystem, vb::Integer toSystem) {
  const vb::Integer selected = cboQRange.ListIndex();
  cboQRange.Clear();
  const UnitTableEntry& unit = ProgramGlobals.UnitTable(toSystem, UnitQuantity::Capacity);
  // Ranges in kW, kBtu/h or tons are round numbers; others take the quantity's own format.
  std::string format = unit.DisplayFormat;
  if (unit.Label.find("kW") != std::string::npos || unit.Label.find("kBtu/h") != std::string::npos) format = "0";
  else if (unit.Label.find("ton") != std::string::npos) format = "0.0";
  for (const std::string& range : QRangeList) {
    const std::string first = range.substr(0, range.find(' '));
    const auto dash = first.find('-');
    if (dash == std::string::npos) vb::Raise(vb::err::SubscriptOutOfRange);
    auto shown = [&](const std::string& part) {
      return FormatForDisplay(
          UnitCoversion(vb::CSng(vb::CDbl(part)), fromSystem, toSystem, UnitQuantity::Capacity, UnitError), format);
    };
    cboQRange.AddItem(shown(first.substr(0, dash)) + "-" + shown(first.substr(dash + 1)) + " " + unit.Label);
  }
  if (selected >= 0 && selected < cboQRange.ListCount()) cboQRange.SetListIndex(selected);
}

void FDesup::SetDefaultValues(const std::string& code) {
  DesupCalcValues& v = CalcValues;
  const bool known = code == "1P" || code == "2P" || code == "T" || code == "M" || code == "4P" || code == "C";
  if (known) {
    // Four tube passes warm the water from lower down.
    v.BrineTin = (code == "4P" || code == "C") ? 35.0f : 40.0f;
    v.BrineTout = 45.0f;
    v.FoulingInt = 4.3E-05f;
    v.Pin = 2.0E6f;
    v.VapourTin = 85.0f;
    v.FoulingExt = 0;
  }
  txtBrine(3).SetText(Shown(v.BrineTin, UnitQuantity::Temperature));
  txtBrine(4).SetText(Shown(v.BrineTout, UnitQuantity::Temperature));
  txtRef(0).SetText(Shown(v.Pin, UnitQuantity::Pressure));
  txtRef(2).SetText(Shown(v.VapourTin, UnitQuantity::Temperature));
  txtBrine(5).SetText(Shown(v.FoulingInt, UnitQuantity::FoulingFactor));
  txtRef(5).SetText(FormatForDisplay(v.FoulingExt, "0.00"));
  if (!Loading) UpdateDewTemperature();
}

void FDesup::UpdateCaption() {
  std::string model = cboModel.Text();
  for (auto p = model.find("--"); p != std::string::npos; p = model.find("--")) model.erase(p, 2);
  std::string caption = "Desuperheater (TEST): " + model + " [" + cboConfiguration.Text() + "]" +
                        " -  Fluids:  " + cboRef.Text() + "  /  " + (OtherFluid.InUse ? OtherFluid.Name : cboBrine.Text());
  caption += txtBrine(1).Text().empty() ? " " : " " + txtBrine(1).Text() + "%";
  SetCaption(caption);
}

void FDesup::SetPrintData() {
  ModelResult r = Results(SelectedResult);
  r.Refrigerant = cboRef.Text();
  r.Brine = cboBrine.Text();
  r.OtherFluid = OtherFluid;
  r.TubeMaterial = cboTubeMat.Text();
  r.AppCode = static_cast<vb::Integer>(ApplicationCode::Desuperheater);
  r.OptionsText = vb::CStr(cboCorr.ListIndex()) + "(" + vb::CStr(CorrectionIndex) + ")";
  ProgramGlobals.PrintResult = r;
}

bool FDesup::IsMessageShown(const std::string& message, const ModelResult& result) const {
  if (result.ErrLevel > 0 || ProgramGlobals.RDVersion) return true;
  for (const std::string& code : ProgramGlobals.DesuperheaterWarnings)
    if (!code.empty() && message.find(code) != std::string::npos) return true;
  return false;
}

}  // namespace trelm
