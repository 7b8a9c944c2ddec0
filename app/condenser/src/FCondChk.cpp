// The condenser check-values editor: its controls and layout, the two bound tables with their
// navigation, edit, update, cancel and reset, and the fixed check values of data/cchk.dat.
#include "FCondChk.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "forms/application.h"
#include "mCheckValueFile.h"
#include "mCondenser.h"
#include "mDataCrpt.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace fs = std::filesystem;

// The first six fields are bound by position to the velocity boxes 0 to 5, so their order has to
// match kVelocityLabels. TubeMaterial has no box; it is read by name for the tube description in
// the status line.
const std::vector<std::string> kVelocityFields = {"CFG", "ID_TUBE", "Vmin1", "Vmin2", "Vmax1", "Vmax2", "TubeMaterial"};
// ResetTable pairs the live rows with the default rows by position, which works because both
// tables are opened with this same sort order.
const std::vector<std::string> kVelocityOrder = {"CFG", "ID_TUBE", "TubeMaterial"};
// The series and its design pressure are shown; the series' other design limits come along so
// that a reset from the defaults moves whole rows (a row that takes another series' name takes
// that series' limits too).
const std::vector<std::string> kPressureFields = {"SERIES",           "DESIGNPRESSURE",      "DESIGNTEMP_SHELL",
                                                  "DESIGNTEMP_TUBES", "HIGHPRESSURE",        "HIGHTEMP_PRESSURE",
                                                  "HIGHTEMP_TEMP_SHELL", "HIGHTEMP_TEMP_TUBES"};
// One row per position is paired with the default table during a reset, so both pressure tables
// must be opened in this order too.
const std::vector<std::string> kPressureOrder = {"SERIES"};

// Indexed by box number. Boxes 2 to 5 run from the lowest to the highest velocity, and
// BoundBoxesAccepted relies on that when it compares each box with the next one.
constexpr const char* kVelocityLabels[6] = {"Configuration",           "ID_TUBE:",
                                            "Min vel x stop calc (m/s)", "Min vel x warning (m/s)",
                                            "Max vel x warning (m/s)",   "Max vel x stop calc (m/s)"};
// Indexed by box number, not by slot of the check-value file; kFixedSlots translates between the
// two. The captions with "* 10000" must stay at the indices that IsFouling names.
constexpr const char* kFixedLabels[11] = {"Min brine Reynolds",
                                          "Min internal fouling * 10000 (m2K/W)",
                                          "Max internal fouling * 10000 (m2K/W)",
                                          "Min dew condensing temp. (\u00B0C)",
                                          "Max dew condensing temp. (\u00B0C)",
                                          "Max inlet vapor temperature (\u00B0C)",
                                          "Factor to set max DTsubc",
                                          "Tol. on cycle for get rTdew (%)",
                                          "Tol. on calculated wTu (\u00B0C)",
                                          "Tol. on cycle on wall temp. (\u00B0C)",
                                          "Reduction factor of Pdesign"};

// Boxes 1 and 2 show their value times 10000, so a slot holding 0.0002 m2K/W appears as 2.
bool IsFouling(int box) { return box == 1 || box == 2; }

// Lines of the check-value file: one per slot 0 to 21.
constexpr size_t kCheckValueLines = 22;

// The empty table's report: there is no row to show.
void ReportNoRows(const std::string& routine) {
  // Only shows the report and raises nothing, so the calling procedure has to return by itself.
  ShowErrorReport(db::errnum::NoCurrentRecord,
                  "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires "
                  "a current record.",
                  routine);
}

void Report(const vb::Error& e, const std::string& routine) { ShowErrorReport(e.Number(), e.Description(), routine); }

// Strips blanks and tabs at both ends. A text of two blanks moves b up to 2, which equals e, and
// gives an empty string, so a blank box counts as empty.
std::string Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

// What a bound box shows of a field.
std::string FieldText(const com::Variant& v) {
  // Null and Empty become an empty box instead of a text; numbers go through CStr, so that what is
  // shown can be read back by CDbl when the user edits it.
  switch (v.Type()) {
    case com::VarType::Null:
    case com::VarType::Empty: return "";
    case com::VarType::Integer:
    case com::VarType::Long: return vb::CStr(static_cast<vb::Long>(v.ToLong()));
    case com::VarType::Single:
    case com::VarType::Double: return vb::CStr(v.ToDouble());
    default: return v.ToString();
  }
}

// The inverse of FixedBoxText: "2" in a fouling box gives 0.0002, in another box 2. A text that is
// no number raises an error, which the callers catch.
vb::Single FixedBoxValue(const std::string& text, int box) {
  const vb::Single v = vb::CSng(vb::CDbl(text));
  return IsFouling(box) ? v / 10000.0f : v;
}

// What a fixed box shows of its slot's value: fouling factors in m2K/W times 10000, the others as
// they stand. A fouling factor too large to show that way is error 6.
std::string FixedBoxText(vb::Single value, int box) { return vb::CStr(IsFouling(box) ? vb::CSng(value * 10000.0f) : value); }

// Marked noreturn because callers use it as a guard: the code after the test may count on the slot
// being there.
[[noreturn]] void RaiseNoSlot() { vb::Raise(vb::err::SubscriptOutOfRange); }
}  // namespace

// ---- Construction and layout ---------------------------------------------------------------------

