// The shared part of the catalogue forms: layout of the common controls, file selection, mode
// options, tolerance boxes, keys, the engine at load and the checks before a run.
#include "BatchForm.h"

#include <algorithm>
#include <chrono>

#include "FSaveOpen.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kWarning = "Warning!";
constexpr vb::Long kCounterColour = 0xE0E0E0;
// The fitting tolerances (percent): the default, the smallest and the largest accepted.
constexpr vb::Single kDefaultTolerance = 0.1f;
constexpr double kMinTolQ = 0.05, kMinTolDP = 0.01, kMaxTolerance = 5;
// The report's first line when the file is refused at Calculate.
constexpr const char* kNothingRated = "The input file cannot be rated; nothing has been calculated or written:";
}  // namespace

BatchForm::BatchForm(std::string name) : Form(std::move(name)) {
  KeyPreview = true;
  LayOut();
  WireEvents();
}

BatchForm::~BatchForm() = default;

std::string BatchForm::ProgramFolder() {
  std::string p = ProgramGlobals.AppPath;
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

void BatchForm::LayOut() {
  constexpr double boxH = 300;
  cmdSelect.SetCaption("Select input file");
  cmdSelect.Move(120, 100, 2000, 375);
  txtGen.Move(120, 560, 5400, 1500);
  txtGen.SetLocked(true);

  Frame1.Move(5700, 40, 3450, 2020);
  optCalculate.SetCaption("Find new corr. factors");
  optCalculate.Move(150, 260, 3000, 300);
  optInclude.SetCaption("Include old corr. factors");
  optInclude.Move(150, 600, 3000, 300);
  frmOCFOptions.Move(420, 960, 2850, 950);
  optRating.SetCaption("Rating");
  optRating.Move(150, 230, 2500, 300);
  optMatchInp.SetCaption("Match input temp.");
  optMatchInp.Move(150, 560, 2500, 300);

  Label1.SetCaption("Output file");
  Label1.Move(120, 2200, 1000, boxH);
  txtFileOut.Move(1150, 2170, 4370, boxH);
  Label2.SetCaption("Tolerance on capacity (%)");
  Label2.Move(5700, 2200, 2400, boxH);
  txtTolQ.Move(8150, 2170, 1000, boxH);
  Label3.SetCaption("Tolerance on brine DP (%)");
  Label3.Move(5700, 2580, 2400, boxH);
  txtTolDP.Move(8150, 2550, 1000, boxH);
  for (forms::TextBox* b : {&txtTolQ, &txtTolDP}) b->SetAlignment(1);

  labCounter.Move(120, 2580, 5400, boxH);
  labCounter.SetBackColor(kCounterColour);
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(5700, 3000, 3450, 500);
  cmdClose.SetCaption("Close");
  cmdClose.Move(5700, 3650, 3450, 375);
  txtReport.Move(120, 3000, 5400, 1200);
  txtReport.SetLocked(true);
  txtSummaryRef.Move(120, 4300, 4450, 700);
  txtSummaryBrine.Move(4700, 4300, 4450, 700);
  for (forms::MultiLineTextBox* b : {&txtSummaryRef, &txtSummaryBrine}) b->SetLocked(true);
}

std::vector<forms::Control*> BatchForm::ControlsBelowReport() { return {&txtSummaryRef, &txtSummaryBrine}; }

std::vector<forms::Control*> BatchForm::ControlsRightOfReport() {
  return {&Frame1, &Label2, &txtTolQ, &Label3, &txtTolDP, &cmdCalculate, &cmdClose};
}

void BatchForm::Form_Resize() {
  if (!reportLayout_) {
    ReportLayout l;
    l.ReportHeight = txtReport.Height();
    for (forms::Control* c : ControlsBelowReport()) {
      l.Below.emplace_back(c, c->Top());
      l.Bottom = std::max(l.Bottom, c->Top() + c->Height());
    }
    const auto across = [&l](forms::Control& c, double move, double widen) {
      l.Across.push_back({&c, c.Left(), c.Width(), move, widen});
      l.RightEdge = std::max(l.RightEdge, c.Left() + c.Width());
    };
    // The report's column widens, the controls right of it move, the two summary boxes under both
    // share the width.
    for (forms::Control* c : {static_cast<forms::Control*>(&txtGen), static_cast<forms::Control*>(&txtFileOut),
                              static_cast<forms::Control*>(&labCounter), static_cast<forms::Control*>(&txtReport)})
      across(*c, 0, 1);
    for (forms::Control* c : ControlsRightOfReport()) across(*c, 1, 0);
    across(txtSummaryRef, 0, 0.5);
    across(txtSummaryBrine, 0.5, 0.5);
    reportLayout_ = std::move(l);
  }
  // The window's edges keep the layout's left margin below the lowest control and right of the
  // rightmost one.
  const double margin = txtReport.Left();
  const double grow = std::max(0.0, ScaleHeight() - margin - reportLayout_->Bottom);
  for (const auto& [control, top] : reportLayout_->Below) control->SetTop(top + grow);
  txtReport.SetHeight(reportLayout_->ReportHeight + grow);
  const double free = std::max(0.0, ScaleWidth() - margin - reportLayout_->RightEdge);
  for (const HorizontalPlace& p : reportLayout_->Across)
    p.Control->Move(p.Left + p.MoveShare * free, p.Control->Top(), p.Width + p.WidenShare * free, p.Control->Height());
}

void BatchForm::WireEvents() {
  cmdSelect.Click = [this] { cmdSelect_Click(); };
  cmdClose.Click = [this] { Unload(); };
  optCalculate.Click = [this] { optCalculate_Click(); };
  optInclude.Click = [this] { optInclude_Click(); };
  const std::pair<forms::TextBox*, double> tolerances[] = {{&txtTolQ, kMinTolQ}, {&txtTolDP, kMinTolDP}};
  for (const auto& [box, minimum] : tolerances) {
    forms::TextBox* b = box;
    const double min = minimum;
    b->GotFocus = [b] { SelectAllText(*b); };
    b->LostFocus = [this] { txtReport.SetText(""); };
    b->Validate = [this, b, min](bool& cancel) { ValidateTolerance(*b, min, cancel); };
  }
}

void BatchForm::LoadWindow(double width, double height, const BatchEngineClass& engineClass) {
  SetFormFontName(*this, "Arial");
  Move(Left(), Top(), width, height);
  ScaleFormToScreen(*this, "");
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // a program folder without the icon keeps the window's default one
  }
  try {
    Engine = CreateBatchEngine(ProgramFolder(), engineClass, lngErr, sErrMsg);
    if (lngErr > 0)
      ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
  } catch (const vb::Error& e) {
    // The window opens without an engine: Calculate says so.
    Engine.reset();
    ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(e.Number()) + kCrLf + e.Description(), "Error", Name());
  }
}

