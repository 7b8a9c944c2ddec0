#pragma once
// What the three property calculators (condensing refrigerant, evaporating refrigerant, secondary
// fluid) share: a small window over one rating engine of its own, whose entered values live in
// calculation units and are shown in the active unit system, shown again in another system when the
// main window switches systems, a row of input boxes with the same handlers, Enter and the arrow
// keys moving the focus, Calculate, "Save to file" (CSV), Print (the image of the window) and Close.
//
// A calculator form derives from PropertyCalculator, makes its controls in tab order, hands its
// input boxes and buttons to UseInputs and UseButtons, and fills in the virtual steps: its unit
// tags, what its values look like (ShowValues), how its results are emptied, one calculation, and
// the lines of its CSV file.
//
// Engine status: every engine call is followed by EngineFailed, which reports a failure (the
// resolved warning list for a blocking check, else "Error" number and text) and tells the caller to
// stop with the result boxes empty. An engine that could not be created, or a fluid list that is
// empty, is reported at load and kept as the reason that Calculate refuses, with the same message;
// the window stays open and the program goes on.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "com/object.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mCalculatorLimits.h"
#include "mGenericUtility_Forms.h"
#include "vb/types.h"

namespace trelm {

class PropertyCalculator : public forms::Form {
 public:
  // engineLibrary: the library file beside the program ("Pelna.dll", "Morvi.dll"); engineClass the
  // engine's class name.
  PropertyCalculator(std::string name, std::string engineLibrary, std::string engineClass);
  ~PropertyCalculator() override;

  // Reached by name by the main window's unit broadcast. oldSystem is not used: every value is
  // shown again from its calculation units.
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override;
  void UpdateUnits(vb::Integer oldSystem, vb::Integer newSystem);

  // ---- Values and units ----------------------------------------------------------------------------
  // A value that no computation gave (at or below this) is shown as "undef".
  static constexpr vb::Single kUndefinedBelow = -5e34f;
  static constexpr const char* kUndefined = "undef";
  // The six property rows of the refrigerant calculators' state columns: caption and quantity.
  static const char* const kStateRowCaptions[6];
  static const vb::Integer kStateRowQuantities[6];
  // value of quantity q converted from system `from` to `to` and formatted with the display format
  // of q in `to`; `pattern`, when given, in place of that format ("" is the automatic format).
  std::string DisplayValue(vb::Single value, vb::Integer q, vb::Integer from, vb::Integer to,
                           std::optional<std::string> pattern = std::nullopt);
  // The same for an engine result: "undef" for a value the engine did not compute.
  std::string DisplayResult(vb::Single value, vb::Integer q, vb::Integer to,
                            std::optional<std::string> pattern = std::nullopt);
  // An entered text of quantity q in the active unit system, in calculation units.
  vb::Single StoredValue(const std::string& text, vb::Integer q);

  // ---- Form state -----------------------------------------------------------------------------------
  com::ObjectPtr oEngine;
  vb::Long lngErr = 0;
  std::string sErrMsg;
  vb::Integer iFluidSide = 1;
  vb::Integer iConvErr = 0;  // handed to every unit conversion; not read
  bool boUpdatingUnits = false;
  bool boResultsValid = false;
  std::string sLastFolder;  // the folder "Save to file" offers first
  // Why this window cannot calculate (no engine, no fluid to choose); empty when it can.
  std::string CannotCalculate;

  // ---- Shared handlers (public so that tests drive them as the user does) -------------------------
  void cmdCalculate_Click();
  void cmdSave_Click();
  void cmdPrint_Click();
  // Writes the CSV file whole, or reports why it could not and leaves no file of its own; True when
  // written.
  bool SavePropertiesToCSV(const std::string& title, const std::string& path);