bool FCondChk::MakeVelocityRows() {
  // The makers must be set before the first Load, which uses them to create each control inside
  // its frame. The index is ignored because all the rows are alike; LayOut places them and gives
  // them their captions.
  lblLabels.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame1, "lblLabels"); });
  txtFields.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(Frame1, "txtFields"); });
  // Six rows, for the first six entries of kVelocityFields; BindTextBoxes raises an error when
  // there are more boxes than fields.
  for (vb::Integer i = 0; i <= 5; ++i) {
    lblLabels.Load(i);
    txtFields.Load(i);
  }
  return true;
}

bool FCondChk::MakePressureRows() {
  labPre.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame2, "labPre"); });
  txtPre.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(Frame2, "txtPre"); });
  // Two rows only, SERIES and DESIGNPRESSURE. The remaining entries of kPressureFields are loaded
  // but have no box.
  for (vb::Integer i = 0; i <= 1; ++i) {
    labPre.Load(i);
    txtPre.Load(i);
  }
  return true;
}

bool FCondChk::MakeFixedRows() {
  Label2.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame3, "Label2"); });
  Text2.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(Frame3, "Text2"); });
  // Eleven rows, the count that the loops over kFixedLabels and kFixedSlots use as well; a new
  // fixed value needs all of them changed together.
  for (vb::Integer i = 0; i <= 10; ++i) {
    Label2.Load(i);
    Text2.Load(i);
  }
  return true;
}

// LayOut addresses the labels and boxes by index and creates none, so the rows must have been made
// before this body runs. No table or file is opened here; that is left to Form_Load.
FCondChk::FCondChk() : Form("FCondChk") {
  SetCaption("Condenser check values");
  LayOut();
  WireEvents();
}

FCondChk::~FCondChk() = default;

// Works on the form's default instance, unlike FCond::ShowNew, which opens a separate window for
// each call.
std::shared_ptr<FCondChk> FCondChk::ShowDefault() {
  auto f = forms::DefaultInstance<FCondChk>();
  f->Show();
  f->Activate();
  return f;
}

void FCondChk::LayOut() {
  Move(0, 0, 7850, 7350);

  // The velocity frame: six rows of label and box, the buttons below them.
  Frame1.SetCaption("Brine velocity range");
  Frame1.Move(120, 60, 4500, 3660);
  // Rows are 360 apart: the last box starts at 300 + 5 * 360 = 2100 and ends at 2415, just above
  // the buttons at 2490. A seventh row would run into them.
  for (vb::Integer i = 0; i <= 5; ++i) {
    lblLabels(i).SetCaption(kVelocityLabels[i]);
    lblLabels(i).Move(120, 330 + 360 * i, 2400, 285);
    txtFields(i).Move(2580, 300 + 360 * i, 1750, 315);
  }
  cmdEdit.SetCaption("&Edit");
  cmdUpdate.SetCaption("&Update");
  cmdCancel.SetCaption("&Cancel");
  // Edit and Update share one place on purpose: SetVelocityButtons shows one and hides the other.
  cmdEdit.Move(120, 2490, 1000, 345);
  cmdUpdate.Move(120, 2490, 1000, 345);
  cmdCancel.Move(1180, 2490, 1000, 345);
  cmdSetDefault.SetCaption("Reset default");
  cmdSetDefault.Move(2580, 2490, 1750, 345);
  const char* navigation[4] = {"|<", "<", ">", ">|"};
  forms::CommandButton* velNav[4] = {&cmdFirst, &cmdPrevious, &cmdNext, &cmdLast};
  for (int k = 0; k < 4; ++k) {
    velNav[k]->SetCaption(navigation[k]);
    // The left edges are 120, 480, 840 and 1200; with a width of 345 this leaves a gap of 15
    // between neighbours.
    velNav[k]->Move(120 + 360 * k, 2895, 345, 300);
  }
  // The row's tube description is long: the status takes the frame's width, on two lines.
  lblStatus.Move(120, 3195, 4260, 450);  // two lines of a tube's description
  lblStatus.SetWordWrap(true);

  // The pressure frame: the two boxes under their labels.
  Frame2.SetCaption("Design pressure (relative)");
  Frame2.Move(4740, 60, 2940, 3660);
  const char* pressureLabels[2] = {"Series", "bar(g)"};
  for (vb::Integer i = 0; i <= 1; ++i) {
    labPre(i).SetCaption(pressureLabels[i]);
    labPre(i).Move(120 + 1380 * i, 330, 1300, 285);
    txtPre(i).Move(120 + 1380 * i, 630, 1300, 315);
  }
  cmdEdit1.SetCaption("&Edit");
  cmdUpdate1.SetCaption("&Update");
  cmdCancel1.SetCaption("&Cancel");
  // As in the velocity frame, Edit and Update lie on top of each other and SetPressureButtons
  // shows one of them.
  cmdEdit1.Move(120, 1140, 1300, 345);
  cmdUpdate1.Move(120, 1140, 1300, 345);
  cmdCancel1.Move(1500, 1140, 1300, 345);
  cmdSetDefault1.SetCaption("Reset default");
  cmdSetDefault1.Move(120, 2490, 2680, 345);
  forms::CommandButton* preNav[4] = {&cmdFirst1, &cmdPrevious1, &cmdNext1, &cmdLast1};
  for (int k = 0; k < 4; ++k) {
    preNav[k]->SetCaption(navigation[k]);
    preNav[k]->Move(120 + 360 * k, 2895, 345, 300);
  }
  // Starts to the right of the last navigation button, which ends at 1200 + 345 = 1545.
  lblStatus1.Move(1620, 2925, 1200, 285);

  // The fixed values: boxes 0 to 5 on the left, 6 to 10 on the right.
  Frame3.SetCaption("Fixed check values");
  Frame3.Move(120, 3780, 7560, 2580);
  for (vb::Integer i = 0; i <= 10; ++i) {
    const bool left = i <= 5;
    // The right column counts its rows from 0 again: box 8 is row 2, so its label's top is 330 + 2
    // * 360 = 1050.
    const double row = left ? i : i - 6;
    Label2(i).SetCaption(kFixedLabels[i]);
    Label2(i).Move(left ? 90 : 4080, 330 + 360 * row, left ? 3300 : 2800, 285);
    Text2(i).Move(left ? 3400 : 6880, 300 + 360 * row, 580, 315);
  }
  cmdSave.SetCaption("Save");
  // The right column's last box ends at 300 + 4 * 360 + 315 = 2055, which leaves room for the two
  // buttons below it.
  cmdSave.Move(4080, 2160, 1500, 345);
  cmdSetDefaultFixed.SetCaption("Reset default");
  cmdSetDefaultFixed.Move(5940, 2160, 1500, 345);

  cmdClose.SetCaption("&Close");
  cmdClose.Move(6180, 6420, 1500, 345);

  // The window starts in the browse state; Form_Load sets the same state again together with the
  // edit flags.
  cmdUpdate.SetVisible(false);
  cmdCancel.SetVisible(false);
  cmdUpdate1.SetVisible(false);
  cmdCancel1.SetVisible(false);
}

