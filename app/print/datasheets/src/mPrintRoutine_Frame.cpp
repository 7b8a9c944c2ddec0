// The datasheet generator frame, its step runner, the family table and the drawing page.
#include "mPrintRoutine_Frame.h"

#include <QString>

#include <ctime>
#include <map>

#include "forms/controls.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "print/document.h"
#include "print/print_preview.h"
#include "vb/error.h"

namespace trelm {

namespace {

DatasheetClock& Clock() {
  static DatasheetClock clock;
  return clock;
}

const std::vector<std::string>* CondenserWarnings() { return &ProgramGlobals.CondenserWarnings; }
const std::vector<std::string>* DesuperheaterWarnings() { return &ProgramGlobals.DesuperheaterWarnings; }
const std::vector<std::string>* EvaporatorSheetWarnings() { return &EvapDatasheetWarnings(); }
const std::vector<std::string>* CombinedSheetWarnings() { return &PrintedWarningCodes(); }

// The general data table of the combined sheets: indent, label, value, unit.
constexpr const char* kCombinedGeneralTableFormat = "<+1.5cm|<+7.17 cm|<+4.75 cm|<+4.25 cm";
// The oil heater's main table: the main table's widths with half a centimetre of the value column
// given to the label.
constexpr const char* kOilHeaterTableFormat = "<+1.5cm|<+7.5 cm|<+4.5 cm|<+3 cm";

// The family of generators: what each one's frame has of its own. Later datasheets add their rows.
const std::vector<DatasheetFamilyMember>& Family() {
  static const std::vector<DatasheetFamilyMember> family = {
      {"GenerateDoc_CondOutNEW", "CondOut", "", &CondenserWarnings, true, "GenerateDoc_CondOut"},
      {"GenerateDoc_CondOut", "CondOut", "", &CondenserWarnings, true, "GenerateDoc_CondOut"},
      // The desuperheater's own warning list: the condenser's list holds codes its rating never
      // gives and lacks those it does (W0040 to W0042).
      {"GenerateDoc_DesupOut", "DesupOut", "", &DesuperheaterWarnings, false, "GenerateDoc_DesupOut"},
      {"GenerateDoc_Evap", "Evap", "", &EvaporatorSheetWarnings, false, "GenerateDoc_Evap", "CondIn"},
      {"GenerateDoc_EvapNEW", "Evap", "", &EvaporatorSheetWarnings, true, "GenerateDoc_Evap", "CondIn"},
      // Both combined sheets report under one routine text.
      {"GenerateDoc_Evap_HPNEW", "EvapAndHP", "", &CombinedSheetWarnings, true, "GenerateDoc_Evap_HP", "",
       kCombinedGeneralTableFormat, true},
      {"GenerateDoc_Evap_HP", "EvapAndHP", "", &CombinedSheetWarnings, false, "GenerateDoc_Evap_HP", "",
       kCombinedGeneralTableFormat, true},
      // The flooded rating's warnings are not printed; the sheet shows the circuit notes of its
      // two-circuit model.
      {"GenerateDoc_FloodedEv", "FloodedEvap", "", nullptr, false, "GenerateDoc_FloodedEv", "", nullptr, false, true, true},
      // The oil heater's title is the same in every language; its labels are longer than its
      // values, and a pressure drop's label says when the drop is negative.
      {"GenerateDoc_OilHeater", "", "OIL HEATER", nullptr, false, "GenerateDoc_OilHeater", "", kOilHeaterTableFormat, false,
       false, false, true},
  };
  return family;
}

constexpr const char* kFontName = "Arial";
constexpr const char* kHighPressureVersion = "W0045";
constexpr const char* kHighTemperatureVersion = "W0046";

bool Contains(const std::string& text, const std::string& code) { return text.find(code) != std::string::npos; }

// The text format of the page numbers: the page header's italic, 8 points, not bold.
print::TextFormat PageNumberFormat() {
  print::TextFormat f;
  f.FontName = kFontName;
  f.Size = 8;
  f.Italic = true;
  return f;
}
// The text format of the continuation heading: the title's bold, centred, in the table's size.
print::TextFormat ContinuationFormat() {
  print::TextFormat f;
  f.FontName = kFontName;
  f.Size = 10;
  f.Bold = true;
  f.Alignment = 1;
  return f;
}

// The model as the sheet prints it: the value of the first table row whose label begins with the
// label of "Model" ("Model", "Model / Configuration"); the record's model when no row has it.
std::string PrintedModel(const print::Document& d, LabelDictionary& labels, const ModelResult& r) {
  const std::string& label = labels.Item("Model");
  if (!label.empty())
    for (const print::Table& t : d.Tables)
      for (const print::TableRow& row : t.Rows)
        if (row.Cells.size() > 2 && row.Cells[1].Text.rfind(label, 0) == 0 && !row.Cells[2].Text.empty())
          return row.Cells[2].Text;
  return r.Model;
}

// The message texts of the record, in index order (none when the list is not allocated).
std::vector<std::string> MessageTexts(const ModelResult& r) {
  std::vector<std::string> texts;
  if (!r.Messages.IsAllocated()) return texts;
  for (vb::Long i = r.Messages.LBound(); i <= r.Messages.UBound(); ++i) texts.push_back(r.Messages(i));
  return texts;
}

// The warnings of one record, each line after `prefix`: those of the codes in `codes` found in its
// messages (message order, then list order) or, after an engine error, its stored texts unchanged.
void WarningLines(DatasheetRun& run, const ModelResult& r, const std::vector<std::string>& entries,
                  const std::vector<std::string>& codes, const std::string& prefix) {
  DatasheetArgs& a = run.args;
  const std::vector<std::string> texts = MessageTexts(r);
  if (r.ErrLevel == ErrLevel::Warning) {
    for (const std::string& text : texts)
      for (const std::string& code : codes)
        if (Contains(text, code))
          run.Step([&] { a.vp.VpDefaultText(prefix + GetTranslatedMessage(entries, a.Labels.Items(), code)); });
  } else if (r.EngineErr > 0) {
    for (const std::string& text : texts) run.Step([&] { a.vp.VpDefaultText(prefix + text); });
  }
}

// The message step: version warnings of the printed record (any of its messages), then the warnings
// of the member's list: of the printed record or, for the sheets of two ratings, of the evaporator
// ("[E] ") and then of the heat pump ("[HP] ").
void MessageStep(DatasheetRun& run, const DatasheetFamilyMember& member, const std::vector<std::string>& entries) {
  DatasheetArgs& a = run.args;
  const ModelResult& r = a.DocResult;
  const auto translated = [&](const std::string& code) {
    run.Step([&] { a.vp.VpDefaultText(GetTranslatedMessage(entries, a.Labels.Items(), code)); });
  };
  if (member.VersionWarnings) {
    for (const std::string& text : MessageTexts(r)) {
      if (Contains(text, kHighPressureVersion)) {
        translated(kHighPressureVersion);
        break;
      }
      if (Contains(text, kHighTemperatureVersion)) translated(kHighTemperatureVersion);
    }
  }
  const std::vector<std::string>& codes = *member.WarningCodes();
  if (!member.BothRatings) {
    WarningLines(run, r, entries, codes, "");
    return;
  }
  run.Step([&] {
    if (a.DocResult2 == nullptr) vb::Raise(vb::err::InvalidCall, "The combined sheet has no evaporator record");
    WarningLines(run, *a.DocResult2, SplitText(a.DocResult2->MsgCodes, "/"), codes, "[E] ");
  });
  WarningLines(run, r, entries, codes, "[HP] ");
}

}  // namespace

std::vector<std::string> FrameKeys() {
  return [] {
    std::vector<std::string> k = {"CondOut", "DesupOut", "Evap", "CondIn", "EvapAndHP", "FloodedEvap", "PedExempt",
                                  "AsmeNA", "Notes", "Customer", "Reference", "Date", "Model", "PageOf",
                                  kHighPressureVersion, kHighTemperatureVersion};
    for (const auto* list : {&ProgramGlobals.CondenserWarnings, &ProgramGlobals.DesuperheaterWarnings,
                             &ProgramGlobals.EvaporatorWarnings})
      k.insert(k.end(), list->begin(), list->end());
    return k;
  }();
}

std::string UpperCase(std::string text) { return QString::fromStdString(text).toUpper().toStdString(); }

// The evaporator's warnings, then those of its search for the duty's evaporating temperature that the
// result counts as warnings too: met at more than one temperature (W0560), ended where the liquid
// before the valve stops flashing (W0587).
const std::vector<std::string>& EvapDatasheetWarnings() {
  static const std::vector<std::string> codes = {"W0508", "W0510", "W0535", "W0536", "W0537", "W0538",
                                                 "W0539", "W0542", "W0543", "W0544", "W0545", "W0546",
                                                 "W0555", "W0556", "W0017", "W0572", "W0560", "W0587"};
  return codes;
}

const DatasheetFamilyMember& FamilyMember(const std::string& generator) {
  for (const DatasheetFamilyMember& m : Family())
    if (m.Generator == generator) return m;
  vb::Raise(vb::err::InvalidCall, "No datasheet generator " + generator);
}

void SetDatasheetClock(DatasheetClock clock) { Clock() = std::move(clock); }

std::string DatasheetDate() {
  const auto now = Clock() ? Clock()() : std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &local);
  return buf;
}

