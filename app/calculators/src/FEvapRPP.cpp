// The evaporating-refrigerant property calculator: controls and layout, load, the two ways of giving
// the liquid before the valve, input checks, the engine calls, the display and the CSV file.
#include "FEvapRPP.h"

#include <algorithm>

#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mCalculatorLimits.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace Res = morvi::EvapFluidPropRes;
namespace Q = UnitQuantity;

// The position of an item is the list index that Mode() reads, and it is also the first index into
// kInputQuantity and kBox1Caption. Reorder one and the other two must follow.
constexpr const char* kModeItems[] = {"Tc bubble", "Pcond"};
// Quantity of input boxes 0 to 4 in each mode.
constexpr vb::Integer kInputQuantity[2][5] = {
    {Q::Temperature, Q::TemperatureDifference, Q::Temperature, Q::TemperatureDifference, Q::PressureDrop},
    {Q::Pressure, Q::Temperature, Q::Temperature, Q::TemperatureDifference, Q::PressureDrop}};
// Indexed by mode: box 1 asks for a subcooling beside "Tc bubble" and for the liquid's own
// temperature beside "Pcond".
constexpr const char* kBox1Caption[] = {"DTsubc", "Tliq"};
// The first two stay empty because cboIN names box 0 and cboIN_Click captions box 1 from
// kBox1Caption.
constexpr const char* kInputCaptions[] = {"", "", "Te dew", "DTsuph", "DPref"};

// A result box: caption, quantity, slot.
struct ResultBox {
  const char* Caption;
  vb::Integer Quantity;
  int Slot;
};
// The array position is the control index in labGen, txtGen and LabUMgen. LayOutGeneralData puts
// positions 0 to 2 in the left column, so the critical temperature and molar mass stand in the
// right one.
constexpr ResultBox kGeneral[] = {{"Psat(Tdew)", Q::Pressure, Res::Pdew},
                                  {"Pcr", Q::Pressure, Res::Pcr},
                                  {"Glide", Q::TemperatureDifference, Res::Glide},
                                  {"Tcr", Q::Temperature, Res::Tcr},
                                  {"Mol W.", Q::MolarMass, Res::MolarMass}};
constexpr ResultBox kInlet[] = {{"hi", Q::SpecificEnthalpy, Res::Hin},
                                {"xi", Q::VapourQuality, Res::Res33},
                                {"Ti", Q::Temperature, Res::InletT},
                                {"Pi", Q::Pressure, Res::InletP}};
// Position of "xi" in kInlet; it has to move with that entry, since ShowValues picks the special
// number format by this index.
constexpr int kQualityBox = 1;
constexpr const char* kQualityFormat = "0.0000";

// Rows of each state column; -1: the row stays empty (the liquid has no temperature or enthalpy here).
constexpr int kLiquidSlots[] = {-1, -1, Res::LiqInRho, Res::LiqInCp, Res::LiqInLambda, Res::LiqInMu};
// The three slot tables are read with the same row index as kStateRowCaptions and iRowQuantity:
// temperature, enthalpy, density, specific heat, conductivity, viscosity. A slot in the wrong row
// would be converted with another quantity's unit.
constexpr int kDewSlots[] = {Res::Tdew, Res::Hvap, Res::RhoVap, Res::CpVap, Res::LambdaVap, Res::MuVap};
constexpr int kOutletSlots[] = {Res::Tout, Res::VapOutH, Res::VapOutRho, Res::VapOutCp, Res::VapOutLambda,
                                Res::VapOutMu};
// The liquid before the valve must stay this much warmer than the dew temperature (K).
constexpr vb::Single kMinLiquidAboveDew = 5.0f;
// A temperature this far above a limit is beyond the traces its conversions lose (K).
constexpr double kTraceAbove = 0.001;
constexpr double kBoxH = 300;
constexpr double kRowPitch = 320;
}  // namespace

