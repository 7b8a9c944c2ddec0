#pragma once
// The batch ("catalogue") input files both batch forms read, and the rules that go with them: the
// reading of a *_IN.csv file as a whole, the derivation of its *_OUT.csv result path, the fields of
// a line, the numbers of the file and the checks a file passes before anything of it is rated.
//
// A batch file is comma-separated text: nine header lines (a free label in field 0, the value in
// field 1) and one data line per duty point after them; fields are split at every "," with nothing
// trimmed or quoted. An empty line, or one of blanks only, among the data lines (as spreadsheets and
// editors leave them, at the end most often) is no duty: it is skipped, and keeps its number. Numbers are written and read with "." as the decimal point whatever the user's
// regional settings, since the "," already separates the fields. Lines are numbered from 1 in every
// message, as an editor shows them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/object.h"
#include "shell/SharedRecords.h"
#include "vb/readfile.h"
#include "vb/types.h"

namespace trelm {

// Header lines of every batch file; the data lines follow them.
inline constexpr int kBatchHeaderLines = 9;
// The longest file a batch form holds (its line index is a 16-bit counter).
inline constexpr int kBatchMaxLines = 32768;
// The largest catalogue file read: its longest lines (a fit's, with every field of a duty point
// given) hold some 600 characters, so that kBatchMaxLines of them take about 20 MB; 64 MB leaves
// room for lines three times as long. A larger file is refused from its size, before it is loaded
// (a file of a gigabyte picked by mistake would take its size in memory and a minute to read).
inline constexpr vb::ReadLimit kBatchFileLimit{64 * vb::kMegabyte, "catalogue file"};
// The value of a field that is not given.
inline constexpr vb::Single kBatchNotGiven = -999;

// ---- Reading ------------------------------------------------------------------------------------

// A batch file read whole, or the reason it was refused, in words that name the file and say what
// to do: a path that is no regular file (a folder, a pipe or a device, which is never opened), a
// file that is not there (a name without a file, or a link to a file that is no longer there), a
// file that cannot be read (its description as the system gives it) or a file longer than
// kBatchMaxLines. A refused file keeps no line.
struct BatchInputFile {
  std::vector<std::string> Lines;  // index 0 = first line of the file
  std::string Refusal;             // empty when the file was read
  bool Read() const { return Refusal.empty(); }
};
// CR LF or LF end a line; a line break at the very end adds no empty line.
BatchInputFile ReadBatchInputFile(const std::filesystem::path& path);

// ---- Paths --------------------------------------------------------------------------------------

// The input file picked in the file dialog: the dialog adds "_IN.csv" to the name in its box, so a
// listed file chosen by a click comes back as "name_IN_IN.csv"; that doubled "_IN" is reduced to
// one unless a file of the doubled name exists and the reduced one does not. Folder names are never
// touched.
std::string BatchInputPath(const std::string& selectedFile);
// The result file beside the input: the file name's "_IN" before its extension replaced by "_OUT",
// in the same folder. A name without "_IN" there gives the input path itself, which a run refuses.
std::string BatchOutputPath(const std::string& inputPath);
// The result file the output box names: a name without a folder (or with a relative one) is taken
// beside the input file, not in the folder the program was started from, and a name without an
// extension gets ".csv". An empty box gives "".
std::string BatchOutputFileFor(const std::string& typed, const std::string& inputPath);
// Why the result file `output` could not be saved under its name, said before anything is rated:
// a name longer than its folder's disk takes (the longest it takes, and for the result of an input
// named as the run names it, the longest input name whose result can be saved). Nothing when the
// name can be saved.
std::optional<std::string> BatchOutputNameRefusal(const std::string& output, const std::string& inputPath);

// What tells a file as it was read from the same file changed, replaced or deleted since: its
// device and file number, size and time of its last change.
struct BatchFileStamp {
  unsigned long long Device = 0, Inode = 0;
  long long Size = 0, ModifiedNs = 0, ChangedNs = 0;
  friend bool operator==(const BatchFileStamp&, const BatchFileStamp&) = default;
};
// The stamp of the file at path (a link followed); nothing when there is none.
std::optional<BatchFileStamp> BatchFileStampOf(const std::string& path);

// True when both name the same file: when both exist, the same file however it is reached (links
// included); otherwise the same absolute, normalised path.
bool IsSameFile(const std::string& a, const std::string& b);

// ---- Fields and numbers -------------------------------------------------------------------------

// True for a line that holds nothing but blanks (spaces, tabs): a data line of that kind is skipped.
bool IsBlankBatchLine(std::string_view line);
// True for line `index` of a file when it is a duty a run rates: a line after the header that is not
// blank. The checks before a run, the runs and whatever reads a file as they do ask this one rule.
bool IsBatchDataLine(const std::vector<std::string>& lines, size_t index);
// A field's text as a message quotes it: in double quotes, and for a field longer than
// kBatchQuotedLength its beginning only, followed by "..." and the field's length, so that a message
// stays short whatever a file holds.
inline constexpr size_t kBatchQuotedLength = 40;
std::string QuotedBatchField(std::string_view text);
// The same without the quotes, as a summary or a message shows a value: a short field as it stands.
std::string ShownBatchField(std::string_view text);
// The longest name a text field of a batch file may give (a model, a series, a configuration, a tube
// material): the catalogue's queries take names of at most this many characters.
inline constexpr int kBatchNameLength = 50;

// Field index of a line (0 = text before the first comma); nullopt when the line has fewer fields.
std::optional<std::string> BatchField(std::string_view line, int index);
int BatchFieldCount(std::string_view line);
// The whole text as a number written with "." (sign, digits, decimals, exponent; nothing else, no
// blanks); nullopt when it is not one.
std::optional<double> ParseBatchNumber(std::string_view text);
// Field index of the line as a Single; the line must have passed the checks (error 13 otherwise).
vb::Single BatchNumber(std::string_view line, int index);
// The not-given tests: the exact test (the Single equals -999) and the rounded one (the value plus
// 999 rounds to 0.00 at two decimals).
inline bool IsNotGivenExact(vb::Single v) { return v == kBatchNotGiven; }
bool IsNotGivenRounded(vb::Single v);

// Sets "." as this thread's decimal separator for the life of the object (numbers written into a
// batch result file), and puts the user's separator back afterwards.
class BatchDecimalPoint {
 public:
  BatchDecimalPoint();
  ~BatchDecimalPoint();
  BatchDecimalPoint(const BatchDecimalPoint&) = delete;
  BatchDecimalPoint& operator=(const BatchDecimalPoint&) = delete;

