#pragma once
// The evaporator and heat-pump rating form: the duty of a dry-expansion evaporator (refrigerant
// evaporating in the tubes, secondary fluid cooled on the shell side) or of the same shells used as
// heat-pump condensers (refrigerant condensing in the tubes, secondary fluid heated), the choice of
// series, tube material, circuits and model, and the evaporator engine that answers while the user
// types: the start-of-evaporation (or bubble) and mean refrigerant temperatures, the secondary-fluid
// balance, the flash-gas quality after the valve and the saturation pressure the approval rules use.
//
// Every entered value lives in a form variable in calculation units (degC, K, W, m3/s, m2K/W, Pa s);
// the boxes show it in the active unit system, and a box's Tag holds its unit quantity. The flags
// Loading, Importing, Busy and UpdatingUnits mark the changes the form makes itself, so that filling
// a box or a list from code neither clears the result nor opens a dialog.
#include <memory>
#include <optional>
#include <set>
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

struct EvapJobValues;

class FEvap : public forms::DispatchForm<FEvap> {
 public:
  FEvap();
  ~FEvap() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FEvap> ShowNew();

  static const com::MethodTable<FEvap>& Methods();

  // ---- Reached by name ---------------------------------------------------------------------------
  // Redisplays every unit label and box in the unit system toSystem; fromSystem is not used (every
  // value is kept in calculation units).
  void UpdateUnits(vb::Integer& fromSystem, vb::Integer& toSystem);
  // The wall-temperature limits of the series at the nominal duty, (dew + secondary-fluid outlet) / 2;
  // minVapourVelocity (m/s) is raised by half for the low-temperature series within its range. False
  // outside R&D mode when the duty lies beyond the series' limits (the message has been shown).
  bool CheckSeriesVSTMin(vb::Single& minVapourVelocity);

  // ---- Controls ----------------------------------------------------------------------------------
  forms::Frame& fraSelection = Add<forms::Frame>("fraSelection");
  forms::ComboBox& cboApp = AddTo<forms::ComboBox>(fraSelection, "cboApp", forms::ComboBox::DropdownList);
  forms::Label& labSeries = AddTo<forms::Label>(fraSelection, "labSeries");
  forms::ComboBox& cboSeries = AddTo<forms::ComboBox>(fraSelection, "cboSeries", forms::ComboBox::DropdownList);
  forms::Label& labTubeMat = AddTo<forms::Label>(fraSelection, "labTubeMat");
  forms::ComboBox& cboTubeMat = AddTo<forms::ComboBox>(fraSelection, "cboTubeMat", forms::ComboBox::DropdownList);
  forms::Label& labNC = AddTo<forms::Label>(fraSelection, "labNC");
  forms::ComboBox& cboNC = AddTo<forms::ComboBox>(fraSelection, "cboNC", forms::ComboBox::DropdownList);
  forms::Label& labModel = AddTo<forms::Label>(fraSelection, "labModel");
  forms::ComboBox& cboModel = AddTo<forms::ComboBox>(fraSelection, "cboModel", forms::ComboBox::DropdownList);
  // R&D only: flow arrangement, correction mode, refrigerant passes, shell-side pressure-drop method
  // and the correction exclusions.
  forms::Label& labFlow = AddTo<forms::Label>(fraSelection, "labFlow");  // "Flow"
  forms::ComboBox& cboFlow = AddTo<forms::ComboBox>(fraSelection, "cboFlow", forms::ComboBox::DropdownList);
  forms::Label& labCorr = AddTo<forms::Label>(fraSelection, "labCorr");
  forms::ComboBox& cboCorr = AddTo<forms::ComboBox>(fraSelection, "cboCorr", forms::ComboBox::DropdownList);
  forms::Label& labNPref = AddTo<forms::Label>(fraSelection, "labNPref");
  forms::ComboBox& cboNPref = AddTo<forms::ComboBox>(fraSelection, "cboNPref", forms::ComboBox::DropdownList);
  // Below the secondary fluid, beside the oil.
  forms::Label& labDPModelCaption = Add<forms::Label>("labDPModelCaption");
  forms::ComboBox& cboDPModel = Add<forms::ComboBox>("cboDPModel", forms::ComboBox::DropdownList);
  forms::Label& labDPModel = Add<forms::Label>("labDPModel");  // the method the model used
  forms::ListBox& lstICorr = Add<forms::ListBox>("lstICorr");

