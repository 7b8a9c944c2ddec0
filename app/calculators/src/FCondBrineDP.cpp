// The pressure-drop calculator window: controls and layout, load, the chain of selections, the
// entry boxes, the keyboard and the Add button of the modified-data panel.
#include "FCondBrineDP.h"

#include "engine_common/ST_mObjectLoader.h"
#include "FContainer.h"
#include "FCondRPP.h"
#include "mCondenser.h"
#include "mCondenser_Forms.h"
#include "mDataUtility.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kCaption = "Calculation of tube side pressure drop";
// "Invalid property value": the previous model is not in the new list.
constexpr vb::Long kInvalidPropertyValue = 380;

// The modified-data panel: caption (with the box's unit) and tooltip of each box.
struct MoreBox {
  const char* Caption;
  const char* Tip;
};
constexpr MoreBox kMoreBoxes[] = {
    {"NT", "Number of tubes"},
    {"LT mm", "Tube Length"},
    {"Di mm", "Internal tube diameter (fin base)"},
    {"nRibs", "Rib starts"},
    {"FH mm", "Fin height"},
    {"Elicity \xC2\xB0", "Helical rib angle"},
    {"wDi mm", "Internal diameter of the brine inlet nozzle"},
    {"wDo mm", "Internal diameter of the brine outlet nozzle"},
    {"SR", "Surfaces ratio to calculate nozzle pressure drop (0-1)"},
    {"FBend", "Multiplier of velocity head to calculate bends DP"},
    {"FFenh", "Correction factor of inside tube friction factor"}};
}  // namespace

FCondBrineDP::FCondBrineDP() : DispatchForm("FCondBrineDP") {
  CreateControls();
  LayOut();
  WireEvents();
}

FCondBrineDP::~FCondBrineDP() = default;

const com::MethodTable<FCondBrineDP>& FCondBrineDP::Methods() {
  static const com::MethodTable<FCondBrineDP> table = [] {
    com::MethodTable<FCondBrineDP> t;
    t.Add("InitListHeader", &FCondBrineDP::InitListHeader);
    t.Add("ShowResult", &FCondBrineDP::ShowResult);
    t.Add("RedimLists", &FCondBrineDP::RedimLists);
    return t;
  }();
  return table;
}

std::shared_ptr<FCondBrineDP> FCondBrineDP::ShowNew() { return forms::ShowNewInstance<FCondBrineDP>(); }

void AttachCalculatorForms(FContainer& main) {
  main.mnuApplicationCondWDP.Click = [] { FCondBrineDP::ShowNew(); };
  AttachPropertyCalculators(main);
}

// ---- Construction and layout ---------------------------------------------------------------------

void FCondBrineDP::CreateControls() {
  // Made in the order the Tab key walks them.
  const auto in = [this](forms::Frame& f, const char* name) {
    return [this, &f, name](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(f, name); };
  };
  const auto label = [this](forms::Frame& f, const char* name) {
    return [this, &f, name](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(f, name); };
  };
  Label1.SetMaker(label(fraBrine, "Label1"));
  Text1.SetMaker(in(fraBrine, "Text1"));
  for (vb::Integer i = 0; i <= 2; ++i) {
    Label1.Load(i);
    Text1.Load(i);
  }
  Label2.SetMaker(label(fraRange, "Label2"));
  Text2.SetMaker(in(fraRange, "Text2"));
  for (vb::Integer i = 0; i <= 2; ++i) {
    Label2.Load(i);
    Text2.Load(i);
  }
  labColumn.SetMaker(label(fraDetails, "labColumn"));
  txtRe.SetMaker(in(fraDetails, "txtRe"));
  txtVel.SetMaker(in(fraDetails, "txtVel"));
  for (vb::Integer i = 0; i <= 2; ++i) labColumn.Load(i);
  for (vb::Integer i = 0; i <= 2; ++i) txtRe.Load(i);
  for (vb::Integer i = 0; i <= 2; ++i) txtVel.Load(i);
  labPoly.SetMaker(label(fraDetails, "labPoly"));
  txtCoeff.SetMaker(in(fraDetails, "txtCoeff"));
  for (vb::Integer i = 0; i <= 3; ++i) labPoly.Load(i);
  for (vb::Integer i = 0; i <= 2; ++i) txtCoeff.Load(i);
  labVal.SetMaker(label(fraDetails, "labVal"));
  for (vb::Integer i = 0; i <= 4; ++i) labVal.Load(i);
  labDP.SetMaker(label(fraDP, "labDP"));
  txtDP.SetMaker(in(fraDP, "txtDP"));
  txtPerc.SetMaker(in(fraDP, "txtPerc"));
  for (vb::Integer i = 0; i <= 5; ++i) labDP.Load(i);
  for (vb::Integer i = 0; i <= 4; ++i) txtDP.Load(i);
  for (vb::Integer i = 0; i <= 2; ++i) txtPerc.Load(i);
  labMore.SetMaker(label(fraMore, "labMore"));
  txtMore.SetMaker(in(fraMore, "txtMore"));
  for (vb::Integer i = 0; i <= 10; ++i) {
    labMore.Load(i);
    txtMore.Load(i);
  }
}

