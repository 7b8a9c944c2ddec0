// The shared behaviour of the property calculators: units, input boxes, keys, buttons, load and
// engine status.
#include "PropertyCalculator.h"

#include <filesystem>

#include "FSaveOpen.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mPrnSetup.h"
#include "mSaveOpen.h"
#include "print/document.h"
#include "print/print_form.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"
#include "vb/textfile.h"

namespace trelm {

const char* const PropertyCalculator::kStateRowCaptions[6] = {"Temperature", "Enthalpy", "Density",
                                                             "Spec. heat", "Th. cond.", "Dyn. viscosity"};
// Read with the same row index as the captions above, so the two arrays must keep one order.
const vb::Integer PropertyCalculator::kStateRowQuantities[6] = {
    UnitQuantity::Temperature,  UnitQuantity::SpecificEnthalpy,    UnitQuantity::Density,
    UnitQuantity::SpecificHeat, UnitQuantity::ThermalConductivity, UnitQuantity::DynamicViscosity};

namespace {
using vb::kCrLf;
constexpr vb::Long kSavingColour = 0x0000FF;  // the Save button is red while the file is written
}  // namespace

PropertyCalculator::PropertyCalculator(std::string name, std::string engineLibrary, std::string engineClass)
    : Form(std::move(name)), engineLibrary_(std::move(engineLibrary)), engineClass_(std::move(engineClass)) {
  // Lets the form see keys before the box with the focus does, which Form_KeyDown and
  // Form_KeyPress depend on.
  KeyPreview = true;
}

PropertyCalculator::~PropertyCalculator() = default;

com::Variant PropertyCalculator::Invoke(std::string_view name, std::span<com::Variant> args) {
  // Built at the first call and then shared by the calculators. UpdateUnits is the one method
  // entered in it for calls by name.
  static const auto table = com::MethodTable<PropertyCalculator>().Add("UpdateUnits", &PropertyCalculator::UpdateUnits);
  return table.Invoke(*this, name, args);
}

// ---- Values and units ------------------------------------------------------------------------------

std::string PropertyCalculator::DisplayValue(vb::Single value, vb::Integer q, vb::Integer from, vb::Integer to,
                                             std::optional<std::string> pattern) {
  // A system of -1 stands for the calculation units. The value is converted first and formatted
  // afterwards, with the unit's own format unless the caller gives a pattern.
  const vb::Single shown = UnitCoversion(value, from, to, q, iConvErr);
  return FormatForDisplay(shown, pattern ? *pattern : ProgramGlobals.UnitTable(to, q).DisplayFormat);
}

std::string PropertyCalculator::DisplayResult(vb::Single value, vb::Integer q, vb::Integer to,
                                              std::optional<std::string> pattern) {
  // The marker for an undefined value is tested before conversion, as a unit factor or offset
  // could move it across the threshold and show it as a real number.
  if (value <= kUndefinedBelow) return kUndefined;
  return DisplayValue(value, q, -1, to, std::move(pattern));
}

// Reads the text in the active unit system and returns calculation units. A text that is no number
// raises vb::Error, which the callers here catch.
vb::Single PropertyCalculator::StoredValue(const std::string& text, vb::Integer q) {
  return UnitCoversion(vb::CSng(vb::CDbl(text)), ProgramGlobals.ActiveUnitSystem, -1, q, iConvErr);
}

std::string PropertyCalculator::UnitLabel(vb::Integer system, vb::Integer q) {
  return ProgramGlobals.UnitTable(system, q).Label;
}

// Unlike StoredValue this stays in the unit shown, for checks that compare boxes with each other.
vb::Single PropertyCalculator::BoxValue(const forms::TextBox& box) { return vb::CSng(vb::CDbl(box.Text())); }

void PropertyCalculator::RelabelUnits(vb::Integer system) {
  for (forms::Control* c : Controls()) {
    // A label with a tag is a unit label whose tag is a quantity number; plain captions have none
    // and are left alone. The type test also makes the cast below valid.
    if (c->TypeName() != "Label" || c->Tag.empty()) continue;
    static_cast<forms::Label*>(c)->SetCaption(UnitLabel(system, vb::CInt(vb::CDbl(c->Tag))));
  }
}

void PropertyCalculator::LayOutGeneralData(forms::Frame& frame, double left, double top,
                                           forms::ControlArray<forms::Label>& captions,
                                           forms::ControlArray<forms::TextBox>& boxes,
                                           forms::ControlArray<forms::Label>& units) {
  constexpr double kRowH = 300, kBox = 720;
  frame.SetCaption("General data");
  frame.Move(left, top, 5560, 1450);
  for (vb::Integer i = boxes.LBound(); i <= boxes.UBound(); ++i) {
    // Three rows to a column: box 4 goes to the right column at 280 + 370 * 1 = 650. There is room
    // for indices 0 to 5; index 6 would land on index 3.
    const bool second = i >= 3;
    const double x = second ? 2600 : 100, y = 280 + 370 * (i % 3), label = second ? 1420 : 1150;
    captions(i).Move(x, y + 20, label, kRowH);
    boxes(i).Move(x + label + 10, y, kBox, kRowH);
    units(i).Move(x + label + kBox + 40, y + 20, second ? 740 : 550, kRowH);
  }
}

void PropertyCalculator::UpdateUnits(vb::Integer /*oldSystem*/, vb::Integer newSystem) {
  try {
    // Compared first, while the boxes still hold the texts as entered; the rewriting below changes
    // them.
    ClearResultsOfOtherEntries();
    // While this is set the Change handler does nothing; otherwise rewriting the inputs in the new
    // unit would clear the results. It is reset on the error path too, or later typing would leave
    // old results standing.
    boUpdatingUnits = true;
    RelabelUnits(newSystem);
    // Starts from the calculation units of the stored fields, which is why the old system is not
    // needed.
    ShowValues(-1, newSystem);
    boUpdatingUnits = false;
    // The inputs now read in the new system; the results stay theirs.
    if (boResultsValid) resultsEntries_ = EntryTexts();
  } catch (const vb::Error& e) {
    boUpdatingUnits = false;
    ShowProgramMessage(msgkind::Notice, "Error " + vb::CStr(e.Number()) + kCrLf + e.Description(), "Warning!", "",
                       "", "", Tag + "/UpdateUnits");
  }
}

// ---- Input boxes -----------------------------------------------------------------------------------

void PropertyCalculator::UseInputs(forms::ControlArray<forms::TextBox>& boxes) {
  // Only the address is kept, so the control array must live as long as the calculator. A box is
  // first checked in Validate and then stored in LostFocus; a cancelled Validate keeps the focus,
  // and the field keeps its value.
  inputs_ = &boxes;
  boxes.Change = [this](vb::Integer) {
    if (!boUpdatingUnits) ClearResults();
  };
  boxes.GotFocus = [this, &boxes](vb::Integer i) { SelectAllText(boxes(i)); };
  boxes.Validate = [this](vb::Integer i, bool& cancel) { ValidateInput(i, cancel); };
  boxes.LostFocus = [this](vb::Integer i) { StoreInput(i); };
}

void PropertyCalculator::ValidateInput(vb::Integer index, bool& cancel) {
  // A text that is not a number, or a number outside the box's limits, is refused with its
  // message before anything is stored.
  forms::TextBox& box = (*inputs_)(index);
  if (!CheckBoxLimits(box, InputLimits(index))) {
    cancel = true;
    // Remembered so that CheckEveryInput can name this box first. The note is removed when the
    // same box passes, not when another one does.
    lastRefused_ = index;
    SelectAllText(box);
  } else if (lastRefused_ == index) {
    lastRefused_ = -1;
  }
}

// Collects the entries that may influence the limits of other boxes, at the index of their box.
// Empty, disabled, unreadable or out-of-range boxes stay without a value, so one bad entry does
// not distort the limits of the rest.
CalculatorEntries PropertyCalculator::BoxEntries(std::span<const EntryRange> own) {
  CalculatorEntries entries(own.size());
  if (inputs_ == nullptr) return entries;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  for (const forms::TextBox* box : inputs_->Elements()) {
    const vb::Integer j = box->Index();
    if (j < 0 || static_cast<size_t>(j) >= own.size() || !box->Enabled()) continue;
    const std::string text = box->Text();
    if (text.empty()) continue;
    const vb::Integer q = InputQuantity(j);
    BoxLimits limits;
    // Uses the box's own range, passed in by the caller. InputLimits cannot be used here because
    // it may itself ask for these entries.
    TightenBoxLimits(limits, own[static_cast<size_t>(j)], q);
    if (!IsWithinBoxLimits(text, limits)) continue;
    try {
      entries.Value[static_cast<size_t>(j)] = StoredValue(text, q);
      entries.Shown[static_cast<size_t>(j)] = text + " " + UnitLabel(active, q);
    } catch (const vb::Error&) {
      // a text in a form the box rewrites when it is checked ("1,5"): not given yet
    }
  }
  return entries;
}

bool PropertyCalculator::CheckEveryInput() {
  if (!CheckOtherEntries()) return false;
  if (const std::string problem = FluidDataProblem(); !problem.empty()) {
    ShowProgramMessage(msgkind::Notice, problem, "Warning!");
    return false;
  }
  if (inputs_ == nullptr) return true;
  // The box refused as it was typed first: its value is named again, not a box whose limits it
  // moved.
  std::vector<forms::TextBox*> order;
  // Two passes put the refused box in front and keep the others in order: with box 2 refused the
  // order is 2, 0, 1, 3, 4. At -1 no box matches and the order is unchanged.
  for (forms::TextBox* box : inputs_->Elements())
    if (box->Index() == lastRefused_) order.push_back(box);
  for (forms::TextBox* box : inputs_->Elements())
    if (box->Index() != lastRefused_) order.push_back(box);
  for (forms::TextBox* box : order) {
    // An empty box is no error at this point; a calculator that needs it reports that in its own
    // Calculate.
    if (box->Text().empty() || !box->Enabled()) continue;
    if (!CheckBoxLimits(*box, InputLimits(box->Index()))) {
      SelectAllText(*box);
      try {
        box->SetFocus();
      } catch (const vb::Error&) {
        // a hidden window's box cannot take the focus; the message has named it
      }
      return false;
    }
  }
  return true;
}

void PropertyCalculator::StoreShownInputs() {
  if (inputs_ == nullptr) return;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  for (const forms::TextBox* box : inputs_->Elements()) {
    vb::Single* field = InputField(box->Index());
    if (field == nullptr || box->Text().empty() || !box->Enabled()) continue;
    // For example, a field of 7.2345 shown as "7.23" keeps 7.2345, while a text changed to "7.24"
    // is stored as 7.24.
    const vb::Integer q = InputQuantity(box->Index());
    // A box showing its field keeps the field's digits; a text put in without the box being left
    // is the value computed with, as it was the value checked.
    if (box->Text() == DisplayValue(*field, q, -1, active)) continue;
    try {
      *field = StoredValue(box->Text(), q);
    } catch (const vb::Error&) {
      // checked as a number just before; nothing else to store
    }
  }
}

void PropertyCalculator::StoreInput(vb::Integer index) {
  // Called before the early return, so a calculator hears of the box being left even when it is
  // empty. An empty box leaves its field as it was.
  InputLeft(index);
  const forms::TextBox& box = (*inputs_)(index);
  vb::Single* field = InputField(index);
  if (box.Text().empty() || field == nullptr) return;
  try {
    *field = StoredValue(box.Text(), InputQuantity(index));
  } catch (const vb::Error&) {
    // Validate refused the text and kept the focus; nothing is stored.
  }
}

// ---- Keys ------------------------------------------------------------------------------------------

void PropertyCalculator::Form_KeyDown(vb::Integer& keyCode, vb::Integer /*shift*/) {
  ArrowKeyMovesFromTextBox(*this, keyCode);
}

void PropertyCalculator::Form_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii == forms::key::Return) {
    // The key is swallowed and replaced by a Tab, so Return moves on to the next control.
    keyAscii = 0;
    SendTab();
  }
}

