#pragma once
// The frame every datasheet generator runs: page header, title and program line, customer table,
// main table of the member's rows, message paragraphs, notes, page count and, on request, the
// drawing page; and the step runner it runs under.
//
// Error model: every step (a property setting, a paragraph, a row text, a table call, a row mark
// or a routine call) runs under the generator's handler. Error 13 shows "Attention: type mismatch"
// (kind 1, "Warning!", the member's routine text) and the next step runs. Any other error shows its
// number, " - " and its description ("ERROR") and ends the run: no later step runs, the document
// stays open and ProgramGlobals.DocumentPageCount keeps its earlier value.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LabelDictionary.h"
#include "mPrintRoutine.h"
#include "shell/SharedRecords.h"

namespace forms {
class Image;
}
namespace print {
class PrintPreview;
}

namespace trelm {

// The arguments of every datasheet generator, in this order. The printed record's note lines are
// DocResult.SpareList (the three note lines of the print dialog in the preview window's copy).
struct DatasheetArgs {
  print::PrintPreview& vp;
  LabelDictionary& Labels;
  vb::Integer AddDrawing = 0;  // non-zero: end with the drawing page
  ModelResult& DocResult;
  forms::Image& imaDraw;       // the drawing picture (none: the drawing page has no picture)
  vb::Integer ExportToWord = 0;  // non-zero: built for the word-processor export, no pictures
  // Only for the sheets that read them: the evaporator view (True) or the heat-pump view (False)
  // of the evaporator sheets, and the evaporator record of the combined evaporator and heat-pump
  // sheets (nullptr for every other sheet).
  bool EvaporatorView = false;
  ModelResult* DocResult2 = nullptr;
};

// What a generator's frame has of its own.
struct DatasheetFamilyMember {
  std::string Generator;
  std::string TitleKey;    // dictionary key of the title line; empty: FixedTitle
  std::string FixedTitle;  // the title when there is no key
  // The warning codes of the message step; nullptr: no message step.
  const std::vector<std::string>* (*WarningCodes)() = nullptr;
  bool VersionWarnings = false;  // the W0045 / W0046 paragraphs before the warnings
  std::string Routine;           // routine line of the generator's messages
  // The title key of the heat-pump view (DatasheetArgs.EvaporatorView False) of the sheets that
  // print both views; empty: TitleKey in every view.
  std::string HeatPumpTitleKey{};
  // The column format of the first table after the customer table (nullptr: kMainTableFormat).
  const char* TableFormat = nullptr;
  // The sheets of two ratings of one shell (DatasheetArgs.DocResult2 the evaporator, DocResult the
  // heat pump): the warnings of the evaporator, each line marked "[E] ", then those of the heat
  // pump, marked "[HP] ".
  bool BothRatings = false;
  // A spacer row of no column format right after the first page header, before the title.
  bool LeadingSpacer = false;
  // One empty paragraph after the run's fixed notes (DatasheetRun::FixedNotes), even with none.
  bool FixedNoteBlock = false;
  // One empty paragraph between the main table and the NOTES heading (two otherwise).
  bool CompactNotes = false;
};

// The family table entry of a generator (error 5 for a name the table does not hold).
const DatasheetFamilyMember& FamilyMember(const std::string& generator);

// The date of the customer table is taken from this clock; tests fix it (nullptr: the system clock).
using DatasheetClock = std::function<std::chrono::system_clock::time_point()>;
void SetDatasheetClock(DatasheetClock clock);
// The date of the clock as "dd.mm.yyyy", local time.
std::string DatasheetDate();

// The column formats of the customer table and of the main table (indent, label, value, unit).
inline constexpr const char* kCustomerTableFormat = "<+2.5cm|<+14 cm";
inline constexpr const char* kMainTableFormat = "<+1.5cm|<+7 cm|<+5 cm|<+3 cm";

// How a main-table row is marked after it is added.
enum class RowMark { None, Key, Heading };  // Key: bold (25); Heading: bold and shaded (25, 26)

// One run of a generator: its steps under the handler, and the rows of its tables.
class DatasheetRun {
 public:
  DatasheetRun(DatasheetArgs& args, std::string routine) : args(args), routine_(std::move(routine)) {}