// The controls must be loaded before LayOut, UseInputs and the Click handlers touch them. Lists,
// unit tags and the engine wait for Form_Load.
FEvapRPP::FEvapRPP() : PropertyCalculator("FEvapRPP", "Morvi.dll", "cSTEvapInside") {
  CreateControls();
  LayOut();
  UseInputs(txtIN);
  UseButtons(cmdCalculate, cmdSave, cmdPrint, cmdClose);
  cboRef.Click = [this] { cboRef_Click(); };
  cboIN.Click = [this] { cboIN_Click(); };
  chkPoly.Click = [this] { chkPoly_Click(); };
}

FEvapRPP::~FEvapRPP() = default;

std::shared_ptr<FEvapRPP> FEvapRPP::ShowNew() { return forms::ShowNewInstance<FEvapRPP>(); }

// ---- Construction and layout ---------------------------------------------------------------------

void FEvapRPP::CreateControls() {
  const auto label = [this](const char* name) {
    return [this, name](vb::Integer) -> forms::Label& { return Add<forms::Label>(name); };
  };
  // The frame is captured by reference and the name as a pointer, which holds because frames are
  // members of the form and the names are string literals. Both outlive the makers kept in the
  // control arrays.
  const auto labelIn = [this](forms::Frame& f, const char* name) {
    return [this, &f, name](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(f, name); };
  };
  const auto boxIn = [this](forms::Frame& f, const char* name) {
    return [this, &f, name](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(f, name); };
  };
  labIN.SetMaker(label("labIN"));
  LabUMin.SetMaker(label("LabUMin"));
  txtIN.SetMaker([this](vb::Integer) -> forms::TextBox& { return Add<forms::TextBox>("txtIN"); });
  for (vb::Integer i = 0; i <= 4; ++i) {
    if (i > 0) labIN.Load(i);  // box 0 is named by cboIN
    txtIN.Load(i);
    LabUMin.Load(i);
  }
  labGen.SetMaker(labelIn(fraGen, "labGen"));
  txtGen.SetMaker(boxIn(fraGen, "txtGen"));
  LabUMgen.SetMaker(labelIn(fraGen, "LabUMgen"));
  for (vb::Integer i = 0; i <= 4; ++i) {
    labGen.Load(i);
    txtGen.Load(i);
    LabUMgen.Load(i);
  }
  Label1.SetMaker(label("Label1"));
  LabUMout.SetMaker(label("LabUMout"));
  txtBub.SetMaker(boxIn(fraBub, "txtBub"));
  txtDew.SetMaker(boxIn(fraDew, "txtDew"));
  txtVap.SetMaker(boxIn(fraVap, "txtVap"));
  for (vb::Integer r = 0; r <= 5; ++r) {
    Label1.Load(r);
    LabUMout.Load(r);
    txtBub.Load(r);
    txtDew.Load(r);
    txtVap.Load(r);
  }
  labRin.SetMaker(labelIn(fraRin, "labRin"));
  txtRin.SetMaker(boxIn(fraRin, "txtRin"));
  LabUMRin.SetMaker(labelIn(fraRin, "LabUMRin"));
  for (vb::Integer i = 0; i <= 3; ++i) {
    labRin.Load(i);
    txtRin.Load(i);
    LabUMRin.Load(i);
  }
}

