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

// The modified-data panel: caption (with the box's unit), tooltip, and the values the calculation
// takes: whole tubes of a condenser, lengths and diameters of real tubes and nozzles (a length or
// diameter of 0 divides by zero), a helix angle below the axial one, a surface ratio of 0 to 1.
struct MoreBox {
  const char* Caption;
  const char* Tip;
  double Min, Max;
  const char* What;
};
constexpr MoreBox kMoreBoxes[] = {
    {"NT", "Number of tubes", 1, 10000, "number of tubes"},
    {"LT mm", "Tube Length", 10, 50000, "tube length"},
    {"Di mm", "Internal tube diameter (fin base)", 1, 500, "inside diameter"},
    {"nRibs", "Rib starts", 0, 200, "number of rib starts"},
    {"FH mm", "Fin height", 0, 20, "fin height"},
    {"Elicity \xC2\xB0", "Helical rib angle", 0, 80, "helix angle"},
    {"wDi mm", "Internal diameter of the brine inlet nozzle", 1, 3000, "nozzle diameter"},
    {"wDo mm", "Internal diameter of the brine outlet nozzle", 1, 3000, "nozzle diameter"},
    {"SR", "Surfaces ratio to calculate nozzle pressure drop (0-1)", 0, 1, "surface ratio"},
    {"FBend", "Multiplier of velocity head to calculate bends DP", 0, 20, "bend multiplier"},
    {"FFenh", "Correction factor of inside tube friction factor", 0.01, 20, "friction factor correction"}};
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
  const double polyLeft[] = {120, 1510, 2630, 4050};
  const double polyWidth[] = {420, 150, 450, 450};
  for (vb::Integer i = 0; i <= 3; ++i) {
    labPoly(i).SetCaption(poly[i]);
    labPoly(i).Move(polyLeft[i], 1200, polyWidth[i], boxH);
  }
  // Each box wide enough for a coefficient of six decimals with its sign ("-0.693781").
  const double coeffLeft[] = {540, 1660, 3080};
  for (vb::Integer i = 0; i <= 2; ++i) txtCoeff(i).Move(coeffLeft[i], 1180, 960, boxH);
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
    // Below the frame's title, which runs over the first four columns.
    labDP(i).Move(720 + 930 * i, 250, 925, 210);
    txtDP(i).Move(720 + 930 * i, 460, 925, 255);
  }
  const char* regained = "Expansion into the water box: the static pressure regained (negative) exceeds the loss";
  labDP(0).SetToolTipText(regained);
  txtDP(0).SetToolTipText(regained);
  labDP(5).SetCaption(dpCols[5]);
  labDP(5).SetFontSize(7.5);
  labDP(5).Move(40, 735, 670, 240);
  // The shares span the columns they sum: both nozzles, bends with entrance and exit, the tubes.
  txtPerc(0).Move(720, 730, 1855, 255);
  txtPerc(1).Move(2580, 730, 1855, 255);
  txtPerc(2).Move(4440, 730, 925, 255);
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
  chkMore.Move(60, 4250, 1900, 270);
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
  for (auto* arr : {&Text1, &Text2}) {
    arr->Change = [this](vb::Integer) { ClearResults(fraMore.Visible()); };
    arr->GotFocus = [arr](vb::Integer i) { SelectAllText((*arr)(i)); };
    arr->Validate = [this, arr](vb::Integer i, bool& cancel) { ValidateBox((*arr)(i), cancel); };
  }
  txtConc.Change = [this] { ClearResults(fraMore.Visible()); };
  txtConc.GotFocus = [this] { SelectAllText(txtConc); };
  txtConc.Validate = [this](bool& cancel) { ValidateBox(txtConc, cancel); };
  txtMore.GotFocus = [this](vb::Integer i) { SelectAllText(txtMore(i)); };
  txtMore.Validate = [this](vb::Integer i, bool& cancel) { ValidateBox(txtMore(i), cancel); };
}

void FCondBrineDP::ValidateBox(forms::TextBox& box, bool& cancel) {
  if (!CheckBoxLimits(box, EntryLimits(box))) {
    cancel = true;
    SelectAllText(box);
  }
}

