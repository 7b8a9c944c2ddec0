#pragma once
// The condenser rating form: the duty of a shell-side condenser (secondary fluid in the tubes,
// refrigerant condensing on the shell side), the choice of configuration, tube material, series and
// model, the condenser engine that answers while the user types (mean and bubble temperatures, the
// secondary-fluid balance), the unit system of the display and the job files.
//
// Every entered value lives in a form variable in calculation units (degC, K, W, m3/s, m2K/W); the
// boxes show it in the active unit system. A box's Tag holds its unit quantity. The form guards the
// changes made by its own code with the flags Loading, Calculating, UpdatingUnits and
// ImportingJobFile, so that filling a box from code neither clears the result nor opens a dialog.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "db/db.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mGenericUtility_Forms.h"
#include "mCondenser_Selection.h"
#include "mGenericUtility.h"  // FluidAt, used with the form
#include "mLimitBasis.h"
#include "mPropertyDataRange.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

struct CondJobFileValues;

class FCond : public forms::DispatchForm<FCond> {
 public:
  FCond();
  ~FCond() override;

  // Shows a new condenser form as a child of the main window: each menu choice opens a window of
  // its own, so that duties or models can be compared side by side.
  static std::shared_ptr<FCond> ShowNew();

  static const com::MethodTable<FCond>& Methods();

  // ---- Reached by name ---------------------------------------------------------------------------
  // Redisplays every box, unit label and capacity range in the unit system toSystem; fromSystem is
  // not used (every value is kept in calculation units).
  void UpdateUnits(vb::Integer& fromSystem, vb::Integer& toSystem);

  // ---- Controls --------------------------------------------------------------------------------
  forms::Frame& fraSelection = Add<forms::Frame>("fraSelection");
  forms::Label& labConfiguration = AddTo<forms::Label>(fraSelection, "labConfiguration");
  forms::ComboBox& cboConfiguration = AddTo<forms::ComboBox>(fraSelection, "cboConfiguration", forms::ComboBox::DropdownList);
  forms::Label& labTubeMat = AddTo<forms::Label>(fraSelection, "labTubeMat");
  forms::ComboBox& cboTubeMat = AddTo<forms::ComboBox>(fraSelection, "cboTubeMat", forms::ComboBox::DropdownList);
  forms::Label& labSeries = AddTo<forms::Label>(fraSelection, "labSeries");
  forms::ComboBox& cboSeries = AddTo<forms::ComboBox>(fraSelection, "cboSeries", forms::ComboBox::DropdownList);
  forms::Label& labQRange = AddTo<forms::Label>(fraSelection, "labQRange");
  forms::ComboBox& cboQRange = AddTo<forms::ComboBox>(fraSelection, "cboQRange", forms::ComboBox::DropdownList);
  forms::Label& labModel = AddTo<forms::Label>(fraSelection, "labModel");
  forms::ComboBox& cboModel = AddTo<forms::ComboBox>(fraSelection, "cboModel", forms::ComboBox::DropdownList);
  forms::Label& Label16 = AddTo<forms::Label>(fraSelection, "Label16");  // "Flow"
  forms::ComboBox& cboFlow = AddTo<forms::ComboBox>(fraSelection, "cboFlow", forms::ComboBox::DropdownList);
  forms::Label& labCorrCaption = AddTo<forms::Label>(fraSelection, "labCorrCaption");
  forms::ComboBox& cboCorr = AddTo<forms::ComboBox>(fraSelection, "cboCorr", forms::ComboBox::DropdownList);
  forms::Label& labCorr = AddTo<forms::Label>(fraSelection, "labCorr");  // the reference refrigerant code

  forms::Frame& fraBrine = Add<forms::Frame>("fraBrine");
  forms::ComboBox& cboBrine = AddTo<forms::ComboBox>(fraBrine, "cboBrine", forms::ComboBox::DropdownList);
  // Which secondary-fluid value the balance calculates; members 1 and 5 lie outside the visible area.
  forms::ControlArray<forms::OptionButton> optBrine;
  forms::ControlArray<forms::Label> labBrine;  // captions of the rows
  forms::ControlArray<forms::TextBox> txtBrine;
  forms::ControlArray<forms::Label> LabBrineUnit;

  forms::Frame& fraRef = Add<forms::Frame>("fraRef");
  forms::ComboBox& cboRef = AddTo<forms::ComboBox>(fraRef, "cboRef", forms::ComboBox::DropdownList);
  forms::ControlArray<forms::Label> labRef;  // captions; labRef(3) is the fouling caption Label13
  forms::ControlArray<forms::TextBox> txtRef;
  forms::ControlArray<forms::Label> LabRefUnit;
  // The temperature unit beside the engine's bubble and mean temperatures (txtRef 4 and 5, which
  // have no unit label of their own).
  forms::ControlArray<forms::Label> LabCalcUnit;

