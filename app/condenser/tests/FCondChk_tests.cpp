// The condenser check-values editor on a program folder of its own (data folder copied, so that the
// database tables and data/cchk.dat it changes are the test's own): the two bound tables, the fixed
// check values and their effect on a condenser rating.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FCond.h"
#include "FCondChk.h"
#include "FContainer.h"
#include "ProgramSessionSupport.h"
#include "com/array.h"
#include "db/db.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCheckValueFile.h"
#include "mDataCrpt.h"
#include "mDatabase.h"
#include "mFormResolution.h"
#include "mInitSession.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/filewrite.h"

namespace {

namespace fs = std::filesystem;
using trelm::FCond;
using trelm::FCondChk;
using trelm::ProgramGlobals;

using Rows = std::vector<std::vector<std::string>>;

class FCondChkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "data" / "cchk.dat"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fcondchk_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    // The connection is on the test's own copy of the product database.
    ASSERT_TRUE(ProgramGlobals.DbConnection);
    ASSERT_EQ(fs::weakly_canonical(ProgramGlobals.DbConnection->Path()).parent_path(),
              fs::weakly_canonical(root / "data"));
    ASSERT_GT(ProgramGlobals.CondCheckValues.size(), 21u);
    forms::SetBeepHandler([this] { ++beeps; });
  }
  void TearDown() override {
    forms::SetBeepHandler(nullptr);
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    if (cond && cond->IsLoaded()) cond->UnloadSilently();
    cond.reset();
    condtest::EndProgramSession(root);
  }

  FCondChk& Open() {
    form = FCondChk::ShowDefault();
    return *form;
  }

  // A table's rows as texts, read through a recordset of its own.
  static Rows Table(const std::string& table, const std::vector<std::string>& columns,
                    const std::vector<std::string>& order) {
    db::Recordset rs;
    rs.OpenTable(ProgramGlobals.DbConnection, table, columns, order);
    Rows rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<std::string> row;
      for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Field(i).ToString());
      rows.push_back(row);
    }
    return rows;
  }
  static Rows Velocity(const std::string& table = "C_VELOCITY_RANGE") {
    return Table(table, {"CFG", "ID_TUBE", "Vmin1", "Vmin2", "Vmax1", "Vmax2", "TubeMaterial"},
                 {"CFG", "ID_TUBE", "TubeMaterial"});
  }
  static Rows Pressure(const std::string& table = "C_PMAX") {
    return Table(table, {"SERIES", "DESIGNPRESSURE"}, {"SERIES"});
  }

  std::vector<std::string> CheckFile(const std::string& name = "cchk.dat") {
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    trelm::ReadCrptDataFile((root / "data" / name).string(), lines, failed);
    EXPECT_EQ(failed, 0);
    return lines;
  }
  void WriteCheckFile(const std::vector<std::string>& lines, const std::string& name = "cchk.dat") {
    vb::Integer failed = 0;
    trelm::WriteCrptDataFile((root / "data" / name).string(), lines, failed);
    ASSERT_EQ(failed, 0);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The one message of a save that went well: its confirmation, naming the file written.
  void ExpectSaveConfirmed() {
    ASSERT_EQ(messages->Messages.size(), 1u) << messages->Messages.front().Prompt;
    EXPECT_EQ(messages->Messages[0].Prompt,
              "The check values file " + (root / "data" / "cchk.dat").string() + " has been written.");
    EXPECT_EQ(messages->Messages[0].Title, "Save");
    messages->Messages.clear();
  }
  bool SawRoutine(const std::string& routine) const {
    for (const auto& m : messages->Messages)
      if (m.Prompt.find("ROUTINE: " + routine) != std::string::npos) return true;
    return false;
  }
  // Moves the velocity recordset to the row with these keys (by the form's own buttons).
  void GoToVelocityRow(FCondChk& f, const std::string& cfg, const std::string& idTube, const std::string& material) {
    f.cmdFirst.DoClick();
    for (int guard = 0; guard < 100; ++guard) {
      if (f.txtFields(0).Text() == cfg && f.txtFields(1).Text() == idTube &&
          f.rsVel->Field("TubeMaterial").ToString() == material)
        return;
      const vb::Long before = f.rsVel->AbsolutePosition();
      f.cmdNext.DoClick();
      if (f.rsVel->AbsolutePosition() == before) break;
    }
    FAIL() << "no velocity row " << cfg << " " << idTube << " " << material;
  }
  static std::vector<std::string> Listed(const FCond& f) {
    std::vector<std::string> v;
    for (vb::Long r = 1; r <= f.lstResult.ItemCount(); ++r) v.push_back(f.lstResult.ItemText(r));
    return v;
  }
  // Water from 30 to 35 degC taking 250 kW of R134a at 40 degC (three MJX models meet it).
  std::vector<std::string> RateSelectionDuty() {
    if (!cond || !cond->IsLoaded()) {
      cond = FCond::ShowNew();
      for (auto [box, text] : {std::pair{3, "30"}, std::pair{4, "35"}, std::pair{0, "250"}}) {
        cond->txtBrine(box).SetText(text);
        cond->txtBrine_LostFocus(box);
      }
      cond->txtRef(1).SetText("40");
      cond->txtRef_LostFocus(1);
    }
    cond->cmdCalculate.DoClick();
    return Listed(*cond);
  }

  fs::path root;
  std::shared_ptr<FCondChk> form;
  std::shared_ptr<FCond> cond;
  forms::ScriptedPresenter::Scope messages;
  int beeps = 0;
};

std::string Description(const std::string& idTube, const std::string& material) {
  std::string d;
  trelm::GetTubeDescription_C(vb::CInt(vb::CDbl(idTube)), material, d);
  return d;
}

// ---- Start state --------------------------------------------------------------------------------