void FEvapRPP::LayOut() {
  cboRef.Move(120, 120, 2600, kBoxH);
  for (vb::Integer i = 0; i <= 4; ++i) {
    const double top = 520 + 340 * i;
    if (i > 0) {
      labIN(i).SetCaption(kInputCaptions[i]);
      labIN(i).Move(120, top + 20, 1450, kBoxH);
    }
    txtIN(i).Move(1650, top, 1000, kBoxH);
    txtIN(i).SetAlignment(1);
    LabUMin(i).Move(2700, top + 20, 800, kBoxH);
  }
  // The list takes the caption column of row 0, at the same top of 520 as txtIN(0), where labIN
  // has no element.
  cboIN.Move(120, 520, 1450, kBoxH);
  chkPoly.SetCaption("Use polynomia");
  chkPoly.Move(3600, 1300, 1200, 270);
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(5800, 1650, 1300, 400);

  for (vb::Integer i = 0; i <= 4; ++i) labGen(i).SetCaption(kGeneral[i].Caption);
  LayOutGeneralData(fraGen, 4250, 60, labGen, txtGen, LabUMgen);

  const double tableTop = 2300;
  // Captions and units lie on the form while the state boxes lie in frames, so two formulas must
  // agree: row 0 has its label at 2300 + 300 + 20 = 2620 and its box at 2300 + 280 = 2580. Both
  // advance by kRowPitch.
  for (vb::Integer r = 0; r <= 5; ++r) {
    const double top = tableTop + 300 + kRowPitch * r;
    Label1(r).SetCaption(kStateRowCaptions[r]);
    Label1(r).Move(120, top + 20, 1350, kBoxH);
    LabUMout(r).Move(1500, top + 20, 900, kBoxH);
  }
  forms::Frame* frames[] = {&fraBub, &fraDew, &fraVap};
  forms::ControlArray<forms::TextBox>* columns[] = {&txtBub, &txtDew, &txtVap};
  const char* captions[] = {"Liq IN (Ti,Pi)", "Sat vap DEW", "Suph vap OUT"};
  for (int c = 0; c < 3; ++c) {
    frames[c]->SetCaption(captions[c]);
    // The frames start at 2450, 4200 and 5950, 50 apart at a width of 1700. The height of 2280
    // covers the last row, whose box ends at 280 + 5 * 320 + 300 = 2180.
    frames[c]->Move(2450 + 1750 * c, tableTop, 1700, 300 + 6 * kRowPitch + 60);
    for (vb::Integer r = 0; r <= 5; ++r) (*columns[c])(r).Move(100, 280 + kRowPitch * r, 1500, kBoxH);
  }
  fraRin.SetCaption("Inlet refrigerant data");
  fraRin.Move(7750, 1600, 2050, 1700);
  for (vb::Integer i = 0; i <= 3; ++i) {
    const double top = 280 + 340 * i;
    labRin(i).SetCaption(kInlet[i].Caption);
    labRin(i).Move(100, top + 20, 250, kBoxH);
    txtRin(i).Move(380, top, 950, kBoxH);
    LabUMRin(i).Move(1360, top + 20, 650, kBoxH);
  }
  // Result boxes are locked and grey, so their texts come from ShowValues and ClearResults and
  // cannot be typed over.
  for (auto* arr : {&txtGen, &txtBub, &txtDew, &txtVap, &txtRin})
    for (forms::TextBox* b : arr->Elements()) {
      b->SetAlignment(1);
      b->SetLocked(true);
      b->SetBackColor(0xE0E0E0);
    }

  // Save and Print are picture buttons (the program's own pictures), named by their tooltips.
  const std::string draw = ProgramGlobals.AppPath + "draw/";
  const std::pair<forms::CommandButton*, const char*> pictures[] = {{&cmdSave, "save.bmp"}, {&cmdPrint, "print.bmp"}};
  const char* tips[] = {"Save to file", "Print"};
  for (int k = 0; k < 2; ++k) {
    forms::CommandButton& b = *pictures[k].first;
    b.SetToolTipText(tips[k]);
    // Each button has its own try, so one missing picture does not cost the other button its
    // picture.
    try {
      b.LoadPicture(draw + pictures[k].second);
    } catch (const vb::Error&) {
      b.SetCaption(tips[k]);  // a program folder without the pictures: the button says what it does
    }
    b.Move(7750 + 560 * k, 3500, 500, 450);
  }
  cmdClose.SetCaption("Close");
  cmdClose.Move(8600, 4450, 1200, 380);
}

// ---- Load and selections -------------------------------------------------------------------------