// ---- The step runner

void DatasheetRun::Step(const std::function<void()>& step) {
  if (ended_) return;
  try {
    step();
  } catch (const vb::Error& e) {
    if (e.Number() == vb::err::TypeMismatch) {
      ShowProgramMessage(msgkind::Critical, "Attention: type mismatch", "Warning!", "", "", "", routine_);
    } else {
      ShowProgramMessage(msgkind::Critical, std::to_string(e.Number()) + " - " + e.Description(), "ERROR", "", "", "",
                         routine_);
      ended_ = true;
    }
  }
}

void DatasheetRun::BeginTable(const std::string& format) {
  format_ = format;
  firstRow_ = true;
}

void DatasheetRun::AddRow(RowMark mark, bool append) {
  Step([&] {
    if (firstRow_ && !append) args.vp.VpTableText(format_, "", rowText_);
    else args.vp.VpTableText(format_, "", rowText_, std::nullopt, std::nullopt, true);
    if (!append) firstRow_ = false;
  });
  if (mark == RowMark::None) return;
  Step([&] { args.vp.VpCellProperty(25, static_cast<vb::Long>(args.vp.VpCellProperty(1))) = true; });
  if (mark == RowMark::Heading)
    Step([&] { args.vp.VpCellProperty(26, static_cast<vb::Long>(args.vp.VpCellProperty(1))) = true; });
}