TEST_F(FCondChkTest, OpensOnTheFirstRowsWithLockedBoxesAndTheFileValues) {
  FCondChk& f = Open();
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  EXPECT_EQ(f.Caption(), "Condenser check values");
  EXPECT_EQ(f.Frame1.Caption(), "Brine velocity range");
  EXPECT_EQ(f.Frame2.Caption(), "Design pressure (relative)");
  EXPECT_EQ(f.Frame3.Caption(), "Fixed check values");
  EXPECT_EQ(f.lblLabels(2).Caption(), "Min vel x stop calc (m/s)");
  EXPECT_EQ(f.labPre(1).Caption(), "bar(g)");
  EXPECT_EQ(f.Label2(4).Caption(), "Max dew condensing temp. (\u00B0C)");
  EXPECT_EQ(f.cmdClose.Caption(), "&Close");
  EXPECT_EQ(f.cmdSetDefaultFixed.Caption(), "Reset default");

  for (auto* b : {&f.cmdUpdate, &f.cmdCancel, &f.cmdUpdate1, &f.cmdCancel1}) EXPECT_FALSE(b->Visible()) << b->Name();
  for (auto* b : {&f.cmdEdit, &f.cmdEdit1}) EXPECT_TRUE(b->Visible());
  for (auto* b : {&f.cmdFirst, &f.cmdNext, &f.cmdFirst1, &f.cmdLast1}) EXPECT_TRUE(b->Enabled());
  for (auto* b : f.txtFields.Elements()) EXPECT_TRUE(b->Locked());
  for (auto* b : f.txtPre.Elements()) EXPECT_TRUE(b->Locked());
  EXPECT_FALSE(f.Editing);

  const Rows vel = Velocity();
  ASSERT_FALSE(vel.empty());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.txtFields(i).Text(), vel[0][static_cast<size_t>(i)]) << i;
  EXPECT_EQ(f.txtFields(0).Text(), "1P");
  EXPECT_EQ(f.txtFields(2).Text(), "0.6");
  const std::string description = Description(vel[0][1], vel[0][6]);
  EXPECT_NE(description, "No description found");
  EXPECT_EQ(f.lblStatus.Caption(), "Rec 1: " + description);
  const Rows pre = Pressure();
  ASSERT_FALSE(pre.empty());
  EXPECT_EQ(f.txtPre(0).Text(), pre[0][0]);
  EXPECT_EQ(f.txtPre(1).Text(), pre[0][1]);
  EXPECT_EQ(f.lblStatus1.Caption(), "Rec 1");

  // The fixed values of cchk.dat, the fouling ones times 10000.
  EXPECT_EQ(f.Text2(0).Text(), "3000");
  EXPECT_EQ(f.Text2(1).Text(), "0.43");
  EXPECT_EQ(f.Text2(2).Text(), "3.5");
  EXPECT_EQ(f.Text2(3).Text(), "20");
  EXPECT_EQ(f.Text2(4).Text(), "60");
  EXPECT_EQ(f.Text2(10).Text(), "1");
  EXPECT_EQ(f.FileCheckValues.size(), 22u);

  // A locked table takes no typed text into its row.
  f.txtFields(2).SetText("0.55");
  f.cmdNext.DoClick();
  f.cmdPrevious.DoClick();
  EXPECT_EQ(f.txtFields(2).Text(), "0.6");
  EXPECT_FALSE(f.rsVel->HasPendingChanges());

  // Showing it again brings the same form to the front.
  EXPECT_EQ(FCondChk::ShowDefault().get(), &f);
  f.cmdClose.DoClick();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_NE(FCondChk::ShowDefault().get(), &f) << "a closed editor opens anew";
  form = std::dynamic_pointer_cast<FCondChk>(forms::FindLoadedForm("FCondChk"));
}

// The main window offers the editor in R&D mode only; its entry opens the one editor.
TEST_F(FCondChkTest, TheMainWindowsRDEntryOpensTheEditor) {
  for (bool rd : {false, true}) {
    ProgramGlobals.RDVersion = rd;
    auto main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachCondenserForms(*main);
    EXPECT_EQ(main->mnuApplicationCondChk.Visible(), rd);
    if (rd) {
      main->mnuApplicationCondChk.DoClick();
      form = std::dynamic_pointer_cast<FCondChk>(forms::FindLoadedForm("FCondChk"));
      ASSERT_TRUE(form);
      main->mnuApplicationCondChk.DoClick();
      EXPECT_EQ(std::dynamic_pointer_cast<FCondChk>(forms::FindLoadedForm("FCondChk")), form) << "no second editor";
      form->UnloadSilently();
      form.reset();
    }
    main->UnloadSilently();
    trelm::FContainer::Instance().reset();
  }
}

// ---- Editing a table ----------------------------------------------------------------------------

TEST_F(FCondChkTest, EditAndUpdateWriteTheRowThatTheRatingReads) {
  FCondChk& f = Open();
  GoToVelocityRow(f, "2P", "1", "CU");
  const vb::Long position = f.rsVel->AbsolutePosition();
  f.cmdEdit.DoClick();
  EXPECT_TRUE(f.Editing);
  EXPECT_EQ(f.lblStatus.Caption(), "Edit record");
  EXPECT_FALSE(f.cmdEdit.Visible());
  EXPECT_TRUE(f.cmdUpdate.Visible());
  EXPECT_TRUE(f.cmdCancel.Visible());
  for (auto* b : {&f.cmdFirst, &f.cmdPrevious, &f.cmdNext, &f.cmdLast}) EXPECT_FALSE(b->Enabled());
  for (auto* b : f.txtFields.Elements()) EXPECT_FALSE(b->Locked());
  EXPECT_TRUE(f.txtPre(0).Locked()) << "the other table is still locked";
  EXPECT_TRUE(f.cmdEdit1.Visible());

  f.txtFields(3).SetText("0.95");
  f.txtFields(5).SetText("2.7");
  // Not yet in the table.
  com::Array<vb::Single> check(0, 25);
  trelm::AssignVelocityRange_C(check, 1, "2P", "CU");
  EXPECT_FLOAT_EQ(check(2), 0.9f);
  f.cmdUpdate.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_FALSE(f.Editing);
  EXPECT_TRUE(f.cmdEdit.Visible());
  EXPECT_FALSE(f.cmdUpdate.Visible());
  for (auto* b : f.txtFields.Elements()) EXPECT_TRUE(b->Locked());
  EXPECT_EQ(f.rsVel->AbsolutePosition(), position);
  EXPECT_EQ(f.lblStatus.Caption(), "Rec " + std::to_string(position) + ": " + Description("1", "CU"));
  EXPECT_EQ(f.txtFields(3).Text(), "0.95");

  // The rating's own query sees the new range at once.
  trelm::AssignVelocityRange_C(check, 1, "2P", "CU");
  EXPECT_FLOAT_EQ(check(1), 0.5f);
  EXPECT_FLOAT_EQ(check(2), 0.95f);
  EXPECT_FLOAT_EQ(check(3), 2.2f);
  EXPECT_FLOAT_EQ(check(4), 2.7f);

  // The pressure table the same way.
  f.cmdLast1.DoClick();
  const std::string series = f.txtPre(0).Text();
  f.cmdEdit1.DoClick();
  EXPECT_TRUE(f.cmdUpdate1.Visible());
  f.txtPre(1).SetText("30.5");
  f.cmdUpdate1.DoClick();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_FALSE(f.cmdUpdate1.Visible());
  const Rows pre = Pressure();
  EXPECT_EQ(pre.back()[0], series);
  EXPECT_EQ(pre.back()[1], "30.5");
}

