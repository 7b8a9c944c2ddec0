#pragma once
// The desuperheater rating form: the duty of a desuperheater on the water (secondary-fluid) side in
// the tubes and on the hot-gas side around them, the choice of configuration, secondary fluid, tube
// material, series and model, and the condenser engine that completes the heat balance (the one
// missing flow, temperature or capacity) and gives the dew temperature of the entered pressure while
// the user types. Reached from "&Desuperheater" > "&Calculate" (R&D mode), one window at a time.
//
// Every entry lives in CalcValues in calculation units (W, m3/s, degC, Pa, kg/s, m2K/W); the boxes
// show it in the active unit system, each box and unit label with its unit quantity in its Tag. The
// flags Loading, Importing, Busy and UpdatingUnits keep the program's own writes from counting as the
// user's changes. JT, JB and JR name the boxes the last balance filled, which any change empties.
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
#include "mLimitBasis.h"
#include "mPropertyDataRange.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The entries of the desuperheater form in calculation units.
struct DesupCalcValues {
  vb::Single Capacity = 0;    // W, txtBrine(0)
  vb::Single BrineFlow = 0;   // m3/s, txtBrine(2)
  vb::Single BrineTin = 0;    // degC, txtBrine(3)
  vb::Single BrineTout = 0;   // degC, txtBrine(4)
  vb::Single FoulingInt = 0;  // m2K/W, tube side, txtBrine(5)
  vb::Single VapourTin = 0;   // degC, txtRef(2)
  vb::Single VapourTout = 0;  // degC, txtRef(3)
  vb::Single Tdew = 0;        // degC, txtRef(1), the dew temperature of Pin
  vb::Single Pin = 0;         // Pa, txtRef(0), refrigerant inlet pressure
  vb::Single VapourFlow = 0;  // kg/s, txtRef(4)
  vb::Single FoulingExt = 0;  // m2K/W, shell side, txtRef(5)
};

struct DesupJobValues;

class FDesup : public forms::DispatchForm<FDesup> {
 public:
  FDesup();
  ~FDesup() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FDesup> ShowNew();

  static const com::MethodTable<FDesup>& Methods();

  // ---- Reached by name ---------------------------------------------------------------------------
  // Redisplays every unit label, box and capacity range in the unit system toSystem; fromSystem is
  // not used (the entries are kept in calculation units).
  void UpdateUnits(vb::Integer& fromSystem, vb::Integer& toSystem);

  // ---- Controls ----------------------------------------------------------------------------------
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
  forms::ControlArray<forms::Label> labBrine;  // captions of the rows
  forms::ControlArray<forms::TextBox> txtBrine;
  forms::ControlArray<forms::Label> LabBrineUnit;

  forms::Frame& fraRef = Add<forms::Frame>("fraRef");
  forms::ComboBox& cboRef = AddTo<forms::ComboBox>(fraRef, "cboRef", forms::ComboBox::DropdownList);
  forms::ControlArray<forms::Label> labRef;  // captions; labRef(5) is the shell-side fouling caption Label13
  forms::ControlArray<forms::TextBox> txtRef;
  forms::ControlArray<forms::Label> LabRefUnit;
  forms::Label* Label13 = nullptr;

  forms::Frame& fraNozzle = Add<forms::Frame>("fraNozzle");
  forms::Label& labDin = AddTo<forms::Label>(fraNozzle, "labDin");
  forms::TextBox& txtDin = AddTo<forms::TextBox>(fraNozzle, "txtDin");
  forms::Label& labDout = AddTo<forms::Label>(fraNozzle, "labDout");
  forms::TextBox& txtDout = AddTo<forms::TextBox>(fraNozzle, "txtDout");
  forms::Label& labNConn = AddTo<forms::Label>(fraNozzle, "labNConn");
  forms::TextBox& txtNConn = AddTo<forms::TextBox>(fraNozzle, "txtNConn");

  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::CommandButton& cmdImport = Add<forms::CommandButton>("cmdImport");
  forms::CommandButton& cmdExport = Add<forms::CommandButton>("cmdExport");
  forms::CommandButton& cmdDefault = Add<forms::CommandButton>("cmdDefault");
  forms::CommandButton& cmdMsg = Add<forms::CommandButton>("cmdMsg");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");
  forms::Label& labCounter = Add<forms::Label>("labCounter");

