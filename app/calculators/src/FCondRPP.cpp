// The condensing-refrigerant property calculator: controls and layout, load, input checks, the
// engine calls, the display and the CSV file.
#include "FCondRPP.h"

#include <algorithm>

#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mCalculatorLimits.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace Res = pelna::CondFluidPropRes;
namespace Q = UnitQuantity;

// One input line of the form. Its index in kInputs is the index of the caption, text box and unit
// label, and also the index used by InputField.
struct InputRow {
  const char* Caption;
  vb::Integer Quantity;
};
// CheckInput and InputField address these entries by number, so a change of order has to be made
// there too.
constexpr InputRow kInputs[] = {{"Vap inlet temp.", Q::Temperature},
                                {"Dew Temp.", Q::Temperature},
                                {"DT subc", Q::TemperatureDifference},
                                {"Max op. pressure", Q::Pressure}};
constexpr vb::Integer kTdewBox = 1, kPmaxBox = 3;

// General data: caption, slot, quantity.
struct GeneralRow {
  const char* Caption;
  // Index into sngRes, the engine's result array, which is independent of the box's own index.
  int Slot;
  vb::Integer Quantity;
};
// The order here is the order of the boxes in the general data frame.
constexpr GeneralRow kGeneral[] = {{"Psat(Tdew)", Res::Pdew, Q::Pressure},
                                   {"Tdew(Pmax)", Res::TdewPmax, Q::Temperature},
                                   {"Glide", Res::TemperatureGlide, Q::TemperatureDifference},
                                   {"Mol.W", Res::MolarMass, Q::MolarMass},
                                   {"Latent heat", Res::Hlv, Q::SpecificEnthalpy},
                                   {"Surf. ten.(Tbub)", Res::Sigma, Q::SurfaceTension}};
// Positions in kGeneral; they must follow when a row is moved or inserted there.
constexpr int kMolarMassBox = 3, kSurfaceTensionBox = 5;
// The engine's molar mass is "not computed" below this.
constexpr vb::Single kNoMolarMassBelow = -273;

// The state columns from left to right: frame caption and first slot.
constexpr int kColumnSlots[] = {Res::VapIn, Res::VapDew, Res::LiqBubble, Res::LiqOut};
// Runs parallel to kColumnSlots and to the order of Columns(): the same index has to mean the same
// state in all three.
constexpr const char* kColumnCaptions[] = {"Suph vap IN", "Sat vap DEW", "Sat liq BUBBLE", "Subc liq"};
constexpr double kBoxH = 300;
// Leaves 40 between boxes that are 300 high.
constexpr double kRowPitch = 340;
constexpr vb::Single kDefaultPmax = 3000000;  // Pa
}  // namespace

FCondRPP::FCondRPP() : PropertyCalculator("FCondRPP", "Pelna.dll", "cSTCondOutside") {
  // The controls must exist before LayOut places them and before they are handed to UseInputs.
  CreateControls();
  LayOut();
  UseInputs(txtIN);
  UseButtons(cmdCalculate, cmdSave, cmdPrint, cmdClose);
  cboRef.Click = [this] { cboRef_Click(); };
}

FCondRPP::~FCondRPP() = default;

std::shared_ptr<FCondRPP> FCondRPP::ShowNew() { return forms::ShowNewInstance<FCondRPP>(); }

// ---- Construction and layout ---------------------------------------------------------------------

void FCondRPP::CreateControls() {
  // Builds a maker for a control array. The name is kept as a pointer, which holds because string
  // literals are passed.
  const auto label = [this](const char* name) {
    return [this, name](vb::Integer) -> forms::Label& { return Add<forms::Label>(name); };
  };
  // A maker has to be set before the first Load, which creates the element through it.
  labIN.SetMaker(label("labIN"));
  LabUMin.SetMaker(label("LabUMin"));
  txtIN.SetMaker([this](vb::Integer) -> forms::TextBox& { return Add<forms::TextBox>("txtIN"); });
  for (vb::Integer i = 0; i <= 3; ++i) {
    labIN.Load(i);
    txtIN.Load(i);
    LabUMin.Load(i);
  }
  labGen.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraGen, "labGen"); });
  txtGen.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(fraGen, "txtGen"); });
  LabUMgen.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(fraGen, "LabUMgen"); });
  for (vb::Integer i = 0; i <= 5; ++i) {
    labGen.Load(i);
    txtGen.Load(i);
    LabUMgen.Load(i);
  }
  Label1.SetMaker(label("Label1"));
  LabUMout.SetMaker(label("LabUMout"));
  forms::Frame* frames[] = {&fraVap, &fraDew, &fraBub, &fraLiq};
  const char* names[] = {"txtVap", "txtDew", "txtBub", "txtLiq"};
  for (int c = 0; c < 4; ++c) {
    forms::Frame& frame = *frames[c];
    const char* name = names[c];
    // The maker is kept beyond this pass of the loop, so the name is copied and the frame
    // reference leads to the form's own frame, not to the local array.
    Columns()[c]->SetMaker(
        [this, &frame, name](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(frame, name); });
  }
  for (vb::Integer r = 0; r <= 5; ++r) {
    Label1.Load(r);
    LabUMout.Load(r);
    for (auto* column : Columns()) column->Load(r);
  }
}

