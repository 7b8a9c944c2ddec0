#pragma once
// What every input form does with its controls: checking a typed value against its type and range,
// the fouling-factor suggestions, the concentration box of a fluid, focus moves with Enter and the
// arrow keys, the fixed option lists and fluid lists of the combo boxes, equal column widths of two
// result lists, the font of a whole form and the placing of a form.
#include <functional>
#include <optional>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// Checks the text of an input box. dataKind "numeric" (numberType "integer", "long", "single" or
// "double") or "string" (maxLength characters at most). A limit is tested in mode "S" (the limit
// itself refused) or "L" (the limit itself accepted); any other mode leaves it untested. An empty
// text is always accepted. A number is rewritten in its converted form, with the user's decimal
// separator (either "." or "," may be typed). A text that is not a number, or a whole number beyond
// its type's range, gets a beep, a message naming the box by its caption (NotANumberText,
// OutOfTypeRangeText) and False; a value outside a limit gets the range message (naming the box by
// its caption as well) and False. The
// Validate handlers keep the focus in the box on False, so the user sees which box holds what.
bool CheckTextBoxValue(forms::TextBox& box, const std::string& dataKind, const std::string& numberType,
                       std::optional<double> maxLength = std::nullopt, std::optional<double> minimum = std::nullopt,
                       const std::string& minMode = "", std::optional<double> maximum = std::nullopt,
                       const std::string& maxMode = "");

// What CheckTextBoxValue answers for a "numeric" text, without the beep, the message and the
// rewriting of the box: True for an empty text and for a number of the type inside the limits.
bool IsAcceptedNumberText(const std::string& text, const std::string& numberType,
                          std::optional<double> minimum = std::nullopt, const std::string& minMode = "",
                          std::optional<double> maximum = std::nullopt, const std::string& maxMode = "");

// The range a number box takes, in the display units of the active system: one record per box, made
// by the form's limit routine, which both the box's Validate and the form's Calculate check (and a
// job file's values before they go into the boxes).
struct BoxLimits {
  BoxLimits() = default;
  BoxLimits(std::optional<double> minimum, std::string minMode, std::optional<double> maximum, std::string maxMode,
            std::string type = "single")
      : Minimum(minimum), MinMode(std::move(minMode)), Maximum(maximum), MaxMode(std::move(maxMode)),
        Type(std::move(type)) {}

  std::optional<double> Minimum;
  std::string MinMode;  // "S": the limit itself refused, "L": accepted, anything else: not tested
  std::optional<double> Maximum;
  std::string MaxMode;
  std::string Type = "single";  // "integer", "long", "single" or "double"
  std::string Unit;             // the unit the limits are quoted in (the label beside the box)
  // The box's name in the messages where no caption stands beside it (a box named by a list beside
  // it); empty: the caption beside the box.
  std::string Caption;
  // What a limit is, quoted after it ("the critical pressure of R134a"); empty: nothing.
  std::string MinReason, MaxReason;
  // A limit the property data set is compared as it stands (in Single): the data refuse a value a
  // trace beyond their end, which the 3-decimal comparison of the other limits would let through.
  bool MinExact = false, MaxExact = false;
};

// CheckTextBoxValue of a numeric box against its limits; the range message names the box, the
// limit with its unit and what the limit is.
bool CheckBoxLimits(forms::TextBox& box, const BoxLimits& limits);
// The same decision for a text, without message or beep.
bool IsWithinBoxLimits(const std::string& text, const BoxLimits& limits);
// The number a fouling box holds as the form's calculation takes it: 0 for an empty box (no
// fouling), none for a text the box refuses (not a number, or outside its limits), else the number.
std::optional<double> AcceptedFoulingNumber(const forms::TextBox& box, const BoxLimits& limits);
// After a choice that moves other boxes' limits (a fluid switch), each of those boxes that holds a
// value its new limits refuse is said at once, with the range message that names the box and its
// new range, so that the refusal is not left to trap the next click; the value stays for the user
// to mend (CALCULATE checks it again). True when every box takes its value.
bool RecheckSwitchedBoxes(const std::vector<std::pair<forms::TextBox*, BoxLimits>>& boxes);
// RecheckSwitchedBoxes of the boxes of the array that the user can type in (enabled and not locked),
// each with limits(its index): every box's limits are taken first, in the array's order, then the
// refusals are said. True when every such box takes its value.
bool RecheckTypableBoxes(const forms::ControlArray<forms::TextBox>& boxes,
                         const std::function<BoxLimits(vb::Integer)>& limits);