  forms::ListView& lstHeader = Add<forms::ListView>("lstHeader");
  forms::ListView& lstResult = Add<forms::ListView>("lstResult");

  // ---- Form state --------------------------------------------------------------------------------
  com::ObjectPtr Engine;  // the condenser engine, class cSTCondOutside; empty when it cannot be created
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::string CfgCode;  // "1P", "2P" or "4P"
  std::string VersionText;
  std::string VersionMessage;
  bool Busy = false;
  OtherFluidData OtherFluid;
  com::Array<vb::Single> RatingIn{0, 110};
  com::Array<vb::Single> RatingOut{0, 200};
  com::Array<vb::Single> CheckValues{0, 25};
  ModelResults Results{0, 0};
  vb::Integer SelectedResult = 0;
  std::string LastFolder;
  bool Loading = false;
  bool Importing = false;
  vb::Integer iSideR = 1;  // fluid side of the refrigerant on the engine
  vb::Integer iSideB = 2;  // fluid side of the secondary fluid
  vb::Single MarginWindow[2] = {-50, 75};  // % (minimum, maximum)
  // The refrigerant code whose corrective factors this window's runs use (-1 none): chosen with the
  // correction list, so that each desuperheater window keeps its own.
  vb::Long CorrectionIndex = -1;
  bool UpdatingUnits = false;
  bool RatingDone = false;
  vb::Integer UnitError = 0;
  DesupCalcValues CalcValues;
  // The boxes the last heat balance filled: JT > 0 the capacity, JB the secondary-fluid box, JR the
  // refrigerant box (indices of txtBrine and txtRef; 0 none).
  vb::Integer JT = 0, JB = 0, JR = 0;
  // The dew-temperature box changed by the user since it was last left (the form's own writes of
  // the dew temperature of the pressure do not count): leaving it then sets the pressure.
  bool DewTyped = false;
  bool SettingDew = false;  // the form writes the dew temperature of the pressure
  // The capacity ranges of the listed series as stored ("min-max" in W), in the order of cboSeries.
  std::vector<std::string> QRangeList;
  // The unit quantity of each result column, as the header list's column tags.
  std::vector<vb::Integer> HeaderUnitTags;