void FCondRPP::LayOut() {
  // Refrigerant and inputs at the top left, the general data beside them, the four states below.
  cboRef.Move(120, 120, 2600, kBoxH);
  for (vb::Integer i = 0; i <= 3; ++i) {
    // The rows start at 560, 940, 1320 and 1700.
    const double top = 560 + 380 * i;
    labIN(i).SetCaption(kInputs[i].Caption);
    // The captions' column wide enough for "Max op. pressure".
    labIN(i).Move(120, top + 20, 1680, kBoxH);
    txtIN(i).Move(1830, top, 1000, kBoxH);
    txtIN(i).SetAlignment(1);
    LabUMin(i).Move(2880, top + 20, 800, kBoxH);
  }
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(8450, 1620, 1250, 400);

  for (vb::Integer i = 0; i <= 5; ++i) labGen(i).SetCaption(kGeneral[i].Caption);
  LayOutGeneralData(fraGen, 4250, 60, labGen, txtGen, LabUMgen);

  const double tableTop = 2150;
  for (vb::Integer r = 0; r <= 5; ++r) {
    // Labels stand on the form and boxes inside the frames, so the two are placed separately; the
    // shared row pitch keeps them side by side in all six rows.
    const double top = tableTop + 300 + kRowPitch * r;
    Label1(r).SetCaption(kStateRowCaptions[r]);
    Label1(r).Move(120, top + 20, 1350, kBoxH);
    LabUMout(r).Move(1500, top + 20, 900, kBoxH);
  }
  forms::Frame* frames[] = {&fraVap, &fraDew, &fraBub, &fraLiq};
  for (int c = 0; c < 4; ++c) {
    frames[c]->SetCaption(kColumnCaptions[c]);
    // Frames are 1800 wide and start 1850 apart, so the last one runs from 8000 to 9800. Their
    // height of 2420 ends at 4570, above the buttons at 4680.
    frames[c]->Move(2450 + 1850 * c, tableTop, 1800, 300 + 6 * kRowPitch + 80);
    for (vb::Integer r = 0; r <= 5; ++r) (*Columns()[c])(r).Move(100, 280 + kRowPitch * r, 1600, kBoxH);
  }
  // Results are locked and grey; the input boxes are left out because they must stay editable.
  for (auto* arr : {&txtGen, &txtVap, &txtDew, &txtBub, &txtLiq})
    for (forms::TextBox* b : arr->Elements()) {
      b->SetAlignment(1);
      b->SetLocked(true);
      b->SetBackColor(0xE0E0E0);
    }

  const char* captions[] = {"Save to file", "Print", "Close"};
  forms::CommandButton* buttons[] = {&cmdSave, &cmdPrint, &cmdClose};
  for (int k = 0; k < 3; ++k) {
    buttons[k]->SetCaption(captions[k]);
    buttons[k]->Move(5650 + 1400 * k, 4680, 1300, 380);
  }
}

// ---- Load and selections -------------------------------------------------------------------------