TEST_F(FCondChkTest, ARefusedUpdateStaysInEditStateAndCancelDropsTheChange) {
  FCondChk& f = Open();
  const Rows before = Velocity();
  f.cmdEdit.DoClick();
  f.txtFields(2).SetText("5");  // Vmin1 above Vmin2: refused before the row is written
  f.cmdUpdate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("The velocity in the box \"Min vel x stop calc (m/s)\" (5) is above the one "
                                               "in the box \"Min vel x warning (m/s)\"",
                                               0),
            0u)
      << messages->Messages[0].Prompt;
  EXPECT_FALSE(SawRoutine("cmdUpdate_Click"));
  EXPECT_TRUE(f.Editing);
  EXPECT_TRUE(f.cmdUpdate.Visible());
  EXPECT_FALSE(f.txtFields(2).Locked());
  EXPECT_TRUE(f.rsVel->HasPendingChanges());
  EXPECT_EQ(Velocity(), before);

  // Cancel drops it: the box shows the stored row again.
  f.cmdCancel.DoClick();
  EXPECT_FALSE(f.Editing);
  EXPECT_FALSE(f.cmdUpdate.Visible());
  EXPECT_TRUE(f.cmdEdit.Visible());
  EXPECT_TRUE(f.txtFields(2).Locked());
  EXPECT_EQ(f.txtFields(2).Text(), "0.6");
  EXPECT_FALSE(f.rsVel->HasPendingChanges());
  EXPECT_EQ(f.lblStatus.Caption().rfind("Rec 1: ", 0), 0u);
  EXPECT_EQ(Velocity(), before);

  // A pressure that is no number is refused by the table as well; corrected, it is written.
  messages->Messages.clear();
  const Rows pressures = Pressure();
  f.cmdEdit1.DoClick();
  f.txtPre(1).SetText("abc");
  f.cmdUpdate1.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Design pressure (relative) bar(g): \"abc\" is not a number!\r\nEnter a number, or empty the box.");
  EXPECT_TRUE(f.cmdUpdate1.Visible());
  EXPECT_EQ(Pressure(), pressures);
  f.txtPre(1).SetText("29");
  f.cmdUpdate1.DoClick();
  EXPECT_FALSE(f.cmdUpdate1.Visible());
  EXPECT_EQ(Pressure()[0][1], "29");

  // Cancel without an edit error: nothing written.
  f.cmdEdit1.DoClick();
  f.txtPre(1).SetText("31");
  f.cmdCancel1.DoClick();
  EXPECT_EQ(f.txtPre(1).Text(), "29");
  EXPECT_EQ(Pressure()[0][1], "29");
}

// Every box of the two tables that holds a number refuses, before the row is written, what it cannot
// take: the four velocities and the design pressure.
TEST_F(FCondChkTest, EveryTableBoxRefusesWhatItCannotTakeBeforeTheRowIsWritten) {
  FCondChk& f = Open();
  const Rows velocities = Velocity(), pressures = Pressure();
  struct Case {
    bool velocity;
    vb::Integer box;
    const char* text;
    const char* start;  // how the message begins
  };
  const std::vector<Case> cases = {
      {true, 2, "abc", "Min vel x stop calc (m/s): \"abc\" is not a number!"},
      {true, 3, "", "Some input data is missing: the box \"Min vel x warning (m/s)\" is empty!"},
      {true, 4, "-5", "Input value must be higher than or equal to 0.000 m/s in the box \"Max vel x warning (m/s)\"!"},
      {true, 5, "1e30", "Input value must be lower than or equal to 10.00 m/s in the box \"Max vel x stop calc (m/s)\"!"},
      {true, 5, "1e39", "Max vel x stop calc (m/s): 1e39 is out of range!"},
      {true, 4, "0.7", "The velocity in the box \"Min vel x warning (m/s)\" (1) is above the one in the box \"Max vel x warning (m/s)\" (0.7)!"},
      {false, 1, "0", "Input value must be higher than 0.000 bar(g) in the box \"Design pressure (relative) bar(g)\"!"},
      {false, 1, "1e6", "Input value must be lower than or equal to 100.0 bar(g) in the box \"Design pressure (relative) bar(g)\"!"},
      {false, 1, "", "Some input data is missing: the box \"Design pressure (relative) bar(g)\" is empty!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " \"" + c.text + "\"");
    (c.velocity ? f.cmdEdit : f.cmdEdit1).DoClick();
    (c.velocity ? f.txtFields(c.box) : f.txtPre(c.box)).SetText(c.text);
    messages->Messages.clear();
    (c.velocity ? f.cmdUpdate : f.cmdUpdate1).DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.start, 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_TRUE(f.Editing) << "the table stays in edit state";
    EXPECT_EQ(Velocity(), velocities);
    EXPECT_EQ(Pressure(), pressures);
    (c.velocity ? f.cmdCancel : f.cmdCancel1).DoClick();
  }
}

TEST_F(FCondChkTest, NavigationStopsAtTheEndsAndThePressureTableBeeps) {
  FCondChk& f = Open();
  const Rows pre = Pressure();
  const Rows vel = Velocity();
  // Pressure: Previous on the first row beeps and stays there.
  f.cmdPrevious1.DoClick();
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(f.lblStatus1.Caption(), "Rec 1");
  EXPECT_EQ(f.txtPre(0).Text(), pre[0][0]);
  f.cmdNext1.DoClick();
  EXPECT_EQ(f.lblStatus1.Caption(), "Rec 2");
  EXPECT_EQ(f.txtPre(0).Text(), pre[1][0]);
  f.cmdLast1.DoClick();
  const std::string last = "Rec " + std::to_string(pre.size());
  EXPECT_EQ(f.lblStatus1.Caption(), last);
  EXPECT_EQ(beeps, 1);
  f.cmdNext1.DoClick();
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(f.lblStatus1.Caption(), last);
  EXPECT_EQ(f.txtPre(0).Text(), pre.back()[0]);
  f.cmdFirst1.DoClick();
  EXPECT_EQ(f.lblStatus1.Caption(), "Rec 1");

  // Velocity: a move past either end ends on the last or first row (its move event moves back).
  f.cmdLast.DoClick();
  const std::string lastVel = "Rec " + std::to_string(vel.size()) + ": " + Description(vel.back()[1], vel.back()[6]);
  EXPECT_EQ(f.lblStatus.Caption(), lastVel);
  f.cmdNext.DoClick();
  EXPECT_EQ(f.lblStatus.Caption(), lastVel);
  EXPECT_EQ(f.txtFields(0).Text(), vel.back()[0]);
  f.cmdFirst.DoClick();
  f.cmdPrevious.DoClick();
  EXPECT_EQ(f.lblStatus.Caption().rfind("Rec 1: ", 0), 0u);
  f.cmdNext.DoClick();
  EXPECT_EQ(f.lblStatus.Caption(), "Rec 2: " + Description(vel[1][1], vel[1][6]));
  EXPECT_EQ(f.txtFields(4).Text(), vel[1][4]);
  EXPECT_EQ(beeps, 2) << "the velocity table's move event is back on a row before the buttons look: no beep";
  EXPECT_TRUE(messages->Messages.empty());
}

TEST_F(FCondChkTest, AnEmptyTableOpensWithoutRows) {
  db::ExecuteScript(*ProgramGlobals.DbConnection, "DELETE FROM C_VELOCITY_RANGE; DELETE FROM C_PMAX;");
  FCondChk& f = Open();
  // Each empty table is reported once, by the move that finds no row.
  ASSERT_EQ(messages->Messages.size(), 2u);
  EXPECT_TRUE(SawRoutine("rsVel_MoveComplete"));
  EXPECT_TRUE(SawRoutine("rsPre_MoveComplete"));
  EXPECT_EQ(f.lblStatus1.Caption(), "No records");
  messages->Messages.clear();
  EXPECT_EQ(f.lblStatus.Caption(), "No records");
  EXPECT_EQ(f.txtFields(0).Text(), "");
  EXPECT_EQ(f.Text2(0).Text(), "3000") << "the fixed values are read all the same";
  f.cmdNext.DoClick();
  f.cmdPrevious1.DoClick();
  EXPECT_EQ(beeps, 0);
  f.cmdEdit.DoClick();
  f.txtFields(2).SetText("1");
  f.cmdUpdate.DoClick();
  EXPECT_FALSE(f.Editing);
  // Reset default fills nothing into a table without rows: more default rows than rows.
  messages->Messages.clear();
  f.cmdSetDefault.DoClick();
  EXPECT_TRUE(SawRoutine("cmdSetDefault_Click"));
  EXPECT_TRUE(Velocity().empty());
}