void DatasheetRun::Row(const std::function<std::vector<std::string>()>& cells, RowMark mark) {
  Step([&] { rowText_ = JoinTableRow(cells()); });
  AddRow(mark);
}

void DatasheetRun::TextRow(const std::string& label, const std::function<std::vector<std::string>()>& cells,
                           RowMark mark) {
  Row(
      [&] {
        std::vector<std::string> row = {"", label};
        for (std::string& c : cells()) row.push_back(std::move(c));
        return row;
      },
      mark);
}

void DatasheetRun::LabelRow(const std::string& key, const std::function<std::vector<std::string>()>& cells,
                            RowMark mark) {
  TextRow(args.Labels.Item(key), cells, mark);
}

void DatasheetRun::LabelPairRow(const std::string& key1, const std::string& key2,
                                const std::function<std::vector<std::string>()>& cells, RowMark mark) {
  TextRow(args.Labels.Item(key1) + " / " + args.Labels.Item(key2), cells, mark);
}

void DatasheetRun::BlankRow() {
  Step([&] { rowText_ = " "; });
  AddRow(RowMark::None, true);
}

void DatasheetRun::NextTable(const std::string& format, vb::Single size) {
  Step([&] { args.vp.VpTableGroupClose(); });
  Step([&] { AddEmptyParagraphs(args.vp, 1); });
  Step([&] { args.vp.VpFontProperties().SetSize(size); });
  Step([&] { args.vp.VpFontProperties().SetBold(false); });
  Step([&] { args.vp.VpTableGroupOpen(); });
  Step([&] { args.vp.VpTableOption(0); });
  BeginTable(format);
}