 protected:
  // ---- The steps each calculator fills in ---------------------------------------------------------
  // Writes the UnitQuantity of every value box and unit label into its Tag.
  virtual void SetUnitTags() = 0;
  // Shows the inputs (from their fields) and, while boResultsValid, the results in system `to`.
  virtual void ShowValues(vb::Integer from, vb::Integer to) = 0;
  virtual void ClearResults() = 0;
  // One calculation: checks, engine calls, display. Runs only when the window can calculate; a
  // run-time error is reported by the caller (routine "cmdCalculate").
  virtual void Calculate() = 0;
  // The CSV file after its title line, and the title.
  virtual std::vector<std::string> CsvLines() = 0;
  virtual std::string CsvTitle() = 0;
  // The field behind input box i and the quantity of the box (-1: the box stores nothing).
  virtual vb::Single* InputField(vb::Integer index) = 0;
  virtual vb::Integer InputQuantity(vb::Integer index) = 0;
  // The limits of input box i (display units of the active system), which its Validate and
  // Calculate check: by default any number a Single holds.
  virtual BoxLimits InputLimits(vb::Integer index) { return {}; }
  // The values of the input boxes that their own ranges take (own[j]: the own range of box j, in
  // calculation units), for the limits that depend on them. A box's limits never depend on its own
  // value, so that one set of entries serves every box.
  CalculatorEntries BoxEntries(std::span<const EntryRange> own);
  // Entries outside the input boxes that Calculate checks first (the concentration of a fluid):
  // False with the message shown and the focus in the refused box.
  virtual bool CheckOtherEntries() { return true; }
  // Why the property data cannot answer for the fluid chosen (damaged data file, fluid not held);
  // empty when they can. Calculate says it and computes nothing.
  virtual std::string FluidDataProblem() { return {}; }
  // After input box i was left, before its value is stored (the secondary-fluid form empties the
  // boxes that the entered value replaces).
  virtual void InputLeft(vb::Integer index) {}
  // Every entry the results are computed from, as the window shows it, in one text: the input
  // boxes' texts here; a form adds its choices (fluid, application, mode, concentration).
  virtual std::string EntryTexts() const;

  // ---- Set-up, for the calculators' constructors and loads -------------------------------------
  // The input boxes, their captions and their unit labels: Change empties the results (outside a
  // unit update), GotFocus selects the text, Validate refuses a text that is not a number or lies
  // outside the box's limits (InputLimits), LostFocus stores the value.
  void UseInputs(forms::ControlArray<forms::TextBox>& boxes);
  void UseButtons(forms::CommandButton& calculate, forms::CommandButton& save, forms::CommandButton& print,
                  forms::CommandButton& close);
  // The load every calculator starts with: font, size (twips before scaling), icon, the engine and
  // its property folder, the jobs folder for "Save to file". Failures are reported; the load goes
  // on without an engine.
  void LoadCalculator(double width, double height);
  // Calculate refuses with this message from now on (shown once here).
  void RefuseCalculation(const std::string& reason);
  // A calculation succeeded: boResultsValid, and the results belong to the entries as shown now.
  void ResultsCalculated();
  // Results are shown or saved only with the entries they were computed from: when an entry has
  // changed since (by any way, also one that fires no Change), they are cleared first.
  void ClearResultsOfOtherEntries();
  // After an engine call: True (failure reported) when the caller must stop.
  bool EngineFailed();
  // Shows an input message (kind 0, "Warning!") and puts the focus on box; always False.
  bool InputMessage(const std::string& text, forms::Control& box);
  // The labels with a quantity in their Tag get that quantity's unit label of `system`.
  void RelabelUnits(vb::Integer system);
  // The "General data" frame at (left, top): rows 0 to 2 in the first column and the rest in the
  // second, each a caption, a box and a unit; the second column has the longer captions and units
  // ("Surf. ten.(Tbub)", "kg/kmol"). The captions are the caller's.
  static void LayOutGeneralData(forms::Frame& frame, double left, double top, forms::ControlArray<forms::Label>& captions,
                                forms::ControlArray<forms::TextBox>& boxes, forms::ControlArray<forms::Label>& units);
  static std::string UnitLabel(vb::Integer system, vb::Integer q);
  // The program's number text of a Single in display units (the value of a box as the user reads it).
  static vb::Single BoxValue(const forms::TextBox& box);

  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;

 private:
  void ValidateInput(vb::Integer index, bool& cancel);
  // Every filled input box against its limits, before anything is computed: False with the
  // message shown and the focus in the first refused box.
  bool CheckEveryInput();
  void StoreInput(vb::Integer index);
  // Before a calculation: every box whose text is not what its field shows (a value put in without
  // the box being left) stores its text, so that the values computed are the values checked.
  void StoreShownInputs();
  std::string resultsEntries_;  // EntryTexts() of the results shown
  std::string engineLibrary_;
  std::string engineClass_;
  forms::ControlArray<forms::TextBox>* inputs_ = nullptr;
  // The input box whose typed value its Validate refused last (-1: none, or it took a value since):
  // where two boxes' values do not go together, Calculate names it first, as typing did.
  vb::Integer lastRefused_ = -1;
  forms::CommandButton* save_ = nullptr;
};

}  // namespace trelm