  forms::Frame& fraOptions = Add<forms::Frame>("fraOptions");
  forms::CheckBox& chkSuph = AddTo<forms::CheckBox>(fraOptions, "chkSuph");
  forms::CheckBox& chkSubc = AddTo<forms::CheckBox>(fraOptions, "chkSubc");
  forms::CheckBox& chkPhysProp = AddTo<forms::CheckBox>(fraOptions, "chkPhysProp");
  forms::CheckBox& chkResult = AddTo<forms::CheckBox>(fraOptions, "chkResult");

  forms::Frame& fraNozzle = Add<forms::Frame>("fraNozzle");
  forms::CheckBox& chkRefNoz = AddTo<forms::CheckBox>(fraNozzle, "chkRefNoz");
  forms::Label& labDin = AddTo<forms::Label>(fraNozzle, "labDin");
  forms::TextBox& txtDin = AddTo<forms::TextBox>(fraNozzle, "txtDin");
  forms::Label& labNConnIn = AddTo<forms::Label>(fraNozzle, "labNConnIn");
  forms::TextBox& txtNConnIn = AddTo<forms::TextBox>(fraNozzle, "txtNConnIn");
  forms::Label& labDout = AddTo<forms::Label>(fraNozzle, "labDout");
  forms::TextBox& txtDout = AddTo<forms::TextBox>(fraNozzle, "txtDout");
  forms::Label& labNConnOut = AddTo<forms::Label>(fraNozzle, "labNConnOut");
  forms::TextBox& txtNConnOut = AddTo<forms::TextBox>(fraNozzle, "txtNConnOut");

  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::CommandButton& cmdImport = Add<forms::CommandButton>("cmdImport");
  forms::CommandButton& cmdExport = Add<forms::CommandButton>("cmdExport");
  forms::CommandButton& cmdDefault = Add<forms::CommandButton>("cmdDefault");
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdMsg = Add<forms::CommandButton>("cmdMsg");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");
  forms::Label& labCounter = Add<forms::Label>("labCounter");

  forms::ListView& lstHeader = Add<forms::ListView>("lstHeader");
  forms::ListView& lstResult = Add<forms::ListView>("lstResult");

  forms::Label* Label13 = nullptr;  // "Fouling * 10000" of the refrigerant side

  // ---- Form state ------------------------------------------------------------------------------
  com::ObjectPtr Engine;  // the condenser engine, class cSTCondOutside
  vb::Long lngErr = 0;
  std::string sErrMsg;
  vb::Integer RefrigerantSide = 1;
  vb::Integer BrineSide = 2;
  vb::Integer UnitError = 0;

  com::Array<vb::Single> CondRatingIn{0, 110};
  com::Array<vb::Single> CondRatingCheck{0, 25};
  com::Array<vb::Single> CondRatingOut{0, 201};
  ModelResults Results{0, 0};
  // The listed record chosen for printing and the messages; -1 while no row is chosen (the run
  // preselects none when every listed model was blocked).
  vb::Integer SelectedResult = 0;

  std::string PassCode;
  std::vector<std::string> QRanges;
  OtherFluidData OtherFluid;
  vb::Long CorrRefCode = -1;
  std::string SeriesVersion;
  std::string VersionMessage;
  std::string DesigOption;
  vb::Integer OwnNozzles = 0;
  vb::Single MarginMin = 0;
  vb::Single MarginMax = 0;
  std::string LastJobFolder;

  bool Loading = false;
  bool Calculating = false;
  bool UpdatingUnits = false;
  bool ResultShown = false;
  bool ImportingJobFile = false;
  // A job file's values are being put into the form (the file's own fouling factor follows its
  // fluid, so the fluid's fouling suggestion is not made for the value it replaces).
  bool ApplyingJobFile = false;

  // The duty in calculation units.
  vb::Single Capacity = 0;         // W
  vb::Single BrineFlow = 0;        // m3/s
  vb::Single BrineInletTemp = 0;   // degC
  vb::Single BrineOutletTemp = 0;  // degC
  vb::Single BrineFouling = 0;     // m2K/W
  vb::Single VapourInletTemp = 0;  // degC
  vb::Single DewTemp = 0;          // degC
  vb::Single Subcooling = 0;       // K
  vb::Single RefFouling = 0;       // m2K/W
  vb::Single BubbleTemp = 0;       // degC
  vb::Single MeanTemp = 0;         // degC

