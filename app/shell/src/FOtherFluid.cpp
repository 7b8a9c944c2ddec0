/*
 * Lets the user enter a fluid of their own: a name and five properties. The fields hold the values
 * in calculation units throughout, while the boxes show them in the active unit system, so a box
 * is converted when it is stored and a field when it is shown. A box is checked before it can be
 * left and stored once it has been left; AcceptData does both for the box still being edited, then
 * marks the fluid as in use. EditOtherFluid is the way in: it fills the dialog, shows it modally
 * and copies the fields back. One index from 0 to 4 stands for the same property in the boxes,
 * limits, fields and quantities.
 */
#include "FOtherFluid.h"

#include <string_view>

#include <optional>

#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mStoredText.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"

namespace trelm {

namespace {

constexpr double kTw = forms::kTwipsPerPixel;  // the layout below is drawn in pixels of the design screen
// The unit-system number under which UnitCoversion takes or returns calculation units. The limits
// above the conversion calls and the form's fields are in these units.
constexpr vb::Integer kCalculationUnits = -1;

// The limits of the five values in calculation units (see OtherFluidValueLimits).
constexpr OtherFluidValueLimits kLimits[5] = {
    {0, "S", 2500},                   // density, kg/m3
    {0, "S", 5000},                   // specific heat, J/kgK
    {0, "S", 1},                      // thermal conductivity, W/mK
    {0.1 / 1000, "L", 200.0 / 1000},  // dynamic viscosity, kg/ms
    {-50, "L", 50},                   // freezing point, degC
};

}  // namespace

// The field number is not checked, so it has to lie between 0 and 4.
const OtherFluidValueLimits& OtherFluidLimits(vb::Integer field) { return kLimits[field]; }

// Judges a value in calculation units without a window. Lower mode S shuts the lower limit out,
// and any other mode lets it in; the upper limit is allowed. A density of 0 is refused and 2500
// accepted, while a freezing point of -50 passes. A NaN fails the comparisons and is refused.
bool IsAcceptedOtherFluidValue(vb::Integer field, vb::Single value) {
  // The marker for a freezing point left open is accepted before the range is looked at, because
  // it stands for a missing value and not for a temperature.
  if (field == 4 && value == kFreezingPointNotGiven) return true;
  const OtherFluidValueLimits& l = kLimits[field];
  const double v = value;
  return (std::string_view(l.LowerMode) == "S" ? v > l.Lower : v >= l.Lower) && v <= l.Upper;
}

// Makes UpdateUnits callable by name, which is how the main window reaches the open forms when the
// unit system changes. The table is built once, at the first call.
const com::MethodTable<FOtherFluid>& FOtherFluid::Methods() {
  static const auto table = com::MethodTable<FOtherFluid>().Add("UpdateUnits", &FOtherFluid::UpdateUnits);
  return table;
}

// Makes the five boxes and their unit labels inside the properties frame, so their positions count
// from that frame. It has to run before the constructor body, which places elements 0 to 4.
bool FOtherFluid::MakeValueRows() {
  TxtVal.SetMaker([this](vb::Integer) -> forms::TextBox& {
    return Own(std::make_unique<forms::TextBox>(*this, "TxtVal", FraPhPr.Inside()));
  });
  LabUnit.SetMaker([this](vb::Integer) -> forms::Label& {
    return Own(std::make_unique<forms::Label>(*this, "LabUnit", FraPhPr.Inside()));
  });
  for (vb::Integer i = 0; i < 5; ++i) {
    TxtVal.Load(i);
    LabUnit.Load(i);
  }
  return true;
}

FOtherFluid::FOtherFluid() : DispatchForm("FOtherFluid", forms::FormKind::Window) {
  SetCaption("Enter fluid data");
  Frame2.Move(8 * kTw, 4 * kTw, 386 * kTw, 50 * kTw);
  LabFlName.SetCaption("Fluid Name");
  LabFlName.Move(12 * kTw, 21 * kTw, 148 * kTw, 18 * kTw);
  TxtName.Move(166 * kTw, 18 * kTw, 208 * kTw, 22 * kTw);

  FraPhPr.Move(8 * kTw, 58 * kTw, 386 * kTw, 178 * kTw);
  forms::Label* captions[5] = {&LabDens, &LabCalS, &LabCondT, &LabViscD, &LabFreeze};
  const char* texts[5] = {"Density", "Specific Heat", "Thermal Conductivity", "Dynamic Viscosity", "Freezing Point"};
  for (vb::Integer i = 0; i < 5; ++i) {
    // Rows are 32 pixels apart, so the last starts at 16 + 128 = 144. Its box ends at 166, inside
    // the frame height of 178.
    const double y = 16 + 32.0 * i;
    captions[i]->SetCaption(texts[i]);
    captions[i]->Move(12 * kTw, (y + 3) * kTw, 148 * kTw, 18 * kTw);
    TxtVal(i).Move(166 * kTw, y * kTw, 110 * kTw, 22 * kTw);
    // In VB's numbering, alignment 1 sets the text to the right, which suits numbers.
    TxtVal(i).SetAlignment(1);
    LabUnit(i).Move(284 * kTw, (y + 3) * kTw, 96 * kTw, 18 * kTw);
  }
  CmdOK.SetCaption("OK");
  CmdOK.Move(206 * kTw, 244 * kTw, 90 * kTw, 26 * kTw);
  CmdCanc.SetCaption("Cancel");
  CmdCanc.Move(304 * kTw, 244 * kTw, 90 * kTw, 26 * kTw);

  // Validate and LostFocus work as a pair: the first can hold the focus in the box, and the second
  // stores the text once the box has been left.
  TxtVal.Validate = [this](vb::Integer i, bool& cancel) { TxtVal_Validate(i, cancel); };
  TxtVal.LostFocus = [this](vb::Integer i) { StoreBox(i); };
  TxtVal.GotFocus = [this](vb::Integer i) { SelectAllText(TxtVal(i)); };
  TxtVal.KeyPress = [](vb::Integer, vb::Integer& k) { KeyPressNextField(k); };
  TxtVal.KeyUp = [](vb::Integer, vb::Integer& code, vb::Integer) { KeyUpMoveField(code); };
  TxtName.KeyPress = [](vb::Integer& k) { KeyPressNextField(k); };
  TxtName.KeyUp = [](vb::Integer& code, vb::Integer) { KeyUpMoveField(code); };
  CmdOK.Click = [this] {
    // The window stays open when AcceptData refuses, so the user can correct the entry it points
    // at.
    if (AcceptData()) Unload();
  };
  CmdCanc.Click = [this] { Unload(); };
}

// Returns a reference, so the same lookup serves for reading and for storing. An index outside 0
// to 4 raises VB's subscript error.
vb::Single& FOtherFluid::Field(vb::Integer box) {
  switch (box) {
    case 0: return Density;
    case 1: return SpecificHeat;
    case 2: return Conductivity;
    case 3: return Viscosity;
    case 4: return FreezingPoint;
    default: vb::Raise(vb::err::SubscriptOutOfRange);
  }
}

void FOtherFluid::Form_Load() {
  SetFormFontName(*this, "Arial");
  Move(Left(), Top(), 6150, 4700);
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // the window keeps the desktop's icon
  }
  ScaleFormToScreen(*this, "");
  CenterFormOnScreen(*this);