std::optional<vb::Single> FCondBrineDP::EnteredConcentration() const {
  if (!txtConc.Enabled()) return vb::NotAvailable;
  if (txtConc.Text().empty() || !IsWithinBoxLimits(txtConc.Text(), EntryLimits(txtConc))) return std::nullopt;
  try {
    return vb::CSng(vb::CDbl(txtConc.Text()));
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

BoxLimits FCondBrineDP::EntryLimits(const forms::TextBox& box) const {
  const vb::Integer brine = cboBrine.ListIndex();
  const bool listed = brine >= 0 && static_cast<size_t>(brine) < ProgramGlobals.CondBrines.size();
  if (&box == &txtConc) {
    BoxLimits l;
    l.Unit = "%";
    if (!listed) return l;
    const FluidListEntry& fluid = SelectedBrine();
    const EntryRange r = ConcentrationRange(vb::CLng(GetCondenserBrineCode(brine)), cboBrine.Text(), fluid.ConcMin,
                                            fluid.ConcMax);
    TightenBoxLimits(l, r, -1);
    return l;
  }
  if (&box == &Text1(0)) {
    // A listed fluid's temperature: the form's own range, within the fluid's data at its concentration.
    BoxLimits l(-50, "S", 100, "L");
    l.Unit = "\xC2\xB0" "C";
    if (!listed || IsUserFluid()) return l;
    if (const std::optional<vb::Single> conc = EnteredConcentration())
      TightenBoxLimits(l, SecondaryTemperatureRange(SecondaryServedOf(vb::CLng(GetCondenserBrineCode(brine)), *conc),
                                                    cboBrine.Text()),
                       -1);
    return l;
  }
  for (vb::Integer i = txtMore.LBound(); i <= txtMore.UBound(); ++i) {
    if (&box != &txtMore(i)) continue;
    const MoreBox& more = kMoreBoxes[i];
    BoxLimits l;
    EntryRange r;
    r.Minimum.Value = more.Min;
    r.Maximum.Value = more.Max;
    r.Minimum.Reason = r.Maximum.Reason = std::string("the ") + more.What + " the calculation takes";
    // Ribs the friction factor is computed from have a number, a height and an angle.
    if (PanelRibGeometry && (i == 3 || i == 4 || i == 5)) {
      r.Minimum.Value = i == 4 ? 0.01 : 1;
      r.Minimum.Reason = std::string("the ") + more.What + " of a ribbed tube";
    }
    TightenBoxLimits(l, r, -1);
    return l;
  }
  if (&box == &Text1(1) || &box == &Text1(2)) {
    // The user's fluid: densities of 10 to 4000 kg/m3, viscosities of 0.1 to 500 cP.
    const bool density = &box == &Text1(1);
    BoxLimits l;
    l.Unit = density ? "kg/m3" : "cP";
    EntryRange r;
    r.Minimum.Value = density ? 10 : 0.1;
    r.Maximum.Value = density ? 4000 : 500;
    TightenBoxLimits(l, r, -1);
    return l;
  }
  // Min, Max and Step of the range from 0.05; Max above the lowest Min, so that the limit it quotes
  // can be met.
  const bool velocity = IsVelocityInput();
  BoxLimits l;
  l.Unit = velocity ? "m/s" : "m3/h";
  EntryRange r;
  r.Minimum.Value = kLowestRangeValue;
  if (&box == &Text2(1)) {
    r.Minimum.Value = kLowestRangeValue + 0.01;
    r.Minimum.Reason = "above the lowest Min value " + FormatForDisplay(kLowestRangeValue, "0.00") + " " + l.Unit;
  }
  // At most far beyond any condenser's tubes (the catalogue stops the ratings at 4.5 m/s), yet low
  // enough that every pressure drop of a point stays a number the results hold.
  r.Maximum.Value = velocity ? kHighestVelocity : kHighestFlowRate;
  r.Maximum.Reason =
      velocity ? "the highest tube velocity the calculation takes" : "the highest flow rate the calculation takes";
  TightenBoxLimits(l, r, -1);
  return l;
}

bool FCondBrineDP::CheckEntryBoxes() {
  std::vector<forms::TextBox*> boxes;
  if (txtConc.Enabled()) boxes.push_back(&txtConc);
  for (forms::TextBox* b : Text1.Elements())
    if (b->Visible()) boxes.push_back(b);
  for (forms::TextBox* b : Text2.Elements()) boxes.push_back(b);
  // The modified tube data where the run takes them.
  if (fraMore.Visible() && chkMore.Value() == forms::CheckBox::Checked)
    for (forms::TextBox* b : txtMore.Elements()) {
      if (b->Text().empty()) {
        ShowProgramMessage(msgkind::Notice, MissingInputText(*b), "Warning!");
        b->SetFocus();
        return false;
      }
      boxes.push_back(b);
    }
  for (forms::TextBox* b : boxes) {
    if (b->Text().empty() || CheckBoxLimits(*b, EntryLimits(*b))) continue;
    SelectAllText(*b);
    try {
      b->SetFocus();
    } catch (const vb::Error&) {
      // a hidden window's box cannot take the focus; the message has named it
    }
    return false;
  }
  return true;
}

// ---- Load ------------------------------------------------------------------------------------------

void FCondBrineDP::Form_Load() {
  try {
    Loading = true;
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 11450, 7200);  // the fluid's values under the details inside the frame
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