void FCondBrineDP::LayOut() {
  constexpr double boxH = 300;
  SetCaption(kCaption);

  // Selection: passes, tube material, series, model, corrections.
  fraSelection.SetCaption("Selection");
  fraSelection.Move(90, 60, 3300, 2250);
  const std::pair<forms::Label*, const char*> selLabels[] = {
      {&labConfiguration, "Passes no."}, {&labTubeMat, "Tube Material"}, {&labSeries, "Series"}, {&labModel, "Model"}};
  forms::ComboBox* selCombos[] = {&cboConfiguration, &cboTubeMat, &cboSeries, &cboModel};
  for (int k = 0; k < 4; ++k) {
    selLabels[k].first->SetCaption(selLabels[k].second);
    selLabels[k].first->Move(120, 300 + 380 * k, 1200, boxH);
    selCombos[k]->Move(1350, 280 + 380 * k, k == 0 ? 700 : 1830, boxH);
  }
  chkNoCorr.SetCaption("No corrective factors");
  chkNoCorr.Move(120, 1820, 3000, 270);

  // Secondary fluid: the fluid, its concentration, its temperature or (user's fluid) its density
  // and viscosity, which take the temperature's place.
  fraBrine.SetCaption("Brine");
  fraBrine.Move(3480, 60, 3000, 2250);
  cboBrine.Move(120, 280, 2760, boxH);
  labConc.SetCaption("Conc. %");
  labConc.Move(120, 700, 1500, boxH);
  txtConc.Move(1850, 680, 1030, boxH);
  const char* caps1[] = {"Temperature (\xC2\xB0" "C)", "Density (kg/m3)", "Viscosity (cP)"};
  const double top1[] = {1080, 1080, 1460};
  for (vb::Integer i = 0; i <= 2; ++i) {
    Label1(i).SetCaption(caps1[i]);
    Label1(i).Move(120, top1[i] + 20, 1700, boxH);
    Text1(i).Move(1850, top1[i], 1030, boxH);
  }
  for (forms::TextBox* b : {&txtConc, &Text1(0), &Text1(1), &Text1(2)}) b->SetAlignment(1);

  // The range of flow rates or velocities.
  fraRange.SetCaption("Range");
  fraRange.Move(6570, 60, 2700, 2250);
  cboIN.Move(120, 280, 1500, boxH);
  labUnit.Move(1700, 300, 800, boxH);
  const char* caps2[] = {"Min", "Max", "Step"};
  for (vb::Integer i = 0; i <= 2; ++i) {
    Label2(i).SetCaption(caps2[i]);
    Label2(i).Move(120 + 840 * i, 700, 780, boxH);
    Text2(i).Move(120 + 840 * i, 980, 780, boxH);
    Text2(i).SetAlignment(1);
  }
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(120, 1560, 2460, 480);

  // The points: two caption rows above the list of points.
  lstHeader.Move(90, 2380, 9180, 560);
  lstResult.Move(90, 2940, 9180, 1780);
  lstHeader.SetColumnHeadersVisible(false);
  lstResult.SetColumnHeadersVisible(false);
  lstHeader.FollowHorizontalScroll(lstResult);

  // The chosen point: nozzle and tube velocities and Reynolds numbers, the fitted curve, the fluid,
  // and the pressure drop by component.
  fraDetails.SetCaption("Details");
  fraDetails.Move(90, 4780, 9180, 1760);
  const char* cols[] = {"Nozzle IN", "Nozzle OUT", "TUBE"};
  for (vb::Integer i = 0; i <= 2; ++i) {
    labColumn(i).SetCaption(cols[i]);
    labColumn(i).SetAlignment(2);
    labColumn(i).SetFontSize(7.5);  // "Nozzle OUT" over a box no wider than its number
    labColumn(i).Move(860 + 950 * i, 230, 940, 255);
    txtRe(i).Move(860 + 950 * i, 480, 940, boxH);
    txtVel(i).Move(860 + 950 * i, 820, 940, boxH);
  }
  labRe.SetCaption("Re");
  labRe.Move(120, 500, 730, boxH);
  labVel.SetCaption("Vel (m/s)");
  labVel.Move(120, 840, 730, boxH);
  // DP = A + B * X + C * X2, the boxes between their signs.
  const char* poly[] = {"DP=", "+", "* X +", "* X2"};
  const double polyLeft[] = {120, 1420, 2500, 3880};
  const double polyWidth[] = {380, 150, 450, 450};
  for (vb::Integer i = 0; i <= 3; ++i) {
    labPoly(i).SetCaption(poly[i]);
    labPoly(i).Move(polyLeft[i], 1200, polyWidth[i], boxH);
  }
  const double coeffLeft[] = {500, 1580, 2960};
  for (vb::Integer i = 0; i <= 2; ++i) txtCoeff(i).Move(coeffLeft[i], 1180, 900, boxH);
  const double valLeft[] = {120, 2300, 3500, 4900, 6200};
  const double valWidth[] = {2150, 1150, 1350, 1250, 1400};
  for (vb::Integer i = 0; i <= 4; ++i) labVal(i).Move(valLeft[i], 1500, valWidth[i], 240);

  // Each column is the static pressure change of its part. The water slowing down in the water box
  // behind the inlet nozzle regains more pressure than the sudden expansion loses (in turbulent
  // flow), so that drop is negative; the contraction into the outlet nozzle more than makes up
  // for it, and the total is the loss from flange to flange.
  fraDP.SetCaption("Pressure drop (kPa; negative: pressure regained)");
  fraDP.Move(3720, 150, 5400, 1020);
  // Columns: nozzle in, nozzle out, bends, entrance and exit, friction along the tubes.
  const char* dpCols[] = {"Nozzle IN", "Nozzle OUT", "Bends", "Tube Cnc", "Tube Dst", "% DPtot"};
  for (vb::Integer i = 0; i <= 4; ++i) {
    labDP(i).SetCaption(dpCols[i]);
    labDP(i).SetAlignment(2);
    labDP(i).SetFontSize(7.5);  // five captions side by side over narrow boxes
    labDP(i).Move(720 + 930 * i, 200, 925, 240);
    txtDP(i).Move(720 + 930 * i, 420, 925, 270);
  }
  const char* regained = "Expansion into the water box: the static pressure regained (negative) exceeds the loss";
  labDP(0).SetToolTipText(regained);
  txtDP(0).SetToolTipText(regained);
  labDP(5).SetCaption(dpCols[5]);
  labDP(5).SetFontSize(7.5);
  labDP(5).Move(40, 720, 670, 240);
  // The shares span the columns they sum: both nozzles, bends with entrance and exit, the tubes.
  txtPerc(0).Move(720, 700, 1855, 270);
  txtPerc(1).Move(2580, 700, 1855, 270);
  txtPerc(2).Move(4440, 700, 925, 270);
  cmdWarning.SetCaption("Warnings");
  cmdWarning.Move(7730, 1230, 1350, 340);
  for (forms::TextBox* b : txtRe.Elements()) b->SetAlignment(1);
  for (auto* arr : {&txtRe, &txtVel, &txtCoeff, &txtDP, &txtPerc})
    for (forms::TextBox* b : arr->Elements()) {
      b->SetAlignment(1);
      b->SetLocked(true);
      b->SetBackColor(forms::color::ButtonFace);
    }

  // Tube data of the chosen model (R&D mode), editable for a run with modified data.
  fraMore.SetCaption("Tube data");
  fraMore.Move(9360, 60, 1990, 5650);
  for (vb::Integer i = 0; i <= 10; ++i) {
    labMore(i).SetCaption(kMoreBoxes[i].Caption);
    labMore(i).SetToolTipText(kMoreBoxes[i].Tip);
    txtMore(i).SetToolTipText(kMoreBoxes[i].Tip);
    labMore(i).Move(100, 290 + 360 * i, 900, boxH);
    txtMore(i).Move(1030, 270 + 360 * i, 860, boxH);
    txtMore(i).SetAlignment(1);
  }
  chkMore.SetCaption("Use modified data");
  chkMore.Move(100, 4250, 1800, 270);
  cmdAdd.SetCaption("Add");
  cmdAdd.Move(100, 4650, 860, 360);
  cmdShow.SetCaption("Show");
  cmdShow.Move(1030, 4650, 860, 360);
  fraMore.SetVisible(false);

  cmdSave.SetCaption("Save");
  cmdSave.SetToolTipText("Save to file");
  cmdSave.Move(9360, 5800, 950, 360);
  cmdClose.SetCaption("Close");
  cmdClose.Move(10400, 5800, 950, 360);
  cmdClose.Cancel = true;
}

