#pragma once
// "Calculation of tube side pressure drop": the secondary fluid's pressure drop inside the tubes of
// one condenser model, or of every model of a series, rated by the condenser engine point by point
// over a range of flow rates (m3/h) or tube velocities (m/s), a quadratic DP(kPa) = A + B x + C x^2
// fitted through each model's points, every point listed, the breakdown of one point shown, and
// everything saved as CSV. In R&D mode, with one model chosen, the model's tube data can be edited
// and the curves of several runs kept (Add) and listed together (Show) to compare them.
//
// The form works in fixed units, whatever the program's unit system: degC, kg/m3, cP, m3/h or m/s,
// kPa and mm. Each window has its own engine object and results.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/object.h"
#include "db/db.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mBrineDP.h"
#include "mGenericUtility_Forms.h"
#include "vb/types.h"

namespace trelm {

class FCondBrineDP : public forms::DispatchForm<FCondBrineDP> {
 public:
  FCondBrineDP();
  ~FCondBrineDP() override;

  // A new window inside the main window: every menu choice opens one of its own.
  static std::shared_ptr<FCondBrineDP> ShowNew();
  static const com::MethodTable<FCondBrineDP>& Methods();

  // ---- Reached by name ---------------------------------------------------------------------------
  // The two rows of column captions and units above the result list.
  void InitListHeader();
  // Lists every point of every curve, a curve's rows in one colour (blue and black by turns).
  void ShowResult();
  // The header's and the result list's columns get equal widths.
  void RedimLists();

  // ---- Controls --------------------------------------------------------------------------------
  forms::Frame& fraSelection = Add<forms::Frame>("fraSelection");
  forms::Label& labConfiguration = AddTo<forms::Label>(fraSelection, "labConfiguration");
  forms::ComboBox& cboConfiguration = AddTo<forms::ComboBox>(fraSelection, "cboConfiguration", forms::ComboBox::DropdownList);
  forms::Label& labTubeMat = AddTo<forms::Label>(fraSelection, "labTubeMat");
  forms::ComboBox& cboTubeMat = AddTo<forms::ComboBox>(fraSelection, "cboTubeMat", forms::ComboBox::DropdownList);
  forms::Label& labSeries = AddTo<forms::Label>(fraSelection, "labSeries");
  forms::ComboBox& cboSeries = AddTo<forms::ComboBox>(fraSelection, "cboSeries", forms::ComboBox::DropdownList);
  forms::Label& labModel = AddTo<forms::Label>(fraSelection, "labModel");
  forms::ComboBox& cboModel = AddTo<forms::ComboBox>(fraSelection, "cboModel", forms::ComboBox::DropdownList);
  forms::CheckBox& chkNoCorr = AddTo<forms::CheckBox>(fraSelection, "chkNoCorr");

  forms::Frame& fraBrine = Add<forms::Frame>("fraBrine");
  forms::ComboBox& cboBrine = AddTo<forms::ComboBox>(fraBrine, "cboBrine", forms::ComboBox::DropdownList);
  forms::Label& labConc = AddTo<forms::Label>(fraBrine, "labConc");
  forms::TextBox& txtConc = AddTo<forms::TextBox>(fraBrine, "txtConc");
  forms::ControlArray<forms::Label> Label1;   // "Temperature (°C)", "Density (kg/m3)", "Viscosity (cP)"
  forms::ControlArray<forms::TextBox> Text1;  // temperature; density and viscosity of the user's fluid

  forms::Frame& fraRange = Add<forms::Frame>("fraRange");
  forms::ComboBox& cboIN = AddTo<forms::ComboBox>(fraRange, "cboIN", forms::ComboBox::DropdownList);
  forms::Label& labUnit = AddTo<forms::Label>(fraRange, "labUnit");
  forms::ControlArray<forms::Label> Label2;   // "Min", "Max", "Step"
  forms::ControlArray<forms::TextBox> Text2;  // Min, Max, Step of the range
  forms::CommandButton& cmdCalculate = AddTo<forms::CommandButton>(fraRange, "cmdCalculate");

  forms::ListView& lstHeader = Add<forms::ListView>("lstHeader");
  forms::ListView& lstResult = Add<forms::ListView>("lstResult");

  forms::Frame& fraDetails = Add<forms::Frame>("fraDetails");
  forms::ControlArray<forms::Label> labColumn;  // "Nozzle IN", "Nozzle OUT", "TUBE"
  forms::Label& labRe = AddTo<forms::Label>(fraDetails, "labRe");
  forms::Label& labVel = AddTo<forms::Label>(fraDetails, "labVel");
  forms::ControlArray<forms::TextBox> txtRe;   // nozzle in, nozzle out, tube
  forms::ControlArray<forms::TextBox> txtVel;  // m/s
  forms::ControlArray<forms::Label> labPoly;   // "DP=", "+", "* X +", "* X2"
  forms::ControlArray<forms::TextBox> txtCoeff;  // A, B, C
  forms::ControlArray<forms::Label> labVal;    // brine, temperature, density, viscosity, correction
  forms::Frame& fraDP = AddTo<forms::Frame>(fraDetails, "fraDP");  // "Pressure drop (kPa; ...)"
  forms::ControlArray<forms::Label> labDP;     // nozzle in, nozzle out, bends, tube cnc, tube dst, % DPtot
  forms::ControlArray<forms::TextBox> txtDP;   // kPa: nozzle in, nozzle out, bends, tube cnc, tube dst
  forms::ControlArray<forms::TextBox> txtPerc;  // % of the total: nozzles, entrance/exit and bends, tubes
  forms::CommandButton& cmdWarning = AddTo<forms::CommandButton>(fraDetails, "cmdWarning");