void FEvapRPP::Form_Load() {
  // Must come first: it empties CannotCalculate and creates the engine. RefuseCalculation keeps
  // the first reason given, so an engine that failed to load remains the stated reason even when
  // the refrigerant list is empty too.
  LoadCalculator(10000, 5500);
  iFluidSide = 2;
  FillComboFromArray(cboRef, ProgramGlobals.EvapRefrigerants, -1);
  if (cboRef.ListCount() > 0) cboRef.SetListIndex(FindComboIndex(cboRef, "R407C"));
  else RefuseCalculation("No refrigerant is available for the evaporator application!");
  boResultsValid = false;
  FillInputChoices();
  cboIN.SetListIndex(kModeTcBubble);
  // SetUnitTags copies iRowQuantity into the tags of the row units, and UpdateUnits turns tags
  // into unit captions. Quantities, tags and captions therefore have to be set in this order.
  for (vb::Integer r = 0; r <= 5; ++r) iRowQuantity[r] = kStateRowQuantities[r];
  SetUnitTags();
  UpdateUnits(ProgramGlobals.ActiveUnitSystem, ProgramGlobals.ActiveUnitSystem);
  chkPoly.SetValue(forms::CheckBox::Unchecked);
  chkPoly.SetVisible(false);
  // Taken over here so that the engine calls get the value of the hidden box even if its Click
  // handler has not run.
  sngPoly = static_cast<vb::Single>(chkPoly.Value());
}

void FEvapRPP::FillInputChoices() {
  for (const char* item : kModeItems) cboIN.AddItem(item);
}

// The results belong to the refrigerant chosen before, so they go. The entries stay, and Calculate
// checks them again against the limits of the new refrigerant.
void FEvapRPP::cboRef_Click() {
  ClearResults();
  SetCaption(cboRef.Text() + " (evaporating): physical properties");
}

// Boxes 0 and 1 change their meaning with the mode, for example from a temperature to a pressure,
// so their texts are emptied instead of converted. That must happen before UpdateUnits: ShowValues
// rewrites each filled box from its field, and would put a number of the new mode's field in place
// of the old text. Boxes 2 to 4 mean the same in both modes and keep their entries.
void FEvapRPP::cboIN_Click() {
  ClearResults();
  txtIN(0).SetText("");
  txtIN(1).SetText("");
  const vb::Integer mode = Mode();
  LabUMin(0).Tag = vb::CStr(kInputQuantity[mode][0]);
  LabUMin(1).Tag = vb::CStr(kInputQuantity[mode][1]);
  labIN(1).SetCaption(kBox1Caption[mode]);
  UpdateUnits(ProgramGlobals.ActiveUnitSystem, ProgramGlobals.ActiveUnitSystem);
}

void FEvapRPP::chkPoly_Click() {
  sngPoly = static_cast<vb::Single>(chkPoly.Value());
  ClearResults();
}

// A tag holds the quantity number as text, and RelabelUnits reads it back to find the unit label.
// The tags of boxes 0 and 1 depend on the mode, which is why cboIN_Click sets those two again.
void FEvapRPP::SetUnitTags() {
  const vb::Integer mode = Mode();
  for (vb::Integer i = 0; i <= 4; ++i) LabUMin(i).Tag = vb::CStr(kInputQuantity[mode][i]);
  for (vb::Integer i = 0; i <= 4; ++i) LabUMgen(i).Tag = vb::CStr(kGeneral[i].Quantity);
  for (vb::Integer i = 0; i <= 3; ++i) LabUMRin(i).Tag = vb::CStr(kInlet[i].Quantity);
  for (vb::Integer r = 0; r <= 5; ++r) LabUMout(r).Tag = vb::CStr(iRowQuantity[r]);
}

// Boxes 0 and 1 write to a different pair of fields in each mode. In "Pcond" mode the fields
// sngTCbub and sngDTsubc are not entered but filled by the engine in Calculate, so both modes end
// with the same two values. The index must be 0 to 4; it is not checked here.
vb::Single* FEvapRPP::InputField(vb::Integer index) {
  const bool pcond = Mode() == kModePcond;
  vb::Single* fields[] = {pcond ? &sngPcond : &sngTCbub, pcond ? &sngTliq : &sngDTsubc, &sngTdew, &sngDTsuph,
                          &sngDPref};
  return fields[index];
}