void FCondBrineDP::WireEvents() {
  KeyPreview = true;
  cboConfiguration.Click = [this] { cboConfiguration_Click(); };
  cboBrine.Click = [this] { cboBrine_Click(); };
  cboTubeMat.Click = [this] { cboTubeMat_Click(); };
  cboSeries.Click = [this] { cboSeries_Click(); };
  cboModel.Click = [this] { cboModel_Click(); };
  cboIN.Click = [this] { cboIN_Click(); };
  chkNoCorr.Click = [this] { ClearResults(fraMore.Visible()); };
  chkMore.Click = [this] { chkMore_Click(); };
  cmdAdd.Click = [this] { cmdAdd_Click(); };
  cmdShow.Click = [this] { cmdShow_Click(); };
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdWarning.Click = [this] { cmdWarning_Click(); };
  cmdClose.Click = [this] { Unload(); };
  lstResult.ItemClick = [this](vb::Long item) { lstResult_ItemClick(item); };

  // Entry boxes: a change empties the results; the box's range is checked when it is left.
  struct Range {
    double Min;
    const char* MinMode;
    std::optional<double> Max;
    const char* MaxMode;
  };
  const Range text1[] = {{-50, "S", 100, "L"}, {10, "L", 4000, "L"}, {0.1, "L", 500, "L"}};
  for (auto* arr : {&Text1, &Text2}) {
    arr->Change = [this](vb::Integer) { ClearResults(fraMore.Visible()); };
    arr->GotFocus = [arr](vb::Integer i) { SelectAllText((*arr)(i)); };
  }
  Text1.Validate = [this, text1](vb::Integer i, bool& cancel) {
    const Range& r = text1[i];
    ValidateBox(Text1(i), cancel, r.Min, r.MinMode, r.Max, r.MaxMode);
  };
  Text2.Validate = [this](vb::Integer i, bool& cancel) { ValidateBox(Text2(i), cancel, 0.05, "L", std::nullopt, ""); };
  txtConc.Change = [this] { ClearResults(fraMore.Visible()); };
  txtConc.GotFocus = [this] { SelectAllText(txtConc); };
  txtConc.Validate = [this](bool& cancel) {
    if (!CheckTextBoxValue(txtConc, "numeric", "single")) {
      cancel = true;
      SelectAllText(txtConc);
    }
  };
  txtMore.GotFocus = [this](vb::Integer i) { SelectAllText(txtMore(i)); };
}