void FCondChk::WireEvents() {
  // Lets the form see a key before the focused box does; Form_KeyPress and Form_KeyDown depend on
  // it for moving between the boxes.
  KeyPreview = true;
  cmdClose.Click = [this] { cmdClose_Click(); };
  cmdEdit.Click = [this] { cmdEdit_Click(); };
  cmdUpdate.Click = [this] { cmdUpdate_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdFirst.Click = [this] { cmdFirst_Click(); };
  cmdPrevious.Click = [this] { cmdPrevious_Click(); };
  cmdNext.Click = [this] { cmdNext_Click(); };
  cmdLast.Click = [this] { cmdLast_Click(); };
  cmdSetDefault.Click = [this] { cmdSetDefault_Click(); };
  cmdEdit1.Click = [this] { cmdEdit1_Click(); };
  cmdUpdate1.Click = [this] { cmdUpdate1_Click(); };
  cmdCancel1.Click = [this] { cmdCancel1_Click(); };
  cmdFirst1.Click = [this] { cmdFirst1_Click(); };
  cmdPrevious1.Click = [this] { cmdPrevious1_Click(); };
  cmdNext1.Click = [this] { cmdNext1_Click(); };
  cmdLast1.Click = [this] { cmdLast1_Click(); };
  cmdSetDefault1.Click = [this] { cmdSetDefault1_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdSetDefaultFixed.Click = [this] { cmdSetDefaultFixed_Click(); };
  // The edit flag is read when the event fires, not when it is wired, so the handler always gets
  // the table's present state.
  txtFields.Change = [this](vb::Integer i) { BoundBoxChanged(txtFields, velEditState_, i); };
  txtPre.Change = [this](vb::Integer i) { BoundBoxChanged(txtPre, preEditState_, i); };
}

// The file in use, which Save writes and the reset overwrites with the defaults file below.
std::string FCondChk::CheckValueFilePath() { return DataPath("cchk.dat"); }
std::string FCondChk::DefaultCheckValueFilePath() { return DataPath("cchkdef.dat"); }

// ---- Load, unload, keys ----------------------------------------------------------------------------

void FCondChk::Form_Load() {
  try {
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 7850, 7350);
    // Has its own try so that a missing icon does not end the loading of the tables and check
    // values that follow.
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a program folder without the icon keeps the window's default one
    }
    ScaleFormToScreen(*this, "");
    CenterFormOnScreen(*this);

    Editing = false;
    // The browse state comes before the boxes are filled, because it also turns off the edit flags
    // that let a box change reach a recordset.
    SetVelocityButtons(true);
    SetPressureButtons(true);
    rsVel = std::make_unique<db::Recordset>();
    // A failure to open is reported there and not passed on. BindTextBoxes then raises
    // ObjectClosed on the closed recordset, and the catch below ends the loading.
    SetVelocityRange(*rsVel, "C_VELOCITY_RANGE");
    BindTextBoxes(*rsVel, txtFields);
    LockTextBoxes(txtFields, true);
    // Called directly because opening the table does not do it: it writes the status line of the
    // first row.
    rsVel_MoveComplete();

    rsPre = std::make_unique<db::Recordset>();
    SetPressureRange(*rsPre, "C_PMAX");
    BindTextBoxes(*rsPre, txtPre);
    LockTextBoxes(txtPre, true);
    rsPre_MoveComplete();

    ReadCheckValues();
  } catch (const vb::Error& e) {
    Report(e, "FCondChk_Load");
  }
}

void FCondChk::Form_Unload(bool&) {
  // The screen's mouse pointer is the default one again. Edits not written by Update are lost with
  // the recordsets.
  forms::SetScreenMousePointer(forms::pointer::Default);
  // The bindings hold plain pointers to the recordsets, so they are cleared before the recordsets
  // are destroyed; a later box change then finds no recordset and does nothing.
  velBinding_ = {};
  preBinding_ = {};
  rsVel.reset();
  rsPre.reset();
  Editing = false;
}

