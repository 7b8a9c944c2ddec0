#pragma once
// What the two catalogue forms (condenser and evaporator) share: the file selection with its path
// rules, the mode options, the two tolerance boxes with their bounds, the keys, the close button,
// the report and summary boxes, the engine made at load, and the checks a run passes before anything
// is rated. Each form adds its own controls, its file summary, its run and its result file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/object.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mBatchFile.h"
#include "mBatchRunner.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

class BatchForm : public forms::Form {
 public:
  explicit BatchForm(std::string name);
  ~BatchForm() override;

  // ---- Controls, in the order the Tab key walks them ---------------------------------------------
  forms::CommandButton& cmdSelect = Add<forms::CommandButton>("cmdSelect");
  forms::Frame& Frame1 = Add<forms::Frame>("Frame1");
  forms::OptionButton& optInclude = AddTo<forms::OptionButton>(Frame1, "optInclude");
  forms::OptionButton& optCalculate = AddTo<forms::OptionButton>(Frame1, "optCalculate");
  forms::TextBox& txtFileOut = Add<forms::TextBox>("txtFileOut");
  forms::TextBox& txtTolQ = Add<forms::TextBox>("txtTolQ");
  forms::TextBox& txtTolDP = Add<forms::TextBox>("txtTolDP");
  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::MultiLineTextBox& txtReport = Add<forms::MultiLineTextBox>("txtReport");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");
  forms::Frame& frmOCFOptions = AddTo<forms::Frame>(Frame1, "frmOCFOptions");
  forms::OptionButton& optRating = AddTo<forms::OptionButton>(frmOCFOptions, "optRating");
  forms::OptionButton& optMatchInp = AddTo<forms::OptionButton>(frmOCFOptions, "optMatchInp");
  forms::MultiLineTextBox& txtGen = Add<forms::MultiLineTextBox>("txtGen");
  forms::MultiLineTextBox& txtSummaryRef = Add<forms::MultiLineTextBox>("txtSummaryRef");
  forms::MultiLineTextBox& txtSummaryBrine = Add<forms::MultiLineTextBox>("txtSummaryBrine");
  forms::Label& Label1 = Add<forms::Label>("Label1");
  forms::Label& Label2 = Add<forms::Label>("Label2");
  forms::Label& Label3 = Add<forms::Label>("Label3");
  forms::Label& labCounter = Add<forms::Label>("labCounter");

  // ---- Form state ------------------------------------------------------------------------------
  com::ObjectPtr Engine;  // the form's engine; null when it could not be made
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::vector<std::string> InputLines;  // the chosen file as last read (chosen, or at Calculate), index 0 = first line
  std::string InputFilePath;
  std::string OutputFilePath;
  std::string LastFolder;
  vb::Integer RefrigerantSide = 1;
  vb::Integer SecondaryFluidSide = 2;
  ModelResults Results;  // the last run's results, in rating order
  std::shared_ptr<BatchRatingPool> RatingPool;  // the rating step's threads, kept between runs

  // ---- Event handlers (public so that tests drive them as the user does) -----------------------
  void cmdSelect_Click();
  void optCalculate_Click();
  void optInclude_Click();

  // The file at path read as the chosen input (what the file dialog's answer leads to).
  void ChooseInputFile(const std::string& path);
  // The summary of the chosen file in txtGen.
  virtual void ShowFileSummary() = 0;

 protected:
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;
  // The report box takes the window's free height and width: the controls under it keep to the
  // window's bottom edge, those right of its column to the window's right edge, and the boxes of its
  // column widen with it; none moves above or left of its place in the layout.
  void Form_Resize() override;
  // The controls under the report box (a form with more of them adds its own).
  virtual std::vector<forms::Control*> ControlsBelowReport();
  // The controls right of the report box's column (a form with more of them adds its own).
  virtual std::vector<forms::Control*> ControlsRightOfReport();