void BatchForm::ResetOptions() {
  optCalculate.SetValue(true);
  optCalculate_Click();  // also when it was selected already
  frmOCFOptions.SetVisible(false);
  for (forms::MultiLineTextBox* b : {&txtSummaryRef, &txtSummaryBrine, &txtGen, &txtReport}) b->SetText("");
  txtFileOut.SetText("");
  labCounter.SetCaption("");
}

// ---- File selection -----------------------------------------------------------------------------

void BatchForm::cmdSelect_Click() {
  SaveOpenParams.SaveMode = 0;
  SaveOpenParams.FilePattern = "*_IN.csv";
  SaveOpenParams.FileTypeText = "Comma Sep. Value (*_IN.CSV)";
  SaveOpenParams.StartFolder = StripTrailingBackslash(LastFolder);
  if (ShowSaveOpenDialog().empty()) return;
  LastFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
  ChooseInputFile(BatchInputPath(SaveOpenParams.SelectedFile));
}

void BatchForm::ClearSummaryBoxes() {
  for (forms::MultiLineTextBox* b : {&txtGen, &txtSummaryRef, &txtSummaryBrine}) b->SetText("");
}

void BatchForm::ForgetInputFile() {
  InputLines.clear();
  InputFilePath.clear();
  OutputFilePath.clear();
  ClearSummaryBoxes();
  txtFileOut.SetText("");
}