  // In the order of the boxes. The quantity selects both the conversion and the unit label, so a
  // changed order would convert a value as the wrong property.
  const vb::Integer quantities[5] = {UnitQuantity::Density, UnitQuantity::SpecificHeat,
                                     UnitQuantity::ThermalConductivity, UnitQuantity::DynamicViscosity,
                                     UnitQuantity::Temperature};
  for (vb::Integer i = 0; i <= TxtVal.UBound(); ++i) {
    quantity_[i] = quantities[i];
    // The Tag on a unit label is what UpdateUnits looks for; a label without one keeps its
    // caption.
    TxtVal(i).Tag = vb::CStr(quantity_[i]);
    LabUnit(i).Tag = vb::CStr(quantity_[i]);
  }
  if (InUse) {
    TxtName.SetText(Name);
    // The numbers only mark the boxes as filled: UpdateUnits shows them in the active system.
    for (vb::Integer i = 0; i < 4; ++i) TxtVal(i).SetText(vb::CStr(Field(i)));
    // An open freezing point is shown as an empty box. RewriteBoxes passes over empty boxes, so
    // the marker is not converted and shown as if it were a temperature.
    TxtVal(4).SetText(FreezingPoint == kFreezingPointNotGiven ? std::string() : vb::CStr(FreezingPoint));
  }
  vb::Integer from = kCalculationUnits, to = ProgramGlobals.ActiveUnitSystem;
  // Must follow the filling of the boxes and of quantity_: it writes the unit labels and replaces
  // the raw numbers by converted, formatted ones.
  UpdateUnits(from, to);
}