// ---- Buttons ---------------------------------------------------------------------------------------

void PropertyCalculator::UseButtons(forms::CommandButton& calculate, forms::CommandButton& save,
                                    forms::CommandButton& print, forms::CommandButton& close) {
  // Kept because cmdSave_Click recolours this button while it writes.
  save_ = &save;
  calculate.Click = [this] { cmdCalculate_Click(); };
  save.Click = [this] { cmdSave_Click(); };
  print.Click = [this] { cmdPrint_Click(); };
  close.Click = [this] { Unload(); };
  // Makes the Escape key act as this button.
  close.Cancel = true;
}

void PropertyCalculator::cmdCalculate_Click() {
  if (!CannotCalculate.empty()) {
    ShowProgramMessage(msgkind::Notice, CannotCalculate, "Warning!");
    return;
  }
  try {
    // Whatever put a value into a box, it is checked against the box's limits first.
    if (!CheckEveryInput()) {
      // Results of earlier entries must not stand beside an entry that has just been refused.
      ClearResults();
      return;
    }
    // Comes after the check, so what is stored has passed its limits, and before Calculate, which
    // reads the fields and not the boxes.
    StoreShownInputs();
    Calculate();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, "Error " + vb::CStr(e.Number()) + kCrLf + e.Description(), "Warning!", "",
                       "", "", "cmdCalculate");
  }
}

