// The secondary-fluid property calculator: controls and layout, load, the application and fluid
// choices, the temperature boxes, input checks, the engine calls, the display and the CSV file.
#include "FBrinePP.h"

#include <algorithm>

#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mCalculatorLimits.h"
#include "mMsgFixed.h"
#include "mOilHeater.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace Res = pelna::BrinePropRes;
namespace Q = UnitQuantity;

// The applications of cboApp, in their order: fluid list, fluid chosen first, fluid code.
struct Application {
  const char* Item;
  std::vector<FluidListEntry> ProgramGlobalsData::*Fluids;
  const char* DefaultFluid;
  vb::Single (*Code)(vb::Integer index);
  // The fluid at which a choice lands when it meets the user-defined fluid (or a fluid this
  // application cannot compute): the next one in the list, or a fixed position.
  int FixedTarget;
};
const Application kApplications[] = {
    {"Evaporator/HP", &ProgramGlobalsData::EvapBrines, "Water", &GetBrineCode_E, -1},
    {"Condenser", &ProgramGlobalsData::CondBrines, "Water", &GetCondenserBrineCode, -1},
    {"Oil Heater - Shell side", &ProgramGlobalsData::OilHeaterShellBrines, "HFO 700", &GetOilHeaterShellBrineCode, -1},
    {"Oil Heater - Tube side", &ProgramGlobalsData::OilHeaterTubeBrines, "Thermal Oil Mobil",
     &GetOilHeaterTubeBrineCode, 3}};
constexpr int kTubeSideOilHeater = 3;
// Fluid code that the tube side of an oil heater does not offer, besides the user-defined fluid.
constexpr vb::Single kTubeSideExcludedCode = 46;

constexpr const char* kInputCaptions[] = {"Inlet temperature", "Outlet temperature", "Mean temperature"};
constexpr int kMeanBox = 2;
struct ResultRow {
  const char* Caption;
  vb::Integer Quantity;
};
// Rows 0 to 4 are the engine's slots of the same number, row 5 the mean temperature.
constexpr ResultRow kRows[] = {{"Density", Q::Density},
                               {"Specific heat", Q::SpecificHeat},
                               {"Ther. conduc.", Q::ThermalConductivity},
                               {"Dyn. viscosity", Q::DynamicViscosity},
                               {"Freezing point", Q::Temperature},
                               {"Mean temperature", Q::Temperature}};
// A freezing temperature at or below this is none (the fluid's data have no freezing point).
constexpr vb::Single kNoFreezingBelow = -900;
constexpr double kBoxH = 300;
}  // namespace

FBrinePP::FBrinePP() : PropertyCalculator("FBrinePP", "Pelna.dll", "cSTCondOutside") {
  CreateControls();
  LayOut();
  UseInputs(txtIN);
  UseButtons(cmdCalculate, cmdSave, cmdPrint, cmdClose);
  cboApp.Click = [this] { cboApp_Click(); };
  cboBrine.Click = [this] { cboBrine_Click(); };
  txtConc.GotFocus = [this] { SelectAllText(txtConc); };
  txtConc.Validate = [this](bool& cancel) { txtConc_Validate(cancel); };
  // The concentration is an entry like the temperatures: a change leaves no results of another one.
  txtConc.Change = [this] {
    if (!boUpdatingUnits) ClearResults();
  };
}

FBrinePP::~FBrinePP() = default;

std::shared_ptr<FBrinePP> FBrinePP::ShowNew() { return forms::ShowNewInstance<FBrinePP>(); }

// ---- Construction and layout ---------------------------------------------------------------------

void FBrinePP::CreateControls() {
  const auto label = [this](const char* name) {
    return [this, name](vb::Integer) -> forms::Label& { return Add<forms::Label>(name); };
  };
  const auto box = [this](const char* name) {
    return [this, name](vb::Integer) -> forms::TextBox& { return Add<forms::TextBox>(name); };
  };
  labIN.SetMaker(label("labIN"));
  txtIN.SetMaker(box("txtIN"));
  LabUMin.SetMaker(label("LabUMin"));
  for (vb::Integer i = 0; i <= 2; ++i) {
    labIN.Load(i);
    txtIN.Load(i);
    LabUMin.Load(i);
  }
  Label1.SetMaker(label("Label1"));
  txtRes.SetMaker(box("txtRes"));
  LabUMout.SetMaker(label("LabUMout"));
  for (vb::Integer r = 0; r <= 5; ++r) {
    Label1.Load(r);
    txtRes.Load(r);
    LabUMout.Load(r);
  }
}