void FCondBrineDP::ValidateBox(forms::TextBox& box, bool& cancel, double min, const char* minMode,
                               std::optional<double> max, const char* maxMode) {
  if (!CheckTextBoxValue(box, "numeric", "single", std::nullopt, min, minMode, max, maxMode)) {
    cancel = true;
    SelectAllText(box);
  }
}

// ---- Load ------------------------------------------------------------------------------------------

void FCondBrineDP::Form_Load() {
  try {
    Loading = true;
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 11450, 7000);
    ScaleFormToScreen(*this, "");
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a program folder without the icon keeps the window's default one
    }
    FillComboPasses_C(cboConfiguration);
    cboConfiguration.SetListIndex(0);
    FillComboFromArray(cboBrine, ProgramGlobals.CondBrines, -1);
    if (cboBrine.ListCount() > 0) cboBrine.SetListIndex(FindComboIndex(cboBrine, "Water"));
    FillInputTypeCombo(cboIN, 1);
    InitListHeader();
    LastFolder = ProgramGlobals.AppPath + "jobs/";
    if (ProgramGlobals.RDVersion) AddedCurves.assign(1, DPCurveResult{});

    // The engine library beside the program (AppPath ends with the path separator).
    Engine = st::CreateObjectFromDll(ProgramGlobals.AppPath + "Pelna.dll", "cSTCondOutside");
    lngErr = 0;
    sErrMsg.clear();
    const std::string folder = GetFluidDataFolder();
    com::Call(Engine, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg);
    if (lngErr > 0)
      ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Caption());
    BrineSide = 2;
    Loading = false;
    cboConfiguration_Click();
  } catch (const vb::Error& e) {
    Loading = false;
    ShowErrorReport(e.Number(), e.Description(), "Form_Load");
  }
}