TEST_F(FCondChkTest, AMissingTableIsReportedAndEndsTheStartUp) {
  db::ExecuteScript(*ProgramGlobals.DbConnection, "DROP TABLE C_PMAX;");
  FCondChk& f = Open();
  EXPECT_TRUE(SawRoutine("SetPressureRange"));
  EXPECT_TRUE(SawRoutine("FCondChk_Load"));
  EXPECT_EQ(f.txtFields(0).Text(), "1P") << "the velocity table was opened before";
  EXPECT_EQ(f.Text2(0).Text(), "") << "the later steps are not done";
  f.cmdNext1.DoClick();  // reported, no crash
  EXPECT_TRUE(SawRoutine("cmdNext1_Click"));
}

// One key press and release at the focus widget, as the keyboard delivers them.
void PressKey(int qtKey, const char* text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(QApplication::focusWidget(), &release);
  forms::DoEvents();
}

TEST_F(FCondChkTest, EnterAndTheArrowsMoveTheFocusOutsideTheEditState) {
  FCondChk& f = Open();
  f.Activate();
  f.txtFields(1).SetFocus();
  forms::DoEvents();
  if (!f.txtFields(1).HasFocus()) GTEST_SKIP() << "the window system gives the form no focus";
  PressKey(Qt::Key_Return, "\r");
  EXPECT_TRUE(f.txtFields(2).HasFocus()) << "Enter goes to the next control";
  EXPECT_EQ(f.txtFields(1).Text(), "1");
  PressKey(Qt::Key_Up, "");
  EXPECT_TRUE(f.txtFields(1).HasFocus()) << "Up goes to the previous control";
  PressKey(Qt::Key_Down, "");
  EXPECT_TRUE(f.txtFields(2).HasFocus()) << "Down goes to the next control";
  // In the edit state the arrows stay with the box; Enter still moves on.
  f.cmdEdit.DoClick();
  f.txtFields(2).SetFocus();
  forms::DoEvents();
  PressKey(Qt::Key_Down, "");
  EXPECT_TRUE(f.txtFields(2).HasFocus());
  PressKey(Qt::Key_Up, "");
  EXPECT_TRUE(f.txtFields(2).HasFocus());
  PressKey(Qt::Key_Return, "\r");
  EXPECT_TRUE(f.txtFields(3).HasFocus());
  f.cmdCancel.DoClick();
  EXPECT_FALSE(f.rsVel->HasPendingChanges());
}

// ---- Reset default of the tables ----------------------------------------------------------------

TEST_F(FCondChkTest, ResetDefaultMakesTheTablesEqualToTheirDefaults) {
  // Every series with design limits of its own, so that a row moving in the sort order shows
  // whether the limits the form does not show move with it.
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "UPDATE C_PMAX_DEFAULT SET HIGHPRESSURE = 40 + rowid, HIGHTEMP_TEMP_SHELL = 140 + rowid;"
                    "UPDATE C_PMAX SET HIGHPRESSURE = (SELECT d.HIGHPRESSURE FROM C_PMAX_DEFAULT d"
                    " WHERE d.SERIES = C_PMAX.SERIES), HIGHTEMP_TEMP_SHELL = (SELECT d.HIGHTEMP_TEMP_SHELL"
                    " FROM C_PMAX_DEFAULT d WHERE d.SERIES = C_PMAX.SERIES);");
  FCondChk& f = Open();
  ASSERT_EQ(Velocity(), Velocity("C_VELOCITY_RANGE_DEFAULT"));
  // A row changed beforehand, one of its key fields included.
  f.cmdNext.DoClick();
  f.cmdEdit.DoClick();
  f.txtFields(0).SetText("3P");
  f.txtFields(4).SetText("2.9");
  f.cmdUpdate.DoClick();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  ASSERT_NE(Velocity(), Velocity("C_VELOCITY_RANGE_DEFAULT"));
  f.cmdLast.DoClick();
  const vb::Long position = f.rsVel->AbsolutePosition();
  f.cmdSetDefault.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(Velocity(), Velocity("C_VELOCITY_RANGE_DEFAULT"));
  EXPECT_EQ(f.rsVel->AbsolutePosition(), position) << "the noted position is set again";
  EXPECT_TRUE(f.cmdEdit.Visible());
  for (auto* b : f.txtFields.Elements()) EXPECT_TRUE(b->Locked());
  f.cmdFirst.DoClick();
  f.cmdNext.DoClick();
  EXPECT_EQ(f.txtFields(0).Text(), "1P");

  // The pressure table, with a changed series name: the first series moves to the end of the
  // order, so that every row takes the series of the row after it.
  f.cmdEdit1.DoClick();
  f.txtPre(0).SetText("XYZ");
  f.txtPre(1).SetText("1");
  f.cmdUpdate1.DoClick();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  ASSERT_NE(Pressure(), Pressure("C_PMAX_DEFAULT"));
  f.Unload();  // opened again, the renamed row stands last
  FCondChk& e = Open();
  ASSERT_EQ(e.txtPre(0).Text(), Pressure()[0][0]);
  e.cmdSetDefault1.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(Pressure(), Pressure("C_PMAX_DEFAULT"));
  EXPECT_EQ(e.txtPre(0).Text(), Pressure()[0][0]);
  EXPECT_EQ(Table("C_PMAX", {}, {"SERIES"}), Table("C_PMAX_DEFAULT", {}, {"SERIES"}))
      << "every row equal to its default, the limits the form does not show included";

  // Fewer default rows than rows: the rows beyond them keep their values.
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "DELETE FROM C_PMAX_DEFAULT WHERE SERIES = (SELECT MAX(SERIES) FROM C_PMAX_DEFAULT);"
                    "UPDATE C_PMAX SET DESIGNPRESSURE = 7 WHERE SERIES = (SELECT MAX(SERIES) FROM C_PMAX);"
                    "UPDATE C_PMAX SET DESIGNPRESSURE = 8 WHERE SERIES = (SELECT MIN(SERIES) FROM C_PMAX);");
  e.Unload();
  FCondChk& g = Open();
  g.cmdSetDefault1.DoClick();
  EXPECT_TRUE(messages->Messages.empty());
  const Rows pre = Pressure(), def = Pressure("C_PMAX_DEFAULT");
  ASSERT_EQ(pre.size(), def.size() + 1);
  EXPECT_EQ(Rows(pre.begin(), pre.end() - 1), def);
  EXPECT_EQ(pre.back()[1], "7");
}

