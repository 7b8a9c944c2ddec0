#pragma once
// The printer selection: the installed printers in a list, the one chosen before (at first the
// system's default printer) selected, its driver shown; OK makes the chosen one the program's
// current printer and remembers it until the program ends.
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "mPrnSetup.h"

namespace trelm {

class FPrnSetup : public forms::Form {
 public:
  FPrnSetup();

  forms::Frame& Frame1 = Add<forms::Frame>("Frame1");
  forms::Label& LabPrinter = AddTo<forms::Label>(Frame1, "LabPrinter");
  forms::ComboBox& CboPrinter = AddTo<forms::ComboBox>(Frame1, "CboPrinter", forms::ComboBox::DropdownList);
  forms::Label& LabDriver = AddTo<forms::Label>(Frame1, "LabDriver");
  forms::Label& Label1 = AddTo<forms::Label>(Frame1, "Label1");
  forms::CommandButton& CmdOK = AddTo<forms::CommandButton>(Frame1, "CmdOK");
  forms::CommandButton& CmdCanc = AddTo<forms::CommandButton>(Frame1, "CmdCanc");
  forms::TextBox& TxtMsg = Add<forms::TextBox>("TxtMsg");

 protected:
  void Form_Load() override;

 private:
  void CboPrinter_Click();
  void CmdOK_Click();

  std::vector<PrinterEntry> printers_;  // the printer list as the dialog shows it
};

// The main window's "Select printer": a new dialog, shown modally.
void ShowPrinterSelection();

}  // namespace trelm