  // Runs one step under the handler (nothing once the run has ended).
  void Step(const std::function<void()>& step);
  bool Ended() const { return ended_; }

  // Begins a table: its first row begins it, every later row is appended.
  void BeginTable(const std::string& format);
  // A row of cells (built in a step of its own: a failing cell keeps the previous row text, as the
  // frame's resumption does), added and marked.
  void Row(const std::function<std::vector<std::string>()>& cells, RowMark mark = RowMark::None);
  // A label row: empty indent cell, the text of the key, then the cells given.
  void LabelRow(const std::string& key, const std::function<std::vector<std::string>()>& cells,
                RowMark mark = RowMark::None);
  // Ends the current table (its group closed, one empty paragraph) and begins the next one in its
  // own group: `size` points (10 unless given), not bold, no rules, `format`.
  void NextTable(const std::string& format, vb::Single size = 10);
  // A cell property of the row just added (setting 17 a span of `value` columns, 25 bold, 26
  // shaded): from column `firstColumn` (none: the whole row) to `lastColumn` (none: the first),
  // with the row named again as the last row when `lastRowNamed`.
  void SetCells(vb::Long setting, std::optional<vb::Long> firstColumn, std::optional<vb::Long> lastColumn,
                bool lastRowNamed, vb::Long value);
  void SetCells(vb::Long setting, std::optional<vb::Long> firstColumn, std::optional<vb::Long> lastColumn,
                bool lastRowNamed, bool value);
  // A row of a label text as it stands (not a key): empty indent cell, the text, then the cells.
  void TextRow(const std::string& label, const std::function<std::vector<std::string>()>& cells,
               RowMark mark = RowMark::None);
  // A label row whose label is the texts of two keys joined by " / ".
  void LabelPairRow(const std::string& key1, const std::string& key2,
                    const std::function<std::vector<std::string>()>& cells, RowMark mark = RowMark::None);
  // The row text " ", always appended to the table begun last (or beginning one when there is
  // none), in the current column format.
  void BlankRow();
  void Heading(const std::string& key);  // empty indent cell and the key's text in upper case

  DatasheetArgs& args;
  // Paragraphs of the notes block written before the print notes, by any member's rows.
  std::vector<std::string> FixedNotes;