vb::Integer FEvapRPP::InputQuantity(vb::Integer index) { return kInputQuantity[Mode()][index]; }

vb::Long FEvapRPP::RefrigerantCode() const {
  return vb::CLng(FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex()));
}

// An empty text lets the calculation go on; any other text is shown by CheckEveryInput, which then
// stops before looking at the boxes.
std::string FEvapRPP::FluidDataProblem() { return RefrigerantServedOf(RefrigerantCode(), cboRef.Text()).Problem; }

// Builds the limits of one box in three steps: the range of the property data, narrowed by what
// the other boxes hold, then narrowed by the 5 K rule between liquid and dew temperature. The
// outcome depends on the other entries, so it is worked out anew for each check and must not be
// kept.
BoxLimits FEvapRPP::InputLimits(vb::Integer index) {
  BoxLimits l;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  l.Unit = UnitLabel(active, InputQuantity(index));
  // The first box is named by the list beside it ("Tc bubble" or "Pcond").
  if (index == 0) l.Caption = cboIN.Text();
  const vb::Long code = RefrigerantCode();
  const RefrigerantServed& fluid = RefrigerantServedOf(code, cboRef.Text());
  // Without data for the refrigerant there is no range to quote, so the box gets just its unit and
  // perhaps its caption.
  if (!fluid.Known()) return l;
  const bool pcond = Mode() == kModePcond;
  const std::array<EntryRange, 5> own = EvaporatingOwnRanges(fluid, pcond);
  // The boxes' values that their own ranges take decide what the others may hold.
  const CalculatorEntries entries = BoxEntries(own);
  TightenBoxLimits(l, EvaporatingRanges(code, fluid, pcond, entries)[index], InputQuantity(index));

  // Calculate asks the liquid before the valve to stand more than 5 K above the dew temperature
  // (compared as the boxes show them): the limits of the data that this leaves out of reach move to
  // where it leaves them, from the other boxes' limits as they are quoted.
  const auto quoted = [&](vb::Integer j) {
    // Works from the boxes' own ranges. Asking InputLimits for the other box would not end, since
    // the limits of boxes 0 and 2 each refer to the other.
    BoxLimits b;
    TightenBoxLimits(b, own[static_cast<size_t>(j)], InputQuantity(j));
    return b;
  };
  // Converted as a temperature difference, so no offset is added: in a system showing degrees
  // Fahrenheit 5 K becomes 9, not 41.
  const double margin = UnitCoversion(kMinLiquidAboveDew, -1, active, Q::TemperatureDifference, iConvErr);
  const std::string above =
      vb::CStr(static_cast<vb::Single>(margin)) + " " + UnitLabel(active, Q::TemperatureDifference);
  const std::string lowestDew =
      above + " above the lowest dew temperature of " + cboRef.Text() + " in the property data";
  const auto bound = [](double value, std::string reason) {
    EntryBound b;
    b.Value = value;
    b.Reason = std::move(reason);
    // Strict because CheckInput refuses a distance equal to the margin; the bound itself is not an
    // allowed value.
    b.Strict = true;
    return b;
  };
  const BoxLimits dew = quoted(2);
  EntryRange relation;
  if (!pcond) {
    // Lowest bubble temperature: with a lowest dew temperature of -50, a margin of 5 and a
    // subcooling of 3, the box must be above -50 + 5 + 3 = -42. A subcooling that is empty or
    // outside its own range counts as 0.
    if (index == 0 && dew.Minimum) {
      const double subcooling = entries.Value[1] ? BoxValue(txtIN(1)) : 0;
      relation.Minimum = bound(*dew.Minimum + margin + subcooling,
                               entries.Value[1] ? lowestDew + " plus the subcooling " + entries.Shown[1] : lowestDew);
    }
    // The same relation solved for the subcooling: a bubble temperature of 40 leaves less than 40
    // + 50 - 5 = 85 above a lowest dew temperature of -50. Without a usable bubble temperature no
    // bound is added.
    if (index == 1 && entries.Value[0] && dew.Minimum)
      relation.Maximum = bound(BoxValue(txtIN(0)) - *dew.Minimum - margin,
                               "the subcooling that takes the liquid at the bubble temperature " + entries.Shown[0] +
                                   " to " + lowestDew);
    // The dew temperature is held against the highest bubble temperature the data allow, not the
    // one entered: a maximum of 60 gives a bound of 55. CheckInput compares the actual entries.
    if (index == 2)
      if (const BoxLimits bubble = quoted(0); bubble.Maximum)
        relation.Maximum = bound(*bubble.Maximum - margin, above + " below the highest bubble temperature of " +
                                                               cboRef.Text() + " in the property data");
  } else {
    // In "Pcond" mode the liquid temperature is an entry of its own. Its range, with the lower end
    // raised to the margin above the lowest dew temperature, serves the bounds of boxes 0, 1 and 2
    // below.
    BoxLimits liquid = quoted(1);
    if (dew.Minimum) {
      EntryRange r;
      r.Minimum = bound(*dew.Minimum + margin, lowestDew);
      TightenBoxLimits(liquid, r, Q::Temperature, true);
    }
    const auto celsius = [&](double shown) {
      return static_cast<double>(UnitCoversion(static_cast<vb::Single>(shown), active, -1, Q::Temperature, iConvErr));
    };
    if (index == 1 && liquid.Minimum) {
      relation.Minimum = bound(*liquid.Minimum, liquid.MinReason);
      relation.Minimum.Strict = false;  // already one step inside
    }
    if (index == 2) {
      // The warmest liquid: its own limit, or the bubble temperature of the highest condensing
      // pressure the first box takes, where that is lower.
      std::optional<double> warmest = liquid.Maximum;
      if (const BoxLimits pressure = quoted(0); pressure.Maximum) {
        const double p = UnitCoversion(static_cast<vb::Single>(*pressure.Maximum), active, -1, Q::Pressure, iConvErr);
        if (const std::optional<double> t = BubbleTemperatureAt(code, p)) {
          // The bubble temperature arrives in the calculation unit. Passing it through a limit of
          // its own turns it into the value a box would show, so that it can be compared with the
          // other displayed maximum.
          BoxLimits atPressure;
          EntryRange r;
          r.Maximum.Value = *t;
          TightenBoxLimits(atPressure, r, Q::Temperature);
          if (atPressure.Maximum && (!warmest || *atPressure.Maximum < *warmest)) warmest = atPressure.Maximum;
        }
      }
      if (warmest)
        relation.Maximum = bound(*warmest - margin, above + " below the highest liquid temperature of " +
                                                        cboRef.Text() + " in the property data");
    }
    // The condensing pressure whose bubble temperature reaches the lowest liquid temperature (a trace
    // above it, so that the bubble temperature shown is not a trace below).
    if (index == 0 && liquid.Minimum) {
      // The limit is a displayed value, so it is converted back before the lookup. A lowest liquid
      // temperature of -45 °C is looked up at -44.999. The pressure found is in the calculation
      // unit and tightens the limits directly, not through the relation, whose values are in
      // display units.
      if (const std::optional<double> p = BubblePressureAt(code, celsius(*liquid.Minimum) + kTraceAbove)) {
        EntryRange r;
        r.Minimum.Value = *p;
        r.Minimum.Reason = "the bubble pressure of " + cboRef.Text() + " at its lowest liquid temperature " +
                           FormatForDisplay(static_cast<vb::Single>(*liquid.Minimum), "") + " " +
                           UnitLabel(active, Q::Temperature);
        TightenBoxLimits(l, r, Q::Pressure);
      }
    }
  }
  // The final argument goes with bounds already in display units, as the relation's are. Boxes 3
  // and 4 take no part in the 5 K rule and arrive here with an empty relation.
  TightenBoxLimits(l, relation, InputQuantity(index), true);
  return l;
}