  forms::Frame& fraBrine = Add<forms::Frame>("fraBrine");
  forms::ComboBox& cboBrine = AddTo<forms::ComboBox>(fraBrine, "cboBrine", forms::ComboBox::DropdownList);
  // Which secondary-fluid value the balance calculates; member 1 (the concentration) is never shown.
  forms::ControlArray<forms::OptionButton> optBrine;
  // Captions of the rows: "Capacity", "Conc." and the rows 2 to 5 whose colour follows the
  // application ("Flow rate", "Inlet Temperature", "Outlet Temperature", "Fouling  * 10000").
  forms::ControlArray<forms::Label> labBrine;
  forms::ControlArray<forms::TextBox> txtBrine;
  forms::ControlArray<forms::Label> LabBrineUnit;

  forms::Frame& fraRef = Add<forms::Frame>("fraRef");
  forms::ComboBox& cboRef = AddTo<forms::ComboBox>(fraRef, "cboRef", forms::ComboBox::DropdownList);
  // Captions by box: 0 the liquid line or the inlet vapour, 1 subcooling, 2 dew temperature, 3 start
  // of evaporation or bubble temperature, 4 mean temperature, 5 superheat, 6 tube-side fouling.
  forms::ControlArray<forms::Label> labRef;
  forms::ControlArray<forms::TextBox> txtRef;
  // Unit labels by box; members 3 and 4 carry no unit quantity and lie outside the visible area.
  forms::ControlArray<forms::Label> LabRefUnit;
  // The temperature unit beside the two computed boxes 3 and 4.
  forms::ControlArray<forms::Label> LabCalcUnit;

  forms::Frame& Frame3 = Add<forms::Frame>("Frame3");  // oil in the refrigerant (R&D, evaporator)
  forms::ControlArray<forms::Label> labOil;
  forms::ControlArray<forms::TextBox> txtOil;
  forms::ControlArray<forms::Label> LabOilUnit;

  forms::CheckBox& chkPoly = Add<forms::CheckBox>("chkPoly");
  forms::CheckBox& chkResult = Add<forms::CheckBox>("chkResult");

  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::CommandButton& cmdHP = Add<forms::CommandButton>("cmdHP");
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
  com::ObjectPtr Engine;  // the evaporator engine, class cSTEvapInside
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::string VersionText;  // design version of the last run's first model: "", "HP", "N/A" or "ZQ"
  // The version notices shown in the current run (each is shown once per run).
  std::set<std::string> VersionNotices;
  bool Busy = false;         // a calculation run is under way
  bool Loading = false;
  bool Importing = false;    // the defaults or a job file is being read
  bool IsEvaporator = true;  // cboApp shows "Evaporator"
  bool EvapResultKept = false;
  // The refrigerant last chosen that the series allows (list position, with that series): a refused
  // choice goes back to it, so that the list, the caption and CALCULATE agree on one fluid.
  vb::Integer LastAllowedRef = -1;
  std::string LastAllowedRefSeries;
  // The evaporator result this window's heat-pump switch kept, for its combined datasheet.
  ModelResult KeptEvapResult;
  bool UpdatingUnits = false;
  bool RatingDone = false;
  // The entries that belong to one application (refrigerant boxes 0 to 5, the secondary-fluid
  // temperatures, the oil), in calculation units, as the user left them; empty for an empty box.
  struct ApplicationEntries {
    bool Kept = false;
    std::optional<vb::Single> Ref[6], Brine[2], Oil[2];
  };
  // The application the boxes now hold the entries of (-1 before the first), and what each
  // application's boxes held when the user left it.
  vb::Integer ShownApplication = -1;
  ApplicationEntries AppEntries[2];
  OtherFluidData OtherFluid;
  com::Array<vb::Single> RatingIn{0, 101};
  com::Array<vb::Single> RatingOut{0, 220};
  com::Array<vb::Single> CheckValues{0, 25};
  ModelResults Results{0, 0};
  vb::Integer SelectedResult = 0;
  std::string LastFolder;
  vb::Single MarginMin = 0, MarginMax = 0;  // %
  vb::Integer iSideR = 2;  // the refrigerant's side in the evaporator engine
  vb::Integer iSideB = 1;  // the secondary fluid's side
  // Ammonia and carbon dioxide: rated only with carbon-steel or stainless-steel tubes.
  vb::Single SteelTubeRefCodes[2] = {0, 0};
  vb::Long GenCorrRefCode = -1;  // reference refrigerant of "Gen. corr. on Q", -1 without it
  vb::Long RefCorrRefCode = -1;  // reference refrigerant of the refrigerant correction: never one
  vb::Integer UnitError = 0;
  // The entries in calculation units. Secondary fluid: 0 capacity W, 1 volume flow m3/s, 2 inlet and
  // 3 outlet temperature degC, 4 shell-side fouling m2K/W. Refrigerant: one per box txtRef(0) to (6).
  // Oil: 0 mass %, 1 viscosity Pa s.
  com::Array<vb::Single> BrineValues{0, 4};
  com::Array<vb::Single> RefValues{0, 6};
  com::Array<vb::Single> OilValues{0, 1};