TEST_F(FCondChkTest, AResetThatCannotBeDoneLeavesTheTableAsItWas) {
  // More default rows than rows.
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "INSERT INTO C_PMAX_DEFAULT SELECT 'ZZZ', DESIGNPRESSURE, DESIGNTEMP_SHELL, DESIGNTEMP_TUBES,"
                    " HIGHPRESSURE, HIGHTEMP_PRESSURE, HIGHTEMP_TEMP_SHELL, HIGHTEMP_TEMP_TUBES FROM C_PMAX_DEFAULT"
                    " WHERE SERIES = 'MJX';"
                    "UPDATE C_PMAX SET DESIGNPRESSURE = 8 WHERE SERIES = 'MJX';");
  FCondChk& f = Open();
  const Rows before = Pressure();
  f.cmdNext1.DoClick();
  f.cmdSetDefault1.DoClick();
  EXPECT_TRUE(SawRoutine("cmdSetDefault1_Click"));
  EXPECT_EQ(Pressure(), before);
  EXPECT_FALSE(f.rsPre->HasPendingChanges());
  EXPECT_EQ(f.lblStatus1.Caption(), "Rec 2");

  // A default table that cannot be opened.
  messages->Messages.clear();
  db::ExecuteScript(*ProgramGlobals.DbConnection, "DROP TABLE C_VELOCITY_RANGE_DEFAULT;");
  const Rows vel = Velocity();
  f.cmdSetDefault.DoClick();
  EXPECT_TRUE(SawRoutine("SetVelocityRange"));
  EXPECT_EQ(Velocity(), vel);

  // A batch the table refuses (a rule of the database refuses one of the default rows): nothing
  // written, and a pending edit of the user is kept.
  messages->Messages.clear();
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "DELETE FROM C_PMAX_DEFAULT WHERE SERIES = 'ZZZ';"
                    "UPDATE C_PMAX_DEFAULT SET SERIES = 'MJZ0' WHERE SERIES = 'MJX';"
                    "CREATE TRIGGER refuse_mjz0 BEFORE UPDATE ON C_PMAX WHEN NEW.SERIES = 'MJZ0'"
                    " BEGIN SELECT RAISE(ABORT, 'series MJZ0 refused'); END;");
  f.cmdEdit1.DoClick();
  f.txtPre(1).SetText("33");
  f.cmdSetDefault1.DoClick();
  EXPECT_TRUE(SawRoutine("cmdSetDefault1_Click"));
  EXPECT_EQ(Pressure(), before);
  EXPECT_TRUE(f.rsPre->HasPendingChanges());
  EXPECT_EQ(f.txtPre(1).Text(), "33");
  f.cmdCancel1.DoClick();
  EXPECT_FALSE(f.rsPre->HasPendingChanges());
}

// ---- The fixed check values ---------------------------------------------------------------------

TEST_F(FCondChkTest, SaveWritesTheFileAndTheProgramsCheckValues) {
  FCondChk& f = Open();
  ProgramGlobals.CondCheckValues[16] = 3.25f;  // the program's current value of a slot not shown
  ProgramGlobals.CondCheckValues[3] = 1.5f;
  const std::vector<vb::Single> before = ProgramGlobals.CondCheckValues;
  f.Text2(1).SetText("3");
  f.Text2(4).SetText("58.5");
  f.Text2(0).SetText("2500");
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  const auto lines = CheckFile();
  ASSERT_EQ(lines.size(), 22u);
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].substr(0, lines[k].find(',') + 1), std::to_string(k) + ",");
  EXPECT_EQ(lines[0], "0,2500");
  for (int k : {1, 2, 3, 4, 9}) EXPECT_EQ(lines[static_cast<size_t>(k)], std::to_string(k) + ",-999");
  EXPECT_EQ(lines[5], "5,0.0003");
  EXPECT_EQ(lines[6], "6,0.00035");
  EXPECT_EQ(lines[8], "8,58.5");
  EXPECT_EQ(lines[15], "15,1");
  EXPECT_EQ(lines[16], "16,3.25");
  EXPECT_EQ(lines[17], "17,4");
  EXPECT_EQ(lines[21], "21,-999");

  // The eleven slots at once, the others untouched.
  const auto& now = ProgramGlobals.CondCheckValues;
  EXPECT_FLOAT_EQ(now[0], 2500);
  EXPECT_FLOAT_EQ(now[5], 0.0003f);
  EXPECT_FLOAT_EQ(now[8], 58.5f);
  for (int k : {1, 2, 3, 4, 9, 16, 17, 18, 19, 20, 21}) EXPECT_EQ(now[static_cast<size_t>(k)], before[static_cast<size_t>(k)]) << k;

  // Read again: the fouling value shows times 10000.
  f.Unload();
  FCondChk& g = Open();
  EXPECT_EQ(g.Text2(1).Text(), "3");
  EXPECT_EQ(g.Text2(4).Text(), "58.5");
}

// Each of the eleven boxes shows and writes its own slot of the file and of the program's values.
TEST_F(FCondChkTest, EachFixedBoxShowsAndWritesItsOwnSlot) {
  constexpr int slotOf[11] = {0, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
  // A value of its own for each box, inside the box's range: a fraction of the way from its lower
  // limit to its upper one (the maxima further than the minima).
  const trelm::CheckValuePage& page = trelm::CondenserCheckValuePage();
  const auto inRange = [&](int box, double fraction) {
    const trelm::BoxLimits& l = page.Boxes[static_cast<size_t>(box)].Limits;
    return vb::CSng(*l.Minimum + (*l.Maximum - *l.Minimum) * fraction);
  };
  std::vector<std::string> lines = CheckFile();
  for (int box = 0; box < 11; ++box) {
    const double shown = inRange(box, 0.1 + 0.05 * box);
    lines[static_cast<size_t>(slotOf[box])] =
        std::to_string(slotOf[box]) + "," + vb::CStr(vb::CSng(box == 1 || box == 2 ? shown / 10000 : shown));
  }
  WriteCheckFile(lines);
  FCondChk& f = Open();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  for (int box = 0; box < 11; ++box) {
    const double shown = inRange(box, 0.1 + 0.05 * box);
    EXPECT_NEAR(vb::CDbl(f.Text2(box).Text()), shown, 1e-5 * std::max(1.0, shown)) << "box " << box;
  }
  for (int box = 0; box < 11; ++box) f.Text2(box).SetText(vb::CStr(inRange(box, 0.2 + 0.06 * box)));
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  const auto written = CheckFile();
  ASSERT_EQ(written.size(), 22u);
  for (int box = 0; box < 11; ++box) {
    const int slot = slotOf[box];
    const double typed = inRange(box, 0.2 + 0.06 * box), value = (box == 1 || box == 2) ? typed / 10000 : typed;
    SCOPED_TRACE("box " + std::to_string(box) + ", slot " + std::to_string(slot));
    const std::string& line = written[static_cast<size_t>(slot)];
    EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(slot));
    EXPECT_NEAR(std::stod(line.substr(line.find(',') + 1)), value, 1e-5 * std::max(1e-6, std::abs(value)));
    EXPECT_NEAR(ProgramGlobals.CondCheckValues[static_cast<size_t>(slot)], value, 1e-5 * std::max(1e-6, std::abs(value)));
  }
}