// The controls that replace or choose what other boxes are judged by (Import, the fluid lists):
// the focus reaches them whatever the box left holds, as the user may need them to mend it.
void ReachableWithoutValidation(std::initializer_list<forms::Control*> controls);
// The limit a number text breaks: -1 the lower one, +1 the upper one, 0 none (also for a text that
// is no number of the box's type).
int BrokenLimit(const std::string& text, const BoxLimits& limits);
// The limit of the property data replaces the box's own when it is tighter (a maximum: at most
// that value, taken as it stands, rounded down to 0.01 in the display unit; a minimum likewise
// rounded up, mode "S" or "L").
void TightenMaximum(BoxLimits& limits, double maximum, const std::string& reason);
void TightenMinimum(BoxLimits& limits, double minimum, const std::string& mode, const std::string& reason);

// A limit of the box as its range message quotes it: a limit of the property data with the two
// decimals it was cut to, a Single's in its general display form; empty when there is none.
std::string QuotedLimitText(const BoxLimits& limits, bool lower);
// The range the box takes as its messages quote it, with its unit: "from 0.00 to 95.00 °C",
// "above 0 up to 5500 kW", "above 0"; "any number" for a box without limits.
std::string BoxRangeText(const BoxLimits& limits);

// The range message: "Input value must be lower than or equal to 140.000 °C in the box "Brine
// Tout" (reason)!"; without a caption, unit or reason those parts are left out.
std::string RangeMessageText(const std::string& mode, const std::string& bound, const std::string& limit,
                             const std::string& caption = "", const std::string& unit = "",
                             const std::string& reason = "");
// "Some input data is missing: the box "Brine Tin" is empty!" (without a caption: "Some input data
// is missing!").
std::string MissingInputText(const std::string& caption);
// The same for a box of the form, and the label of a box's unit quantity (its Tag) in the active
// unit system ("" for a box without one).
std::string MissingInputText(const forms::Control& box);
std::string BoxUnitLabel(const forms::Control& box);
// The unit the limits of a fouling box are quoted in: the box shows the factor times 10000, so that
// its figures are units of 10^-4 of the active system's fouling unit ("× 10⁻⁴ m²K/W").
std::string FoulingBoxUnit();

// The messages of a text that the box refuses for its kind: caption is the box's naming caption
// (empty: none), text what it holds. "Dew Temp.: "abc" is not a number!" with what to do next;
// "Dew Temp.: 1E39 is out of range!" (for whole-number types, the range they take), followed by the
// range the box takes (boxRange, BoxRangeText) when it has limits.
std::string NotANumberText(const std::string& caption, const std::string& text);
std::string OutOfTypeRangeText(const std::string& caption, const std::string& text, const std::string& numberType,
                               const std::string& boxRange = "");

// The texts of a value the form writes into a box from calculation units (a job file's value, the
// boxes redisplayed in another unit system): Judged is the value in the display units of toSystem
// (the fouling factor times 10000) to two decimals more than the box shows (six significant digits
// for the automatic format), by which the box's limits judge it and its refusal quotes it (a Single
// carries traces of its unit conversions beyond them: -20.0000057 for -20 degF); Shown is the text the box shows: the quantity's display format when the box takes that
// text, else the judged one (0.01 degC of water, which the format would show as its freezing point
// 0.0 that the box refuses).
struct BoxValueText {
  std::string Judged, Shown;
};
BoxValueText BoxValueTextOf(vb::Single value, vb::Integer toSystem, vb::Integer quantity, const BoxLimits& limits);

// A value the form computed into a box (a heat balance's capacity, flow or temperature; value in
// the box's display units, as computed, not rounded as the box shows it) checked by the box's own
// limits, as an entry would be: True when the box would take it; otherwise False after the message
// "The heat balance of the entries gives 5.774873E+30 kW in the box "Capacity", which takes above
// 0.000 up to 5500 kW: change the entries!" (with what the limit broken is).
bool CheckComputedBoxValue(const forms::TextBox& box, double value, const BoxLimits& limits);

