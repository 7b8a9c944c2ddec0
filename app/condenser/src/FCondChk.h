#pragma once
// The condenser check-values editor: the brine velocity range of each configuration,
// tube and tube material (table C_VELOCITY_RANGE), the design pressure of each series (table
// C_PMAX) and the eleven fixed check values of data/cchk.dat. Each set can be reset from its
// defaults (C_VELOCITY_RANGE_DEFAULT, C_PMAX_DEFAULT, data/cchkdef.dat).
//
// The two tables are edited through client-side recordsets of the form with batch updates on the
// program's connection; the text boxes are bound to the fields by position: they are filled from
// the current row after every move, and while a table is in edit state a typed text goes into the
// current row's field. The fixed values are written back through WriteCrptDataFile and put into
// ProgramGlobals.CondCheckValues at once, so that the next condenser rating uses them.
//
// Control names end in 1 for the pressure frame; their namesakes without 1 belong to the velocity
// frame. The main window opens the editor with FCondChk::ShowDefault().
#include <memory>
#include <string>
#include <vector>

#include "db/db.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "vb/types.h"

namespace trelm {

class FCondChk : public forms::Form {
 public:
  FCondChk();
  ~FCondChk() override;

  // Shows the program's single default instance as a child of the main window, or brings the open
  // one to the front.
  static std::shared_ptr<FCondChk> ShowDefault();

  // ---- Controls --------------------------------------------------------------------------------
  forms::Frame& Frame1 = Add<forms::Frame>("Frame1");  // "Brine velocity range"
  forms::ControlArray<forms::Label> lblLabels;
  forms::ControlArray<forms::TextBox> txtFields;

 private:
  bool MakeVelocityRows();
  bool velocityRowsMade_ = MakeVelocityRows();  // the boxes first in the tab order of the frame

 public:
  forms::CommandButton& cmdEdit = AddTo<forms::CommandButton>(Frame1, "cmdEdit");
  forms::CommandButton& cmdUpdate = AddTo<forms::CommandButton>(Frame1, "cmdUpdate");
  forms::CommandButton& cmdCancel = AddTo<forms::CommandButton>(Frame1, "cmdCancel");
  forms::CommandButton& cmdFirst = AddTo<forms::CommandButton>(Frame1, "cmdFirst");
  forms::CommandButton& cmdPrevious = AddTo<forms::CommandButton>(Frame1, "cmdPrevious");
  forms::CommandButton& cmdNext = AddTo<forms::CommandButton>(Frame1, "cmdNext");
  forms::CommandButton& cmdLast = AddTo<forms::CommandButton>(Frame1, "cmdLast");
  forms::CommandButton& cmdSetDefault = AddTo<forms::CommandButton>(Frame1, "cmdSetDefault");
  forms::Label& lblStatus = AddTo<forms::Label>(Frame1, "lblStatus");

  forms::Frame& Frame2 = Add<forms::Frame>("Frame2");  // "Design pressure (relative)"
  forms::ControlArray<forms::Label> labPre;
  forms::ControlArray<forms::TextBox> txtPre;

 private:
  bool MakePressureRows();
  bool pressureRowsMade_ = MakePressureRows();

 public:
  forms::CommandButton& cmdEdit1 = AddTo<forms::CommandButton>(Frame2, "cmdEdit1");
  forms::CommandButton& cmdUpdate1 = AddTo<forms::CommandButton>(Frame2, "cmdUpdate1");
  forms::CommandButton& cmdCancel1 = AddTo<forms::CommandButton>(Frame2, "cmdCancel1");
  forms::CommandButton& cmdFirst1 = AddTo<forms::CommandButton>(Frame2, "cmdFirst1");
  forms::CommandButton& cmdPrevious1 = AddTo<forms::CommandButton>(Frame2, "cmdPrevious1");
  forms::CommandButton& cmdNext1 = AddTo<forms::CommandButton>(Frame2, "cmdNext1");
  forms::CommandButton& cmdLast1 = AddTo<forms::CommandButton>(Frame2, "cmdLast1");
  forms::CommandButton& cmdSetDefault1 = AddTo<forms::CommandButton>(Frame2, "cmdSetDefault1");
  forms::Label& lblStatus1 = AddTo<forms::Label>(Frame2, "lblStatus1");

  forms::Frame& Frame3 = Add<forms::Frame>("Frame3");  // "Fixed check values"
  forms::ControlArray<forms::Label> Label2;
  forms::ControlArray<forms::TextBox> Text2;