void FCondChk::cmdClose_Click() { Unload(); }

void FCondChk::Form_KeyPress(vb::Integer& keyAscii) {
  // Enter moves on to the next control as Tab does. Setting the key to 0 keeps it from reaching
  // the box as well.
  if (keyAscii == forms::key::Return) {
    keyAscii = 0;
    forms::SendTab();
  }
}

void FCondChk::Form_KeyDown(vb::Integer& keyCode, vb::Integer) {
  // While a table is being edited the arrow keys are left to the box. Otherwise Up and Down move
  // the focus, but only when a text box has it.
  if (Editing) return;
  if (keyCode != forms::key::Up && keyCode != forms::key::Down) return;
  for (forms::Control* c : Controls()) {
    if (c->TypeName() == "TextBox" && c->HasFocus()) {
      // The direction is kept before keyCode is set to 0, which marks the key as used.
      const bool up = keyCode == forms::key::Up;
      keyCode = 0;
      if (up) forms::SendShiftTab();
      else forms::SendTab();
      return;
    }
  }
}

// ---- Recordsets and bound boxes --------------------------------------------------------------------

void FCondChk::SetVelocityRange(db::Recordset& rs, const std::string& tableName) {
  // An error is shown here and does not reach the caller, so callers have to test IsOpen
  // afterwards. The same procedure opens the live table and the default table, which gives both
  // the same fields and order.
  try {
    if (rs.IsOpen()) rs.Close();
    rs.OpenTable(ProgramGlobals.DbConnection, tableName, kVelocityFields, kVelocityOrder);
  } catch (const vb::Error& e) {
    Report(e, "SetVelocityRange");
  }
}

void FCondChk::SetPressureRange(db::Recordset& rs, const std::string& tableName) {
  try {
    if (rs.IsOpen()) rs.Close();
    rs.OpenTable(ProgramGlobals.DbConnection, tableName, kPressureFields, kPressureOrder);
  } catch (const vb::Error& e) {
    Report(e, "SetPressureRange");
  }
}

FCondChk::Binding& FCondChk::BindingOf(const forms::ControlArray<forms::TextBox>& boxes) {
  // Told apart by address: every array other than txtFields is taken for the pressure boxes, so
  // the members themselves must be passed and not a copy.
  return &boxes == &txtFields ? velBinding_ : preBinding_;
}

void FCondChk::BindTextBoxes(db::Recordset& rs, forms::ControlArray<forms::TextBox>& boxes) {
  if (!rs.IsOpen()) vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  // Built aside and stored only when complete, so an error in the loop leaves the former binding
  // in force.
  Binding binding;
  binding.rs = &rs;
  for (vb::Integer i = boxes.LBound(); i <= boxes.UBound(); ++i) {
    rs.FieldName(i);  // ItemNotFound when the recordset has fewer fields than boxes
    // Whether a field is numeric is read from the current row. Without a current row every field
    // counts as not numeric, so the binding should be made while the recordset stands on a row.
    const bool current = !rs.Eof() && !rs.Bof();
    binding.numeric.push_back(current && rs.Field(i).IsNumeric());
  }
  BindingOf(boxes) = std::move(binding);
  // Must follow the assignment above, since FillBoundBoxes looks the binding up again.
  FillBoundBoxes(boxes);
}

void FCondChk::LockTextBoxes(forms::ControlArray<forms::TextBox>& boxes, bool locked) {
  for (forms::TextBox* box : boxes.Elements()) box->SetLocked(locked);
}

void FCondChk::FillBoundBoxes(forms::ControlArray<forms::TextBox>& boxes) {
  const Binding& binding = BindingOf(boxes);
  if (binding.rs == nullptr || !binding.rs->IsOpen()) return;
  db::Recordset& rs = *binding.rs;
  const bool current = !rs.Eof() && !rs.Bof();
  // Setting a text fires the box's Change event; the flag keeps BoundBoxChanged from writing the
  // value back as if the user had typed it. It is cleared on an error too, or later typing would
  // be ignored.
  filling_ = true;
  try {
    for (vb::Integer i = boxes.LBound(); i <= boxes.UBound(); ++i)
      boxes(i).SetText(current ? FieldText(rs.Field(i)) : std::string());
  } catch (...) {
    filling_ = false;
    throw;
  }
  filling_ = false;
}

void FCondChk::BoundBoxChanged(forms::ControlArray<forms::TextBox>& boxes, bool editState, vb::Integer index) {
  // Takes only what the user types while the table is in edit state.
  if (filling_ || !editState) return;
  const Binding& binding = BindingOf(boxes);
  if (binding.rs == nullptr || !binding.rs->IsOpen()) return;
  db::Recordset& rs = *binding.rs;
  if (rs.Eof() || rs.Bof()) return;  // an empty table has no row to change
  try {
    const std::string text = boxes(index).Text();
    com::Variant value{text};
    if (static_cast<size_t>(index) < binding.numeric.size() && binding.numeric[static_cast<size_t>(index)]) {
      // A number field takes the typed number; a text that is no number leaves it without a value,
      // which the table refuses when the change is written.
      try {
        value = com::Variant(vb::CDbl(text));
      } catch (const vb::Error&) {
        value = com::Variant(com::Null{});
      }
    }
    // Changes the recordset's row at each change of the text, but not the table: UpdateBatch
    // writes it and CancelUpdate drops it.
    rs.SetField(index, value);
  } catch (const vb::Error& e) {
    Report(e, boxes(index).Name() + "_Change");
  }
}

