#pragma once
// "Brine physical properties": a secondary fluid (water, brines, thermal oils) of one application at
// one mean temperature, entered as such or as the mean of an inlet and an outlet temperature:
// density, specific heat, thermal conductivity, dynamic viscosity, freezing point and the kinematic
// viscosity (dynamic viscosity / density, in cSt whatever the unit system). The application decides
// the fluids offered, the fluid code handed to the engine and the concentration range. Computed by
// the condenser engine (secondary fluid on fluid side 2).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PropertyCalculator.h"
#include "com/array.h"
#include "shell/SharedRecords.h"

namespace trelm {

class FBrinePP : public PropertyCalculator {
 public:
  FBrinePP();
  ~FBrinePP() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FBrinePP> ShowNew();

  // ---- Controls, in tab order ----------------------------------------------------------------------
  forms::ComboBox& cboApp = Add<forms::ComboBox>("cboApp", forms::ComboBox::DropdownList);
  forms::ComboBox& cboBrine = Add<forms::ComboBox>("cboBrine", forms::ComboBox::DropdownList);
  forms::Label& labConc = Add<forms::Label>("labConc");  // "Conc. %"
  forms::TextBox& txtConc = Add<forms::TextBox>("txtConc");
  forms::ControlArray<forms::Label> labIN;  // "Inlet temperature", "Outlet temperature", "Mean temperature"
  forms::ControlArray<forms::TextBox> txtIN;
  forms::ControlArray<forms::Label> LabUMin;
  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::ControlArray<forms::Label> Label1;  // result rows
  forms::ControlArray<forms::TextBox> txtRes;
  forms::ControlArray<forms::Label> LabUMout;
  forms::Label& labKin = Add<forms::Label>("labKin");  // "Kin. viscosity"
  forms::TextBox& txtKin = Add<forms::TextBox>("txtKin");
  forms::Label& labKinUnit = Add<forms::Label>("labKinUnit");  // "cSt", never converted
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state (calculation units) --------------------------------------------------------------
  vb::Single sngTin = 0;
  vb::Single sngTout = 0;
  vb::Single sngTmean = 0;  // entered, or (sngTin + sngTout) / 2
  // The engine's secondary-fluid properties, with the mean temperature added as slot 5.
  com::Array<vb::Single> sngRes;
  static constexpr int kMeanTemperatureSlot = 5;

  // The fluid list of the chosen application, and its entry at the fluid combo's selection
  // (nullptr while the list is empty).
  const std::vector<FluidListEntry>& Fluids() const;
  const FluidListEntry* SelectedFluid() const;
  // "No fluid is available for the application ...!" for an application with an empty list.
  std::string NoFluidMessage() const;

  // Event handlers (public so that tests drive them as the user does).
  void cboApp_Click();
  void cboBrine_Click();
  void txtConc_Validate(bool& cancel);
  // The concentrations the concentration box takes: the fluid's list entry's, within its data.
  BoxLimits ConcentrationLimits() const;
  bool CheckInput();

 protected:
  void Form_Load() override;
  void SetUnitTags() override;
  void ShowValues(vb::Integer from, vb::Integer to) override;
  void ClearResults() override;
  void Calculate() override;
  std::vector<std::string> CsvLines() override;
  std::string EntryTexts() const override;
  std::string CsvTitle() override;
  vb::Single* InputField(vb::Integer index) override;
  vb::Integer InputQuantity(vb::Integer) override { return UnitQuantity::Temperature; }
  BoxLimits InputLimits(vb::Integer index) override;
  std::string FluidDataProblem() override;
  void InputLeft(vb::Integer index) override;
  bool CheckOtherEntries() override;

 private:
  void CreateControls();
  void LayOut();
  vb::Single FluidCode() const;
  std::optional<vb::Single> LimitConcentration() const;
};

}  // namespace trelm