 private:
  bool MakeFixedRows();
  bool fixedRowsMade_ = MakeFixedRows();

 public:
  forms::CommandButton& cmdSave = AddTo<forms::CommandButton>(Frame3, "cmdSave");
  forms::CommandButton& cmdSetDefaultFixed = AddTo<forms::CommandButton>(Frame3, "cmdSetDefaultFixed");

  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");

  // ---- Form state ------------------------------------------------------------------------------
  // The recordsets of the two tables (they live as long as the form is loaded).
  std::unique_ptr<db::Recordset> rsVel;
  std::unique_ptr<db::Recordset> rsPre;
  // True from a press of either Edit button until Update or Cancel of either table.
  bool Editing = false;
  // The values of data/cchk.dat as last read, by line position (used only to fill the boxes).
  std::vector<vb::Single> FileCheckValues;

  // The slot of ProgramGlobals.CondCheckValues that each fixed box Text2(0) to (10) edits.
  static constexpr int kFixedSlots[11] = {0, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};

  // ---- Event handlers (public so that tests drive them as the user does) -----------------------
  void cmdClose_Click();
  void cmdEdit_Click();
  void cmdUpdate_Click();
  void cmdCancel_Click();
  void cmdFirst_Click();
  void cmdPrevious_Click();
  void cmdNext_Click();
  void cmdLast_Click();
  void cmdSetDefault_Click();
  void cmdEdit1_Click();
  void cmdUpdate1_Click();
  void cmdCancel1_Click();
  void cmdFirst1_Click();
  void cmdPrevious1_Click();
  void cmdNext1_Click();
  void cmdLast1_Click();
  void cmdSetDefault1_Click();
  void cmdSave_Click();
  void cmdSetDefaultFixed_Click();
  // Called by the form after each move of its recordsets.
  void rsVel_MoveComplete();
  void rsPre_MoveComplete();
  // A row is about to change: nothing to do.
  void rsVel_WillChangeRecord() {}
  void rsPre_WillChangeRecord() {}

  // The check-value file and its defaults (data folder below the program folder).
  static std::string CheckValueFilePath();
  static std::string DefaultCheckValueFilePath();

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void Form_KeyPress(vb::Integer& keyAscii) override;
  void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) override;

 private:
  // A box array bound to a recordset: whether each field held a number when bound (a typed text
  // for such a field is stored as a number; one that is not a number as Null, which the table
  // refuses).
  struct Binding {
    db::Recordset* rs = nullptr;
    std::vector<bool> numeric;
  };

  void LayOut();
  void WireEvents();

  void SetVelocityRange(db::Recordset& rs, const std::string& tableName);
  void SetPressureRange(db::Recordset& rs, const std::string& tableName);
  void BindTextBoxes(db::Recordset& rs, forms::ControlArray<forms::TextBox>& boxes);
  void LockTextBoxes(forms::ControlArray<forms::TextBox>& boxes, bool locked);
  void SetVelocityButtons(bool browse);
  void SetPressureButtons(bool browse);
  // True when the file was read and every box filled.
  bool ReadCheckValues();
  void ApplyFixedCheckValues();

  Binding& BindingOf(const forms::ControlArray<forms::TextBox>& boxes);
  // The bound boxes show the current row (empty without one).
  void FillBoundBoxes(forms::ControlArray<forms::TextBox>& boxes);
  // A typed text of a bound box goes into the current row while its table is in edit state.
  void BoundBoxChanged(forms::ControlArray<forms::TextBox>& boxes, bool editState, vb::Integer index);
  void AfterMove(db::Recordset& rs);

  // The shared steps of the two tables.
  void EditTable(forms::Label& status, forms::ControlArray<forms::TextBox>& boxes, bool velocity);
  void UpdateTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity,
                   const std::string& routine);
  void CancelTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity);
  // The velocity boxes (a number from 0 to 10 m/s each, from the lowest to the highest) or the
  // design pressure (above 0 up to 100 bar(g)) before a row is written: False after the forms'
  // message, the focus in the refused box.
  bool BoundBoxesAccepted(forms::ControlArray<forms::TextBox>& boxes, bool velocity);
  enum class NavMove { First, Previous, Next, Last };
  void MoveTable(db::Recordset* rs, NavMove move, const std::string& routine);
  void ResetTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity,
                  const std::string& defaultTable, const std::string& routine);

  Binding velBinding_;
  Binding preBinding_;
  bool velEditState_ = false;
  bool preEditState_ = false;
  bool filling_ = false;  // the boxes are being filled from a row
};

}  // namespace trelm