// The old system is not needed, because the boxes are written from the fields and not from the
// text they show. Switching back and forth therefore adds no rounding error to the stored values.
void FOtherFluid::UpdateUnits(vb::Integer&, vb::Integer& newSystem) {
  try {
    for (forms::Control* c : Controls()) {
      auto* label = dynamic_cast<forms::Label*>(c);
      if (!label || label->Tag.empty()) continue;
      label->SetCaption(ProgramGlobals.UnitTable(newSystem, vb::CInt(vb::Val(label->Tag))).Label);
    }
    RewriteBoxes(newSystem);
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!",
                       "", "", "", forms::Form::Name() + "/UpdateUnits");
  }
}

void FOtherFluid::RewriteBoxes(vb::Integer unitSystem) {
  for (vb::Integer i = 0; i <= TxtVal.UBound(); ++i) {
    // An empty box means nothing has been entered, so it stays empty instead of showing the
    // field's present value.
    if (TxtVal(i).Text().empty()) continue;
    const vb::Single shown = UnitCoversion(Field(i), kCalculationUnits, unitSystem, quantity_[i]);
    TxtVal(i).SetText(FormatForDisplay(shown, ProgramGlobals.UnitTable(unitSystem, quantity_[i]).DisplayFormat));
  }
}

// Converts the limits to the active system, so the text is compared in the units the user types.
// With a Fahrenheit system, the freezing point limits of -50 and 50 degC become -58 and 122. The
// quantity must be set already, which Form_Load does.
bool FOtherFluid::CheckValueBox(vb::Integer box) {
  const vb::Integer system = ProgramGlobals.ActiveUnitSystem;
  const OtherFluidValueLimits& limits = kLimits[box];
  const double lower = UnitCoversion(static_cast<vb::Single>(limits.Lower), kCalculationUnits, system, quantity_[box]);
  const double upper = UnitCoversion(static_cast<vb::Single>(limits.Upper), kCalculationUnits, system, quantity_[box]);
  return CheckTextBoxValue(TxtVal(box), "numeric", "single", std::nullopt, lower, limits.LowerMode, upper, "L");
}

void FOtherFluid::TxtVal_Validate(vb::Integer box, bool& cancel) {
  if (!CheckValueBox(box)) {
    cancel = true;
    SelectAllText(TxtVal(box));
  }
}

// An empty box leaves the field at its last value, so emptiness has to be judged from the box.
// AcceptData does so for the required values and for the freezing point.
void FOtherFluid::StoreBox(vb::Integer box) {
  const std::string text = TxtVal(box).Text();
  if (text.empty()) return;
  try {
    const vb::Single typed = vb::CSng(vb::CDbl(text));
    Field(box) = UnitCoversion(typed, ProgramGlobals.ActiveUnitSystem, kCalculationUnits, quantity_[box]);
  } catch (const vb::Error&) {
    // Not a number: the check keeps such a text from leaving the box, and the field stays as it was.
  }
}