 private:
  char previous_;
};

// A text as one field of a result line: every line break (CR, LF or both) becomes one blank.
std::string AsOneLine(std::string text);

// ---- Checks before a run ------------------------------------------------------------------------

// What a column of a batch file holds.
struct BatchColumn {
  const char* Meaning;
  bool Numeric;         // a number (a text otherwise: anything goes)
  bool AllowsNotGiven;  // -999 may stand for a value that is not given
  bool Temperature = false;  // degC: never below absolute zero
  int MaxLength = 0;         // a text of at most this many characters (0: any length)
};
// The columns that carry a line's duty and its refrigerant temperature (-1: the layout has no such
// column). A line rates only when it gives one of the ways to its duty: the capacity with the
// secondary fluid's outlet temperature, velocity or flow, or, without the capacity, the outlet
// temperature with the velocity or the flow; and a dew or a mean refrigerant temperature.
struct BatchDutyColumns {
  int Capacity = -1, BrineIn = -1, BrineOut = -1, Velocity = -1, Flow = -1, DewTemp = -1, MeanTemp = -1;
  bool BrineHeated = true;  // the secondary fluid leaves warmer than it enters (a condenser)
  // The liquid's subcooling (K) and the dew temperature it is subcooled from (-1: the line's
  // refrigerant temperature, the mean one when given, else the dew one). The bubble temperature is
  // never above either, so a liquid that this difference puts below absolute zero is refused.
  int Subcooling = -1, LiquidDewTemp = -1;
};
// The fluid columns of a data line and the fluid lists of the application whose codes they may hold
// (the lists the program read at start-up; a concentration within the list's range where the fluid
// needs one).
struct BatchFluidColumns {
  int RefCode = -1, BrineCode = -1, BrineConc = -1;
  const std::vector<FluidListEntry>& (*Refrigerants)() = nullptr;
  const std::vector<FluidListEntry>& (*SecondaryFluids)() = nullptr;
  const char* Application = "";  // named in the messages ("condenser")
  // Whether the application's engine knows the secondary fluid's properties at a temperature (degC;
  // conc NotAvailable for a fluid without concentration), the fluid selected in it first when
  // `select` (a check selects each fluid once for its temperatures in a row); nullptr: not asked; an engine that cannot be asked, or cannot select the fluid, answers true (the run then
  // says what is wrong). A line whose inlet or outlet temperature the fluid has no properties at is
  // refused.
  bool (*SecondaryFluidKnownAt)(com::ObjectPtr& engine, vb::Long code, vb::Single conc, vb::Single t,
                                bool select) = nullptr;
  // The same for the refrigerant's saturation line at a temperature (degC): a line that gives its
  // mean temperature, from which the run searches the dew temperature before any rating, is refused
  // when the line does not hold that temperature.
  bool (*RefrigerantKnownAt)(com::ObjectPtr& engine, vb::Long code, vb::Single t) = nullptr;
};
// The layout of one kind of batch file: the header lines whose field 1 is read (and which of them
// are numbers), and the columns of its data lines.
struct BatchLayout {
  int ValueHeaderLines = 0;               // lines 0 .. ValueHeaderLines - 1 carry a value in field 1
  std::vector<int> NumericHeaderLines;    // of those, the lines whose value is a number
  std::vector<BatchColumn> Columns;
  BatchDutyColumns Duty;
  BatchFluidColumns Fluids;
};
// Every fault of the file against the layout, one text per fault in line order ("Line 14, field 7
// (catalogue pressure drop): "1,2x" is not a number"); empty when the file can be rated. Blank data
// lines are skipped; a file without a data line (nothing, or blank lines only, after its header) is
// refused, as it gives nothing to rate. A text header value (a name the catalogue is searched by) longer than
// kBatchNameLength, and a text column's field longer than its MaxLength, are refused. A line whose
// fields are numbers where they must be is checked further for its duty, its refrigerant
// temperature and its fluids: a line that gives no duty, no refrigerant temperature, a fluid the
// application does not know or a concentration outside its fluid's range is refused as well.
// The secondary fluid's temperatures are asked of engine when one is given (each fluid and
// temperature once).
std::vector<std::string> CheckBatchInput(const std::vector<std::string>& lines, const BatchLayout& layout,
                                         com::ObjectPtr* engine = nullptr);

// Whether an engine's refrigerant (selected on `side`, the engine's own numbering) has a saturation
// pressure at t (degC): both engines answer CalculateTPref alike. An engine that cannot be asked, or
// cannot select the fluid, answers true (the run then says what is wrong).
bool EngineRefrigerantKnownAt(com::ObjectPtr& engine, vb::Integer side, vb::Long code, vb::Single t);
// Whether an engine knows its secondary fluid's properties at t (degC), the fluid selected on `side`
// first when `select`; `sideArgument`: the engine's CalculateBrineProperties takes the side as well
// (the evaporator engine's does, the condenser engine's does not). Answers as above.
bool EngineSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Integer side, bool sideArgument, vb::Long code,
                                 vb::Single conc, vb::Single t, bool select);

}  // namespace trelm