  // ---- Engine calls ------------------------------------------------------------------------------
  // Selects the refrigerant of cboRef in the engine; code and concentration come back. The status
  // pair is for the caller to report.
  void SetRefrigerant(vb::Long& code, vb::Single& concentration, vb::Long& err, std::string& errText);
  // The refrigerant's saturation pressure (Pa) at t (degC) for the state x; NotAvailable after an
  // engine error (shown) and when t lies beyond the critical point.
  vb::Single GetAppPresRef(vb::Single t, vb::Single x, vb::Long& err, std::string& errText);
  // The start-of-evaporation (heat pump: bubble) and mean temperatures of the entered refrigerant
  // state, into boxes 3 and 4; both emptied while an entry they need is empty.
  void UpdateTmean();
  // The secondary-fluid heat balance: the value of the marked option from the three others, stored
  // and shown. False after an engine or run-time error (shown).
  bool CalculateThermalBalance();
  // What the last balance computed held to its box's limits, as an entry is (after the plausibility
  // checks of the balanced temperatures, which say more about a reversed duty): False with the message.
  bool CheckBalancedBoxes();
  // The boxes the last balance filled, with the values computed (display units, not rounded).
  std::vector<std::pair<forms::TextBox*, double>> Balanced;

  // ---- Checks before and during a run ------------------------------------------------------------
  // The entered duty; False stops the run (the failing check's message has been shown).
  bool CheckInputData(bool isEvaporator);
  // The secondary-fluid temperatures after the balance against the superheat and approach limits of
  // checkValues; False stops the run, also after a run-time error (shown).
  bool CheckBalanceInputData(com::Array<vb::Single>& checkValues);
  // The vapour quality after the expansion valve of the liquid at tc (bubble temperature, degC)
  // subcooled by dtsubc (K), expanded to the dew pressure of tdew (degC), for the refrigerant code
  // the engine has selected; nullopt when the engine cannot give one, or the liquid flashes wholly
  // to vapour (quality 1 or more: nothing left to evaporate).
  std::optional<vb::Single> InletQualityOf(vb::Single tdew, vb::Single tc, vb::Single dtsubc, vb::Long code);
  // The liquid line of the entries expands into the evaporator as a wet vapour: False with the message.
  bool CheckLiquidFlash();
  // The vapour quality after the expansion valve of the high-flash-gas refrigerants (notice above
  // 0.3); an engine or run-time error is left in the status pair for the caller to report.
  void CheckInletQuality(bool isEvaporator, vb::Long refCode, vb::Long& err, std::string& errText);
  // Circuits and refrigerant passes of the series: circuitsForQuery is the circuits text the model
  // query takes; message, when not empty, is for the caller to show. False when the combination is
  // refused.
  bool CheckSeriesPasses(const std::string& series, const std::string& circuits, std::string& circuitsForQuery,
                         const std::string& passes, std::string& message);
  // The temperature (degC) of the approval pressure: the entered dew temperature, at least 45 degC
  // (evaporator) or 55 degC (heat pump). R32 in a heat pump needs special approval: outside R&D mode
  // the run stops (Busy cleared).
  vb::Single GetApprovalTemperature(const std::string& refrigerant, vb::Single enteredDew, vb::Long& err,
                                    std::string& errText);
  // A VQ model of two circuits, a shell of at most 0.168 m and more than two passes: False with the
  // message for the caller to show.
  bool CheckModelCircuits(const std::string& series, vb::Single dext, const std::string& circuits,
                          const std::string& passes, std::string& message);
  // Whether the refrigerant may be rated with the series in the current application (the notices
  // of the high-pressure and approval rules are shown here).
  void IsRefrigerantAllowed(bool& allowed, const std::string& refrigerant, const std::string& series);
  // The series' default refrigerant (and, for the series with a short list, the list), selected when
  // the current one is not allowed.
  void SetSeriesRefrigerant();
  // Copper tubes for the series built only with them (their list open in R&D mode only).
  void SetSeriesTubeMaterial();

