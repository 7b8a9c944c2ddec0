#pragma once
// The evaporator check-values editor: the fixed check values of the dry-expansion evaporator rating
// (data/echk.dat) and of the same shells rated as heat-pump condensers (data/hchk.dat), twenty rows in
// two columns, slot i of the file in row i. Saving writes the file of the chosen application and puts
// its values into ProgramGlobals.EvapCheckValues or ProgramGlobals.HeatPumpCheckValues at once, so the
// next rating run uses them; "Reset default" puts the factory copy (echkdef.dat, hchkdef.dat) back.
//
// Rows 0 and 1 (the shell-side fouling) show the value times 10000; a row whose value is -999 has no
// meaning in that application and is hidden. The main window's "&Edit check values" of the evaporator
// menu (R&D mode) opens the editor with FEvapChk::ShowDefault().
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "mCheckValueFile.h"
#include "vb/types.h"

namespace trelm {

class FEvapChk : public forms::Form {
 public:
  FEvapChk();
  ~FEvapChk() override;

  static std::shared_ptr<FEvapChk> ShowDefault();

  // The rows of the editor: slots 0 to 19.
  static constexpr vb::Integer kRows = 20;

  // ---- Controls ----------------------------------------------------------------------------------
  forms::ControlArray<forms::OptionButton> optApp;  // 0 "Evaporator", 1 "Heat Pump Evaporator"
  forms::Frame& Frame3 = Add<forms::Frame>("Frame3");
  forms::ControlArray<forms::Label> Label2;
  forms::ControlArray<forms::TextBox> Text2;

 private:
  bool MakeRows();
  bool rowsMade_ = MakeRows();  // the option buttons first, then the boxes in the tab order

 public:
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdSetDefaultFixed = Add<forms::CommandButton>("cmdSetDefaultFixed");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state --------------------------------------------------------------------------------
  bool IsEvaporator = true;
  std::vector<vb::Single> FileValues;  // the file's values by line position, as last read
  std::vector<std::string> Captions;

  // ---- Procedures --------------------------------------------------------------------------------
  // Fills the boxes from the file of the application; the boxes stay as they were when the file
  // cannot be read (reported). True when every box was filled.
  bool ReadCheckValues(bool isEvaporator);
  // Every label blank, then captions (at least kRows entries) with the row captions of the
  // application.
  void SetCaptions(bool isEvaporator, std::vector<std::string>& captions);
  // The boxes into the program-wide values of the application (rows 0 and 1 divided by 10000).
  void ApplyCheckValues();

  // The check-value file of the application and its factory copy.
  static std::string CheckValueFilePath(bool isEvaporator);
  static std::string DefaultCheckValueFilePath(bool isEvaporator);

  // ---- Event handlers ----------------------------------------------------------------------------
  void optApp_Click(vb::Integer index);
  void cmdSave_Click();
  void cmdSetDefaultFixed_Click();
  void cmdClose_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;

 private:
  void LayOut();
  // The program-wide values of the current application.
  // The rules of the shown application's boxes.
  const CheckValuePage& Page() const;
  std::vector<vb::Single>& ApplicationValues() const;
};

}  // namespace trelm