  // ---- Engine calls ------------------------------------------------------------------------------
  // Selects the refrigerant of cboRef on the engine (side iSideR); code and concentration come back.
  // The status pair is for the caller to report.
  void SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText);
  // The dew temperature of the entered inlet pressure, into CalcValues.Tdew and txtRef(1); an empty
  // pressure box empties the dew-temperature box.
  void UpdateDewTemperature();
  // The refrigerant's saturation pressure (Pa) at t (degC) and vapour quality x; NotAvailable after
  // an engine error (shown).
  vb::Single GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText);
  // The heat balance of both sides: the capacity and the one missing quantity of each side, written
  // into CalcValues and their boxes. False (with the message shown) when it could not run.
  bool CalculateThermalBalance();
  // The balanced values checked for plausibility; False with the failing check's message.
  bool CheckBalanceInputData();
  // What the last balance computed held to its boxes' limits, as entries are (after the plausibility
  // checks): False with the message.
  bool CheckBalancedBoxes();
  // The boxes the last balance filled, with the values computed (display units, not rounded).
  std::vector<std::pair<forms::TextBox*, double>> Balanced;
  // The entries checked before the heat balance: complete, not over-determined, inside the limits
  // the form alone can judge (the vapour inlet below maxVapourInlet, degC; the outlet above the dew
  // temperature). The first failed check shows its message, moves the focus to the box to mend and
  // gives False; a tube-side fouling below the suggested one only warns.
  bool CheckInputData(vb::Single& maxVapourInlet);
  // The engine input of the model at the recordset's current row.
  void AssignInputData(db::Recordset& rsModel, com::Array<vb::Single>& sngIN, vb::Long& err, std::string& errText);

  // ---- Job files ---------------------------------------------------------------------------------
  // Writes the job file; an empty path asks with the file dialog. True when written (path is then
  // the file written) or cancelled; False with the message when it could not be written.
  bool Export2File(std::string& path);
  // Reads a job file; an empty path asks with the file dialog. True when the whole file was applied
  // or the dialog was cancelled; False with the message when it was refused or could not be read.
  // A refused file (damaged, or naming what the form does not offer) changes nothing of the form.
  bool ImportFromFile(std::string& path);
  // The defaults file of the products version: data/d_default.dat (CE) or data/d_usadef.dat (ASME).
  static std::string DefaultsFile();
  // Every check a job file's values can fail, before any of them reaches the form: the fluids and
  // names the lists will offer once the file's selections are made, and each number against the
  // limits its box applies to a typed value. A failure is a JobFileProblem naming the line of file.
  void CheckJobFileValues(const DesupJobValues& job, const std::string& file);

  // ---- Selections and display --------------------------------------------------------------------
  // Empties the result list and the boxes the last balance filled.
  void ResetResults();
  void UpdateCaption();
  void RefreshSeries();
  void UpdateNozzle(const std::string& series, const std::string& model);
  void FillCapacityRanges(vb::Integer fromSystem, vb::Integer toSystem);
  void ShowCalcValues(vb::Integer fromSystem, vb::Integer toSystem);
  // The start entries of a configuration code: water 40 (35 for "4P") to 45 degC, fouling
  // 4.3E-05 m2K/W, 2.0E6 Pa, vapour in at 85 degC, no shell-side fouling.
  void SetDefaultValues(const std::string& code);
  void ClearBrineBoxes();
  void ClearRefBoxes();
  // ProgramGlobals.PrintResult = the selected result with the form's fluids, tube material,
  // datasheet code and options text ("index(reference refrigerant)").
  void SetPrintData();
  // True when a message of that result is shown to the user: always for a blocked or failed result
  // and in R&D mode, otherwise only when it holds one of the desuperheater warning codes.
  bool IsMessageShown(const std::string& message, const ModelResult& result) const;

  // ---- Selection run and result list -------------------------------------------------------------
  // The list of the rated models (Results) rebuilt, the model that meets the duty with the least
  // surplus chosen (the one nearest the duty when none meets it); while the units change, the
  // chosen row stays.
  void ShowResult();
  // True when column c of the result list shows only in R&D mode.
  static bool IsRDColumn(vb::Integer c);
  bool HasSelectedResult() const;

  // Event handlers (public so that tests drive them as the user does).
  void cmdCalculate_Click();
  // Every box the run takes a value from checked as its Validate checks it, whatever put the value
  // there (typing, a job file, the defaults): False, with the message and the focus in the first
  // refused box. CALCULATE's first check.
  bool CheckEveryBox();
  void lstResult_ItemClick(vb::Long item);
  void cmdMsg_Click();
  void cmdPrint_Click();
  void cmdSave_Click();
  void cboConfiguration_Click();
  void cboBrine_Click();
  void cboTubeMat_Click();
  void cboSeries_Click();
  void cboModel_Click();
  void cboRef_Click();
  void cboCorr_Click();
  void cboFlow_Click();
  void txtBrine_Change(vb::Integer index);
  void txtBrine_LostFocus(vb::Integer index);
  void txtBrine_Validate(vb::Integer index, bool& cancel);
  void txtRef_Change(vb::Integer index);
  void txtRef_LostFocus(vb::Integer index);
  void txtRef_Validate(vb::Integer index, bool& cancel);
  void txtNozzle_Validate(forms::TextBox& box, bool& cancel);
  void cmdExport_Click();
  void cmdImport_Click();
  void cmdDefault_Click();

  // A listed result or an entry the user changed is lost when the form closes: the user is asked first.
  bool HoldsUserWork() const override { return ShowsResults() || InputsChangedByUser(); }
  bool ShowsResults() const override { return RatingDone; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;

 private:
  ResultListSizer listSizer_;  // the result lists grow with the window
  void CreateControls();
  void LayOut();
  void WireEvents();
  void SetUnitTags();
  void LoadDefaults();
  void InitListHeader();
  // The model loop of the selection run: every candidate record rated into Results. False when the
  // run ends here (no record, a correction factor missing), with the message shown.
  bool RateModels();
  // The rated models filtered by the margin window (not in R&D mode), sorted and shown, or the
  // message that none meets the duty.
  void ListResults();
  void UpdateWarningsButton();
  // The number type and limits of each box (display units; a mode "S" refuses the limit itself, "L"
  // accepts it, "" leaves it untested), within what the property data and the engine can serve for
  // the chosen fluids: the one place the box's Validate, Calculate and a job file's import take them
  // from.
  using NumberLimits = BoxLimits;
  // What the limits follow: the fluids and their concentration, and the dew temperature (degC) of
  // the inlet pressure as the dew box takes it, above which the vapour is superheated. Made from
  // what the window shows, or from what a job file names, so that a file is judged by its own fluids.
  using LimitBasis = trelm::LimitBasis;
  // The form's fluid lists, which its bases are taken from.
  static FormFluidLists FluidLists();
  LimitBasis ShownLimitBasis() const;
  // A job file's basis holds no dew temperature: the entries' relations are the run's to check.
  LimitBasis JobLimitBasis(const DesupJobValues& job) const;
  NumberLimits BrineLimits(vb::Integer index, const LimitBasis& basis) const;
  NumberLimits RefLimits(vb::Integer index, const LimitBasis& basis) const;
  double RatedDew(const LimitBasis& basis) const;
  NumberLimits BrineLimits(vb::Integer index) const { return BrineLimits(index, ShownLimitBasis()); }
  NumberLimits RefLimits(vb::Integer index) const { return RefLimits(index, ShownLimitBasis()); }
  NumberLimits NozzleLimits(const forms::TextBox& box) const;
  // What decided a series version other than the standard one, in words (the entry, its value and
  // the design limit it passed); empty when none of these did.
  std::string VersionReason(vb::Single vapourInlet, vb::Single pressure, vb::Single brineOutlet);
  std::string WithVersionReason(const std::string& message, vb::Single vapourInlet, vb::Single pressure,
                                vb::Single brineOutlet);
  // The text of a box for value (display units) in format, or in the general form when the box
  // would not take the rounded text (a value at a limit the data set).
  static std::string TextTheBoxTakes(double value, const std::string& format, const NumberLimits& limits);
  // The inlet pressure of the dew temperature typed, into CalcValues.Pin and txtRef(0).
  void UpdatePressureFromDew();
  bool CheckNumberBox(forms::TextBox& box, const NumberLimits& limits);
  void ApplyFoulingSuggestion(vb::Single suggested);
  // A value in calculation units shown in the active system with its quantity's display format;
  // the fouling quantity shown times 10000 with "0.00".
  std::string Shown(vb::Single value, vb::Integer quantity) const;
  // The CalcValues field behind a box, nullptr for the concentration box.
  vb::Single* BrineField(vb::Integer index);
  vb::Single* RefField(vb::Integer index);
  // Stores the number of a box, read in the active system, in its field.
  void StoreBox(forms::TextBox& box, vb::Single* field);
};

}  // namespace trelm