void FBrinePP::LayOut() {
  cboApp.Move(120, 120, 2500, kBoxH);
  cboBrine.Move(2700, 120, 2400, kBoxH);
  labConc.SetCaption("Conc. %");
  labConc.Move(2700, 540, 1100, kBoxH);
  txtConc.Move(3850, 520, 1250, kBoxH);
  txtConc.SetAlignment(1);
  for (vb::Integer i = 0; i <= 2; ++i) {
    const double top = 960 + 340 * i;
    labIN(i).SetCaption(kInputCaptions[i]);
    labIN(i).Move(120, top + 20, 1650, kBoxH);
    txtIN(i).Move(1800, top, 1000, kBoxH);
    txtIN(i).SetAlignment(1);
    LabUMin(i).Move(2850, top + 20, 700, kBoxH);
  }
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(3850, 1260, 1250, 380);

  // The mean temperature first, then the properties; the kinematic viscosity last.
  const int order[] = {5, 0, 1, 2, 3, 4};
  for (int k = 0; k < 6; ++k) {
    const vb::Integer r = order[k];
    const double top = 2100 + 320 * k;
    Label1(r).SetCaption(kRows[r].Caption);
    Label1(r).Move(120, top + 20, 1650, kBoxH);
    txtRes(r).Move(1800, top, 1000, kBoxH);
    LabUMout(r).Move(2850, top + 20, 900, kBoxH);
  }
  labKin.SetCaption("Kin. viscosity");
  labKin.Move(120, 2100 + 320 * 6 + 20, 1650, kBoxH);
  txtKin.Move(1800, 2100 + 320 * 6, 1000, kBoxH);
  labKinUnit.SetCaption("cSt");
  labKinUnit.Move(2850, 2100 + 320 * 6 + 20, 900, kBoxH);
  for (forms::TextBox* b : txtRes.Elements()) {
    b->SetAlignment(1);
    b->SetLocked(true);
    b->SetBackColor(0xE0E0E0);
  }
  txtKin.SetAlignment(1);
  txtKin.SetLocked(true);
  txtKin.SetBackColor(0xE0E0E0);

  const char* captions[] = {"Save to file", "Print", "Close"};
  forms::CommandButton* buttons[] = {&cmdSave, &cmdPrint, &cmdClose};
  for (int k = 0; k < 3; ++k) {
    buttons[k]->SetCaption(captions[k]);
    buttons[k]->Move(3850, 2600 + 480 * k, 1250, 380);
  }
}

// ---- Load and selections -------------------------------------------------------------------------

void FBrinePP::Form_Load() {
  LoadCalculator(5400, 5100);
  iFluidSide = 2;
  for (const Application& app : kApplications) cboApp.AddItem(app.Item);
  cboApp.SetListIndex(0);
  SetUnitTags();
  UpdateUnits(ProgramGlobals.ActiveUnitSystem, ProgramGlobals.ActiveUnitSystem);
  boUpdatingUnits = false;
}

const std::vector<FluidListEntry>& FBrinePP::Fluids() const {
  const vb::Integer app = cboApp.ListIndex();
  return ProgramGlobals.*kApplications[app < 0 ? 0 : app].Fluids;
}

const FluidListEntry* FBrinePP::SelectedFluid() const {
  const std::vector<FluidListEntry>& fluids = Fluids();
  const vb::Integer i = cboBrine.ListIndex();
  if (i < 0 || static_cast<size_t>(i) >= fluids.size()) return nullptr;
  return &fluids[static_cast<size_t>(i)];
}

std::string FBrinePP::NoFluidMessage() const {
  return "No fluid is available for the application " + cboApp.Text() + "!";
}

vb::Single FBrinePP::FluidCode() const { return kApplications[cboApp.ListIndex()].Code(cboBrine.ListIndex()); }

void FBrinePP::cboApp_Click() {
  const Application& app = kApplications[cboApp.ListIndex()];
  cboBrine.Clear();
  const std::vector<FluidListEntry>& fluids = Fluids();
  if (fluids.empty()) {
    // Nothing to choose: the concentration box closes, and Calculate says why it cannot run.
    SetConcentrationBox(FluidListEntry{}, txtConc);
    ClearResults();
    SetCaption("Brine physical properties");
    ShowProgramMessage(msgkind::Notice, NoFluidMessage(), "Warning!");
    return;
  }
  FillComboFromArray(cboBrine, fluids, -1);
  cboBrine.SetListIndex(FindComboIndex(cboBrine, app.DefaultFluid));
}