void FCondChk::AfterMove(db::Recordset& rs) {
  // Compared by address; a recordset that is neither of the form's two, such as the defaults
  // during a reset, changes nothing on the screen.
  if (&rs == rsVel.get()) rsVel_MoveComplete();
  else if (&rs == rsPre.get()) rsPre_MoveComplete();
}

void FCondChk::rsVel_MoveComplete() {
  try {
    if (!rsVel || !rsVel->IsOpen()) return;
    db::Recordset& rs = *rsVel;
    if (rs.RecordCount() == 0) {
      // An empty table: no row to move to or to describe.
      FillBoundBoxes(txtFields);
      lblStatus.SetCaption("No records");
      ReportNoRows("rsVel_MoveComplete");
      return;
    }
    // A position past either end is brought back to a row first, because the tube description
    // below needs the fields of a current row.
    if (rs.Eof()) rs.MoveLast();
    if (rs.Bof()) rs.MoveFirst();
    FillBoundBoxes(txtFields);
    std::string description;
    // Looked up by the tube and its material together; the material comes from the field that has
    // no box.
    GetTubeDescription_C(vb::CInt(rs.Field("ID_TUBE").ToDouble()), rs.Field("TubeMaterial").ToString(), description);
    lblStatus.SetCaption("Rec " + vb::CStr(static_cast<vb::Long>(rs.AbsolutePosition())) + ": " + description);
  } catch (const vb::Error& e) {
    Report(e, "rsVel_MoveComplete");
  }
}

void FCondChk::rsPre_MoveComplete() {
  try {
    if (!rsPre || !rsPre->IsOpen()) return;
    // Comes before the test for rows, so that an empty table also clears the boxes.
    FillBoundBoxes(txtPre);
    if (rsPre->RecordCount() == 0) {
      lblStatus1.SetCaption("No records");
      ReportNoRows("rsPre_MoveComplete");
      return;
    }
    lblStatus1.SetCaption("Rec " + vb::CStr(static_cast<vb::Long>(rsPre->AbsolutePosition())));
  } catch (const vb::Error& e) {
    Report(e, "rsPre_MoveComplete");
  }
}

// ---- Button states ---------------------------------------------------------------------------------

void FCondChk::SetVelocityButtons(bool browse) {
  cmdEdit.SetVisible(browse);
  cmdUpdate.SetVisible(!browse);
  cmdCancel.SetVisible(!browse);
  // Navigation is off during an edit, so the user cannot leave a row whose change is still
  // pending.
  for (forms::CommandButton* b : {&cmdFirst, &cmdPrevious, &cmdNext, &cmdLast}) b->SetEnabled(browse);
  // This flag is what lets BoundBoxChanged write to the recordset, so the buttons and the write
  // permission always change together.
  velEditState_ = !browse;
}

void FCondChk::SetPressureButtons(bool browse) {
  cmdEdit1.SetVisible(browse);
  cmdUpdate1.SetVisible(!browse);
  cmdCancel1.SetVisible(!browse);
  for (forms::CommandButton* b : {&cmdFirst1, &cmdPrevious1, &cmdNext1, &cmdLast1}) b->SetEnabled(browse);
  preEditState_ = !browse;
}

// ---- The tables: edit, update, cancel, navigation, reset ------------------------------------------

void FCondChk::EditTable(forms::Label& status, forms::ControlArray<forms::TextBox>& boxes, bool velocity) {
  status.SetCaption("Edit record");
  Editing = true;
  if (velocity) SetVelocityButtons(false);
  else SetPressureButtons(false);
  // Unlocked last, when the edit flag is already set, so that the first character typed is also
  // taken into the recordset.
  LockTextBoxes(boxes, false);
}

void FCondChk::UpdateTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity,
                           const std::string& routine) {
  try {
    if (rs == nullptr || !rs->IsOpen())
      vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
    // Refused before the row is written; the table stays in edit state with its change.
    // (A table without rows has no row to write.)
    if (!rs->Eof() && !rs->Bof() && !BoundBoxesAccepted(boxes, velocity)) return;
    // Written before any state changes: if it raises an error, the buttons, the flag and the
    // unlocked boxes stay as they are and the user can correct or cancel.
    rs->UpdateBatch();
    Editing = false;
    if (velocity) SetVelocityButtons(true);
    else SetPressureButtons(true);
    const vb::Long position = rs->AbsolutePosition();
    // Selects the same row again and lets AfterMove replace the "Edit record" status with the
    // row's own. A position below 1 means there is no row to select.
    if (position >= 1) rs->SetAbsolutePosition(position);
    AfterMove(*rs);
    LockTextBoxes(boxes, true);
  } catch (const vb::Error& e) {
    // The table stays in edit state with its pending change.
    Report(e, routine);
  }
}