void BatchForm::ChooseInputFile(const std::string& path) {
  BatchInputFile file = ReadBatchInputFile(path);
  txtReport.SetText("");
  if (!file.Read()) {
    ForgetInputFile();
    ShowProgramMessage(msgkind::Notice, file.Refusal, kWarning);
    return;
  }
  InputFilePath = path;
  InputLines = std::move(file.Lines);
  ShowFileSummary();
  OutputFilePath = BatchOutputPath(InputFilePath);
  txtFileOut.SetText(OutputFilePath);
}

bool BatchForm::ReadChosenFileAgain() {
  // Taken before the reading: a change while it reads shows as a change too.
  inputStamp_ = BatchFileStampOf(InputFilePath);
  BatchInputFile file = ReadBatchInputFile(InputFilePath);
  // The summary shows the file as it is read now; the output file stays as the window shows it.
  const std::string output = txtFileOut.Text();
  // A file that cannot be read now leaves no line: its summary names it and shows nothing of it.
  InputLines = std::move(file.Lines);
  ShowFileSummary();
  txtFileOut.SetText(output);
  if (file.Read()) return true;
  txtReport.SetText(kNothingRated + std::string(kCrLf) + file.Refusal);
  return false;
}

std::string BatchForm::HeaderValue(int n) const {
  return n < static_cast<int>(InputLines.size()) ? ShownBatchField(BatchField(InputLines[n], 1).value_or(""))
                                                  : std::string();
}

// ---- Mode options and tolerances ----------------------------------------------------------------

void BatchForm::optCalculate_Click() {
  for (forms::TextBox* b : {&txtTolQ, &txtTolDP}) {
    b->SetText(vb::CStr(kDefaultTolerance));
    b->SetEnabled(true);
    b->SetBackColor(forms::color::WindowBackground);
  }
  txtReport.SetText("");
  frmOCFOptions.SetVisible(false);
}

void BatchForm::optInclude_Click() {
  for (forms::TextBox* b : {&txtTolQ, &txtTolDP}) {
    b->SetText("");
    b->SetBackColor(forms::color::ButtonFace);
    b->SetEnabled(false);
  }
  txtReport.SetText("");
  frmOCFOptions.SetVisible(true);
  optRating.SetValue(true);
}

void BatchForm::ValidateTolerance(forms::TextBox& box, double minimum, bool& cancel) {
  if (CheckTextBoxValue(box, "numeric", "single", std::nullopt, minimum, "L", kMaxTolerance, "L")) return;
  cancel = true;
  SelectAllText(box);
}

void BatchForm::Form_KeyDown(vb::Integer& keyCode, vb::Integer) { ArrowKeyMovesFromTextBox(*this, keyCode); }

void BatchForm::Form_KeyPress(vb::Integer& keyAscii) { KeyPressNextField(keyAscii); }

// ---- Before and after a run ---------------------------------------------------------------------

BatchMode BatchForm::ReadMode() const {
  return optCalculate.Value() ? BatchMode::Fitting : optMatchInp.Value() ? BatchMode::MatchInput : BatchMode::Rating;
}