// Empties the result boxes but not sngRes. The cleared flag is what keeps ShowValues from putting
// the old numbers back at the next change of units.
void FEvapRPP::ClearResults() {
  for (auto* arr : {&txtVap, &txtDew, &txtBub, &txtRin, &txtGen})
    for (forms::TextBox* b : arr->Elements()) b->SetText("");
  boResultsValid = false;
}

// ---- Calculation ---------------------------------------------------------------------------------

bool FEvapRPP::CheckInput() {
  // CheckEveryInput passes over empty boxes, so a missing entry is caught here, before BoxValue
  // reads the texts as numbers. Box 0 takes its name from the list because labIN has no element 0.
  for (vb::Integer i = 0; i <= 4; ++i)
    if (txtIN(i).Text().empty())
      return InputMessage(i == 0 ? MissingInputText(cboIN.Text()) : MissingInputText(txtIN(i)), txtIN(i));
  // 5 K in the display unit of a temperature difference.
  const vb::Single limit =
      UnitCoversion(kMinLiquidAboveDew, -1, ProgramGlobals.ActiveUnitSystem, Q::TemperatureDifference, iConvErr);
  // The comparisons use the numbers as typed, in display units, so that the temperature named in
  // the message agrees with what the boxes show.
  const vb::Single box0 = BoxValue(txtIN(0)), box1 = BoxValue(txtIN(1)), box2 = BoxValue(txtIN(2));
  const std::string lowest = "The temperature of subcooled liquid must be higher than " + vb::CStr(box2 + limit) +
                             " " + UnitLabel(ProgramGlobals.ActiveUnitSystem, Q::Temperature);
  if (Mode() == kModeTcBubble) {
    if (box1 < 0) return InputMessage("The subcooling level must be higher than 0!", txtIN(1));
    // The liquid temperature is the bubble temperature less the subcooling. With 40, 3 and a dew
    // temperature of 32 the distance is exactly 5 and is refused; a dew temperature of 31 gives 6
    // and passes.
    if (box0 - box1 - box2 <= limit)
      return InputMessage(lowest + "; increase the cond. temperature or decrease the subcooling level!", txtIN(0));
  } else {
    if (box0 < 0) return InputMessage("The condensing pressure must be higher than 0!", txtIN(0));
    // Box 1 is the liquid temperature itself here, so no subcooling is taken off.
    if (box1 - box2 <= limit) return InputMessage(lowest, txtIN(1));
  }
  if (BoxValue(txtIN(3)) < 0) return InputMessage("The superheating level must be higher than 0!", txtIN(3));
  if (BoxValue(txtIN(4)) < 0) return InputMessage("The refrigerant pressure drop must be higher than 0!", txtIN(4));
  return true;
}