bool FCondChk::BoundBoxesAccepted(forms::ControlArray<forms::TextBox>& boxes, bool velocity) {
  // A tube-side velocity up to 10 m/s (well above the erosion limit of any tube the catalogue
  // holds); a design pressure above 0 up to 100 bar(g).
  const auto accepted = [&](vb::Integer i, BoxLimits limits, const std::string& caption) -> std::optional<double> {
    // The limits are passed by value, so the caption set here stays out of the caller's copy and
    // one speed object serves all four boxes.
    limits.Caption = caption;
    if (Trimmed(boxes(i).Text()).empty()) {
      forms::Beep();
      ShowProgramMessage(msgkind::Notice, MissingInputText(caption), "Warning!");
    } else if (CheckBoxLimits(boxes(i), limits)) {
      return CheckValueBoxNumber(boxes(i).Text());
    }
    // Reached by both refusals, the empty box and the number outside its limits. The empty result
    // tells the caller to stop at this first box.
    boxes(i).SetFocus();
    return std::nullopt;
  };
  if (!velocity) {
    // "S" refuses the limit itself and "L" accepts it: 0 is refused, 0.1 and 100 are accepted.
    // Only box 1 is checked, not the series name in box 0.
    BoxLimits pressure(0.0, "S", 100.0, "L");
    pressure.Unit = "bar(g)";
    return accepted(1, pressure, "Design pressure (relative) bar(g)").has_value();
  }
  BoxLimits speed(0.0, "L", 10.0, "L");
  speed.Unit = "m/s";
  // Indexed by box number, so entries 0 and 1 stay unused.
  double v[6] = {};
  for (vb::Integer i = 2; i <= 5; ++i) {
    const auto value = accepted(i, speed, lblLabels(i).Caption());
    if (!value) return false;
    v[i] = *value;
  }
  // Compares neighbours, and equal values pass. With 0.5, 0.8, 2.5 and 2.4 the first two pairs
  // pass, then 2.5 > 2.4 fails at i = 4 and box 4 gets the focus.
  for (vb::Integer i = 2; i < 5; ++i) {
    if (v[i] <= v[i + 1]) continue;
    forms::Beep();
    ShowProgramMessage(msgkind::Notice,
                       "The velocity in the box \"" + lblLabels(i).Caption() + "\" (" + vb::CStr(vb::CSng(v[i])) +
                           ") is above the one in the box \"" + lblLabels(i + 1).Caption() + "\" (" + vb::CStr(vb::CSng(v[i + 1])) +
                           ")!" + vb::kCrLf + "Enter the four velocities from the lowest to the highest.",
                       "Warning!");
    boxes(i).SetFocus();
    return false;
  }
  return true;
}

void FCondChk::CancelTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity) {
  // Every error is passed over.
  try {
    // The three steps each have their own try, so that a failure in one does not keep the others
    // from leaving the edit state. The buttons come first because they also stop box changes from
    // reaching the recordset.
    if (velocity) SetVelocityButtons(true);
    else SetPressureButtons(true);
  } catch (const vb::Error&) {
  }
  Editing = false;
  try {
    if (rs != nullptr && rs->IsOpen()) {
      // Drops the pending change first, so that AfterMove fills the boxes with the row's former
      // values.
      rs->CancelUpdate();
      const vb::Long position = rs->AbsolutePosition();
      if (position >= 1) rs->SetAbsolutePosition(position);
      AfterMove(*rs);
    }
  } catch (const vb::Error&) {
  }
  try {
    LockTextBoxes(boxes, true);
  } catch (const vb::Error&) {
  }
}

void FCondChk::MoveTable(db::Recordset* rs, NavMove move, const std::string& routine) {
  try {
    if (rs == nullptr || !rs->IsOpen())
      vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
    switch (move) {
      case NavMove::First:
        rs->MoveFirst();
        AfterMove(*rs);
        break;
      case NavMove::Last:
        rs->MoveLast();
        AfterMove(*rs);
        break;
      case NavMove::Next:
        // No move is tried when the position is already past the end; the test below then only has
        // to bring it back.
        if (!rs->Eof()) {
          rs->MoveNext();
          AfterMove(*rs);
        }
        // Brings the pressure table back to its last row with a beep. For the velocity table
        // rsVel_MoveComplete has already returned to the last row, so this test no longer holds
        // there.
        if (rs->Eof() && rs->RecordCount() > 0) {
          forms::Beep();
          rs->MoveLast();
          AfterMove(*rs);
        }
        break;
      case NavMove::Previous:
        if (!rs->Bof()) {
          rs->MovePrevious();
          AfterMove(*rs);
        }
        // The same at the start of the table: back to the first row.
        if (rs->Bof() && rs->RecordCount() > 0) {
          forms::Beep();
          rs->MoveFirst();
          AfterMove(*rs);
        }
        break;
    }
  } catch (const vb::Error& e) {
    Report(e, routine);
  }
}