void PropertyCalculator::cmdSave_Click() {
  SaveOpenParams.SaveMode = 1;
  SaveOpenParams.FilePattern = "*.csv";
  SaveOpenParams.FileTypeText = "Comma Sep. Value (*.CSV)";
  SaveOpenParams.StartFolder = StripTrailingBackslash(sLastFolder);
  const std::string target = ShowSaveOpenDialog();
  if (target.empty()) return;
  SetMousePointer(forms::pointer::Hourglass);
  // The dialog hands the chosen folder back in the same structure. The separator is put back
  // because sLastFolder is kept with one at its end and stripped for the dialog.
  sLastFolder = SaveOpenParams.StartFolder;
  if (!sLastFolder.empty() && sLastFolder.back() != '/') sLastFolder += '/';
  save_->SetBackColor(kSavingColour);
  // Repaints at once, since the write that follows keeps the window from painting by itself.
  // SavePropertiesToCSV turns a vb::Error into a false result, so colour and pointer are also
  // restored after a failed write.
  save_->Refresh();
  const bool written = SavePropertiesToCSV(CsvTitle(), target);
  save_->SetBackColor(forms::color::ButtonFace);
  save_->Refresh();
  SetMousePointer(forms::pointer::Default);
  if (written) ShowFileWritten("properties file", target, "Save");
}