TEST_F(FCondChkTest, SaveWritesAPointWhereTheLocaleUsesAComma) {
  vb::SetDecimalSeparator(',');
  ProgramGlobals.DecimalSeparator = ",";
  ProgramGlobals.OtherSeparator = ".";
  FCondChk& f = Open();
  EXPECT_EQ(f.Text2(1).Text(), "0,43");
  EXPECT_EQ(f.Text2(6).Text(), "0,8");
  ProgramGlobals.CondCheckValues[17] = 4.5f;
  f.Text2(6).SetText("0,75");
  f.Text2(2).SetText("2,5");
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  const auto lines = CheckFile();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[5], "5,4.3E-05");
  EXPECT_EQ(lines[6], "6,0.00025");
  EXPECT_EQ(lines[11], "11,0.75");
  EXPECT_EQ(lines[12], "12,0.5");
  EXPECT_EQ(lines[17], "17,4.5");
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[11], 0.75f);
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[6], 0.00025f);
}

TEST_F(FCondChkTest, TheFileIsReadByLinePosition) {
  std::vector<std::string> lines = CheckFile();
  ASSERT_EQ(lines.size(), 22u);
  lines[5] = "5,0.0002";
  lines[6] = "5,0.0004";  // a wrong index text: the seventh line is slot 6 all the same
  lines[7] = "99,15";
  lines[8] = "8,62.5";
  WriteCheckFile(lines);
  FCondChk& f = Open();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(f.Text2(1).Text(), "2");
  EXPECT_EQ(f.Text2(2).Text(), "4");
  EXPECT_EQ(f.Text2(3).Text(), "15");
  EXPECT_EQ(f.Text2(4).Text(), "62.5");
  EXPECT_FLOAT_EQ(f.FileCheckValues[7], 15);

  // A file with fewer than 16 lines: the boxes before the missing element are filled.
  lines.resize(11);
  WriteCheckFile(lines);
  f.Unload();
  FCondChk& g = Open();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find((root / "data" / "cchk.dat").string() +
                                              " (check values of the condenser rating) is damaged (it has 11 lines, not 22)"),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(g.Text2(5).Text(), "") << "a file the editor could not show is not half shown";
}

TEST_F(FCondChkTest, ANonNumberIsRefusedBeforeAnythingIsWritten) {
  FCondChk& f = Open();
  const std::string file = Bytes(root / "data" / "cchk.dat");
  const std::vector<vb::Single> before = ProgramGlobals.CondCheckValues;
  for (auto [box, text] : {std::pair{1, "1.2x"}, std::pair{7, "1.2x"}, std::pair{0, "&H10"}, std::pair{8, "1d3"},
                            std::pair{9, "1.2.3"}, std::pair{10, "-"}}) {
    SCOPED_TRACE(std::to_string(box) + " " + text);
    messages->Messages.clear();
    const std::string kept = f.Text2(box).Text();
    f.Text2(box).SetText(text);
    f.cmdSave.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Prompt.find(f.Label2(box).Caption()), std::string::npos)
        << messages->Messages[0].Prompt;
    EXPECT_FALSE(SawRoutine("cmdSave_Click"));
    EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
    EXPECT_EQ(ProgramGlobals.CondCheckValues, before);
    f.Text2(box).SetText(kept);
  }
  // An empty box is no number either.
  messages->Messages.clear();
  f.Text2(10).SetText("");
  f.cmdSave.DoClick();
  EXPECT_EQ(messages->Messages.at(0).Prompt,
            "Some input data is missing: the box \"" + f.Label2(10).Caption() + "\" is empty!");
  EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
}

// Every box of the page refuses what it cannot take, in the forms' words, before anything is
// written: a text that is no number, a number beyond its type, a value outside the box's range,
// and a minimum above its maximum.
TEST_F(FCondChkTest, EveryFixedBoxRefusesWhatItCannotTakeBeforeAnythingIsWritten) {
  FCondChk& f = Open();
  const trelm::CheckValuePage& page = trelm::CondenserCheckValuePage();
  ASSERT_EQ(page.Boxes.size(), 11u);
  const std::string file = Bytes(root / "data" / "cchk.dat");
  const std::vector<vb::Single> inUse = ProgramGlobals.CondCheckValues;
  std::vector<std::string> shown;
  for (int box = 0; box < 11; ++box) shown.push_back(f.Text2(box).Text());
  int refusals = 0;
  for (int box = 0; box < 11; ++box) {
    const trelm::BoxLimits& l = page.Boxes[static_cast<size_t>(box)].Limits;
    EXPECT_EQ(f.Label2(box).Caption(), page.Boxes[static_cast<size_t>(box)].Caption);
    const std::string below = vb::CStr(l.MinMode == "S" ? *l.Minimum : *l.Minimum - 1);
    const std::string above = vb::CStr(l.MaxMode == "S" ? *l.Maximum : *l.Maximum + 1);
    for (const std::string& text : {std::string("abc"), std::string("1e39"), std::string("1e30"), std::string("-1e30"),
                                    std::string(""), std::string("1,2,3"), std::string("5-"), below, above}) {
      SCOPED_TRACE("box " + std::to_string(box) + " \"" + text + "\"");
      for (int k = 0; k < 11; ++k) f.Text2(k).SetText(shown[static_cast<size_t>(k)]);
      f.Text2(box).SetText(text);
      messages->Messages.clear();
      f.cmdSave.DoClick();
      ASSERT_EQ(messages->Messages.size(), 1u);
      const std::string& prompt = messages->Messages[0].Prompt;
      EXPECT_NE(prompt.find(page.Boxes[static_cast<size_t>(box)].Caption), std::string::npos) << prompt;
      for (const char* internal : {"Error", "ROUTINE", "FORM:", "cmdSave_Click", "Type mismatch", "Overflow"})
        EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
      if (text == below || text == above) {
        EXPECT_NE(prompt.find("Input value must be "), std::string::npos) << prompt;
      }
      EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
      EXPECT_EQ(ProgramGlobals.CondCheckValues, inUse);
      ++refusals;
    }
  }
  EXPECT_EQ(refusals, 99);
  // A minimum above its maximum: the fouling factors and the dew temperatures.
  for (auto [low, high] : page.MinMax) {
    for (int k = 0; k < 11; ++k) f.Text2(k).SetText(shown[static_cast<size_t>(k)]);
    const trelm::BoxLimits& l = page.Boxes[static_cast<size_t>(low)].Limits;
    f.Text2(low).SetText(vb::CStr(*l.Minimum + (*l.Maximum - *l.Minimum) * 0.6));
    f.Text2(high).SetText(vb::CStr(*l.Minimum + (*l.Maximum - *l.Minimum) * 0.4));
    messages->Messages.clear();
    f.cmdSave.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind("The minimum in the box \"" + f.Label2(low).Caption() +
                                                     "\" (", 0),
              0u)
        << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find("is above the maximum in the box \"" + f.Label2(high).Caption()),
              std::string::npos);
    EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
    EXPECT_EQ(ProgramGlobals.CondCheckValues, inUse);
  }
  // Values each inside its range that no rating could meet together: the highest vapour inlet below
  // the lowest dew temperature (each pair of the page, and the equal values, which pass). The file
  // read at start is judged by the same rule.
  ASSERT_EQ(page.Ordered.size(), 1u);
  const struct {
    const char* dew;
    const char* inlet;
    bool refused;
  } pairs[] = {{"20", "0", true}, {"20", "19.9", true}, {"20", "20", false}, {"-20", "0", false}};
  for (const auto& c : pairs) {
    SCOPED_TRACE(std::string("min dew ") + c.dew + ", max inlet " + c.inlet);
    for (int k = 0; k < 11; ++k) f.Text2(k).SetText(shown[static_cast<size_t>(k)]);
    f.Text2(3).SetText(c.dew);
    f.Text2(5).SetText(c.inlet);
    messages->Messages.clear();
    f.cmdSave.DoClick();
    if (!c.refused) {
      ExpectSaveConfirmed();
      continue;
    }
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt,
              std::string("The value in the box \"Max inlet vapor temperature (\u00B0C)\" (") + c.inlet +
                  " \u00B0C) is below the value in the box \"Min dew condensing temp. (\u00B0C)\" (" + c.dew +
                  " \u00B0C): the vapour enters at its dew temperature or above it, so that with the highest inlet "
                  "temperature below the lowest dew temperature no entry could be rated!\r\nEnter a value in the box "
                  "\"Max inlet vapor temperature (\u00B0C)\" not below the one in the box \"Min dew condensing temp. "
                  "(\u00B0C)\".");
    EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
    EXPECT_EQ(ProgramGlobals.CondCheckValues, inUse);
    std::vector<vb::Single> values = inUse;
    values[7] = vb::CSng(vb::CDbl(c.dew));
    values[10] = vb::CSng(vb::CDbl(c.inlet));
    EXPECT_EQ(trelm::CheckValueFault(page, values),
              std::string("\"Max inlet vapor temperature (\u00B0C)\" (line 11, ") + c.inlet +
                  ") is below \"Min dew condensing temp. (\u00B0C)\" (line 8, " + c.dew +
                  "): the vapour enters at its dew temperature or above it, so that with the highest inlet temperature "
                  "below the lowest dew temperature no entry could be rated");
  }
  // The boxes as shown save, and the file then reads at the next start as it was written.
  for (int k = 0; k < 11; ++k) f.Text2(k).SetText(shown[static_cast<size_t>(k)]);
  messages->Messages.clear();
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  std::vector<vb::Single> values;
  ASSERT_TRUE(trelm::ReadCheckValueFile((root / "data" / "cchk.dat").string(), values));
  EXPECT_EQ(trelm::CheckValueFault(page, values), "");
}