void FBrinePP::cboBrine_Click() {
  const FluidListEntry* fluid = SelectedFluid();
  if (fluid == nullptr) return;
  const vb::Integer app = cboApp.ListIndex();
  const bool skip = fluid->FluidCode == kUserDefinedFluidCode ||
                    (app == kTubeSideOilHeater && fluid->FluidCode == kTubeSideExcludedCode);
  if (skip) {
    // The user-defined fluid has no properties here: the choice moves on (from the last entry of
    // the list to the first), which runs this handler again.
    const vb::Integer count = cboBrine.ListCount();
    vb::Integer target = kApplications[app].FixedTarget >= 0 ? kApplications[app].FixedTarget
                                                              : cboBrine.ListIndex() + 1;
    if (target >= count) target = 0;
    if (target != cboBrine.ListIndex()) {
      cboBrine.SetListIndex(target);
      return;
    }
  }
  SetConcentrationBox(*fluid, txtConc);
  ClearResults();
  SetCaption(cboBrine.Text() + " : physical properties");
}

BoxLimits FBrinePP::ConcentrationLimits() const {
  BoxLimits l;
  l.Unit = "%";
  // The range of the chosen fluid in its own application's list, and in the property data.
  const FluidListEntry* fluid = SelectedFluid();
  if (fluid == nullptr) return l;
  const EntryRange r = ConcentrationRange(vb::CLng(FluidCode()), cboBrine.Text(), fluid->ConcMin, fluid->ConcMax);
  l.Minimum = r.Minimum.Value;
  l.MinMode = "L";
  l.MinReason = r.Minimum.Reason;
  l.Maximum = r.Maximum.Value;
  l.MaxMode = "L";
  l.MaxReason = r.Maximum.Reason;
  return l;
}

void FBrinePP::txtConc_Validate(bool& cancel) {
  if (SelectedFluid() == nullptr) return;
  if (!CheckBoxLimits(txtConc, ConcentrationLimits())) {
    cancel = true;
    SelectAllText(txtConc);
  }
}

bool FBrinePP::CheckOtherEntries() {
  if (SelectedFluid() == nullptr || !txtConc.Enabled()) return true;
  if (CheckBoxLimits(txtConc, ConcentrationLimits())) return true;
  SelectAllText(txtConc);
  try {
    txtConc.SetFocus();
  } catch (const vb::Error&) {
    // a hidden window's box cannot take the focus; the message has named it
  }
  return false;
}

void FBrinePP::SetUnitTags() {
  for (vb::Integer i = 0; i <= 2; ++i) LabUMin(i).Tag = txtIN(i).Tag = vb::CStr(Q::Temperature);
  for (vb::Integer r = 0; r <= 5; ++r) LabUMout(r).Tag = txtRes(r).Tag = vb::CStr(kRows[r].Quantity);
}

vb::Single* FBrinePP::InputField(vb::Integer index) {
  vb::Single* fields[] = {&sngTin, &sngTout, &sngTmean};
  return fields[index];
}