void FCondRPP::Form_Load() {
  LoadCalculator(10000, 5500);
  iFluidSide = 1;
  FillComboFromArray(cboRef, ProgramGlobals.CondRefrigerants, -1);
  // Without any refrigerant there is nothing to select, so calculating is refused instead.
  if (cboRef.ListCount() > 0) cboRef.SetListIndex(FindComboIndex(cboRef, "R407C"));
  else RefuseCalculation("No refrigerant is available for the condenser application!");
  boResultsValid = false;
  // The field holds Pa while the box shows the active unit system; -1 as the source system stands
  // for the engine's own units.
  sngPmax = kDefaultPmax;
  txtIN(3).SetText(DisplayValue(sngPmax, Q::Pressure, -1, ProgramGlobals.ActiveUnitSystem));
  // The row quantities must be set before SetUnitTags copies them into the tags.
  for (vb::Integer r = 0; r <= 5; ++r) iRowQuantity[r] = kStateRowQuantities[r];
  SetUnitTags();
  UpdateUnits(ProgramGlobals.ActiveUnitSystem, ProgramGlobals.ActiveUnitSystem);
}

void FCondRPP::cboRef_Click() {
  // The results on show belong to the refrigerant selected before.
  ClearResults();
  SetCaption(cboRef.Text() + " (condensing): physical properties");
}

// Stores each box's quantity number as text in its Tag. ShowValues reads the tags of the state
// boxes back to choose their conversion.
void FCondRPP::SetUnitTags() {
  for (vb::Integer i = 0; i <= 3; ++i) LabUMin(i).Tag = txtIN(i).Tag = vb::CStr(kInputs[i].Quantity);
  for (vb::Integer i = 0; i <= 5; ++i) LabUMgen(i).Tag = txtGen(i).Tag = vb::CStr(kGeneral[i].Quantity);
  for (vb::Integer r = 0; r <= 5; ++r) {
    const std::string tag = vb::CStr(iRowQuantity[r]);
    LabUMout(r).Tag = tag;
    for (auto* column : Columns()) (*column)(r).Tag = tag;
  }
}

// Returns the address of the field behind an input box. The order must match kInputs, and the
// index is not checked, so it has to be 0 to 3.
vb::Single* FCondRPP::InputField(vb::Integer index) {
  vb::Single* fields[] = {&sngTvapIn, &sngTdew, &sngDTsubc, &sngPmax};
  return fields[index];
}

vb::Integer FCondRPP::InputQuantity(vb::Integer index) { return kInputs[index].Quantity; }

// The combo is filled from this same list, so its index finds the code.
vb::Long FCondRPP::RefrigerantCode() const {
  return vb::CLng(FluidCodeAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()));
}

std::string FCondRPP::FluidDataProblem() { return RefrigerantServedOf(RefrigerantCode(), cboRef.Text()).Problem; }

// Works in two passes: the entries that fit their own ranges are collected first, then the limits
// of the requested box are derived from them. A limit can therefore move when another box changes.
BoxLimits FCondRPP::InputLimits(vb::Integer index) {
  BoxLimits l;
  l.Unit = UnitLabel(ProgramGlobals.ActiveUnitSystem, InputQuantity(index));
  const RefrigerantServed& fluid = RefrigerantServedOf(RefrigerantCode(), cboRef.Text());
  // For an unknown refrigerant just the unit is filled in and no limit is tightened.
  if (!fluid.Known()) return l;
  // The boxes' values that their own ranges take decide what the others may hold.
  const CalculatorEntries entries = BoxEntries(CondensingOwnRanges(fluid));
  TightenBoxLimits(l, CondensingRanges(RefrigerantCode(), fluid, entries)[index], InputQuantity(index));
  return l;
}

// Empties the output boxes and leaves the inputs alone. The flag is dropped as well, since
// ShowValues would otherwise write the old results back at the next change of units.
void FCondRPP::ClearResults() {
  for (auto* arr : {&txtVap, &txtDew, &txtBub, &txtLiq, &txtGen})
    for (forms::TextBox* b : arr->Elements()) b->SetText("");
  boResultsValid = false;
}

// ---- Calculation ---------------------------------------------------------------------------------

bool FCondRPP::CheckInput() {
  // Empty boxes are refused first, because the comparisons below need a number in each box.
  for (vb::Integer i = 0; i <= 3; ++i)
    if (txtIN(i).Text().empty()) return InputMessage(MissingInputText(txtIN(i)), txtIN(i));
  // Equal temperatures pass and mean a superheat of 0; an inlet of 49 with a dew temperature of 50
  // is refused.
  if (BoxValue(txtIN(1)) > BoxValue(txtIN(0)))
    return InputMessage("The vapor inlet temperature must be higher than the condensing dew temperature!", txtIN(0));
  if (BoxValue(txtIN(2)) < 0) return InputMessage("The subcooling level must be higher than 0!", txtIN(2));
  if (BoxValue(txtIN(3)) < 0) return InputMessage("The max operational pressure must be higher than 0!", txtIN(3));
  return true;
}

