#pragma once
// "Evaporating fluid physical properties": one refrigerant of the evaporator application evaporating
// inside the tubes of a dry-expansion evaporator: the liquid before the expansion valve (at the inlet
// temperature and pressure), the inlet state after the valve (enthalpy, vapour quality, temperature,
// pressure), the saturated vapour at the dew temperature and the superheated vapour at the outlet,
// with the refrigerant's saturation and critical pressure, glide, critical temperature and molar
// mass. The liquid is given by its bubble temperature and subcooling ("Tc bubble") or by the
// condensing pressure and its own temperature ("Pcond"). Computed by the evaporator engine
// (refrigerant on fluid side 2).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PropertyCalculator.h"
#include "com/array.h"

namespace trelm {

class FEvapRPP : public PropertyCalculator {
 public:
  FEvapRPP();
  ~FEvapRPP() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FEvapRPP> ShowNew();

  // The two ways of giving the liquid before the valve (items of cboIN).
  static constexpr vb::Integer kModeTcBubble = 0, kModePcond = 1;

  // ---- Controls, in tab order ----------------------------------------------------------------------
  forms::ComboBox& cboRef = Add<forms::ComboBox>("cboRef", forms::ComboBox::DropdownList);
  forms::ComboBox& cboIN = Add<forms::ComboBox>("cboIN", forms::ComboBox::DropdownList);  // names box 0
  forms::ControlArray<forms::Label> labIN;  // 1 to 4: "DTsubc" / "Tliq", "Te dew", "DTsuph", "DPref"
  forms::ControlArray<forms::TextBox> txtIN;
  forms::ControlArray<forms::Label> LabUMin;
  forms::CheckBox& chkPoly = Add<forms::CheckBox>("chkPoly");  // "Use polynomia", hidden
  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::Frame& fraGen = Add<forms::Frame>("fraGen");  // "General data"
  forms::ControlArray<forms::Label> labGen;
  forms::ControlArray<forms::TextBox> txtGen;
  forms::ControlArray<forms::Label> LabUMgen;
  forms::ControlArray<forms::Label> Label1;
  forms::ControlArray<forms::Label> LabUMout;
  forms::Frame& fraBub = Add<forms::Frame>("fraBub");  // "Liq IN (Ti,Pi)"
  forms::Frame& fraDew = Add<forms::Frame>("fraDew");  // "Sat vap DEW"
  forms::Frame& fraVap = Add<forms::Frame>("fraVap");  // "Suph vap OUT"
  forms::ControlArray<forms::TextBox> txtBub;
  forms::ControlArray<forms::TextBox> txtDew;
  forms::ControlArray<forms::TextBox> txtVap;
  forms::Frame& fraRin = Add<forms::Frame>("fraRin");  // "Inlet refrigerant data"
  forms::ControlArray<forms::Label> labRin;  // "hi", "xi", "Ti", "Pi"
  forms::ControlArray<forms::TextBox> txtRin;
  forms::ControlArray<forms::Label> LabUMRin;
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state (calculation units) --------------------------------------------------------------
  vb::Single sngTdew = 0;    // dew temperature
  vb::Single sngPcond = 0;   // condensing pressure ("Pcond")
  vb::Single sngTliq = 0;    // liquid temperature ("Pcond")
  vb::Single sngTCbub = 0;   // bubble temperature of the condensing liquid (entered, or from Pcond)
  vb::Single sngDTsubc = 0;  // its subcooling (entered, or from Pcond and Tliq)
  vb::Single sngDTsuph = 0;  // superheat at the outlet
  vb::Single sngDPref = 0;   // refrigerant pressure drop of the evaporation
  vb::Single sngPoly = 0;    // 1 when the one-value saturation routines are used (chkPoly)
  com::Array<vb::Single> sngRes;
  std::array<vb::Integer, 6> iRowQuantity{};

  vb::Integer Mode() const { return cboIN.ListIndex() > 0 ? kModePcond : kModeTcBubble; }

  // Event handlers (public so that tests drive them as the user does).
  void cboRef_Click();
  void cboIN_Click();
  void chkPoly_Click();
  bool CheckInput();
  void FillInputChoices();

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
  vb::Long RefrigerantCode() const;
  void CreateControls();
  void LayOut();
};

}  // namespace trelm