void FEvapRPP::Calculate() {
  // Cleared before the checks, so a refused entry or an engine error leaves empty result boxes and
  // not those of an earlier run.
  ClearResults();
  if (!CheckInput()) return;
  vb::Long code = vb::CLng(FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex()));
  vb::Single concentration = vb::NotAvailable;
  // The refrigerant is set in the engine before any property is asked for. Each engine call
  // reports through lngErr and sErrMsg, and EngineFailed must be asked after each one, before the
  // next call reuses them.
  com::Call(oEngine, "SetFluid_CAS", code, concentration, iFluidSide, lngErr, sErrMsg);
  if (EngineFailed()) return;
  if (Mode() == kModePcond) {
    // The bubble temperature at the condensing pressure, and the liquid's subcooling below it.
    com::Call(oEngine, "CalculateTCbub", sngPcond, sngTliq, sngPoly, code, sngTCbub, sngDTsubc, lngErr, sErrMsg);
    if (EngineFailed()) return;
  }
  vb::Single inletQuality = vb::NotAvailable;  // from the liquid before the valve
  vb::Single superheatDrop = 0;
  com::Call(oEngine, "CalculateEvaporatingFluidProperties", sngTdew, sngDTsuph, sngTCbub, sngDTsubc, inletQuality,
            sngDPref, superheatDrop, sngPoly, code, sngRes, lngErr, sErrMsg);
  if (EngineFailed()) return;
  // Must precede UpdateUnits: ShowValues leaves the result boxes empty until the results are
  // marked valid, and the entries noted here are what they are later compared with.
  ResultsCalculated();
  UpdateUnits(-1, ProgramGlobals.ActiveUnitSystem);
}