// Beeps and shows the range message of mode "S", "L" or "STR" (any letter case) for the bound "MIN"
// (else the upper bound) with the limit's text (RangeMessageText); any other mode shows nothing.
// Always False.
bool ShowRangeMessage(const std::string& mode, const std::string& bound, const std::string& limit,
                      const std::string& caption = "", const std::string& unit = "", const std::string& reason = "");

// Called by the Validate handler of the secondary-fluid boxes; acts for box index 4 (outlet
// temperature) only. shownFouling is the fouling box's number (fouling factor x 10000); the limits
// are in the display units. True when the caller is to put newFouling into the fouling box.
bool SuggestFoulingByOutletTemp(vb::Integer boxIndex, const std::string& outletTemperatureText, vb::Single shownFouling,
                                vb::Single temperatureLimit, vb::Single normalFouling, vb::Single raisedFouling,
                                vb::Single& newFouling);

// Called when the secondary fluid is chosen: sea water (10001) below seaWaterFouling gets that value
// suggested (True); any other fluid above suggestedFouling gets a warning only (False).
bool CheckFoulingFactor(vb::Single fluidCode, vb::Single fouling, vb::Single suggestedFouling,
                        vb::Single seaWaterFouling, vb::Single& newFouling);

// The option of a secondary-fluid box marks the value the heat balance computes: every box but
// the concentration box (concentrationIndex) is open for typing on the window background, then
// box index is emptied and closed on the button face.
void MarkComputedBox(const forms::ControlArray<forms::TextBox>& boxes, vb::Integer index, vb::Integer concentrationIndex);

// Enables the concentration box for a fluid that needs a concentration (emptying a value outside its
// range), otherwise empties and disables it. A text that is not a number is error 13 for the caller.
void SetConcentrationBox(const FluidListEntry& fluid, forms::TextBox& box);

// Enter (13) is swallowed and moves the focus to the next control.
void KeyPressNextField(vb::Integer& keyAscii);
// Up arrow (38) moves the focus to the previous control, down arrow (40) to the next.
void KeyUpMoveField(vb::Integer keyCode);
// The KeyDown of a form that previews its keys: while a text box of the form has the focus, the
// up arrow moves it to the previous control and the down arrow to the next, and the key is
// discarded (keyCode 0); from any other control the arrows keep their own meaning.
void ArrowKeyMovesFromTextBox(const forms::Form& form, vb::Integer& keyCode);
void SendTab();
void SendShiftTab();
// Selects the whole text of the box.
void SelectAllText(forms::TextBox& box);

// The fixed option lists, added after the combo's current items.
void FillCorrectionCombo(forms::ComboBox& combo);
void FillRefPassesCombo(forms::ComboBox& combo);
void FillFlowArrangementCombo(forms::ComboBox& combo);
// The combo lists the fluids' names; selectIndex >= 0 selects that position (firing Click).
void FillComboFromArray(forms::ComboBox& combo, const std::vector<FluidListEntry>& fluids, vb::Integer selectIndex);
// Position of the first item equal to text (letter case ignored); 0 when none matches, the list is
// empty or text is empty.
vb::Integer FindComboIndex(const forms::ComboBox& combo, const std::string& text);

// The narrower of each pair of columns gets the width of the wider one; listB has at least as many
// columns as listA.
void AlignListViewColumns(forms::ListView& listA, forms::ListView& listB);

// The result lists of a rating form (the header list above the result list) grown with the window,
// enlarged or maximised, so that more models and columns are seen; never smaller than laid out,
// and the input frames above them keep their places.
class ResultListSizer {
 public:
  // The lists as laid out (after the scaling to the screen): the least size they keep.
  void Remember(const forms::ListView& list);
  // Called from the form's Resize: the lists fill the window to its margin.
  void Fit(const forms::Form& form, forms::ListView& header, forms::ListView& list) const;

 private:
  double width_ = 0, height_ = 0;  // twips
};

// The status marks of a result list whose rows are results(0), results(1), ... in order: column 1
// "-" in green for a clean rating (ErrLevel -1), "!!" in orange with warnings (0), "?" in red for a
// blocked or failed one (any other level), bold; the margin cell (column 2) bold, red when its text
// is negative or not computed ("-999", "-").
void MarkResultRows(forms::ListView& list, const ModelResults& results);

// True when selected (an index into results) names a row of the list.
bool IsListedResult(const forms::ListView& list, const ModelResults& results, vb::Integer selected);