namespace {
template <typename Value>
void SetCellsOfLastRow(DatasheetRun& run, vb::Long setting, std::optional<vb::Long> firstColumn,
                       std::optional<vb::Long> lastColumn, bool lastRowNamed, Value value) {
  run.Step([&] {
    print::PrintPreview& vp = run.args.vp;
    const auto row = static_cast<vb::Long>(vp.VpCellProperty(1));
    const std::optional<vb::Long> lastRow =
        lastRowNamed ? std::optional<vb::Long>(static_cast<vb::Long>(vp.VpCellProperty(1))) : std::nullopt;
    vp.VpCellProperty(setting, row, firstColumn, lastRow, lastColumn) = value;
  });
}
}  // namespace

void DatasheetRun::SetCells(vb::Long setting, std::optional<vb::Long> firstColumn, std::optional<vb::Long> lastColumn,
                            bool lastRowNamed, vb::Long value) {
  SetCellsOfLastRow(*this, setting, firstColumn, lastColumn, lastRowNamed, value);
}

void DatasheetRun::SetCells(vb::Long setting, std::optional<vb::Long> firstColumn, std::optional<vb::Long> lastColumn,
                            bool lastRowNamed, bool value) {
  SetCellsOfLastRow(*this, setting, firstColumn, lastColumn, lastRowNamed, value);
}

void DatasheetRun::Heading(const std::string& key) {
  Row([&] { return std::vector<std::string>{"", UpperCase(args.Labels.Item(key))}; }, RowMark::Heading);
}

// ---- The frame

std::string ProgramLine(LabelDictionary& labels) {
  return labels.Item("PgmName") + " " + UpperCase(labels.Item("PgmVersion"));
}

void WriteTitleBlock(DatasheetRun& run, const std::string& title, const std::string& programLine) {
  print::PrintPreview& vp = run.args.vp;
  run.Step([&] { vp.VpFontProperties().SetBold(true); });
  run.Step([&] { vp.VpFontProperties().SetSize(14); });
  run.Step([&] { vp.VpFontProperties().SetItalic(false); });
  run.Step([&] { vp.VpAlignment(1); });
  run.Step([&] { vp.VpDefaultText(title); });
  run.Step([&] { vp.VpFontProperties().SetSize(12); });
  run.Step([&] { vp.VpDefaultText(programLine); });
  run.Step([&] { vp.VpFontProperties().SetSize(10); });
  run.Step([&] { vp.VpAlignment(0); });
  run.Step([&] { vp.VpFontProperties().SetBold(false); });
  run.Step([&] { AddEmptyParagraphs(vp, 1); });
}

void WriteCustomerBlock(DatasheetRun& run) {
  print::PrintPreview& vp = run.args.vp;
  LabelDictionary& labels = run.args.Labels;
  run.Step([&] { vp.VpTableGroupOpen(); });
  run.Step([&] { vp.VpTableOption(0); });
  run.BeginTable(kCustomerTableFormat);
  run.Row([&] { return std::vector<std::string>{labels.Item("Customer"), labels.Item("CustomerName")}; });
  run.Row([&] { return std::vector<std::string>{labels.Item("Reference"), labels.Item("CustomerReference")}; });
  run.Row([&] { return std::vector<std::string>{labels.Item("Date"), DatasheetDate()}; });
  run.Step([&] { vp.VpTableGroupClose(); });
  run.Step([&] { AddEmptyParagraphs(vp, 1); });
}

void OpenMainTable(DatasheetRun& run, const char* format) {
  print::PrintPreview& vp = run.args.vp;
  run.Step([&] { vp.VpFontProperties().SetSize(10); });
  run.Step([&] { vp.VpFontProperties().SetBold(false); });
  run.Step([&] { vp.VpTableGroupOpen(); });
  run.Step([&] { vp.VpTableOption(0); });
  run.BeginTable(format);
}

