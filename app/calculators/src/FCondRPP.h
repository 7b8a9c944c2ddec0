#pragma once
// "Condensing fluid physical properties": one refrigerant of the condenser application condensing
// from superheated vapour at the inlet through its saturated vapour (dew point) and saturated liquid
// (bubble point) to the subcooled liquid at the outlet, each state with temperature, enthalpy,
// density, specific heat, thermal conductivity and dynamic viscosity, and the refrigerant's
// saturation pressure, dew temperature at the maximum operating pressure, glide, molar mass, latent
// heat and surface tension. Computed by the condenser engine (refrigerant on fluid side 1).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PropertyCalculator.h"
#include "com/array.h"

namespace trelm {

class FCondRPP : public PropertyCalculator {
 public:
  FCondRPP();
  ~FCondRPP() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FCondRPP> ShowNew();

  // ---- Controls, in tab order ----------------------------------------------------------------------
  forms::ComboBox& cboRef = Add<forms::ComboBox>("cboRef", forms::ComboBox::DropdownList);
  forms::ControlArray<forms::Label> labIN;    // "Vap inlet temp.", "Dew Temp.", "DT subc", "Max op. pressure"
  forms::ControlArray<forms::TextBox> txtIN;
  forms::ControlArray<forms::Label> LabUMin;
  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::Frame& fraGen = Add<forms::Frame>("fraGen");  // "General data"
  forms::ControlArray<forms::Label> labGen;
  forms::ControlArray<forms::TextBox> txtGen;
  forms::ControlArray<forms::Label> LabUMgen;
  forms::ControlArray<forms::Label> Label1;    // row captions of the state table
  forms::ControlArray<forms::Label> LabUMout;  // row units
  forms::Frame& fraVap = Add<forms::Frame>("fraVap");  // "Suph vap IN"
  forms::Frame& fraDew = Add<forms::Frame>("fraDew");  // "Sat vap DEW"
  forms::Frame& fraBub = Add<forms::Frame>("fraBub");  // "Sat liq BUBBLE"
  forms::Frame& fraLiq = Add<forms::Frame>("fraLiq");  // "Subc liq"
  forms::ControlArray<forms::TextBox> txtVap;
  forms::ControlArray<forms::TextBox> txtDew;
  forms::ControlArray<forms::TextBox> txtBub;
  forms::ControlArray<forms::TextBox> txtLiq;
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state (calculation units) --------------------------------------------------------------
  vb::Single sngTvapIn = 0;   // vapour inlet temperature
  vb::Single sngTdew = 0;     // condensing dew temperature
  vb::Single sngDTsubc = 0;   // subcooling
  vb::Single sngDTsuph = 0;   // superheat of the inlet vapour, sngTvapIn - sngTdew
  vb::Single sngPmax = 0;     // maximum operating pressure, Pa
  com::Array<vb::Single> sngRes;  // the engine's condensing property set
  std::array<vb::Integer, 6> iRowQuantity{};

  // Event handlers (public so that tests drive them as the user does).
  void cboRef_Click();
  bool CheckInput();

 protected:
  void Form_Load() override;
  void SetUnitTags() override;
  void ShowValues(vb::Integer from, vb::Integer to) override;
  void ClearResults() override;
  void Calculate() override;
  std::vector<std::string> CsvLines() override;
  std::string EntryTexts() const override;
  std::string CsvTitle() override { return cboRef.Text(); }
  vb::Single* InputField(vb::Integer index) override;
  vb::Integer InputQuantity(vb::Integer index) override;
  BoxLimits InputLimits(vb::Integer index) override;
  std::string FluidDataProblem() override;

 private:
  void CreateControls();
  void LayOut();
  vb::Long RefrigerantCode() const;
  std::array<forms::ControlArray<forms::TextBox>*, 4> Columns() { return {&txtVap, &txtDew, &txtBub, &txtLiq}; }
};

class FContainer;
// The main window's entries of the property calculators.
void AttachPropertyCalculators(FContainer& main);

}  // namespace trelm