bool PropertyCalculator::SavePropertiesToCSV(const std::string& title, const std::string& path) {
  try {
    // Results that no longer match the entries are dropped first, so they cannot be written beside
    // other inputs.
    ClearResultsOfOtherEntries();
    const std::vector<std::string> lines = CsvLines();
    // Written beside the target and put in its place when complete: a failure leaves no partial
    // file, and an existing target as it was.
    vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
      vb::ScopedFile f(temp, vb::OpenMode::Output);
      vb::PrintLine(f.Number(), WithFilePoint(title));
      for (const std::string& line : lines) vb::PrintLine(f.Number(), line);
      // Closed inside the callback, so that the file is complete and no longer open when it
      // replaces the target.
      f.Close();
    });
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, path), "Warning!");
    return false;
  }
}

void PropertyCalculator::cmdPrint_Click() {
  try {
    print::PrintFormImage(*this, Caption());
  } catch (const vb::Error& e) {
    // No printer to print on is said in words, with what the user can do instead.
    if (e.Number() == print::err::PrinterError) {
      const std::string why = CurrentPrinterPlatform().Printers().empty()
                                  ? "No printer is installed on this computer, so the window cannot be printed."
                                  : e.Description() + ".";
      ShowProgramMessage(msgkind::Notice, why + kCrLf + "Its values can be saved as a file with \"Save to file\".",
                         "Warning!");
      return;
    }
    ShowProgramMessage(msgkind::Notice, "Error " + vb::CStr(e.Number()) + kCrLf + e.Description(), "Warning!", "",
                       "", "", "cmdPrint");
  }
}

