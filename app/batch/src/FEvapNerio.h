#pragma once
// "Evaporator performance calculations": the evaporator batch form. The twin of the condenser batch
// form (the shared batch form's file selection, options, tolerances and checks) for the evaporator
// engine, rating the models of a series as dry-expansion evaporators or, with the same shells, as
// heat-pump condensers; with the polynomial switch, the correction exclusions and the shell-side
// pressure-drop method. R&D mode only.
#include <memory>
#include <string>

#include "BatchForm.h"
#include "mEvaporatorBatch.h"

namespace trelm {

class FEvapNerio : public BatchForm {
 public:
  FEvapNerio();
  ~FEvapNerio() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FEvapNerio> ShowNew();

  // ---- Controls of the evaporator form ---------------------------------------------------------
  forms::ComboBox& cboApp = Add<forms::ComboBox>("cboApp", forms::ComboBox::DropdownList);
  forms::CheckBox& chkPoly = Add<forms::CheckBox>("chkPoly");
  forms::Label& Label4 = Add<forms::Label>("Label4");
  forms::ComboBox& cboDPModel = Add<forms::ComboBox>("cboDPModel", forms::ComboBox::DropdownList);
  forms::ListBox& lstICorr = Add<forms::ListBox>("lstICorr");

  // ---- Form state ------------------------------------------------------------------------------
  bool IsEvaporatorApp = true;  // "Evaporator" in cboApp; false for "Condenser (Heat Pump)"
  vb::Single PolyValue = 0;     // 1 when "Use polynomia" is ticked

  // ---- Event handlers --------------------------------------------------------------------------
  void cmdCalculate_Click();
  void cboApp_Click();
  void chkPoly_Click();

  void ShowFileSummary() override;

 protected:
  void Form_Load() override;
  std::vector<forms::Control*> ControlsBelowReport() override;
  std::vector<forms::Control*> ControlsRightOfReport() override;

 private:
  void ClearSummary();
  void FillCorrectionList(bool evaporator);
  void FillDPModelCombo();
  EvapBatchSettings ReadSettings() const;
};

}  // namespace trelm