  forms::Frame& fraMore = Add<forms::Frame>("fraMore");
  forms::ControlArray<forms::Label> labMore;
  forms::ControlArray<forms::TextBox> txtMore;
  forms::CheckBox& chkMore = AddTo<forms::CheckBox>(fraMore, "chkMore");
  forms::CommandButton& cmdAdd = AddTo<forms::CommandButton>(fraMore, "cmdAdd");
  forms::CommandButton& cmdShow = AddTo<forms::CommandButton>(fraMore, "cmdShow");

  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state ------------------------------------------------------------------------------
  com::ObjectPtr Engine;  // the condenser engine, class cSTCondOutside
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::string CFG;            // "1P", "2P" or "4P"
  vb::Integer SelectedItem = 1;  // 1-based list position of the point shown
  db::Recordset TubeData;     // the model rows of the last run
  std::vector<DPCurveResult> Curves;       // the curves listed
  std::vector<DPCurveResult> AddedCurves;  // the curves kept with Add (R&D mode)
  bool AddedCurvesReset = false;
  vb::Integer BrineSide = 2;
  bool Loading = false;
  std::string LastFolder;
  // The model of the modified-data panel is rated with the friction factor of its ribs (rib starts,
  // fin height and helix angle above 0).
  bool PanelRibGeometry = false;

  // ---- Inputs ----------------------------------------------------------------------------------
  // The lowest value of a range (m/s or m3/h), and the highest tube velocity (m/s) and flow rate
  // (m3/h) it may reach.
  static constexpr double kLowestRangeValue = 0.05;
  static constexpr double kHighestVelocity = 20;
  static constexpr double kHighestFlowRate = 20000;
  // The limits of an entry box (the concentration, the fluid's temperature, density and viscosity,
  // Min, Max and Step of the range), which its Validate and Calculate check.
  BoxLimits EntryLimits(const forms::TextBox& box) const;
  // Every filled entry box against its limits: False with the message shown and the focus there.
  bool CheckEntryBoxes();
  bool CheckInputData();
  bool IsUserFluid() const;
  bool IsVelocityInput() const { return cboIN.ListIndex() != 0; }
  // Temperature (degC), density (kg/m3) and viscosity (kg/ms) for the engine, NotAvailable where the
  // engine takes the value from the property component. Status above 0 stops the run: an engine
  // error of the fluid selection (not shown) or a failure of this routine (shown).
  void SetThermalInputData(bool userFluid, double& temp, double& density, double& viscosity, vb::Long& status);
  // The points of the range in both arrays, the other kind NotAvailable. Status above 0 after a
  // failure (shown: a step of 0, more points than a 16-bit count holds).
  void SetDynamicInputData(bool velocityInput, std::vector<double>& flow, std::vector<double>& velocity,
                           vb::Long& status);
  void GetBrineProperties(std::string& brine, vb::Single& temperature, vb::Single& density, vb::Single& viscosity);
  static void FillInputTypeCombo(forms::ComboBox& combo, vb::Integer index);

  // ---- Results ---------------------------------------------------------------------------------
  // Fits the curve through the model's successful points; fewer than three give no curve (Fit 0).
  void CalculateDPcurve(bool velocityInput, const DPCurveResult& curve, std::array<vb::Single, 4>& fit);
  void ShowPointDetails(vb::Integer position);
  void ClearResults(bool keepMore);
  // Writes every point of the listed curves; True when written. A failure is shown and leaves no
  // partial file (an existing target as it was).
  bool SaveCurvesToCSV(const std::string& path);

  // Event handlers (public so that tests drive them as the user does).
  void cboConfiguration_Click();
  void cboBrine_Click();
  void cboTubeMat_Click();
  void cboSeries_Click();
  void cboModel_Click();
  void cboIN_Click();
  void chkMore_Click();
  void cmdAdd_Click();
  void cmdCalculate_Click();
  void cmdSave_Click();
  void cmdShow_Click();
  void cmdWarning_Click();
  void lstResult_ItemClick(vb::Long item);

 protected:
  void Form_Load() override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;

 private:
  void CreateControls();
  void LayOut();
  void WireEvents();
  const FluidListEntry& SelectedBrine() const;
  void ValidateBox(forms::TextBox& box, bool& cancel);
  // The concentration while its box holds one it takes (NotAvailable for a fluid without one).
  std::optional<vb::Single> EnteredConcentration() const;
  // One model: its points rated, its curve fitted, its record filled.
  void RateModel(DPCurveResult& curve, bool velocityInput, double temp, double density,
                 double viscosity, std::vector<double>& flow, const std::vector<double>& velocity);
  // The tube data of the modified-data panel in place of the model row's (lengths typed in mm).
  void ReadModifiedData(DPTubeData& tube, double& fbend) const;
  void WriteModifiedData(const DPTubeData& tube, double fbend);
};

class FContainer;
// Makes the main window's condenser entry "&Tube side pressure drop" open a new calculator window,
// and the entries of the property calculators open theirs (AttachPropertyCalculators).
void AttachCalculatorForms(FContainer& main);

}  // namespace trelm
