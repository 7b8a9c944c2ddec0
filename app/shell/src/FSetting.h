#pragma once
// The printout header settings of the CE products version: myinfo.dat. Nine boxes Text1(0) to Text1(8)
// hold the fields of UserInfo in their order; "Save" writes them to the form's own file, "Close"
// closes without saving. The datasheets see a saved change the next time the print dialog loads.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace trelm {

class FSetting : public forms::Form {
 public:
  FSetting();

  // The nine boxes from the form's file (all empty when it cannot be read), and back to it: true
  // when it was written (a box with a character the file cannot keep refuses it, and nothing is).
  void ReadMyInfo();
  bool SaveMyInfo();
  // The form's file.
  static std::string FilePath();

  forms::ControlArray<forms::Label> Label1;
  forms::ControlArray<forms::TextBox> Text1;

 private:
  bool MakeRows();
  bool rowsMade_ = MakeRows();  // before the buttons: the tab order runs through the boxes first

 public:
  forms::CommandButton& cmdSave = Add<forms::CommandButton>("cmdSave");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

 protected:
  void Form_Load() override;
};

}  // namespace trelm