bool FOtherFluid::AcceptData() {
  // Cleared before the checks, so a refused attempt leaves the fluid marked as not in use until a
  // later one gets through to the end.
  InUse = 0;
  // The box still being edited has not been left yet (OK from the keyboard, or the close box): its
  // value is checked and stored as leaving it would.
  for (vb::Integer i = 0; i <= TxtVal.UBound(); ++i) {
    // The other boxes were checked and stored when the focus left them, so just the one with the
    // focus still needs it.
    if (!TxtVal(i).HasFocus()) continue;
    if (!CheckValueBox(i)) {
      SelectAllText(TxtVal(i));
      return false;
    }
    StoreBox(i);
  }
  // Stops at 3 on purpose: the first four properties are required, while the freezing point may
  // stay empty.
  for (vb::Integer i = 0; i < 4; ++i) {
    if (!TxtVal(i).Text().empty()) continue;
    ShowProgramMessage(msgkind::Notice, "Some data is missing: fill in all the data!", "Warning!");
    TxtVal(i).SetFocus();
    return false;
  }
  // The name goes into the job files with the values: a character they cannot keep is refused here.
  if (!CheckStorableText(TxtName, LabFlName.Caption(), "a job file", "press OK again: the fluid has not been taken")) return false;
  Name = TxtName.Text();
  // StoreBox skips an empty box, so a freezing point that was given earlier and then deleted would
  // still be in the field. This puts the marker in its place.
  if (TxtVal(4).Text().empty()) FreezingPoint = kFreezingPointNotGiven;
  InUse = 1;
  return true;
}

// Asks just when the window is closed from its own title bar. The OK and Cancel buttons unload
// from code, so the user is not asked a second time after them.
void FOtherFluid::Form_QueryUnload(bool& cancel, vb::Integer unloadMode) {
  if (unloadMode != forms::unload::FormControlMenu) return;
  const int answer = vb::MsgBox("Would you like to save and close?", vb::mb::YesNoCancel | vb::mb::Question,
                                "Closing the form");
  // Yes takes the data as OK does, and a refused entry keeps the window open. No sets nothing and
  // lets the window close.
  if (answer == vb::answer::Yes) cancel = !AcceptData();
  else if (answer == vb::answer::Cancel) cancel = true;
}

void EditOtherFluid(OtherFluidData& fluid) {
  auto dialog = std::make_shared<FOtherFluid>();
  // A fluid not in use is not copied in, so the dialog then starts from its own initial values.
  if (fluid.InUse) {
    dialog->Name = fluid.Name;
    dialog->InUse = fluid.InUse;
    dialog->Density = fluid.Density;
    dialog->SpecificHeat = fluid.SpecificHeat;
    dialog->Conductivity = fluid.Conductivity;
    dialog->Viscosity = fluid.Viscosity;
    dialog->FreezingPoint = fluid.FreezingPoint;
  }
  // Modal, so the lines below run after the user has finished. The shared pointer keeps the form
  // object alive after its window is unloaded, which is why its fields can still be read.
  dialog->Show(true);
  if (dialog->IsLoaded()) dialog->Unload();
  fluid.Name = dialog->Name;
  // Tells the caller whether the values count: after the dialog, look at this before using the
  // others.
  fluid.InUse = dialog->InUse;
  fluid.Density = dialog->Density;
  fluid.SpecificHeat = dialog->SpecificHeat;
  fluid.Conductivity = dialog->Conductivity;
  fluid.Viscosity = dialog->Viscosity;
  fluid.FreezingPoint = dialog->FreezingPoint;
}

}  // namespace trelm