std::optional<vb::Single> BatchForm::ReadTolerance(const forms::TextBox& box) {
  // The boxes hold the user's regional notation.
  try {
    return vb::CSng(vb::CDbl(box.Text()));
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

void BatchForm::DefaultEmptyTolerances() {
  for (forms::TextBox* b : {&txtTolQ, &txtTolDP})
    if (b->Text().empty()) b->SetText(vb::CStr(kDefaultTolerance));
}

bool BatchForm::ReadyToRun(const BatchLayout& layout, const std::string& engineText) {
  if (InputFilePath.empty()) {
    txtReport.SetText("No input file has been chosen: select an input file (*_IN.csv) first.");
    return false;
  }
  if (!Engine) {
    txtReport.SetText("The " + engineText + " could not be created when the window opened: nothing can be rated.");
    return false;
  }
  if (!ReadChosenFileAgain()) return false;
  // A bare name in the box goes beside the input, never into the folder the program started in.
  const std::string typed = txtFileOut.Text();
  const std::string output = BatchOutputFileFor(typed, InputFilePath);
  outputTyped_.reset();
  if (output != typed) {
    outputTyped_ = typed;
    txtFileOut.SetText(output);
  }
  if (output.empty() || IsSameFile(output, InputFilePath)) {
    const std::string text = output.empty()
                                 ? "No output file is given: select the input file again to have its output file " +
                                       BatchOutputPath(InputFilePath) + ", or give another output file."
                                 : "The result file would replace the input file " + InputFilePath +
                                       ". Choose an input file whose name ends in _IN.csv, or give another output file.";
    txtReport.SetText(text);
    ShowProgramMessage(msgkind::Notice, text, kWarning);
    return false;
  }
  if (const std::optional<std::string> refusal = BatchOutputNameRefusal(output, InputFilePath)) {
    txtReport.SetText(*refusal);
    ShowProgramMessage(msgkind::Notice, *refusal, kWarning);
    return false;
  }
  const std::vector<std::string> faults = CheckBatchInput(InputLines, layout, &Engine);
  if (faults.empty()) return true;
  std::string text = kNothingRated;
  for (const std::string& f : faults) text += kCrLf + f;
  txtReport.SetText(text);
  return false;
}

namespace {
constexpr const char* kReportHeading = "Calculation Report:";
}  // namespace

BatchEvents BatchForm::ProgressEvents(const std::string& warningText) {
  using Clock = std::chrono::steady_clock;
  BatchEvents events;
  auto report = std::make_shared<ReportSoFar>();
  report->WarningText = warningText;
  reportSoFar_ = report;
  events.MergedResult = [report](const ModelResult& r) {
    if (!report->Own) return;
    if (const std::optional<std::string> line = BatchReportLine(r, report->WarningText)) report->Pending += *line;
  };
  // What the box gets here it would get once the run has ended: the lines come in the same order.
  // Each addition costs this thread the box's new layout (about 0.1 ms, and 0.5 ms for the first,
  // which fills its view): the first lines go in as soon as the thread is free, while the workers
  // rate, and later ones at most every kCounterRepaintMs, so that a short run adds the rest once at
  // its end and a long one shows its report growing.
  events.Waiting = [this, report, last = Clock::time_point()]() mutable {
    if (!report->Own || report->Pending.empty()) return false;
    const Clock::time_point now = Clock::now();
    if (!report->Shown.empty() && now - last < std::chrono::milliseconds(kCounterRepaintMs)) return false;
    last = now;
    std::string add = report->Shown.empty() ? std::string(kReportHeading) + kCrLf : std::string();
    add += report->Pending;
    report->Pending.clear();
    txtReport.AppendText(add);
    report->Shown += add;
    return true;
  };
  // The last merged model; the counter shows it when it is next repainted (the caption is emptied
  // when the run ends, so a caption set between repaints would never be seen).
  auto merged = std::make_shared<std::string>();
  events.Merged = [merged](const std::string& model) { *merged = model; };
  // The first repaint comes kCounterRepaintMs after the start: a shorter run shows no counter.
  events.MergedBatch = [this, merged, last = Clock::now()]() mutable {
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(kCounterRepaintMs)) return;
    labCounter.SetCaption(*merged);
    labCounter.Refresh();
    last = now;
  };
  events.FatalResult = [this, report](const std::string& text) {
    report->Own = false;
    txtReport.SetText(text);
  };
  return events;
}

void BatchForm::Calculate(const BatchLayout& layout, const std::string& engineText,
                          const BatchEngineClass& engineClass, const RunSteps& steps) {
  // Workers kept from an earlier run wake while the file is checked.
  StandByBatchRatingPool(RatingPool.get());
  txtReport.SetText("");
  DefaultEmptyTolerances();
  ModelResults previous = std::move(Results);
  Results = ModelResults();
  if (!ReadyToRun(layout, engineText)) return;
  SetMousePointer(forms::pointer::Hourglass);
  const BatchEvents events = ProgressEvents(steps.WarningText);
  RenewBatchRatingPool(RatingPool, BatchThreadCount(), ProgramFolder(), engineClass);
  BatchRatingPool* pool = RatingPool.get();
  // The previous run's results are let go on a worker while this run prepares its first models.
  BatchSideTask release(pool, [&previous] { previous = ModelResults(); });
  BatchRun run;
  {
    // The pointer and the counter are given back however the run ends (a failure it does not
    // report itself passes to the window's handler).
    struct RunEnd {
      BatchForm& form;
      ~RunEnd() {
        form.SetMousePointer(forms::pointer::Default);
        form.labCounter.SetCaption("");
      }
    } end{*this};
    run = steps.Rate(pool, events);
  }
  if (run.Stopped) {
    // A stopped run shows no report: what it added while it ran goes.
    if (reportSoFar_->Own && !reportSoFar_->Shown.empty()) txtReport.SetText("");
    reportSoFar_.reset();
    release.Finish();
    return;
  }
  // The report's lines were written as the models were merged (unless a fatal result took the box):
  // those in the box after its heading, then those still to go in.
  const std::shared_ptr<ReportSoFar> kept = reportSoFar_;
  WriteResultAndReport(run, pool, [&] { return steps.ResultLines(run, pool); }, [&] {
    if (!kept->Own) return BatchReport(run, steps.WarningText);
    const size_t heading = kept->Shown.empty() ? 0 : std::string_view(kReportHeading).size() + std::string_view(kCrLf).size();
    return BatchReportBody(kept->Shown.substr(heading) + kept->Pending, run.Notes);
  });
  reportSoFar_.reset();
  release.Finish();
}

void BatchForm::ShowReport(const std::string& text) {
  const ReportSoFar* shown = reportSoFar_.get();
  if (shown && shown->Own && !shown->Shown.empty() && text.starts_with(shown->Shown))
    txtReport.AppendText(text.substr(shown->Shown.size()));
  else
    txtReport.SetText(text);
}

void BatchForm::WriteResultAndReport(BatchRun& run, BatchRatingPool* pool,
                                     const std::function<std::vector<std::string>()>& resultLines,
                                     const std::function<std::string()>& report) {
  if (run.Count() == 0) {
    Results = std::move(run.Results);
    std::string text = kReportHeading + std::string(kCrLf) +
                       "No model has been rated, so no result file has been written.";
    for (const std::string& note : run.Notes) text += kCrLf + note;
    txtReport.SetText(text);
    return;
  }
  OutputFilePath = txtFileOut.Text();
  // The file is written on a worker while this thread shows the report: the two take about as long
  // as each other, and the rated models are the same either way. Whether the file was written is
  // told when the writing has ended, after the report.
  // Why the file was not written, in words, said when the error is caught (the error's kind goes
  // with the error object itself).
  std::optional<std::string> failed;
  std::vector<std::string> lines;
  try {
    lines = resultLines();
  } catch (const vb::Error& e) {
    failed = FileWriteErrorText(e, OutputFilePath);
  }
  // The result belongs to the file as it was read: one changed, replaced or deleted meanwhile gets
  // none (its stamp now tells it; the writer below looks again at the last moment).
  const std::string input = InputFilePath;
  const std::optional<BatchFileStamp> stamp = inputStamp_;
  const auto inputChanged = [input, stamp] { return !stamp || BatchFileStampOf(input) != stamp; };
  bool changed = false;
  std::optional<BatchSideTask> writing;
  if (!failed && !(changed = inputChanged()))
    writing.emplace(pool, [&lines, &changed, &inputChanged, path = OutputFilePath] {
      if ((changed = inputChanged())) return;
      WriteBatchResult(path, lines);
    });
  const std::string text = kReportHeading + std::string(kCrLf) + report();
  Results = std::move(run.Results);
  ShowReport(text);
  if (writing) {
    try {
      writing->Finish();
    } catch (const vb::Error& e) {
      failed = FileWriteErrorText(e, OutputFilePath);
    }
  }
  std::string notWritten;
  if (changed) {
    notWritten = "The input file " + input +
                 " was changed, replaced or deleted while it was being rated: its result would not belong to the file "
                 "as it is now, so the result file " + OutputFilePath +
                 " has not been written. Choose the input file again and calculate once more.";
  } else if (failed) {
    notWritten = *failed;
  } else {
    if (outputTyped_)
      txtReport.AppendText(std::string(kCrLf) + "The result file " + OutputFilePath + " has been written.");
    return;
  }
  ShowProgramMessage(msgkind::Notice, notWritten, kWarning);
  // Said first, so that a report of rated models is never read as a result that was saved.
  txtReport.SetText(notWritten + kCrLf + kCrLf + txtReport.Text());
}

}  // namespace trelm