TEST_F(FCondChkTest, AFileThatCannotBeReplacedIsReportedAndTheProgramsValuesStay) {
  FCondChk& f = Open();
  const std::vector<vb::Single> before = ProgramGlobals.CondCheckValues;
  const fs::path target = root / "data" / "cchk.dat";
  auto noTemporaryFiles = [&] {
    for (const auto& e : fs::directory_iterator(root / "data"))
      if (e.path().filename().string().find("cchk") != std::string::npos) {
        EXPECT_TRUE(e.path().filename() == "cchk.dat" || e.path().filename() == "cchkdef.dat") << e.path();
      }
  };

  // A folder in the place of the file: it cannot be replaced, even by root.
  fs::remove(target);
  fs::create_directory(target);
  f.Text2(4).SetText("50");
  f.cmdSave.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u) << "the writer reports the failure";
  const std::string saveSaid = messages->Messages[0].Prompt;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ProgramGlobals.CondCheckValues, before);
  messages->Messages.clear();
  // Reset default fails as Save does, in the same words.
  f.cmdSetDefaultFixed.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, saveSaid);
  EXPECT_FALSE(SawRoutine("cmdSetDefaultFixed_Click"));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ProgramGlobals.CondCheckValues, before);
  noTemporaryFiles();
}

TEST_F(FCondChkTest, AReadOnlyDataFolderIsReportedAndTheProgramsValuesStay) {
  FCondChk& f = Open();
  const std::vector<vb::Single> before = ProgramGlobals.CondCheckValues;
  const fs::path target = root / "data" / "cchk.dat";
  const std::string file = Bytes(target);
  auto noTemporaryFiles = [&] {
    for (const auto& e : fs::directory_iterator(root / "data"))
      if (e.path().filename().string().find("cchk") != std::string::npos) {
        EXPECT_TRUE(e.path().filename() == "cchk.dat" || e.path().filename() == "cchkdef.dat") << e.path();
      }
  };
  f.Text2(4).SetText("50");
  fs::permissions(root / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  f.cmdSave.DoClick();
  fs::permissions(root / "data", fs::perms::owner_write, fs::perm_options::add);
  if (Bytes(target) != file && ::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string saveSaid = messages->Messages[0].Prompt;
  EXPECT_EQ(Bytes(target), file);
  EXPECT_EQ(ProgramGlobals.CondCheckValues, before);

  // Reset default can fail the same way, in the same words, and leaves the file as well.
  messages->Messages.clear();
  fs::permissions(root / "data", fs::perms::owner_write, fs::perm_options::remove);
  f.cmdSetDefaultFixed.DoClick();
  fs::permissions(root / "data", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, saveSaid);
  EXPECT_EQ(Bytes(target), file);
  EXPECT_EQ(ProgramGlobals.CondCheckValues, before);
  noTemporaryFiles();
}

// Reset default writes through the one replace routine, as Save does: a link planted where a copy
// could be made beside the file (the old "~cchk.dat.tmp", the replace routine's "cchk.dat.new") or
// under the file's own name leads nothing into the files it names, and a disk that fills up is said
// in Save's words, the file and the values in use kept.
TEST_F(FCondChkTest, ResetDefaultWritesOnlyThroughTheSafeWriteAndFailsInSavesWords) {
  FCondChk& f = Open();
  const fs::path data = root / "data";
  const fs::path target = data / "cchk.dat";
  const std::vector<std::string> factory = CheckFile("cchkdef.dat");
  struct Case {
    const char* what;
    std::vector<const char*> links;  // names in the data folder made links to files outside it
    int injected;                    // a failure of the save, as the system would answer it
  };
  const Case cases[] = {
      {"links beside the file", {"~cchk.dat.tmp", "cchk.dat.new"}, 0},
      {"the file itself a link", {"cchk.dat"}, 0},
      {"a full disk", {}, ENOSPC},
      {"a full quota", {}, EDQUOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A working file of its own, different from the factory copy.
    std::vector<std::string> working = factory;
    working[8] = "8,61";
    fs::remove(target);
    WriteCheckFile(working);
    std::vector<fs::path> outside;
    for (const char* name : c.links) {
      const fs::path elsewhere = root / ("outside_" + std::to_string(outside.size()) + ".txt");
      std::ofstream(elsewhere, std::ios::binary) << "someone else's file";
      fs::remove(data / name);
      fs::create_symlink(elsewhere, data / name);
      outside.push_back(elsewhere);
    }
    const std::string before = Bytes(target);
    const std::vector<vb::Single> inUse = ProgramGlobals.CondCheckValues;
    std::string saveSaid;
    messages->Messages.clear();
    if (c.injected != 0) {
      vb::SetWriteFaultInjector([&](const fs::path& p) { return p == target ? c.injected : 0; });
      f.cmdSave.DoClick();
      ASSERT_EQ(messages->Messages.size(), 1u);
      saveSaid = messages->Messages[0].Prompt;
    }
    messages->Messages.clear();
    f.cmdSetDefaultFixed.DoClick();
    vb::SetWriteFaultInjector({});
    for (const fs::path& elsewhere : outside) EXPECT_EQ(Bytes(elsewhere), "someone else's file") << elsewhere;
    if (c.injected != 0) {
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt, saveSaid);
      EXPECT_EQ(messages->Messages[0].Prompt.rfind("The file " + target.string() + " has not been written.", 0), 0u)
          << messages->Messages[0].Prompt;
      EXPECT_FALSE(SawRoutine("cmdSetDefaultFixed_Click"));
      EXPECT_EQ(Bytes(target), before);
      EXPECT_EQ(ProgramGlobals.CondCheckValues, inUse);
    } else {
      EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      EXPECT_EQ(CheckFile(), factory);
      EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[8], vb::CSng(vb::CDbl(factory[8].substr(2))));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "cchk.dat.new"))) << "nothing is left beside the file";
    for (const char* name : c.links)
      if (std::string(name) != "cchk.dat") fs::remove(data / name);
  }
}