// ---- Selections --------------------------------------------------------------------------------

const FluidListEntry& FCondBrineDP::SelectedBrine() const {
  const vb::Integer i = cboBrine.ListIndex();
  if (i < 0 || static_cast<size_t>(i) >= ProgramGlobals.CondBrines.size()) vb::Raise(vb::err::SubscriptOutOfRange);
  return ProgramGlobals.CondBrines[static_cast<size_t>(i)];
}

bool FCondBrineDP::IsUserFluid() const { return SelectedBrine().FluidCode == kUserDefinedFluidCode; }

void FCondBrineDP::cboConfiguration_Click() {
  CFG = GetPassCode(cboConfiguration.ListIndex());
  if (Loading) return;
  FillComboTubeMaterials_C(CFG, SelectedBrine().FluidCode, cboTubeMat, cboSeries, cboModel);
  ClearResults(false);
}

void FCondBrineDP::cboBrine_Click() {
  const FluidListEntry& fluid = SelectedBrine();
  SetConcentrationBox(fluid, txtConc);
  const bool user = fluid.FluidCode == kUserDefinedFluidCode;
  Text1(0).SetVisible(!user);
  Label1(0).SetVisible(!user);
  for (vb::Integer i = 1; i <= 2; ++i) {
    Text1(i).SetVisible(user);
    Label1(i).SetVisible(user);
  }
  ClearResults(fraMore.Visible());
  if (!Loading) FillComboTubeMaterials_C(CFG, fluid.FluidCode, cboTubeMat, cboSeries, cboModel);
}

void FCondBrineDP::cboTubeMat_Click() {
  db::Recordset records;
  GetSeries_C(records, CFG, GetBrineCodeParam_C(SelectedBrine().FluidCode), cboTubeMat.Text());
  if (records.IsOpen() && !records.Eof()) {
    FillComboFromRecordset(records, "SERIES", cboSeries, "", false);
  } else {
    ShowProgramMessage(msgkind::Notice, "No available series to calculate!", "Warning!");
    cboSeries.Clear();
    cboModel.Clear();
  }
  if (records.IsOpen()) records.Close();
}

void FCondBrineDP::cboSeries_Click() {
  try {
    const std::string previous = cboModel.Text();
    cboModel.Clear();
    db::Recordset records;
    GetModels_C(records, CFG, cboSeries.Text());
    FillComboFromRecordset(records, "MODEL", cboModel, "-- ALL --", false);
    cboModel.SetListIndex(FindComboIndex(cboModel, previous));
    if (records.IsOpen()) records.Close();
    ClearResults(false);
  } catch (const vb::Error& e) {
    if (e.Number() == kInvalidPropertyValue) return;
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!");
  }
}

void FCondBrineDP::cboModel_Click() {
  fraMore.SetVisible(cboModel.ListIndex() > 0 && ProgramGlobals.RDVersion);
  ClearResults(false);
}

void FCondBrineDP::cboIN_Click() {
  labUnit.SetCaption(cboIN.ListIndex() == 0 ? "m3/h" : "m/s");
  for (forms::TextBox* b : Text2.Elements()) b->SetText("");
  ClearResults(fraMore.Visible());
}

void FCondBrineDP::FillInputTypeCombo(forms::ComboBox& combo, vb::Integer index) {
  combo.AddItem("Flow rate");
  combo.AddItem("Velocity");
  combo.SetListIndex(index);
}

void FCondBrineDP::chkMore_Click() {
  if (chkMore.Value() == forms::CheckBox::Checked) ClearResults(fraMore.Visible());
  else ClearResults(false);
}

void FCondBrineDP::cmdAdd_Click() {
  if (!fraMore.Visible() || lstResult.ItemCount() == 0 || Curves.empty()) return;
  if (AddedCurvesReset || AddedCurves.empty()) {
    AddedCurves.assign(1, Curves[0]);
  } else {
    AddedCurves.push_back(Curves[0]);
  }
  AddedCurvesReset = false;
}

// ---- Keyboard ----------------------------------------------------------------------------------------

void FCondBrineDP::Form_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii == forms::key::Return) {
    keyAscii = 0;
    SendTab();
  }
}

void FCondBrineDP::Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) {
  ArrowKeyMovesFromTextBox(*this, keyCode);
}

}  // namespace trelm
