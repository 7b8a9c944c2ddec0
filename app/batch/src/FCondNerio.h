#pragma once
// "Condenser: catalogue performance calculations": the condenser batch form. The user chooses a
// *_IN.csv batch file, chooses whether the run fits new correction factors or rates with those of
// the database (once, or matching the capacity), sets the two fitting tolerances and starts the run,
// which writes the *_OUT.csv result file beside the input and a report into the form. R&D mode only;
// the values of the file are taken in its own fixed units, whatever unit system is active.
#include <memory>
#include <string>
#include <vector>

#include "com/object.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mCondenserBatch.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

class FCondNerio : public forms::Form {
 public:
  FCondNerio();
  ~FCondNerio() override;

  // The window's single default instance, shown and brought to the front.
  static std::shared_ptr<FCondNerio> ShowDefault();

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
  com::ObjectPtr Engine;  // the condenser engine, class cSTCondOutside; null when it could not be made
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::vector<std::string> InputLines;  // the chosen file, index 0 = first line
  std::string InputFilePath;
  std::string OutputFilePath;
  std::string LastFolder;
  vb::Integer RefrigerantSide = 1;
  vb::Integer SecondaryFluidSide = 2;
  ModelResults Results;  // the last run's results, in rating order
  std::shared_ptr<BatchRatingPool> RatingPool;  // the rating step's threads, kept between runs

  // ---- Event handlers (public so that tests drive them as the user does) -----------------------
  void cmdSelect_Click();
  void cmdCalculate_Click();
  void optCalculate_Click();
  void optInclude_Click();

  // The file at path read as the chosen input (what the file dialog's answer leads to).
  void ChooseInputFile(const std::string& path);
  // The summary of the chosen file in txtGen.
  void ShowFileSummary();

 protected:
  void Form_Load() override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;

 private:
  void LayOut();
  void WireEvents();
  void ValidateTolerance(forms::TextBox& box, double minimum, bool& cancel);
  void ForgetInputFile();
  CondBatchSettings ReadSettings() const;
  // The run's checks of the chosen file and of the result path: False after saying what is wrong.
  bool ReadyToRun();
  void WriteResultAndReport(const CondBatchRun& run);
};

class FContainer;
// Makes the main window's condenser entry "Ca&talogue" open the condenser batch form.
void AttachBatchForms(FContainer& main);

}  // namespace trelm