void FCondChk::ResetTable(db::Recordset* rs, forms::ControlArray<forms::TextBox>& boxes, bool velocity,
                          const std::string& defaultTable, const std::string& routine) {
  if (rs == nullptr || !rs->IsOpen()) {
    ShowErrorReport(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.", routine);
    return;
  }
  db::Recordset& live = *rs;
  // Kept because the copying below walks through all the rows; restorePosition returns to it.
  const vb::Long position = live.AbsolutePosition();
  db::Recordset defaults;
  if (velocity) SetVelocityRange(defaults, defaultTable);
  else SetPressureRange(defaults, defaultTable);
  if (!defaults.IsOpen()) return;  // reported by the opening procedure; the table is as it was

  // What the live rows hold now (pending edits included), to put back when the reset fails.
  std::vector<std::vector<com::Variant>> before;
  const int fields = live.FieldCount();
  try {
    // Positions count from 1 while the vector counts from 0, so row r is kept in before[r - 1].
    // Moving the recordset here does not touch the boxes, which change only through AfterMove or a
    // new binding.
    for (vb::Long r = 1; r <= live.RecordCount(); ++r) {
      live.SetAbsolutePosition(r);
      std::vector<com::Variant> row;
      for (int f = 0; f < fields; ++f) row.push_back(live.Field(f));
      before.push_back(std::move(row));
    }
  } catch (const vb::Error& e) {
    Report(e, routine);
    return;
  }
  auto restorePosition = [&] {
    try {
      // Falls back to the first row when the former position no longer exists. Errors are passed
      // over, as this also runs while another error is being handled.
      if (position >= 1 && position <= live.RecordCount()) live.SetAbsolutePosition(position);
      else if (live.RecordCount() > 0) live.MoveFirst();
      AfterMove(live);
    } catch (const vb::Error&) {
    }
  };

  try {
    // Rows are overwritten in place and none is added, so more defaults than live rows cannot be
    // taken. Fewer are accepted: with 10 defaults and 12 live rows, rows 11 and 12 keep their
    // values.
    if (defaults.RecordCount() > live.RecordCount())
      vb::Raise(db::errnum::NoCurrentRecord,
                "The default table " + defaultTable + " has " + vb::CStr(static_cast<vb::Long>(defaults.RecordCount())) +
                    " rows, the table only " + vb::CStr(static_cast<vb::Long>(live.RecordCount())) +
                    ": nothing has been reset.");
    if (defaults.RecordCount() > 0) {
      defaults.MoveFirst();
      live.MoveFirst();
      // Both recordsets advance together, so default row n goes into live row n with all its
      // fields, including those without a box.
      while (!defaults.Eof()) {
        for (int f = 0; f < fields; ++f) live.SetField(f, defaults.Field(f));
        defaults.MoveNext();
        live.MoveNext();
      }
    }
    defaults.Close();
    // All the rows are written in one batch after the copying is complete, so an error during the
    // copying reaches the catch with nothing written.
    live.UpdateBatch();
  } catch (const vb::Error& e) {
    // Nothing was written: the rows get back what they held, pending edits included.
    try {
      for (size_t r = 0; r < before.size(); ++r) {
        live.SetAbsolutePosition(static_cast<vb::Long>(r + 1));
        for (int f = 0; f < fields; ++f) live.SetField(f, before[r][static_cast<size_t>(f)]);
      }
    } catch (const vb::Error&) {
      // If even putting the values back fails, all pending changes are dropped, including those
      // the user had made before the reset.
      live.CancelBatch();
    }
    // Done before the report, so that the window already shows the old rows while the message is
    // open.
    restorePosition();
    Report(e, routine);
    return;
  }
  try {
    restorePosition();
    // Bound again after the position is restored, because the numeric flags are taken from the
    // current row.
    BindTextBoxes(live, boxes);
    LockTextBoxes(boxes, true);
  } catch (const vb::Error& e) {
    Report(e, routine);
  }
}

void FCondChk::cmdEdit_Click() {
  try {
    EditTable(lblStatus, txtFields, true);
  } catch (const vb::Error& e) {
    Report(e, "cmdEdit_Click");
  }
}
void FCondChk::cmdEdit1_Click() {
  try {
    EditTable(lblStatus1, txtPre, false);
  } catch (const vb::Error& e) {
    Report(e, "cmdEdit1_Click");
  }
}
void FCondChk::cmdUpdate_Click() { UpdateTable(rsVel.get(), txtFields, true, "cmdUpdate_Click"); }
void FCondChk::cmdUpdate1_Click() { UpdateTable(rsPre.get(), txtPre, false, "cmdUpdate1_Click"); }
void FCondChk::cmdCancel_Click() { CancelTable(rsVel.get(), txtFields, true); }
void FCondChk::cmdCancel1_Click() { CancelTable(rsPre.get(), txtPre, false); }
void FCondChk::cmdFirst_Click() { MoveTable(rsVel.get(), NavMove::First, "cmdFirst_Click"); }
void FCondChk::cmdFirst1_Click() { MoveTable(rsPre.get(), NavMove::First, "cmdFirst1_Click"); }
void FCondChk::cmdLast_Click() { MoveTable(rsVel.get(), NavMove::Last, "cmdLast_Click"); }
void FCondChk::cmdLast1_Click() { MoveTable(rsPre.get(), NavMove::Last, "cmdLast1_Click"); }
void FCondChk::cmdNext_Click() { MoveTable(rsVel.get(), NavMove::Next, "cmdNext_Click"); }
void FCondChk::cmdNext1_Click() { MoveTable(rsPre.get(), NavMove::Next, "cmdNext1_Click"); }
void FCondChk::cmdPrevious_Click() { MoveTable(rsVel.get(), NavMove::Previous, "cmdPrevious_Click"); }
void FCondChk::cmdPrevious1_Click() { MoveTable(rsPre.get(), NavMove::Previous, "cmdPrevious1_Click"); }
void FCondChk::cmdSetDefault_Click() {
  ResetTable(rsVel.get(), txtFields, true, "C_VELOCITY_RANGE_DEFAULT", "cmdSetDefault_Click");
}
void FCondChk::cmdSetDefault1_Click() {
  ResetTable(rsPre.get(), txtPre, false, "C_PMAX_DEFAULT", "cmdSetDefault1_Click");
}

// ---- The fixed check values ------------------------------------------------------------------------

bool FCondChk::ReadCheckValues() {
  try {
    // Reported by the reader when it fails; the boxes keep what they showed.
    std::vector<vb::Single> values;
    if (!ReadCheckValueFile(CheckValueFilePath(), values)) return false;
    // Judged as the start judges it: a file the editor could not show is named, not half shown.
    if (const std::string fault = CheckValueFault(CondenserCheckValuePage(), values); !fault.empty()) {
      ReportProgramDataFile(CheckValueFilePath(), fault);
      return false;
    }
    // Replaced only after both checks, so a refused file leaves the former values. The program's
    // own values are not touched here; that is done by ApplyFixedCheckValues.
    FileCheckValues = std::move(values);
    for (int box = 0; box <= 10; ++box) {
      const size_t slot = static_cast<size_t>(kFixedSlots[box]);
      // Guards against a file with fewer values than the slot map needs; the error is reported
      // below and the reading counts as failed.
      if (slot >= FileCheckValues.size()) RaiseNoSlot();
      const vb::Single value = FileCheckValues[slot];
      Text2(box).SetText(FixedBoxText(value, box));
    }
    return true;
  } catch (const vb::Error& e) {
    Report(e, "ReadCheckValues");
    return false;
  }
}

void FCondChk::ApplyFixedCheckValues() {
  // Every box converted first, so that a box that is no number changes no slot.
  vb::Single values[11];
  for (int box = 0; box <= 10; ++box) values[box] = FixedBoxValue(Text2(box).Text(), box);
  auto& slots = ProgramGlobals.CondCheckValues;
  // Makes sure slots 0 to 15 exist before they are written. Added slots hold 0, those already
  // there keep their values.
  if (slots.size() <= 15) slots.resize(16, 0.0f);
  // Only the slots that have a box change; the others keep what the program holds.
  for (int box = 0; box <= 10; ++box) slots[static_cast<size_t>(kFixedSlots[box])] = values[box];
}

void FCondChk::cmdSave_Click() {
  try {
    // Every box must hold a number in its range, no minimum above its maximum, as the file is read
    // again at the next start: nothing is written otherwise, and the refused box gets the focus.
    const int refused = RefusedCheckValueBox(CondenserCheckValuePage(), [this](int box) { return &Text2(box); });
    // A negative result means that no box was refused.
    if (refused >= 0) {
      Text2(refused).SetFocus();
      return;
    }
    const auto& current = ProgramGlobals.CondCheckValues;
    const vb::Integer upper = static_cast<vb::Integer>(current.size()) - 1;
    // The file needs slots 0 to 21, the 22 lines of kCheckValueLines. With fewer values in memory
    // nothing is written.
    if (upper < 21) RaiseNoSlot();
    std::vector<std::string> values(static_cast<size_t>(upper) + 1);
    for (vb::Integer k = 0; k <= upper; ++k) {
      std::string value;
      // Looks for the box that shows slot k. The position found in kFixedSlots is the box number;
      // no match means the slot has no box.
      const int* at = std::find(std::begin(kFixedSlots), std::end(kFixedSlots), k);
      if (at != std::end(kFixedSlots)) {
        const int box = static_cast<int>(at - std::begin(kFixedSlots));
        // Fouling boxes are divided by 10000 again before writing. The others keep the typed text,
        // with a decimal comma turned into a point: "2,5" is written as "2.5".
        value = IsFouling(box) ? CheckValueFileText(FixedBoxValue(Text2(box).Text(), box))
                               : ReplaceAll(Trimmed(Text2(box).Text()), ",", ".");
      } else if ((k >= 1 && k <= 4) || k == 9) {
        // These slots, when no box shows them, always get this fixed text, whatever the program
        // holds for them.
        value = "-999";
      } else {
        // A slot without a box is written from the program's current value, so that saving the
        // boxes does not lose it.
        value = CheckValueFileText(current[static_cast<size_t>(k)]);
      }
      values[static_cast<size_t>(k)] = value;
    }
    // The file comes first: when it cannot be written, the running program keeps its former values
    // and no confirmation appears.
    if (WriteCheckValueFile(CheckValueFilePath(), values)) {
      ApplyFixedCheckValues();
      ShowFileWritten("check values file", CheckValueFilePath(), "Save");
    }
  } catch (const vb::Error& e) {
    Report(e, "cmdSave_Click");
  }
}

void FCondChk::cmdSetDefaultFixed_Click() {
  const std::string routine = "cmdSetDefaultFixed_Click";
  try {
    // A value of a fixed box must be one the box can show once the file is the program's.
    const auto fixedBoxCanShow = [&](std::size_t line, vb::Single value) {
      const int* at = std::find(std::begin(kFixedSlots), std::end(kFixedSlots), static_cast<int>(line));
      // Called only for the error it may raise; the text is dropped. A fouling factor of 1e35
      // times 10000 would be 1e39, beyond the range of a Single.
      if (at != std::end(kFixedSlots)) FixedBoxText(value, static_cast<int>(at - std::begin(kFixedSlots)));
    };
    if (!ResetCheckValueFile(DefaultCheckValueFilePath(), CheckValueFilePath(), kCheckValueLines, fixedBoxCanShow,
                             &CondenserCheckValuePage()))
      return;
    // The order matters: ApplyFixedCheckValues takes its numbers from the boxes, so the new file
    // must be read into them first. If the reading fails, the program's values stay as they were.
    if (ReadCheckValues()) ApplyFixedCheckValues();
  } catch (const vb::Error& e) {
    Report(e, routine);
  }
}

}  // namespace trelm