// ---- Load and engine status ------------------------------------------------------------------------

void PropertyCalculator::LoadCalculator(double width, double height) {
  // Must precede anything that may refuse the calculation, as RefuseCalculation does not overwrite
  // a reason already set.
  CannotCalculate.clear();
  SetFormFontName(*this, "Arial");
  Move(Left(), Top(), width, height);
  ScaleFormToScreen(*this, "");
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // a program folder without the icon keeps the window's default one
  }
  sLastFolder = ProgramGlobals.AppPath + "jobs/";
  oEngine.reset();
  try {
    // The engine library beside the program (AppPath ends with the path separator).
    oEngine = st::CreateObjectFromDll(ProgramGlobals.AppPath + engineLibrary_, engineClass_);
  } catch (const vb::Error& e) {
    // The window still opens without an engine; pressing Calculate then repeats this reason. The
    // return skips the working folder, which needs an engine.
    RefuseCalculation("The calculation engine " + engineLibrary_ + " cannot be used:" + kCrLf + "Error " +
                      vb::CStr(e.Number()) + kCrLf + e.Description());
    return;
  }
  lngErr = 0;
  sErrMsg.clear();
  try {
    com::Call(oEngine, "SetWorkingFolder_CAS", GetFluidDataFolder(), lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    // An error raised by the call is put into the same two fields the engine reports through, so
    // one message below serves both cases.
    lngErr = e.Number();
    sErrMsg = e.Description();
  }
  if (lngErr > 0)
    ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
}

void PropertyCalculator::RefuseCalculation(const std::string& reason) {
  // Each reason is shown when it arises, but the first one is kept for cmdCalculate_Click.
  if (CannotCalculate.empty()) CannotCalculate = reason;
  ShowProgramMessage(msgkind::Critical, reason, "Error", Name());
}

std::string PropertyCalculator::EntryTexts() const {
  std::string texts;
  // The line break after each text keeps the boxes apart: "1" and "23" must not compare equal to
  // "12" and "3".
  if (inputs_ != nullptr)
    for (const forms::TextBox* box : inputs_->Elements()) texts += box->Text() + '\n';
  return texts;
}

// To be called once the engine has succeeded and before the entries can change, because the texts
// noted here decide how long the results count as current.
void PropertyCalculator::ResultsCalculated() {
  boResultsValid = true;
  resultsEntries_ = EntryTexts();
}

void PropertyCalculator::ClearResultsOfOtherEntries() {
  if (boResultsValid && EntryTexts() != resultsEntries_) ClearResults();
}

bool PropertyCalculator::EngineFailed() { return ReportEngineError(lngErr, sErrMsg, true); }

// Returns false in every case, so a check can report, move the focus and fail in a single return
// statement.
bool PropertyCalculator::InputMessage(const std::string& text, forms::Control& box) {
  ShowProgramMessage(msgkind::Notice, text, "Warning!");
  box.SetFocus();
  return false;
}

}  // namespace trelm