 private:
  void AddRow(RowMark mark, bool append = false);
  std::string routine_;
  bool ended_ = false;
  std::string format_;
  bool firstRow_ = true;
  std::string rowText_;
};

// Runs the frame of `member` with the rows written by `rows` in the main table. Its first step sets
// ExtraContent; `entry`, when given, runs next, before the document is opened.
void RunDatasheetFrame(DatasheetArgs& args, const DatasheetFamilyMember& member,
                       const std::function<void(DatasheetRun&)>& rows,
                       const std::function<void(DatasheetRun&)>& entry = {});

// Blocks of the frame that a sheet repeats on a later page, each a run of steps.
// The program line: the program name, a blank and the version in capitals.
std::string ProgramLine(LabelDictionary& labels);
// The title block: the title (14 pt) and `programLine` (12 pt), bold and centred, then the font
// back to 10 pt, left-aligned, not bold, and one empty paragraph.
void WriteTitleBlock(DatasheetRun& run, const std::string& title, const std::string& programLine);
// The customer table (customer, reference, date) in its own table group, and one empty paragraph.
void WriteCustomerBlock(DatasheetRun& run);
// Opens the group of the main table (10 pt, not bold) and begins it in `format`.
void OpenMainTable(DatasheetRun& run, const char* format = kMainTableFormat);

// The drawing page: a page break, the page header, the program line and "series : model" centred,
// the drawing picture at 3 cm, 5 cm, 35 % unless exporting, and the end of the document. No
// handler of its own: its errors go to the generator's.
void AddDrawingPage(print::PrintPreview& vp, forms::Image& imaDraw, const std::string& series, const std::string& model,
                    LabelDictionary& labels, vb::Integer exportToWord);
// The drawing file of a model for the print dialog: there is none, always the empty text.
std::string GetDrawingFileName();

// The condenser datasheet of the condenser rating form (application code 8).
void GenerateDoc_CondOutNEW(DatasheetArgs& args);
// The condenser datasheet of the calculated-capacity variant (application code 1): the capacity
// calculated at the entered dew temperature beside the duty asked for.
void GenerateDoc_CondOut(DatasheetArgs& args);
// The flooded-evaporator datasheet (application code 6): refrigerant boiling on the shell side
// around tubes that carry the secondary fluid, rated by the evaporator engine's flooded rating.
// With ExtraContent it adds the engineering rows and a second page that repeats the frame.
void GenerateDoc_FloodedEv(DatasheetArgs& args);
// The oil-heater datasheet (application code 5): a heated fluid in the shell, a single-phase or
// condensing heating fluid in the tubes, in fixed units and mostly fixed English labels.
void GenerateDoc_OilHeater(DatasheetArgs& args);
// The desuperheater datasheet (application code 4). Sets DocResult.DesigOption1 to "R" and lets the
// designation write DesigOption2 and DesigOption3.
void GenerateDoc_DesupOut(DatasheetArgs& args);

// The evaporator sheets: a dry-expansion evaporator (EvaporatorView True) or the same shell used as
// a heat-pump condenser (False), rated by the evaporator engine (slots of EvapRatingOut).
// GenerateDoc_EvapNEW prints the sheet of the evaporator form (codes 7 and 9): the entered dew
// temperature with the flows and pressure drops at the dew temperature found for the duty.
// GenerateDoc_Evap prints the calculated-capacity variant (codes 2 and 3): everything at the entered
// dew temperature, with the capacity reached there. Both write back what the designation writes.
void GenerateDoc_EvapNEW(DatasheetArgs& args);
void GenerateDoc_Evap(DatasheetArgs& args);
// The warning codes both evaporator sheets translate, in their order: the first sixteen of the
// program's evaporator warnings (the sheets keep their own copy; the last five are never printed),
// then the search's warnings that the result counts as warnings (W0560, W0587).
const std::vector<std::string>& EvapDatasheetWarnings();

// The combined sheet of one shell rated twice on the evaporator form, as an evaporator
// (DatasheetArgs.DocResult2) and as a heat-pump condenser (DocResult): the model, one performance
// table with the evaporator section and the heat-pump section side by side in shell-side and
// tube-side columns, the volumes and connections, the warnings of both ratings. GenerateDoc_Evap_HPNEW
// is the sheet of the evaporator form (code 9): the required capacities, with the outlet temperatures,
// flows and pressure drops at the dew temperatures found for them; GenerateDoc_Evap_HP the
// calculated-capacity variant (code 3): the capacities reached at the entered dew temperatures and
// everything at those. Both write back into DocResult what the designation writes (code 9 only).
void GenerateDoc_Evap_HPNEW(DatasheetArgs& args);
void GenerateDoc_Evap_HP(DatasheetArgs& args);
// The warning codes both combined sheets translate, in their order: the first fifteen of the
// program's evaporator warnings, then the searches' warnings that the results count as warnings
// (W0560, W0562, W0587).
const std::vector<std::string>& PrintedWarningCodes();
// A label of the combined sheets' performance table, whose label columns are 5 cm wide where a main
// table's are 7: the language file's compact form of the key's label (under the key followed by
// "_Short") where it has one, else the key's label.
std::string CombinedSheetLabel(LabelDictionary& labels, const std::string& key);

// The dictionary keys each part reads: the frame (titles of the family, table labels, notes, the
// approval texts, the message codes it translates) and each datasheet's rows (labels, pass texts,
// secondary-fluid codes). Both shipped language files hold every one of them.
std::vector<std::string> FrameKeys();
const std::vector<std::string>& CondOutKeys();
const std::vector<std::string>& CondOutCalcKeys();
const std::vector<std::string>& DesupOutKeys();
const std::vector<std::string>& EvapSheetKeys();
const std::vector<std::string>& EvapHPSheetKeys();
const std::vector<std::string>& FloodedEvKeys();
const std::vector<std::string>& OilHeaterKeys();

// Upper case of a text (ASCII letters; labels keep their accented letters).
std::string UpperCase(std::string text);

}  // namespace trelm