  // ---- Engine input ------------------------------------------------------------------------------
  // The duty's slots of sngIN (fluids, oil, secondary fluid, refrigerant state, switches). A run-time
  // error is shown and copied into the status pair.
  void AssignThermalInputData(bool isEvaporator, com::Array<vb::Single>& sngIN, vb::Long& err, std::string& errText);
  // The model's slots of sngIN: flow arrangement, correction flags, geometry, and in R&D mode the
  // chosen passes and circuits. A run-time error is shown and copied into the status pair.
  void AssignInputData(bool isEvaporator, db::Recordset& records, com::Array<vb::Single>& sngIN, vb::Long& err,
                       std::string& errText);

  // ---- Selections and display --------------------------------------------------------------------
  void FillApplicationCombo();
  void FillSeriesCombo();
  void FillTubeMaterialCombo();
  void FillCircuitsCombo();
  void FillDPModelCombo();
  void RefreshComboModels();
  void FillCorrectionExclusions(bool isEvaporator);
  void TickFindTdew();
  void SetApplicationLayout();
  void UpdateCaption();
  void ResetResult();
  // ProgramGlobals.PrintResult = the selected record with the form's fluids, tube material,
  // datasheet code and options text.
  void SetPrintData();
  // True when the warnings button lists the message of that result.
  bool IsWarningShown(const std::string& message, const ModelResult& result);
  // Shows in labDPModel the shell-side pressure-drop method a rated model used (0 Bell-Delaware,
  // 1 Wills-Johnston), unless the method was chosen in cboDPModel.
  void ShowDPModel(vb::Single value);

  // Event handlers reached by the controls (public so that tests drive them as the user does).
  void cboApp_Click();
  void cboSeries_Click();
  void cboTubeMat_Click();
  void cboNC_Click();
  void cboModel_Click();
  void cboRef_Click();
  void cboBrine_Click();
  void cboCorr_Click();
  void optBrine_Click(vb::Integer index);
  void txtBrine_Change(vb::Integer index);
  void txtBrine_LostFocus(vb::Integer index);
  void txtBrine_Validate(vb::Integer index, bool& cancel);
  void txtRef_Change(vb::Integer index);
  void txtRef_LostFocus(vb::Integer index);
  void txtRef_Validate(vb::Integer index, bool& cancel);
  void txtOil_Change(vb::Integer index);
  void txtOil_LostFocus(vb::Integer index);
  void txtOil_Validate(vb::Integer index, bool& cancel);
  void cmdCalculate_Click();
  // Every box the run takes a value from checked as its Validate checks it, whatever put the value
  // there (typing, a job file, the defaults): False, with the message and the focus in the first
  // refused box. CALCULATE's first check.
  bool CheckEveryBox();
  void cmdHP_Click();
  void cmdMsg_Click();
  void cmdPrint_Click();
  void cmdSave_Click();
  void cmdExport_Click();
  void cmdImport_Click();
  void cmdDefault_Click();
  // Item counts from 1 (the row of Results(Item - 1)).
  void lstResult_ItemClick(vb::Long item);

  // ---- Result list -------------------------------------------------------------------------------
  // The two rows of the header list: captions and unit labels of the result columns.
  void InitListHeaderNEW();
  // Lists Results in the active unit system and selects the model that meets the duty with the
  // least surplus, or the one nearest to it when none meets it (after a unit switch, the row
  // selected before).
  void ShowResult();
  // True when SelectedResult names a row of the list.
  bool HasSelectedResult() const;

  // ---- Job file ----------------------------------------------------------------------------------
  // Writes the form's application, selections, entries and options to path ("" asks for the file).
  // True when written or when the user cancelled the dialog; False after a failure (reported; an
  // existing file is left as it was). `written`, when given, receives the file written ("" when
  // the dialog was cancelled).
  bool Export2File(const std::string& path, std::string* written = nullptr);
  // Reads a job file into the form ("" asks for the file). True when read or cancelled; False when
  // the file was refused or could not be read (reported). The file is read whole and checked first,
  // so a short or damaged file, or one naming what the form does not offer, changes nothing.
  bool ImportFromFile(const std::string& path);
  // Every check a job file's values can fail, before any of them reaches the form: the fluids and
  // names the lists will offer once the file's selections are made, and each number against the
  // limits its box applies to a typed value in the file's application. A failure is a
  // JobFileProblem naming the line of file.
  void CheckJobFileValues(const EvapJobValues& job, const std::string& file);
  // The defaults file of the product version (data/e_default.dat or data/e_usadef.dat), read at the
  // end of every load; without it the built-in start values stay.
  void LoadDefaultValues();
  // The defaults file of the product version.
  static std::string DefaultJobFilePath();