// Clears the old results first, so a refused input or an engine failure leaves empty boxes and not
// outdated numbers. The fluid has to be set in the engine before its properties are calculated.
void FCondRPP::Calculate() {
  ClearResults();
  if (!CheckInput()) return;
  vb::Long code = vb::CLng(FluidCodeAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()));
  // No concentration is entered for a refrigerant, so the call gets the "not available" value.
  vb::Single concentration = vb::NotAvailable;
  com::Call(oEngine, "SetFluid_CAS", code, concentration, iFluidSide, lngErr, sErrMsg);
  if (EngineFailed()) return;
  // The engine takes the superheat instead of the inlet temperature: 70 at the inlet and 50 at the
  // dew point give 20.
  sngDTsuph = sngTvapIn - sngTdew;
  com::Call(oEngine, "CalculateCondensingFluidProperties", sngTdew, sngDTsubc, sngDTsuph, sngPmax, sngRes, lngErr,
            sErrMsg);
  if (EngineFailed()) return;
  // Has to come before the display is updated, as results are shown only while boResultsValid is
  // set.
  ResultsCalculated();
  UpdateUnits(-1, ProgramGlobals.ActiveUnitSystem);
}

// ---- Display -------------------------------------------------------------------------------------

std::string FCondRPP::EntryTexts() const { return PropertyCalculator::EntryTexts() + cboRef.Text(); }

// Converts the inputs from one unit system to the other, but the results straight from sngRes, so
// repeated changes of units add no rounding to them. Empty input boxes stay empty.
void FCondRPP::ShowValues(vb::Integer from, vb::Integer to) {
  for (vb::Integer i = 0; i <= 3; ++i)
    if (!txtIN(i).Text().empty()) txtIN(i).SetText(DisplayValue(*InputField(i), kInputs[i].Quantity, from, to));
  if (!boResultsValid) return;

  for (vb::Integer i = 0; i <= 5; ++i) {
    const vb::Single v = sngRes(kGeneral[i].Slot);
    // A molar mass of -999, for instance, lies below -273 and is shown as undefined.
    if (i == kMolarMassBox && v < kNoMolarMassBelow) txtGen(i).SetText(kUndefined);
    else if (i == kSurfaceTensionBox) txtGen(i).SetText(DisplayResult(v, kGeneral[i].Quantity, to, ""));
    else txtGen(i).SetText(DisplayResult(v, kGeneral[i].Quantity, to));
  }
  const auto columns = Columns();
  for (vb::Integer r = 0; r <= 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Each state takes six consecutive slots in the order of the rows: column 2, row 3 reads
      // slot LiqBubble + 3.
      forms::TextBox& box = (*columns[c])(r);
      // Every column of a row in the row's own format, the outlet liquid's as the others'.
      box.SetText(DisplayResult(sngRes(kColumnSlots[c] + r), vb::CInt(vb::CDbl(box.Tag)), to));
    }
  }
}

// Writes the texts on show, so the file has the units and rounding of the screen. Numbers pass
// through WithFilePoint because the comma separates the fields.
std::vector<std::string> FCondRPP::CsvLines() {
  std::vector<std::string> lines{"INPUT DATA"};
  for (vb::Integer i = 0; i <= 3; ++i)
    lines.push_back(labIN(i).Caption() + "," + LabUMin(i).Caption() + "," + WithFilePoint(txtIN(i).Text()));
  lines.push_back("");
  lines.push_back("OUTPUT DATA");
  // The states run in the reverse of the screen's order, from outlet liquid to inlet vapor, so
  // this heading and the row lines below must change together. The two empty fields stand above
  // caption and unit.
  lines.push_back(",,Liq out,Liq BUBBLE,Vap DEW,Vap in");
  for (vb::Integer r = 0; r <= 5; ++r)
    lines.push_back(Label1(r).Caption() + "," + LabUMout(r).Caption() + "," + WithFilePoint(txtLiq(r).Text()) + "," +
                    WithFilePoint(txtBub(r).Text()) + "," + WithFilePoint(txtDew(r).Text()) + "," + WithFilePoint(txtVap(r).Text()));
  return lines;
}

}  // namespace trelm