std::optional<vb::Single> FBrinePP::LimitConcentration() const {
  // The concentration the boxes' limits are taken at: NotAvailable for a fluid without one, nullopt
  // while its box holds no accepted value (that box says what is wrong).
  if (!txtConc.Enabled()) return vb::NotAvailable;
  if (txtConc.Text().empty() || !IsWithinBoxLimits(txtConc.Text(), ConcentrationLimits())) return std::nullopt;
  try {
    return vb::CSng(vb::CDbl(txtConc.Text()));
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

std::string FBrinePP::FluidDataProblem() {
  if (SelectedFluid() == nullptr) return {};
  const std::optional<vb::Single> conc = LimitConcentration();
  if (!conc) return {};
  return SecondaryServedOf(vb::CLng(FluidCode()), *conc).Problem;
}

BoxLimits FBrinePP::InputLimits(vb::Integer index) {
  BoxLimits l;
  l.Unit = UnitLabel(ProgramGlobals.ActiveUnitSystem, Q::Temperature);
  if (SelectedFluid() == nullptr) return l;
  const std::optional<vb::Single> conc = LimitConcentration();
  // Below the freezing point the results are computed with a warning: only the data's range holds.
  if (conc)
    TightenBoxLimits(l, SecondaryTemperatureRange(SecondaryServedOf(vb::CLng(FluidCode()), *conc), cboBrine.Text()),
                     Q::Temperature);
  return l;
}

void FBrinePP::InputLeft(vb::Integer index) {
  // A mean temperature replaces inlet and outlet, and inlet with outlet replace the mean.
  if (index != kMeanBox) {
    if (!txtIN(0).Text().empty() && !txtIN(1).Text().empty()) txtIN(kMeanBox).SetText("");
  } else if (!txtIN(kMeanBox).Text().empty()) {
    txtIN(0).SetText("");
    txtIN(1).SetText("");
  }
}

void FBrinePP::ClearResults() {
  for (forms::TextBox* b : txtRes.Elements()) b->SetText("");
  txtKin.SetText("");
  boResultsValid = false;
}

// ---- Calculation ---------------------------------------------------------------------------------

bool FBrinePP::CheckInput() {
  if (txtConc.Enabled() && txtConc.Text().empty())
    return InputMessage("You must enter the brine concentration!", txtConc);
  const bool in = !txtIN(0).Text().empty(), out = !txtIN(1).Text().empty(), mean = !txtIN(kMeanBox).Text().empty();
  if (!in && !out && !mean) return InputMessage("You must enter Tin and Tout, or Tmean!", txtIN(kMeanBox));
  if (mean) {
    txtIN(0).SetText("");
    txtIN(1).SetText("");
    return true;
  }
  if (!in || !out) return InputMessage("You must enter Tin and Tout!", in ? txtIN(1) : txtIN(0));
  return true;
}

void FBrinePP::Calculate() {
  ClearResults();
  if (SelectedFluid() == nullptr) {
    ShowProgramMessage(msgkind::Notice, NoFluidMessage(), "Warning!");
    return;
  }
  if (!CheckInput()) return;
  vb::Long code = vb::CLng(FluidCode());
  vb::Single concentration = txtConc.Text().empty() ? vb::NotAvailable : BoxValue(txtConc);
  com::Call(oEngine, "SetFluid_CAS", code, concentration, iFluidSide, lngErr, sErrMsg);
  if (EngineFailed()) return;
  if (txtIN(kMeanBox).Text().empty()) sngTmean = (sngTin + sngTout) / 2;
  com::Call(oEngine, "CalculateBrineProperties", sngTmean, sngRes, lngErr, sErrMsg);
  if (EngineFailed()) return;
  sngRes.ReDimPreserve(kMeanTemperatureSlot);
  sngRes(kMeanTemperatureSlot) = sngTmean;
  ResultsCalculated();

  const vb::Single freezing = sngRes(Res::Freezing);
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  // Compared as both are shown: a mean temperature shown as the freezing point is not below it (the
  // property data end a trace beyond the freezing point of a fluid they hold down to it).
  const auto shown = [&](vb::Single t) { return vb::CDbl(DisplayValue(t, Q::Temperature, -1, active)); };
  if (freezing > kNoFreezingBelow && shown(sngTmean) < shown(freezing)) {
    // The results stay kept but hidden until the next display (a unit switch).
    ShowProgramMessage(msgkind::Notice,
                       std::string("The mean temperature is lower than") + " the freezing point" + " (" +
                           DisplayValue(freezing, Q::Temperature, -1, active) + " " +
                           UnitLabel(active, Q::Temperature) + "): results are not reliable!",
                       "Warning!");
    return;
  }
  UpdateUnits(-1, ProgramGlobals.ActiveUnitSystem);
}

// ---- Display -------------------------------------------------------------------------------------

std::string FBrinePP::EntryTexts() const {
  return PropertyCalculator::EntryTexts() + cboApp.Text() + '\n' + cboBrine.Text() + '\n' + txtConc.Text();
}

void FBrinePP::ShowValues(vb::Integer from, vb::Integer to) {
  for (vb::Integer i = 0; i <= 2; ++i)
    if (!txtIN(i).Text().empty()) txtIN(i).SetText(DisplayValue(*InputField(i), Q::Temperature, from, to));
  if (!boResultsValid) return;

  const vb::Single density = sngRes(Res::Density), viscosity = sngRes(Res::Viscosity);
  // cSt: m2/s x 1E6, from the calculation units (kg/m3, kg/ms) whatever the unit system.
  const bool known = density > kUndefinedBelow && viscosity > kUndefinedBelow && density != 0;
  txtKin.SetText(known ? FormatForDisplay(viscosity / density * 1000000.0, "") : kUndefined);
  for (vb::Integer r = 0; r <= 5; ++r)
    txtRes(r).SetText(DisplayResult(sngRes(r), vb::CInt(vb::CDbl(txtRes(r).Tag)), to));
  const std::string freezing = txtRes(Res::Freezing).Text();
  if (freezing != kUndefined && !freezing.empty() && vb::CDbl(freezing) < kNoFreezingBelow)
    txtRes(Res::Freezing).SetText(kUndefined);
}

std::string FBrinePP::CsvTitle() {
  return txtConc.Text().empty() ? cboBrine.Text() : cboBrine.Text() + " " + txtConc.Text() + " %";
}

std::vector<std::string> FBrinePP::CsvLines() {
  std::vector<std::string> lines;
  for (const vb::Integer r : {5, 0, 1, 2, 3, 4})
    lines.push_back(Label1(r).Caption() + "," + WithFilePoint(txtRes(r).Text()) + "," + LabUMout(r).Caption());
  return lines;
}

}  // namespace trelm