  // The unit quantity of each result column (index 0 to 21).
  // The heat-pump condenser shows temperatures of its own in two columns (see FEvap_Calculate.cpp).
  vb::Integer ResultColumnQuantity(vb::Integer column) const;
  static bool IsRDResultColumn(vb::Integer column);

  // A result list or an input the user changed or an input the user changed is lost when the form closes: the user is asked first.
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
  void WireEvents();
  // The run's stages in their order: the checks before the engine input (false stops), the input
  // common to every model, the model query with the approval and design pressure (false stops),
  // the model loop (false: stopped inside, nothing listed), and the filter, sort and list.
  bool CheckRunEntries(vb::Long& refCode);
  void AssignRunInput(vb::Long refCode, std::string& circuitsForQuery);
  bool QueryModels(const std::string& circuitsForQuery, vb::Long refCode, db::Recordset& records,
                   vb::Single& approvalPressure, vb::Single& designPressure);
  // designPressure: the design pressure (bar(g)) the first record decided; a model of the series
  // ZEPHALOR decides its own.
  bool RateModels(db::Recordset& records, vb::Long refCode, vb::Single approvalPressure, vb::Single designPressure);
  void ListResults();
  void UpdateWarningsButton();
  // Keeps the boxes' entries of application app (0 evaporator, 1 heat pump), and shows those kept
  // for it again (the computed boxes recomputed).
  void KeepApplicationEntries(vb::Integer app);
  // The unit row of the result header in the unit system toSystem.
  void ShowHeaderUnits(vb::Integer toSystem);
  void RestoreApplicationEntries(vb::Integer app);
  void LayOut();
  void ClearBrineBoxes();
  void ClearRefrigerantBoxes();
  void SetUnitTags();
  void RefreshUnitValues(vb::Integer fromSystem, vb::Integer toSystem);
  void SetDefaultConditions();
  // The unit quantity of refrigerant box index (the Tag SetUnitTags gives it).
  static vb::Integer RefQuantity(vb::Integer index);
  // The number typed in a box; nullopt for an empty box and for a text that is no number.
  static std::optional<double> EnteredNumber(const forms::TextBox& box);
  // A value in calculation units as the active system shows it in a box (FormatBoxValue).
  std::string Shown(vb::Single value, vb::Integer quantity) const;
  // Converts the entry of a box (active system, fouling boxes x 10000) into calculation units.
  vb::Single FromBox(double entered, vb::Integer quantity) const;
  void ApplyFoulingSuggestion(vb::Single suggested);
  // The number type and limits of each box (display units; a mode "S" refuses the limit itself, "L"
  // accepts it, "" leaves it untested), the temperatures within what the property data hold of the
  // chosen fluids: the one place the box's Validate, Calculate and a job file's import take them from.
  using NumberLimits = BoxLimits;
  // What the limits follow: the fluids and their concentration, the application (its check values
  // and the meaning of the refrigerant boxes), and in the heat pump the dew temperature (degC) as
  // the dew box takes it, above which the inlet vapour is superheated. Made from what the window
  // shows, or from what a job file names, so that a file is judged by its own fluids and application.
  using LimitBasis = trelm::LimitBasis;
  // The form's fluid lists, which its bases are taken from.
  static FormFluidLists FluidLists();
  LimitBasis ShownLimitBasis() const;
  // A job file's basis holds no dew temperature: the entries' relations are the run's to check.
  LimitBasis JobLimitBasis(const EvapJobValues& job) const;
  NumberLimits BrineLimits(vb::Integer index, const LimitBasis& basis) const;
  NumberLimits RefLimits(vb::Integer index, const LimitBasis& basis) const;
  NumberLimits BrineLimits(vb::Integer index) const { return BrineLimits(index, ShownLimitBasis()); }
  NumberLimits RefLimits(vb::Integer index) const { return RefLimits(index, ShownLimitBasis()); }
  NumberLimits OilLimits(vb::Integer index) const;
  // The check values of an application as loaded at start-up.
  static const std::vector<vb::Single>& CheckValuesOf(bool evaporator);
  bool CheckNumberBox(forms::TextBox& box, const NumberLimits& limits);
  static bool IsAcceptedNumber(const forms::TextBox& box, const NumberLimits& limits);
  // The number of the fouling box (times 10000, display units) when the box takes it, 0 for an
  // empty box; none for a text the box refuses.
  std::optional<double> AcceptedFouling() const;
  // The check values of the current application as loaded at start-up.
  const std::vector<vb::Single>& ApplicationCheckValues() const;
};

class FContainer;
// Makes the main window's entry "&Evaporator/HP" > "&Calculate" show the evaporator form.
void AttachEvaporatorForms(FContainer& main);

}  // namespace trelm