TEST_F(FCondChkTest, ResetDefaultOfTheFixedValuesCopiesTheDefaultFile) {
  FCondChk& f = Open();
  ProgramGlobals.CondCheckValues[17] = 9.5f;
  f.Text2(4).SetText("50");
  f.Text2(2).SetText("5");
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  ASSERT_FLOAT_EQ(ProgramGlobals.CondCheckValues[8], 50);
  // Defaults of their own, to see them arrive.
  std::vector<std::string> defaults = CheckFile("cchkdef.dat");
  ASSERT_EQ(defaults.size(), 22u);
  defaults[8] = "8,61";
  defaults[17] = "17,3.5";
  WriteCheckFile(defaults, "cchkdef.dat");
  f.cmdSetDefaultFixed.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), Bytes(root / "data" / "cchkdef.dat"));
  EXPECT_EQ(f.Text2(4).Text(), "61");
  EXPECT_EQ(f.Text2(2).Text(), "3.5");
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[8], 61);
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[6], 0.00035f);
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[17], 9.5f) << "slots 16 to 21 wait for the next start";
  for (const auto& e : fs::directory_iterator(root / "data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  // A default file with a value that is no number, too short, or with a fouling factor its box
  // cannot show (1E+36 m2K/W is 1E+40 in the box's unit, beyond a Single): a message, cchk.dat
  // unchanged.
  std::vector<std::string> notANumber = defaults, tooLargeToShow = defaults;
  notANumber[7] = "7,abc";
  tooLargeToShow[6] = "6,1E+36";
  for (const auto& broken : {std::vector<std::string>{defaults.begin(), defaults.begin() + 12},
                             std::vector<std::string>{defaults.begin(), defaults.begin() + 21}, notANumber,
                             tooLargeToShow}) {
    WriteCheckFile(broken, "cchkdef.dat");
    f.Text2(4).SetText("51");
    f.cmdSave.DoClick();
    const std::string saved = Bytes(root / "data" / "cchk.dat");
    messages->Messages.clear();
    f.cmdSetDefaultFixed.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind("The program data file " + (root / "data" / "cchkdef.dat").string() +
                                                     " (default check values of the condenser rating) is damaged (",
                                                 0),
              0u)
        << messages->Messages[0].Prompt;
    EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), saved);
    EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[8], 51);
  }

  // Without a default file: a message, cchk.dat unchanged.
  f.Text2(4).SetText("52");
  f.cmdSave.DoClick();
  const std::string file = Bytes(root / "data" / "cchk.dat");
  fs::remove(root / "data" / "cchkdef.dat");
  messages->Messages.clear();
  f.cmdSetDefaultFixed.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("cchkdef.dat (default check values of the condenser rating) is missing"),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(Bytes(root / "data" / "cchk.dat"), file);
  EXPECT_FLOAT_EQ(ProgramGlobals.CondCheckValues[8], 52);
  EXPECT_EQ(f.Text2(4).Text(), "52");
}

// ---- End to end: the next rating uses the new limits --------------------------------------------

TEST_F(FCondChkTest, TheNextRatingOfAnOpenCondenserFormUsesTheNewFixedValues) {
  const std::vector<std::string> listed = RateSelectionDuty();
  ASSERT_EQ(listed, (std::vector<std::string>{"MJX317-14", "MJX417-11", "MJX517-11"}));
  FCondChk& f = Open();
  // A minimum brine Reynolds number that no model reaches (the maximum dew temperature would not
  // do: the rating sets that slot from the series' limits).
  f.Text2(0).SetText("1000000");
  f.cmdSave.DoClick();
  ExpectSaveConfirmed();
  EXPECT_EQ(Listed(*cond), listed) << "a rating already shown is not recalculated";
  EXPECT_TRUE(RateSelectionDuty().empty());
  EXPECT_FALSE(messages->Messages.empty()) << "the run reports that no model meets the duty";
  EXPECT_FLOAT_EQ(cond->CondRatingCheck(0), 1000000);

  messages->Messages.clear();
  f.cmdSetDefaultFixed.DoClick();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(RateSelectionDuty(), listed);
  EXPECT_TRUE(messages->Messages.empty());
}

TEST_F(FCondChkTest, TheNextRatingUsesTheNewVelocityRange) {
  const std::vector<std::string> listed = RateSelectionDuty();
  ASSERT_EQ(listed, (std::vector<std::string>{"MJX317-14", "MJX417-11", "MJX517-11"}));
  // The tube of the first listed model, and its velocity.
  db::Recordset rs;
  trelm::GetModelData_C("MJX", listed[0], cond->PassCode, cond->cboTubeMat.Text(), rs);
  ASSERT_TRUE(rs.IsOpen());
  const std::string idTube = vb::CStr(static_cast<vb::Long>(vb::CInt(rs.Field("ID_TUBE").ToDouble())));
  const std::string cfg = rs.Field("CFG").ToString();
  vb::Single velocity = 0;
  for (vb::Integer i = 0; i <= cond->Results.UBound(); ++i) velocity = std::max(velocity, cond->Results(i).Out(94));
  ASSERT_GT(velocity, 0);

  // A minimum velocity above that of every listed model: the rating stops them.
  FCondChk& f = Open();
  GoToVelocityRow(f, cfg, idTube, cond->cboTubeMat.Text());
  f.cmdEdit.DoClick();
  const double vmin = std::ceil((velocity + 0.05) * 100) / 100;
  f.txtFields(5).SetText(vb::CStr(std::max(vmin + 1.0, 2.6)));
  f.txtFields(4).SetText(vb::CStr(std::max(vmin + 0.5, 2.2)));
  f.txtFields(3).SetText(vb::CStr(vmin + 0.01));
  f.txtFields(2).SetText(vb::CStr(vmin));
  f.cmdUpdate.DoClick();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  const std::vector<std::string> now = RateSelectionDuty();
  EXPECT_NE(now, listed);
  EXPECT_TRUE(std::find(now.begin(), now.end(), listed[0]) == now.end());

  messages->Messages.clear();
  f.cmdSetDefault.DoClick();
  ASSERT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(RateSelectionDuty(), listed);
}

TEST_F(FCondChkTest, Screenshot) {
  const char* file = std::getenv("TRELM_FCONDCHK_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FCONDCHK_SCREENSHOT not set";
  FCondChk& f = Open();
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_GT(window->width(), 0);
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

}  // namespace