  // The program folder without its closing separator.
  static std::string ProgramFolder();
  // Load steps both forms take: font, size (twips), icon, the engine with its property folder.
  void LoadWindow(double width, double height, const BatchEngineClass& engineClass);
  // The mode options after load: "Find new corr. factors", the rating options hidden, boxes empty.
  void ResetOptions();
  // Field 1 of header line n as the summary shows it (a long value by its beginning), or "" for a
  // short file.
  std::string HeaderValue(int n) const;
  void ClearSummaryBoxes();
  BatchMode ReadMode() const;
  // A tolerance box's text as a number in the user's notation; nullopt when it is none.
  static std::optional<vb::Single> ReadTolerance(const forms::TextBox& box);
  // Empty tolerance boxes get the default tolerance before a run.
  void DefaultEmptyTolerances();
  // The run's checks of the chosen file, the engine and the result path: False after saying what is
  // wrong. engineText names the engine in the message of a form without one. The file is read again
  // first, as it stands when the run starts (ReadChosenFileAgain): it is checked and rated as it is
  // then, and the result file written beside it belongs to it, whatever was done to it since it was
  // chosen.
  bool ReadyToRun(const BatchLayout& layout, const std::string& engineText);
  // The chosen file read again into InputLines, its summary shown anew (the output file as the
  // window shows it); a file that cannot be read now (gone, replaced by a link to nothing, no longer
  // readable) leaves no line (the summary names it and shows nothing of it) and says why in
  // txtReport, its path kept so that Calculate reads it again once it is back. False then.
  bool ReadChosenFileAgain();
  // What a run shows while it runs: the last merged model in labCounter, repainted every
  // kCounterRepaintMs from the start of the run at most (a person reads no faster, and each repaint
  // costs the run's own thread more than preparing a model), and a fatal result's message in txtReport.
  // While the calling thread waits for the workers at the end of a run, it adds the report lines of
  // the models merged so far to txtReport: the first as soon as it can, later ones at most every
  // kCounterRepaintMs (warningText: the line of a result with error level 0).
  BatchEvents ProgressEvents(const std::string& warningText);
  static constexpr int kCounterRepaintMs = 50;

  // How a form's Calculate button rates its file: the run itself, the lines of the result file of a
  // run that was not stopped, and what the report says before the warning of a result with error
  // level 0.
  struct RunSteps {
    std::function<BatchRun(BatchRatingPool* pool, const BatchEvents& events)> Rate;
    std::function<std::vector<std::string>(const BatchRun& run, BatchRatingPool* pool)> ResultLines;
    std::string WarningText;  // kBatchWarningLead
  };
  // The Calculate button: the report emptied, the tolerances defaulted, the checks, the run on the
  // form's rating pool, then the result file and the report; the run's results end in Results.
  void Calculate(const BatchLayout& layout, const std::string& engineText, const BatchEngineClass& engineClass,
                 const RunSteps& steps);

 private:
  void LayOut();
  void WireEvents();
  void ValidateTolerance(forms::TextBox& box, double minimum, bool& cancel);
  void ForgetInputFile();
  // Writes the result file (on a worker of pool, while the report is shown) and shows the report; a
  // file that could not be written is said so afterwards in a message naming it and why (in words),
  // and at the head of the report. An input file changed, replaced or deleted while it was rated
  // gets no result file: the message and the report say so.
  void WriteResultAndReport(BatchRun& run, BatchRatingPool* pool,
                            const std::function<std::vector<std::string>()>& resultLines,
                            const std::function<std::string()>& report);
  // Shows the run's report in txtReport: what the run added to it already stays and the rest is
  // added, unless the box holds something else.
  void ShowReport(const std::string& text);

  // The report lines the run under way has merged, and those it has added to txtReport.
  struct ReportSoFar {
    std::string WarningText;
    std::string Pending;  // merged, not yet in the box
    std::string Shown;    // what the box holds, all added by the run
    bool Own = true;      // False once the run has written the box otherwise (a fatal result)
  };
  std::shared_ptr<ReportSoFar> reportSoFar_;
  // The chosen file's stamp when it was read at Calculate: the result is written beside it only
  // when it is still that file then.
  std::optional<BatchFileStamp> inputStamp_;
  // The output box's text as the user gave it, when the run had to complete it (a bare name).
  std::optional<std::string> outputTyped_;

  // The layout around the report box as the window opened (twips, after the scaling to the
  // screen): the report box's height, the top of each control under it and the lowest bottom edge
  // of them; the left and width of each control that the free width moves or widens, with its
  // shares of that width, and the rightmost edge of them.
  struct HorizontalPlace {
    forms::Control* Control;
    double Left, Width;
    double MoveShare, WidenShare;  // of the free width: 1 for all of it
  };
  struct ReportLayout {
    double ReportHeight = 0;
    std::vector<std::pair<forms::Control*, double>> Below;
    double Bottom = 0;
    std::vector<HorizontalPlace> Across;
    double RightEdge = 0;
  };
  std::optional<ReportLayout> reportLayout_;
};

}  // namespace trelm