  // The unit quantity of each result column (from 1), as the header list's column tags.
  std::vector<vb::Integer> HeaderUnitTags;

  // ---- Engine calls ----------------------------------------------------------------------------
  // Selects the refrigerant of cboRef in the engine; code and concentration come back. The status
  // pair is for the caller to report.
  void SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText);
  // The temperature (degC) at which the approval pressure is taken: the entered dew temperature,
  // at least 55 degC.
  vb::Single GetApprovalTemperature(const std::string& enteredValue);
  // The refrigerant's saturation pressure (Pa) at t (degC) for the vapour quality x; NotAvailable
  // after an engine error (shown).
  vb::Single GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText);
  // Mean condensing and bubble temperatures of the entered dew temperature, into Tmean and Tbubble.
  void UpdateTmean();
  // The secondary-fluid heat balance: the value of the selected option from the three others.
  bool CalculateThermalBalance();
  // What the last balance computed held to its box's limits, as an entry is (after the plausibility
  // checks of the balanced temperatures, which say more about a reversed duty): False with the message.
  bool CheckBalancedBoxes();
  // The boxes the last balance filled, with the values computed (display units, not rounded).
  std::vector<std::pair<forms::TextBox*, double>> Balanced;

  // ---- Engine input and checks -----------------------------------------------------------------
  // Writes the duty, fluids, switches and the model record's flags and geometry into sngIN.
  void AssignInputData(db::Recordset& rsModel, com::Array<vb::Single>& sngIN, vb::Long& err, std::string& errText);
  // The form's duty and choices as the selection run takes them.
  CondenserDuty GatherDuty() const;
  CondenserChoice GatherChoice() const;
  // The entered duty; True when the run may go on (the failing check's message has been shown).
  bool CheckInputData(vb::Single& tvapInMax, vb::Single& tvapInMaxAlt);
  // Every box the user fills holds something: False with the missing-data message naming the first
  // empty one, the focus in it.
  bool CheckMissingBoxes();
  // The secondary-fluid temperatures after the balance; True when the run may go on.
  bool CheckBalanceInputData();
  // Every box the user can type into checked as its Validate checks it, also those left for another
  // window without a check: False, with the message and the focus in the first refused box.
  bool CheckEveryBox();

  // ---- Job files -------------------------------------------------------------------------------
  // Writes the job file; an empty path asks with the file dialog. True when written (path is then
  // the file written) or cancelled (path stays empty); a failure names the file.
  bool Export2File(std::string& path);
  // Reads a job file; an empty path asks with the file dialog. True when read or cancelled. A file
  // that is refused (damaged, or naming what the form does not offer) changes nothing of the form.
  bool ImportFromFile(std::string& path);
  // The defaults file of the products version (data folder, c_default.dat or c_usadef.dat).
  static std::string DefaultsFilePath();
  // Every check a job file's values can fail, before any of them reaches the form: the fluids and
  // names the lists will offer once the file's selections are made, and each number against the
  // limits its box applies to a typed value. A failure is a JobFileProblem naming the line of file.
  void CheckJobFileValues(const CondJobFileValues& job, const std::string& file);
  // The texts by which a box judges and shows a job file's number in calculation units (the box's
  // unit and format).
  BoxValueText JobFileBoxText(const forms::TextBox& box, vb::Single number, const BoxLimits& limits) const;

  // ---- Selections and display ------------------------------------------------------------------
  void ResetResult();
  void UpdateCaption();
  void FillCapacityRanges(vb::Integer fromSystem, vb::Integer toSystem);
  // Lists Results in lstResult in the active units (the result list's own procedure).
  void ShowResult();

  // Event handlers reached by the controls (public so that tests can drive them as the user does).
  void cboConfiguration_Click();
  void cboBrine_Click();
  void cboTubeMat_Click();
  void cboSeries_Click();
  void cboModel_Click();
  void cboRef_Click();
  void cboCorr_Click();
  void optBrine_Click(vb::Integer index);
  void txtBrine_Change(vb::Integer index);
  void txtBrine_LostFocus(vb::Integer index);
  void txtBrine_Validate(vb::Integer index, bool& cancel);
  void txtRef_Change(vb::Integer index);
  void txtRef_LostFocus(vb::Integer index);
  void txtRef_Validate(vb::Integer index, bool& cancel);
  void chkRefNoz_Click();
  void cmdExport_Click();
  void cmdImport_Click();
  void cmdDefault_Click();
  // The selection run: rates every candidate model for the duty and lists those that meet it.
  void cmdCalculate_Click();
  void lstResult_ItemClick(vb::Long item);
  // Writes the listed models with their whole engine output to a CSV file the user names.
  void cmdSave_Click();
  // Shows the messages of the selected model that the user is meant to see.
  void cmdMsg_Click();
  // Hands the selected model with its print context to printing (ProgramGlobals.PrintResult).
  void cmdPrint_Click();
  // True when a message of a record of that error level is shown: always for blocked or failed
  // records and in R&D mode, otherwise only the condenser warnings and the design-version messages.
  bool IsMessageShown(const std::string& message, vb::Integer level);
  // True when a row of the result list is chosen.
  bool HasSelectedResult() const;
  // The Warnings button is enabled for a chosen row whose record has a message the user is meant
  // to see, and disabled otherwise.
  void UpdateWarningsButton();
  // ProgramGlobals.PrintResult = the selected record with the form's fluids, tube material,
  // datasheet code and options text.
  void SetPrintData();

  // A result list or an input the user changed is lost when the form closes: the user is asked first.
  bool HoldsUserWork() const override { return ShowsResults() || InputsChangedByUser(); }
  bool ShowsResults() const override { return ResultShown; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;

 private:
  ResultListSizer listSizer_;  // the result lists grow with the window

  void CreateControls();
  void WireEvents();
  void LayOut();
  void ClearBrineBoxes();
  void ClearRefrigerantBoxes();
  void SetCalculationFlags();
  void SetUnitTags();
  void RefreshUnitValues(vb::Integer fromSystem, vb::Integer toSystem);
  void SetDefaultConditions(const std::string& passCode);
  void LoadDefaultValues();
  void FillSeriesList();
  void ApplySeriesRefrigerant();
  void UpdateNozzle(const std::string& series, const std::string& model);
  void InitListHeaderNEW();
  // The number typed in a box; nullopt for an empty box and for a text that is no number, which the
  // box's Validate refuses and from which no value is taken.
  static std::optional<double> EnteredNumber(const forms::TextBox& box);
  // The display of a value in calculation units in the active system, with the quantity's format.
  std::string Shown(vb::Single value, vb::Integer quantity) const;
  std::string ShownFouling(vb::Single value) const;
  void ApplyFoulingSuggestion(vb::Single suggested);
  // The number type and limits of each box (display units; a mode "S" refuses the limit itself, "L"
  // accepts it, "" leaves it untested), the temperatures within what the property data hold of the
  // chosen fluids: the one place the box's Validate, Calculate and a job file's import take them from.
  using NumberLimits = BoxLimits;
  // What the limits follow: the fluids and their concentration, and the dew temperature (degC) as
  // the dew box takes it, above which the inlet vapour is superheated (nullopt while the dew box
  // holds nothing it takes). Made from what the window shows, or from what a job file names, so
  // that a file is judged by its own fluids.
  using LimitBasis = trelm::LimitBasis;
  // The form's fluid lists, which its bases are taken from.
  static FormFluidLists FluidLists();
  LimitBasis ShownLimitBasis() const;
  // A job file's basis holds no dew temperature: the entries' relations are the run's to check.
  LimitBasis JobLimitBasis(const CondJobFileValues& job) const;
  NumberLimits BrineLimits(vb::Integer index, const LimitBasis& basis) const;
  NumberLimits RefLimits(vb::Integer index, const LimitBasis& basis) const;
  NumberLimits BrineLimits(vb::Integer index) const { return BrineLimits(index, ShownLimitBasis()); }
  NumberLimits RefLimits(vb::Integer index) const { return RefLimits(index, ShownLimitBasis()); }
  NumberLimits NozzleLimits(const forms::TextBox& box) const;
  // The box's check with its message; a refused text is selected for the user to mend.
  bool CheckNumberBox(forms::TextBox& box, const NumberLimits& limits);
  // The same decision without message or beep.
  static bool IsAcceptedNumber(const forms::TextBox& box, const NumberLimits& limits);
  // The number of the fouling box (times 10000, display units) when the box takes it, 0 for an
  // empty box; none for a text the box refuses.
  std::optional<double> AcceptedFouling() const;
  void ValidateNozzleBox(forms::TextBox& box, bool& cancel);
  // The form variable behind a value box, nullptr for the boxes without one.
  vb::Single* BrineVariable(vb::Integer index);
  vb::Single* RefVariable(vb::Integer index);
};

class FContainer;
// Makes the main window's condenser entry "&Calculate" open a new condenser form.
void AttachCondenserForms(FContainer& main);

}  // namespace trelm