// ---- Display -------------------------------------------------------------------------------------

std::string FEvapRPP::EntryTexts() const {
  // Adds the choices that lie outside the input boxes. Results are dropped when this text changes,
  // so a new entry that influences the calculation has to be added here.
  return PropertyCalculator::EntryTexts() + cboRef.Text() + '\n' + cboIN.Text() + '\n' + vb::CStr(chkPoly.Value());
}

// Inputs are rewritten from their fields and not from the box texts, so repeated changes of units
// do not pile up rounding. Empty boxes stay empty. The results are held in calculation units, so
// they need just the target system.
void FEvapRPP::ShowValues(vb::Integer from, vb::Integer to) {
  for (vb::Integer i = 0; i <= 4; ++i)
    if (!txtIN(i).Text().empty()) txtIN(i).SetText(DisplayValue(*InputField(i), InputQuantity(i), from, to));
  if (!boResultsValid) return;

  for (vb::Integer i = 0; i <= 4; ++i)
    txtGen(i).SetText(DisplayResult(sngRes(kGeneral[i].Slot), kGeneral[i].Quantity, to));
  for (vb::Integer r = 0; r <= 5; ++r) {
    const vb::Integer q = iRowQuantity[r];
    // The test for -1 comes before the array is read; there is no such slot in sngRes.
    txtBub(r).SetText(kLiquidSlots[r] < 0 ? "" : DisplayResult(sngRes(kLiquidSlots[r]), q, to));
    txtDew(r).SetText(DisplayResult(sngRes(kDewSlots[r]), q, to));
    txtVap(r).SetText(DisplayResult(sngRes(kOutletSlots[r]), q, to));
  }
  for (vb::Integer i = 0; i <= 3; ++i) {
    // The vapour quality is shown with four decimals, 0.25314 as 0.2531. The other boxes pass no
    // pattern and take the display format of their unit.
    const std::optional<std::string> pattern =
        i == kQualityBox ? std::optional<std::string>(kQualityFormat) : std::nullopt;
    txtRin(i).SetText(DisplayResult(sngRes(kInlet[i].Slot), kInlet[i].Quantity, to, pattern));
  }
}

// Takes captions, units and numbers from the controls, so the file carries the units and rounding
// shown in the window.
std::vector<std::string> FEvapRPP::CsvLines() {
  std::vector<std::string> lines{"INPUT DATA"};
  lines.push_back(cboIN.Text() + "," + LabUMin(0).Caption() + "," + WithFilePoint(txtIN(0).Text()));
  // Starts at the lowest loaded label, which is 1; the line for box 0 is written above with the
  // name from the list.
  for (vb::Integer i = labIN.LBound(); i <= labIN.UBound(); ++i)
    lines.push_back(labIN(i).Caption() + "," + LabUMin(i).Caption() + "," + WithFilePoint(txtIN(i).Text()));
  lines.push_back("");
  lines.push_back("OUTPUT DATA");
  // The two empty cells stand over the caption and unit columns of the rows that follow.
  lines.push_back(",,Liq IN,Sat Vap DEW,Suph Vap OUT");
  for (vb::Integer r = Label1.LBound(); r <= Label1.UBound(); ++r)
    lines.push_back(Label1(r).Caption() + "," + LabUMout(r).Caption() + "," + WithFilePoint(txtBub(r).Text()) + "," +
                    WithFilePoint(txtDew(r).Text()) + "," + WithFilePoint(txtVap(r).Text()));
  lines.push_back("");
  for (vb::Integer i = labRin.LBound(); i <= labRin.UBound(); ++i)
    lines.push_back(labRin(i).Caption() + "," + LabUMRin(i).Caption() + "," + WithFilePoint(txtRin(i).Text()));
  return lines;
}

}  // namespace trelm