// Ends the filling of a result list whose rows hold their cells: the marks, the columns sized and
// aligned with the header, the list shown, and the row chosen: selected (an index into results)
// when it names a listed row, else none (-1); label shows the chosen model.
void FinishResultList(forms::ListView& header, forms::ListView& list, const ModelResults& results,
                      vb::Integer& selected, forms::Label& label);

// True when the chosen result may go to the print dialog; otherwise the refusal is shown (no list
// yet, no row chosen, a blocked rating; a failed one outside R&D mode, where it is listed to be
// looked into).
bool IsResultPrintable(const forms::ListView& list, const ModelResults& results, vb::Integer selected);

// The end of a form's selection run, on every way out of it: the form's mouse pointer back to the
// default, the form's running flag cleared and its counter label hidden.
class SelectionRunEnd {
 public:
  SelectionRunEnd(forms::Form& form, bool& running, forms::Label& counter)
      : form_(form), running_(running), counter_(counter) {}
  ~SelectionRunEnd() {
    form_.SetMousePointer(forms::pointer::Default);
    running_ = false;
    counter_.SetVisible(false);
  }
  SelectionRunEnd(const SelectionRunEnd&) = delete;
  SelectionRunEnd& operator=(const SelectionRunEnd&) = delete;

 private:
  forms::Form& form_;
  bool& running_;
  forms::Label& counter_;
};

// The Warnings button of a result form: the result's texts are built again from their codes (so that
// their values show in the active unit system) unless the rating stopped with an error of its own;
// those that `shown` lets through go one a line into a notice titled "Warnings about model <model>".
// Nothing is shown when the result has no text or none passes.
void ShowResultWarnings(ModelResult& result, const std::function<bool(const std::string&)>& shown);

// The Save button of a result form: asks for a CSV file, starting in lastFolder, and has write(target)
// write it while the form shows the hourglass and the button is red; a file written (write returns
// True) is confirmed as "The results file <target> has been written.". lastFolder becomes the folder
// chosen (with its trailing separator). A cancelled dialog writes nothing and leaves lastFolder.
void SaveResultsCsvFile(forms::Form& form, forms::CommandButton& button, std::string& lastFolder,
                        const std::function<bool(const std::string& target)>& write);

// Every control of the form that has a font gets the font name.
void SetFormFontName(forms::Form& form, const std::string& fontName);
// Unloads every loaded form whose Tag differs from keepTag (and, when keepName is not empty, whose
// name differs from keepName). The set of forms is taken before the first unload.
void UnloadFormsByTag(std::string& keepTag, std::string& keepName);

// Places a form in the middle of the screen, or of the main window.
void CenterFormOnScreen(forms::Form& form);
void CenterFormInMDI(forms::Form& form, const forms::Form& container);
// A dialog of its own placed over the program's main window (CenterFormInMDI), or in the middle of
// the screen while there is no main window (tests, start-up).
void CenterFormOverMainWindow(forms::Form& form);

// The program's side of the control layer's event handling, installed by InitSession: a run-time
// error that leaves an event handler is shown as every error handler of the program shows one
// (ShowErrorReport: number, description and the handler's routine), and a form that holds the
// user's work asks AskToCloseWithUserWork before the user closes it.
void InstallFormEventServices();
// "Close this window? The entered data and the results shown in it will be lost.", or for a window
// that shows no results (Form::ShowsResults) "Close this window? The data entered in it will be
// lost." (Yes / No, No the default, so that one Esc too many loses nothing). True when the user
// answers Yes.
bool AskToCloseWithUserWork(forms::Form& form);

// Window > Close All: unloads every loaded form whose Tag differs from keepTag (UnloadFormsByTag).
// When some of them hold the user's work (Form::HoldsUserWork), asks once first, naming how many
// show results and how many hold entered data only: "Close all 4 windows? The entered data and the
// results shown in 2 of them, and the data entered in 1 other, will be lost." (Yes / No, No the
// default, as the question of one window). No keeps every window as it is. True when the windows
// were closed.
bool CloseAllWindowsByUser(const std::string& keepTag);
// The question of CloseAllWindowsByUser for `open` windows of which `withWork` hold the user's work,
// `withResults` of those with results shown.
std::string CloseAllQuestion(size_t open, size_t withWork, size_t withResults);

}  // namespace trelm