void RunDatasheetFrame(DatasheetArgs& a, const DatasheetFamilyMember& member,
                       const std::function<void(DatasheetRun&)>& rows, const std::function<void(DatasheetRun&)>& entry) {
  DatasheetRun run(a, member.Routine);
  print::PrintPreview& vp = a.vp;
  LabelDictionary& labels = a.Labels;
  run.Step([&] {
    ExtraContent = false;
    ExtraContent = ProgramGlobals.DeveloperMode && ProgramGlobals.RDVersion;
  });
  if (entry) entry(run);
  std::vector<std::string> entries;
  run.Step([&] { entries = SplitText(a.DocResult.MsgCodes, "/"); });
  run.Step([&] { vp.VpFontProperties().SetName(kFontName); });
  run.Step([&] { vp.VpFontProperties().SetSize(10); });
  run.Step([&] { vp.VpOpenDocument(); });
  run.Step([&] { FillHeader(vp, labels, a.ExportToWord); });
  // A sheet longer than its page goes on under the same header, and numbers its pages.
  run.Step([&] { vp.MarkPageHeader(); });
  run.Step([&] { vp.SetPageNumbers(labels.Item("PageOf"), PageNumberFormat()); });
  if (member.LeadingSpacer) {
    run.Step([&] { vp.VpTableOption(0); });
    run.BeginTable("");
    run.BlankRow();
  }
  const std::string& titleKey =
      !member.HeatPumpTitleKey.empty() && !a.EvaporatorView ? member.HeatPumpTitleKey : member.TitleKey;
  const std::string title = titleKey.empty() ? member.FixedTitle : labels.Item(titleKey);
  WriteTitleBlock(run, title, ProgramLine(labels));
  WriteCustomerBlock(run);
  OpenMainTable(run, member.TableFormat != nullptr ? member.TableFormat : kMainTableFormat);
  rows(run);
  run.Step([&] { vp.VpTableGroupClose(); });
  // A page the sheet runs over to says, below the page header, which sheet and model it goes on.
  run.Step([&] {
    vp.SetContinuationHeading(title + " - " + PrintedModel(vp.Model(), labels, a.DocResult), ContinuationFormat());
  });
  if (!member.CompactNotes) run.Step([&] { AddEmptyParagraphs(vp, 1); });
  if (member.WarningCodes != nullptr && !run.Ended()) MessageStep(run, member, entries);
  // Notes.
  run.Step([&] { AddEmptyParagraphs(vp, 1); });
  run.Step([&] { vp.VpFontProperties().SetBold(true); });
  run.Step([&] { vp.VpFontProperties().SetSize(10); });
  run.Step([&] { vp.VpAlignment(0); });
  run.Step([&] { vp.VpDefaultText(UpperCase(labels.Item("Notes"))); });
  run.Step([&] { vp.VpFontProperties().SetBold(false); });
  // The run's own notes; the members with a fixed note block close it with an empty paragraph.
  for (const std::string& note : run.FixedNotes) run.Step([&] { vp.VpDefaultText(note); });
  if (member.FixedNoteBlock) run.Step([&] { vp.VpDefaultText(""); });
  const com::Array<std::string>& notes = a.DocResult.SpareList;
  if (notes.IsAllocated())
    for (vb::Long i = notes.LBound(); i <= notes.UBound(); ++i)
      if (!notes(i).empty()) run.Step([&] { vp.VpDefaultText(notes(i)); });
  run.Step([&] { ProgramGlobals.DocumentPageCount = static_cast<vb::Integer>(vp.VpPageTotal()); });
  if (a.AddDrawing == 0) {
    run.Step([&] { vp.VpCloseDocument(); });
    return;
  }
  run.Step([&] { AddDrawingPage(vp, a.imaDraw, a.DocResult.Series, a.DocResult.Model, labels, a.ExportToWord); });
  run.Step([&] { ProgramGlobals.DocumentPageCount = static_cast<vb::Integer>(vp.VpPageTotal()); });
}

// ---- The drawing page

void AddDrawingPage(print::PrintPreview& vp, forms::Image& imaDraw, const std::string& series, const std::string& model,
                    LabelDictionary& labels, vb::Integer exportToWord) {
  vp.VpPageBreak();
  FillHeader(vp, labels, exportToWord);
  vp.VpAlignment(1);
  vp.VpFontProperties().SetItalic(false).SetSize(12).SetBold(true);
  vp.VpDefaultText(UpperCase(labels.Item("PgmName")) + " " + UpperCase(labels.Item("PgmVersion")));
  WriteParagraph(vp, series + " : " + model, 0, kFontName, true, false, false, 10);
  if (exportToWord == 0) vp.VpPicture(imaDraw, "3 cm", "5 cm", "35%", "35%");
  vp.VpCloseDocument();
}

std::string GetDrawingFileName() { return ""; }

}  // namespace trelm
