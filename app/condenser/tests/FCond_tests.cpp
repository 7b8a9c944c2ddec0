// The condenser form on the assembled program folder: the real engine, its property data, the
// product database and the defaults files; driven through its controls as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FCond.h"
#include "ProgramSessionSupport.h"
#include "RatingFormSupport.h"
#include "FContainer.h"
#include "FOtherFluid.h"
#include "FSaveOpen.h"
#include "mSaveOpen.h"
#include "com/object.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCondenser_ResultsCsv.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/textfile.h"

namespace {

namespace fs = std::filesystem;
using trelm::FCond;
using trelm::ProgramGlobals;

constexpr vb::Integer kSI = 0, kUS = 2;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A program folder of its own: the libraries and property data of the assembled folder linked in,
// its data folder copied (the form writes its defaults file there).
class FCondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fcond_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    condtest::EndProgramSession(root);
  }

  FCond& Open() {
    form = FCond::ShowNew();
    return *form;
  }
  // What the user sees in a box, and typing into it followed by leaving it.
  void Type(forms::TextBox& box, const std::string& text, bool brine, vb::Integer index) {
    box.SetText(text);
    if (brine) form->txtBrine_LostFocus(index);
    else form->txtRef_LostFocus(index);
  }
  std::vector<std::string> Items(const forms::ComboBox& c) {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
  }
  static double Num(const forms::TextBox& b) { return vb::CDbl(b.Text()); }

 public:
  void TypeBrine(FCond& f, vb::Integer index, const std::string& text) {
    Type(f.txtBrine(index), text, true, index);
  }

 protected:

  fs::path root;
  std::shared_ptr<FCond> form;
  forms::ScriptedPresenter::Scope messages;
};

TEST_F(FCondTest, OpensFromTheMenuOnTheDefaultsFileWithTheEnginesTemperatures) {
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Load();
  trelm::AttachCondenserForms(*main);
  messages->Messages.clear();  // the main window's own notices
  main->mnuApplicationCondRating.DoClick();
  form = std::dynamic_pointer_cast<FCond>(forms::FindLoadedForm("FCond"));
  ASSERT_TRUE(form);
  FCond& f = *form;
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;

  // The duty of c_default.dat, shown in SI units.
  EXPECT_EQ(f.cboConfiguration.Text(), "2");
  EXPECT_EQ(f.PassCode, "2P");
  EXPECT_EQ(f.cboBrine.Text(), "Water");
  EXPECT_EQ(f.cboRef.Text(), "R134a");
  EXPECT_EQ(f.cboTubeMat.Text(), "CU");
  EXPECT_EQ(f.cboSeries.Text(), "MJX");
  EXPECT_EQ(f.cboModel.Text(), "-- ALL --");
  EXPECT_EQ(f.txtBrine(0).Text(), "100.0");
  EXPECT_FLOAT_EQ(f.Capacity, 100000);
  EXPECT_EQ(f.txtBrine(3).Text(), "29.4");
  EXPECT_EQ(f.txtBrine(4).Text(), "35.0");
  EXPECT_EQ(f.txtBrine(5).Text(), "0.43");
  EXPECT_TRUE(f.optBrine(2).Value());
  EXPECT_EQ(f.txtBrine(2).Text(), "") << "the flow rate is the value the balance calculates";
  EXPECT_FALSE(f.txtBrine(2).Enabled());
  EXPECT_EQ(f.txtRef(0).Text(), "85.0");
  EXPECT_EQ(f.txtRef(1).Text(), "44.5");
  EXPECT_EQ(f.txtRef(2).Text(), "3.0");
  EXPECT_EQ(f.LabBrineUnit(0).Caption(), "kW");
  EXPECT_EQ(f.LabBrineUnit(2).Caption(), "m³/h");
  EXPECT_EQ(f.LabRefUnit(0).Caption(), "°C");
  // A pure refrigerant condenses at one temperature: bubble and mean equal the dew point.
  EXPECT_NEAR(Num(f.txtRef(4)), 44.5, 0.051);
  EXPECT_NEAR(Num(f.txtRef(5)), 44.5, 0.051);
  EXPECT_EQ(f.cboQRange.ListCount(), f.cboSeries.ListCount());
  EXPECT_EQ(f.cboQRange.List(0), "70-1000 kW");
  EXPECT_EQ(f.Caption(), "Condenser:  ALL  [2] -  Fluids:  R134a  /  Water ");
  EXPECT_FALSE(f.cboCorr.Visible()) << "corrections are for R&D only";
  EXPECT_FALSE(f.fraNozzle.Visible());

  // A second menu choice opens a second form beside the first, for a duty of its own: the two keep
  // their own inputs and results.
  main->mnuApplicationCondRating.DoClick();
  std::vector<std::shared_ptr<FCond>> open;
  for (const auto& loaded : forms::LoadedForms())
    if (auto c = std::dynamic_pointer_cast<FCond>(loaded)) open.push_back(c);
  ASSERT_EQ(open.size(), 2u);
  ASSERT_EQ(open[0].get(), form.get());
  FCond& second = *open[1];
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  second.txtRef(1).SetText("40");
  second.txtRef_LostFocus(1);
  second.cboConfiguration.SetListIndex(2);
  second.txtBrine(0).SetText("250");
  second.txtBrine_LostFocus(0);
  EXPECT_EQ(f.txtRef(1).Text(), "44.5");
  EXPECT_FLOAT_EQ(f.DewTemp, 44.5f);
  EXPECT_EQ(f.PassCode, "2P");
  EXPECT_FLOAT_EQ(f.Capacity, 100000);
  EXPECT_FLOAT_EQ(second.DewTemp, 40.0f);
  EXPECT_FLOAT_EQ(second.Capacity, 250000);
  EXPECT_EQ(second.PassCode, "4P");
  f.txtRef(2).SetText("4");
  f.txtRef_LostFocus(2);
  EXPECT_EQ(second.txtRef(2).Text(), "3.0");
  second.UnloadSilently();

  // The run log names the property folder and the load's steps.
  trelm::OpenCloseLogFile("close");
  const auto log = Lines(root / "errlog.csv");
  auto logged = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(logged("FCond_Load,PPWF_" + trelm::GetFluidDataFolder()));
  EXPECT_TRUE(logged("FCond_Load,done SetCalculationFlags"));
  EXPECT_TRUE(logged("SetRefrigerant,Code=81_Conc=-1E+35"));
  main->UnloadSilently();
  trelm::FContainer::Instance().reset();
}

TEST_F(FCondTest, SelectionsCascadeAndClearTheResult) {
  FCond& f = Open();
  auto fakeResult = [&] {
    f.lstResult.AddItem("MJX217-10");
    f.ResultShown = true;
  };

  // Another refrigerant: a blend condenses over a glide, so bubble < mean < dew.
  fakeResult();
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R407C"));
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_FALSE(f.ResultShown);
  const double dew = Num(f.txtRef(1)), bub = Num(f.txtRef(4)), mean = Num(f.txtRef(5));
  EXPECT_LT(bub, mean);
  EXPECT_LT(mean, dew);
  EXPECT_GT(dew - bub, 3) << "R407C has a glide of several kelvin";
  EXPECT_NE(f.Caption().find("R407C"), std::string::npos);

  // A single model: its nozzles come from the database, locked until "Customize nozzles".
  f.cboModel.SetListIndex(1);
  EXPECT_EQ(f.cboModel.Text(), "MJX217-10");
  EXPECT_EQ(f.txtDin.Text(), "54.5");
  EXPECT_EQ(f.txtNConnIn.Text(), "1");
  EXPECT_EQ(f.txtNConnOut.Text(), "1");
  EXPECT_FALSE(f.txtDin.Enabled());
  EXPECT_TRUE(f.chkRefNoz.Enabled());
  f.chkRefNoz.SetValue(1);
  EXPECT_TRUE(f.txtDin.Enabled());
  EXPECT_NE(f.Caption().find("MJX217-10 [2]"), std::string::npos);

  // Four passes keep series and model where the new lists hold them.
  f.cboConfiguration.SetListIndex(2);
  EXPECT_EQ(f.PassCode, "4P");
  EXPECT_EQ(f.cboSeries.Text(), "MJX");
  EXPECT_EQ(f.cboModel.Text(), "MJX217-10");
  EXPECT_EQ(f.txtDin.Text(), "54.5");

  // Back to all models: empty, locked nozzle boxes.
  f.cboModel.SetListIndex(0);
  EXPECT_EQ(f.txtDin.Text(), "");
  EXPECT_FALSE(f.txtDin.Enabled());
  EXPECT_FALSE(f.chkRefNoz.Enabled());

  // Sea water: only marine tube materials, and the series MJZ preselected when listed.
  f.cboConfiguration.SetListIndex(1);
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Sea water"));
  for (const std::string& m : Items(f.cboTubeMat)) EXPECT_NE(m, "CU") << "copper is no sea-water tube";
  // Sea water fouls more: the higher factor is proposed and stored.
  EXPECT_EQ(f.txtBrine(5).Text(), "0.86");
  EXPECT_FLOAT_EQ(f.BrineFouling, 0.000086f);
  const auto series = Items(f.cboSeries);
  if (std::find(series.begin(), series.end(), "MJZ") != series.end()) {
    EXPECT_EQ(f.cboSeries.Text(), "MJZ");
  }
  EXPECT_FALSE(f.cboModel.Text().empty());

  // The series for R134a only: the refrigerant follows and is locked outside R&D mode.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  f.cboTubeMat.SetListIndex(trelm::FindComboIndex(f.cboTubeMat, "CU"));
  const auto all = Items(f.cboSeries);
  if (std::find(all.begin(), all.end(), "PLOR-E") != all.end()) {
    f.cboSeries.SetListIndex(trelm::FindComboIndex(f.cboSeries, "PLOR-E"));
    EXPECT_EQ(f.cboRef.Text(), "R134a");
    EXPECT_FALSE(f.cboRef.Enabled());
    f.cboSeries.SetListIndex(trelm::FindComboIndex(f.cboSeries, "MJX"));
    EXPECT_TRUE(f.cboRef.Enabled());
  }

  // A warm outlet (60 degC and above) proposes the raised fouling factor when the box is left.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  Type(f.txtBrine(5), "0.43", true, 5);
  f.txtBrine(4).SetText("62");
  bool cancel = false;
  f.txtBrine(4).Validate(cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(f.txtBrine(5).Text(), "0.65");
  EXPECT_FLOAT_EQ(f.BrineFouling, 0.000065f);

  // The calculated value follows the option: capacity calculated, its box emptied and locked;
  // typing a flow rate empties it again and clears a shown result.
  f.optBrine(0).SetValue(true);
  EXPECT_FALSE(f.txtBrine(0).Enabled());
  EXPECT_TRUE(f.txtBrine(2).Enabled());
  EXPECT_EQ(f.txtBrine(0).Text(), "");
  fakeResult();
  f.txtBrine(0).SetText("5");  // as a balance writes it
  Type(f.txtBrine(2), "15", true, 2);
  EXPECT_EQ(f.txtBrine(0).Text(), "");
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_NEAR(f.BrineFlow, 15.0 / 3600.0, 1e-7);
}

TEST_F(FCondTest, ATypedDutyGivesTheEnginesTemperaturesAndBalance) {
  FCond& f = Open();
  Type(f.txtRef(1), "40", false, 1);
  EXPECT_FLOAT_EQ(f.DewTemp, 40);
  EXPECT_EQ(f.txtRef(4).Text(), "40.0");
  EXPECT_EQ(f.txtRef(5).Text(), "40.0");
  f.txtRef(1).SetText("");
  f.txtRef_LostFocus(1);
  EXPECT_EQ(f.txtRef(4).Text(), "") << "no dew temperature, no bubble and mean temperatures";
  EXPECT_FLOAT_EQ(f.DewTemp, 40) << "an emptied box keeps its value";
  Type(f.txtRef(1), "40", false, 1);

  // Water from 29.4 to 35 degC taking 100 kW: about 4.3 l/s. (The run calculates with the flag set,
  // so that writing the result into its box does not clear it again.)
  f.Calculating = true;
  ASSERT_TRUE(f.CalculateThermalBalance());
  const double flow = 100000.0 / (4180.0 * 995.0 * 5.6);
  EXPECT_NEAR(f.BrineFlow, flow, 0.01 * flow);
  EXPECT_NEAR(Num(f.txtBrine(2)), flow * 3600, 0.02 * flow * 3600);
  // With the outlet temperature calculated instead, the balance closes on the same flow.
  f.optBrine(4).SetValue(true);
  ASSERT_TRUE(f.CalculateThermalBalance());
  EXPECT_NEAR(f.BrineOutletTemp, 35.0, 0.05);
  f.Calculating = false;

  // Approval temperature: at least 55 degC; in degF the entry is converted first.
  EXPECT_FLOAT_EQ(f.GetApprovalTemperature("40"), 55);
  EXPECT_FLOAT_EQ(f.GetApprovalTemperature("60.004"), 60);
  ProgramGlobals.ActiveUnitSystem = kUS;
  EXPECT_NEAR(f.GetApprovalTemperature("158"), 70, 0.01);
  ProgramGlobals.ActiveUnitSystem = kSI;
  vb::Long err = 0;
  std::string text;
  const vb::Single p = f.GetAppPresRef(55, 1, err, text);
  EXPECT_EQ(err, 0) << text;
  EXPECT_NEAR(p, 1.49e6, 0.05e6) << "R134a at 55 degC";
}

TEST_F(FCondTest, InputChecksGiveTheirMessageAndFocus) {
  FCond& f = Open();
  f.Activate();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;  // start of the message; "" = the check passes silently
    forms::TextBox* focus;
    bool result;
  };
  const std::vector<Case> cases = {
      {"valid duty", [] {}, "", nullptr, true},
      {"missing box", [&] { f.txtBrine(3).SetText(""); }, trelm::MissingInputText(f.txtBrine(3)), &f.txtBrine(3),
       false},
      {"missing refrigerant box", [&] { f.txtRef(2).SetText(""); }, trelm::MissingInputText(f.txtRef(2)), &f.txtRef(2),
       false},
      {"low fouling only warns", [&] { f.txtBrine(5).SetText("0.1"); },
       "The entered tube side fouling factor is lower than the minimum suggested ", nullptr, true},
      {"vapour too hot", [&] { f.txtRef(0).SetText("150.5"); }, "Vapor inlet temperature must be lower than 150!",
       &f.txtRef(0), false},
      {"vapour at the limit", [&] { f.txtRef(0).SetText("150"); }, "", nullptr, true},
      {"subcooling below 1 K", [&] { f.txtRef(2).SetText("0.9"); }, "DTsubc must be at least equal to 1.00!",
       &f.txtRef(2), false},
      {"negative superheat", [&] { f.txtRef(0).SetText("44"); }, "DTsuph must be higher than 0!", &f.txtRef(0), false},
      {"no superheat", [&] { f.txtRef(0).SetText("44.5"); }, "", nullptr, true},
      {"sea water outside a marine series",
       [&] {
         f.cboSeries.SetListIndex(trelm::FindComboIndex(f.cboSeries, "TW"));  // copper tubes only
         f.Loading = true;  // the fluid changes without its cascade
         f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Sea water"));
         f.Loading = false;
       },
       "You can't use the selected series with sea water!\r\nSelect a marine series or change the brine", nullptr,
       false},
  };
  const std::vector<std::string> defaults = {f.txtBrine(3).Text(), f.txtBrine(5).Text(), f.txtRef(0).Text(),
                                             f.txtRef(2).Text()};
  vb::Single tvap = 150, tvapAlt = vb::NotAvailable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.txtBrine(3).SetText(defaults[0]);
    f.txtBrine(5).SetText(defaults[1]);
    f.txtRef(0).SetText(defaults[2]);
    f.txtRef(2).SetText(defaults[3]);
    f.txtBrine(0).SetText("100");
    f.cmdClose.SetFocus();
    c.arrange();
    messages->Messages.clear();
    EXPECT_EQ(f.CheckInputData(tvap, tvapAlt), c.result);
    if (c.message.empty()) {
      EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    } else {
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.message, 0), 0u) << messages->Messages[0].Prompt;
      EXPECT_EQ(messages->Messages[0].Title, "Warning!");
    }
    if (c.focus) {
      EXPECT_TRUE(c.focus->HasFocus());
    }
  }
  // The maximum vapour temperature not given: the alternative limit applies.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  f.txtBrine(0).SetText("100");
  f.txtRef(0).SetText("120");
  vb::Single none = vb::NotAvailable, alt = 110;
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckInputData(none, alt));
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_EQ(messages->Messages.back().Prompt, "Vapor inlet temperature must be lower than 110!");

  // Subcooling minimum shown in degF differences.
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.txtRef(0).SetText("185");
  f.txtRef(1).SetText("112");
  f.txtRef(2).SetText("1.5");
  messages->Messages.clear();
  vb::Single us = 160;
  EXPECT_FALSE(f.CheckInputData(us, alt));
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_EQ(messages->Messages.back().Prompt, "DTsubc must be at least equal to 1.80!");
  ProgramGlobals.ActiveUnitSystem = kSI;

  // After the balance: outlet above inlet, dew point 0.5 K above the outlet in counter-current.
  struct Balance {
    vb::Single ti, tu, dew;
    vb::Integer flow;
    bool ok;
    const char* message;
  };
  for (const Balance& b : {Balance{30, 30, 40, 0, false, "Brine Tout is not above Tin: check the input data!"},
                           Balance{30, 29, 40, 0, false, "Brine Tout is lower than Tin: check the input data!"},
                           Balance{30, 35, 35.5f, 0, true, ""},
                           Balance{30, 35, 35.4f, 0, false,
                                   "The difference between the dew condensing temperature and the brine Tout (0.4) must "
                                   "be higher than 0.5 K: change the input data!"},
                           Balance{30, 35, 34, 1, true, ""}}) {
    f.BrineInletTemp = b.ti;
    f.BrineOutletTemp = b.tu;
    f.DewTemp = b.dew;
    f.cboFlow.SetListIndex(b.flow);
    messages->Messages.clear();
    EXPECT_EQ(f.CheckBalanceInputData(), b.ok) << b.dew;
    if (*b.message) {
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt, b.message);
    } else {
      EXPECT_TRUE(messages->Messages.empty());
    }
  }
}

TEST_F(FCondTest, BoxesRefuseValuesOutsideTheirLimits) {
  FCond& f = Open();
  struct Case {
    forms::TextBox* box;
    const char* text;
    bool refused;
  };
  const std::vector<Case> cases = {{&f.txtBrine(0), "0", true},     {&f.txtBrine(0), "5500", false},
                                   {&f.txtBrine(0), "5501", true},
                                   // water: its freezing point is refused, as the engine stops at it
                                   {&f.txtBrine(3), "0.01", false}, {&f.txtBrine(3), "0", true},
                                   {&f.txtBrine(4), "140.1", true}, {&f.txtRef(2), "0", false},
                                   {&f.txtRef(1), "161", true},     {&f.txtRef(0), "abc", true},
                                   {&f.txtDin, "0", true},          {&f.txtNConnIn, "11", true},
                                   {&f.txtNConnOut, "2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box->Name()) + " " + c.text);
    c.box->SetText(c.text);
    bool cancel = false;
    if (c.box->Validate) c.box->Validate(cancel);
    EXPECT_EQ(cancel, c.refused);
  }
}

TEST_F(FCondTest, JobFilesRoundTripInBothUnitSystemsAndWithADecimalComma) {
  FCond& f = Open();
  // A duty unlike the defaults in every field.
  f.cboConfiguration.SetListIndex(2);
  f.cboModel.SetListIndex(1);
  const std::string model = f.cboModel.Text();
  f.optBrine(0).SetValue(true);
  Type(f.txtBrine(2), "20", true, 2);
  Type(f.txtBrine(3), "25.5", true, 3);
  Type(f.txtBrine(4), "31", true, 4);
  Type(f.txtBrine(5), "0.65", true, 5);
  Type(f.txtRef(0), "70", false, 0);
  Type(f.txtRef(1), "41", false, 1);
  Type(f.txtRef(2), "4", false, 2);
  f.chkSuph.SetValue(0);
  const std::vector<std::string> shown = {f.txtBrine(2).Text(), f.txtBrine(3).Text(), f.txtBrine(4).Text(),
                                          f.txtBrine(5).Text(), f.txtRef(0).Text(),   f.txtRef(1).Text(),
                                          f.txtRef(2).Text(),   f.txtRef(4).Text(),   f.txtDin.Text()};
  const vb::Single flow = f.BrineFlow, fouling = f.BrineFouling, dew = f.DewTemp;

  auto restoredMatches = [&](const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(f.cboConfiguration.ListIndex(), 2);
    EXPECT_EQ(f.cboModel.Text(), model);
    EXPECT_TRUE(f.optBrine(0).Value());
    EXPECT_EQ(f.chkSuph.Value(), 0);
    EXPECT_FLOAT_EQ(f.BrineFlow, flow);
    EXPECT_FLOAT_EQ(f.BrineFouling, fouling);
    EXPECT_FLOAT_EQ(f.DewTemp, dew);
  };
  for (const char separator : {',', '.'}) {
    SCOPED_TRACE(separator);
    vb::SetDecimalSeparator(separator);
    ProgramGlobals.DecimalSeparator = std::string(1, separator);
    ProgramGlobals.OtherSeparator = separator == '.' ? "," : ".";
    // The boxes in this locale's form, as a session that starts in it shows them.
    f.cboModel.SetListIndex(f.cboModel.ListIndex());
    vb::Integer calc = -1, si = kSI;
    f.UpdateUnits(calc, si);
    std::string path = (root / "jobs" / "duty.cal").string();
    ASSERT_TRUE(f.Export2File(path));
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], "TRELM/3.0.1/2026");
    EXPECT_EQ(lines[1], "CondOut");
    EXPECT_EQ(lines[3], " 2 ");
    EXPECT_EQ(lines[8], "-1 ") << "the capacity is the calculated value";
    EXPECT_EQ(lines[14], "") << "an empty capacity box gives an empty line";
    EXPECT_EQ(lines[16].find(','), std::string::npos) << "numbers are written with a point";
    EXPECT_NEAR(vb::Val(lines[17]), f.BrineInletTemp, 1e-4);

    // Scramble the form, then read the file back.
    f.cboConfiguration.SetListIndex(0);
    f.optBrine(2).SetValue(true);
    Type(f.txtRef(1), "30", false, 1);
    f.chkSuph.SetValue(1);
    ASSERT_TRUE(f.ImportFromFile(path));
    restoredMatches("same unit system");
    // Each box shows its value in its display format, with the user's separator.
    const std::string sep(1, separator);
    EXPECT_EQ(f.txtBrine(2).Text(), "20" + sep + "00");
    EXPECT_EQ(f.txtBrine(3).Text(), "25" + sep + "5");
    EXPECT_EQ(f.txtBrine(5).Text(), "0" + sep + "65");
    EXPECT_EQ(f.txtRef(1).Text(), "41" + sep + "0");
    EXPECT_EQ(f.txtRef(4).Text(), "41" + sep + "0");
    EXPECT_EQ(f.txtDin.Text(), "54" + sep + "5");
  }
  vb::SetDecimalSeparator('.');
  ProgramGlobals.DecimalSeparator = ".";

  // Read under the US system: the same values, shown in degF and gpm.
  std::string path = (root / "jobs" / "duty.cal").string();
  ProgramGlobals.ActiveUnitSystem = kUS;
  messages->Messages.clear();
  ASSERT_TRUE(f.ImportFromFile(path)) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
  restoredMatches("US units");
  EXPECT_EQ(f.txtBrine(3).Text(), "77.9");
  EXPECT_EQ(f.txtRef(1).Text(), "105.8");
  // And written under it: the file does not depend on the display.
  std::string usPath = (root / "jobs" / "us.cal").string();
  ASSERT_TRUE(f.Export2File(usPath));
  EXPECT_EQ(Lines(usPath), Lines(path));
}

// The bubble and mean condensing temperatures are computed by the form, in boxes the user cannot
// type into: a job file that leaves either empty (one written by hand) gets them computed on import
// from its dew temperature, as typing it would, and CALCULATE rates the duty instead of asking for
// a greyed box.
TEST_F(FCondTest, AJobFileWithoutTheComputedTemperaturesGetsThemOnImport) {
  FCond& f = Open();
  // Water from 30 to 35 degC taking 250 kW of R134a condensing at 40 degC.
  TypeBrine(f, 3, "30");
  TypeBrine(f, 4, "35");
  TypeBrine(f, 0, "250");
  Type(f.txtRef(1), "40", false, 1);
  const std::string bubble = f.txtRef(4).Text(), mean = f.txtRef(5).Text();
  ASSERT_FALSE(bubble.empty());
  ASSERT_FALSE(mean.empty());
  std::string path = (root / "jobs" / "computed.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const std::vector<std::string> written = Lines(path);
  ASSERT_EQ(written.size(), 37u);
  ASSERT_NEAR(vb::Val(written[26]), f.BubbleTemp, 1e-3) << "line 27: the bubble temperature";
  ASSERT_NEAR(vb::Val(written[27]), f.MeanTemp, 1e-3) << "line 28: the mean temperature";
  const struct {
    const char* what;
    bool bubbleLine, meanLine;
  } cases[] = {{"both empty", false, false}, {"no bubble", false, true}, {"no mean", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = written;
    if (!c.bubbleLine) lines[26].clear();
    if (!c.meanLine) lines[27].clear();
    {
      std::ofstream out(path, std::ios::binary);
      for (const std::string& l : lines) out << l << "\r\n";
    }
    Type(f.txtRef(1), "30", false, 1);  // another dew temperature, other computed values
    ASSERT_NE(f.txtRef(4).Text(), bubble);
    messages->Messages.clear();
    ASSERT_TRUE(f.ImportFromFile(path));
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    EXPECT_EQ(f.txtRef(4).Text(), bubble);
    EXPECT_EQ(f.txtRef(5).Text(), mean);
    f.cmdCalculate.DoClick();
    for (const auto& m : messages->Messages) EXPECT_EQ(m.Prompt.find("is empty"), std::string::npos) << m.Prompt;
    EXPECT_GE(f.lstResult.ItemCount(), 1) << "the duty is rated";
  }
}

TEST_F(FCondTest, JobFilesOfAnotherApplicationOrVersionAreRefused) {
  FCond& f = Open();
  std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  struct Case {
    int line;
    std::string text;
    std::string message;
  };
  for (const Case& c : {Case{1, "EvapHP", "The imported file is not compatible with the current application!"},
                        Case{1, "Desup", "The imported file is not compatible with the current application!"},
                        Case{0, "TRELM/2.9.0/2020", "The imported file is not compatible with the current program version!"},
                        Case{0, "OTHER/3.0.1/2026", "The imported file is not compatible with the current program version!"},
                        Case{6, "NOSUCH", "The series NOSUCH is not available to calculate. Importing data is not possible!"},
                        Case{21, "12345", "The refrigerant 12345 is not available to calculate. Importing data is not possible!"}}) {
    SCOPED_TRACE(c.text);
    auto lines = good;
    lines[c.line] = c.text;
    std::string bad = (root / "jobs" / "bad.cal").string();
    {
      vb::ScopedFile out(bad, vb::OpenMode::Output);
      for (const std::string& l : lines) vb::PrintLine(out.Number(), l);
    }
    messages->Messages.clear();
    EXPECT_FALSE(f.ImportFromFile(bad));
    ASSERT_FALSE(messages->Messages.empty());
    EXPECT_EQ(messages->Messages.back().Prompt.rfind(c.message, 0), 0u) << messages->Messages.back().Prompt;
    EXPECT_TRUE(formtest::NamesLine(messages->Messages.back().Prompt, static_cast<size_t>(c.line + 1)))
        << messages->Messages.back().Prompt;
    EXPECT_FALSE(f.ImportingJobFile);
  }
  // The tag in lower case is the same application.
  auto lower = good;
  lower[1] = "condout";
  {
    vb::ScopedFile out(path, vb::OpenMode::Output);
    for (const std::string& l : lower) vb::PrintLine(out.Number(), l);
  }
  EXPECT_TRUE(f.ImportFromFile(path));
  // A file that ends early is an error (the form keeps what it had, see ABadJobFileLeavesEveryBoxAsItWas).
  auto shortFile = good;
  shortFile.resize(20);
  {
    vb::ScopedFile out(path, vb::OpenMode::Output);
    for (const std::string& l : shortFile) vb::PrintLine(out.Number(), l);
  }
  messages->Messages.clear();
  EXPECT_FALSE(f.ImportFromFile(path));
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.back().Prompt.find("cannot be imported: it ends after line 20, where line 21 should hold"),
            std::string::npos)
      << messages->Messages.back().Prompt;

  // A failed export leaves the previous file as it was.
  ASSERT_TRUE(f.Export2File(path));
  const auto before = Lines(path);
  f.cboRef.Clear();  // no refrigerant selected
  messages->Messages.clear();
  EXPECT_FALSE(f.Export2File(path));
  EXPECT_EQ(Lines(path), before);
  EXPECT_FALSE(fs::exists(path + ".new")) << "no temporary file is left beside the job file";
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.back().Prompt.find("has not been written."), std::string::npos);
}

TEST_F(FCondTest, UnitSwitchConvertsEveryBoxAndKeepsTheValues) {
  FCond& f = Open();
  const vb::Single cap = f.Capacity, ti = f.BrineInletTemp, fouling = f.BrineFouling, dew = f.DewTemp,
                   subc = f.Subcooling;
  vb::Integer from = kSI, to = kUS;
  com::Call(*form, "UpdateUnits", from, to);  // as the main window's broadcast calls it
  ProgramGlobals.ActiveUnitSystem = kUS;
  EXPECT_EQ(f.LabBrineUnit(0).Caption(), "tons");
  EXPECT_EQ(f.LabBrineUnit(3).Caption(), "°F");
  EXPECT_EQ(f.LabRefUnit(2).Caption(), "°F");
  EXPECT_EQ(f.txtBrine(3).Text(), "84.9");
  EXPECT_EQ(f.txtRef(1).Text(), "112.1");
  EXPECT_EQ(f.txtRef(2).Text(), "5.4");
  EXPECT_EQ(f.txtBrine(0).Text(), "28.4");
  EXPECT_EQ(f.cboQRange.List(0), "19.9-284.3 tons");
  EXPECT_EQ(f.txtBrine(5).Text(), "2.44") << "fouling x 10000 in h ft2 degF/Btu";
  EXPECT_FLOAT_EQ(f.Capacity, cap);
  EXPECT_FLOAT_EQ(f.BrineInletTemp, ti);
  EXPECT_FLOAT_EQ(f.BrineFouling, fouling);
  EXPECT_FLOAT_EQ(f.DewTemp, dew);
  EXPECT_FLOAT_EQ(f.Subcooling, subc);
  EXPECT_FALSE(f.UpdatingUnits);
  // A value typed in degF is stored in degC.
  Type(f.txtBrine(3), "86", true, 3);
  EXPECT_NEAR(f.BrineInletTemp, 30, 1e-4);
  to = kSI;
  f.UpdateUnits(from, to);
  ProgramGlobals.ActiveUnitSystem = kSI;
  EXPECT_EQ(f.txtBrine(3).Text(), "30.0");
  EXPECT_EQ(f.txtBrine(2).Text(), "") << "an empty box stays empty";
}

TEST_F(FCondTest, EngineInputFromTheFormAndTheModelRecord) {
  FCond& f = Open();
  f.cboModel.SetListIndex(1);
  auto record = [&] {
    db::Recordset rs;
    trelm::GetModelData_C(f.cboSeries.Text(), f.cboModel.Text(), f.PassCode, f.cboTubeMat.Text(), rs);
    EXPECT_TRUE(rs.IsOpen());
    return rs;
  };
  com::Array<vb::Single> in(0, 110);
  for (int i = 0; i <= 110; ++i) in(i) = vb::NotAvailable;
  db::Recordset rs = record();
  vb::Long err = 0;
  std::string text;
  f.AssignInputData(rs, in, err, text);
  ASSERT_EQ(err, 0) << text;
  EXPECT_EQ(in(1), 46) << "water";
  EXPECT_EQ(in(2), vb::NotAvailable) << "no concentration";
  for (int i = 3; i <= 7; ++i) EXPECT_EQ(in(i), vb::NotAvailable) << i;
  EXPECT_EQ(in(8), 81);
  EXPECT_FLOAT_EQ(in(11), 100000);
  EXPECT_FLOAT_EQ(in(12), 29.4f);
  EXPECT_FLOAT_EQ(in(13), 35);
  EXPECT_FLOAT_EQ(in(20), 44.5f);
  EXPECT_FLOAT_EQ(in(21), 85 - 44.5f);
  EXPECT_FLOAT_EQ(in(22), 3);
  EXPECT_EQ(in(25), 1);
  EXPECT_EQ(in(26), 1) << "counter-current";
  EXPECT_EQ(in(33), 1);
  EXPECT_EQ(in(9), vb::NotAvailable) << "slots the form does not write stay untouched";
  EXPECT_GT(in(37), 0) << "the tube count comes from the model record";
  EXPECT_EQ(f.DesigOption, "");
  const vb::Single nozzleIn = in(47);

  // Co-current flow, a grey-ticked box, sea water (code 1 for the engine) and a user fluid.
  f.cboFlow.SetListIndex(1);
  f.chkSubc.SetValue(forms::CheckBox::Grayed);
  f.OtherFluid = {"glycol mix", -1, 1050, "", 3600, "", 0.45f, "", 0.004f, "", -20, ""};
  f.Loading = true;  // the fluid alone, without its lists
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Sea water"));
  f.Loading = false;
  f.OtherFluid.InUse = -1;
  f.AssignInputData(rs, in, err, text);
  EXPECT_EQ(in(1), 1);
  EXPECT_EQ(in(26), 0);
  EXPECT_EQ(in(34), 1);
  EXPECT_FLOAT_EQ(in(3), 3600);
  EXPECT_FLOAT_EQ(in(5), 1050);
  EXPECT_FLOAT_EQ(in(7), -20);

  // Own nozzles count only in R&D mode: 50 mm in four connections make one of 100 mm.
  f.chkRefNoz.SetValue(1);
  f.txtDin.SetText("50");
  f.txtNConnIn.SetText("4");
  f.AssignInputData(rs, in, err, text);
  EXPECT_EQ(in(47), nozzleIn);
  EXPECT_EQ(f.OwnNozzles, 0);
  ProgramGlobals.RDVersion = true;
  f.AssignInputData(rs, in, err, text);
  EXPECT_FLOAT_EQ(in(47), 0.1f);
  EXPECT_EQ(f.OwnNozzles, 1);
  EXPECT_EQ(f.DesigOption, "S");

  // A record without a current row: the error comes back in the status pair and is shown.
  rs.MoveLast();
  rs.MoveNext();
  messages->Messages.clear();
  f.AssignInputData(rs, in, err, text);
  EXPECT_NE(err, 0);
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.front().Prompt.find("ROUTINE: AssignInputData"), std::string::npos);
}

TEST_F(FCondTest, CheckValuesVelocityRangeAndMaximumFlow) {
  com::Array<vb::Single> check(0, 25);
  trelm::CopyCheckValues_C(check);
  for (size_t i = 0; i < ProgramGlobals.CondCheckValues.size(); ++i)
    EXPECT_EQ(check(static_cast<int>(i)), ProgramGlobals.CondCheckValues[i]) << i;
  trelm::AssignVelocityRange_C(check, 1, "1P", "CU");
  EXPECT_FLOAT_EQ(check(1), 0.6f);
  EXPECT_FLOAT_EQ(check(2), 1.0f);
  EXPECT_FLOAT_EQ(check(3), 2.2f);
  EXPECT_FLOAT_EQ(check(4), 2.6f);
  trelm::AssignVelocityRange_C(check, 99, "1P", "CU");  // a tube the catalogue has no range for
  EXPECT_FLOAT_EQ(check(1), 0.5f);
  EXPECT_FLOAT_EQ(check(2), 1.2f);
  EXPECT_FLOAT_EQ(check(3), 2.0f);
  EXPECT_FLOAT_EQ(check(4), 2.5f);
  vb::Single wmax = 0;
  trelm::ConvertFlowPerHour_C(wmax, 36);
  EXPECT_FLOAT_EQ(wmax, 0.01f);
  trelm::ConvertFlowPerHour_C(wmax, 0);
  EXPECT_EQ(wmax, vb::NotAvailable);
}

TEST_F(FCondTest, UserDefinedFluidComesFromItsDialogAndTravelsInTheJobFile) {
  FCond& f = Open();
  int dialogs = 0;
  forms::SetModalHook([&](forms::Form& shown) {
    ++dialogs;
    auto& d = dynamic_cast<trelm::FOtherFluid&>(shown);
    d.Name = "Glycol mix";
    d.Density = 1050;
    d.SpecificHeat = 3600;
    d.Conductivity = 0.45f;
    d.Viscosity = 0.004f;
    d.FreezingPoint = trelm::kFreezingPointNotGiven;
    d.InUse = 1;  // as its OK leaves it
  });
  const vb::Integer user = trelm::FindComboIndex(f.cboBrine, "User-defined fluid");
  ASSERT_GT(user, 0);
  f.cboBrine.SetListIndex(user);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(f.OtherFluid.InUse);
  EXPECT_EQ(f.OtherFluid.Name, "Glycol mix");
  EXPECT_NE(f.Caption().find("/  Glycol mix "), std::string::npos) << f.Caption();

  std::string path = (root / "jobs" / "user.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[20], "9999");
  EXPECT_EQ(lines[22], "Glycol mix");
  EXPECT_EQ(lines[23], "1050");
  EXPECT_EQ(lines[27], "-1000");

  // Another fluid clears the user fluid; reading the file brings it back without the dialog when
  // the user chose the file, and the file's values replace what the dialog gave at load.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  EXPECT_FALSE(f.OtherFluid.InUse);
  forms::SetModalHook([&](forms::Form& shown) {
    if (dynamic_cast<trelm::FSaveOpen*>(&shown) == nullptr) {
      ++dialogs;
      return;
    }
    trelm::SaveOpenParams.SelectedFile = path;
  });
  std::string none;
  ASSERT_TRUE(f.ImportFromFile(none));
  EXPECT_EQ(dialogs, 1) << "no fluid dialog during an import the user started";
  EXPECT_TRUE(f.OtherFluid.InUse);
  EXPECT_FLOAT_EQ(f.OtherFluid.SpecificHeat, 3600);
  EXPECT_FALSE(f.ImportingJobFile);
  std::string again = path;
  ASSERT_TRUE(f.ImportFromFile(again));  // as the defaults file is read: the dialog opens
  EXPECT_EQ(dialogs, 3) << "once for each of the two fluid lines";
  EXPECT_EQ(f.OtherFluid.Name, "Glycol mix");
}

TEST_F(FCondTest, FileDialogsCancelledChangeNothingAndTheDefaultsAreWritten) {
  FCond& f = Open();
  forms::SetModalHook([](forms::Form&) { trelm::SaveOpenParams.SelectedFile.clear(); });  // Cancel
  const std::string folder = f.LastJobFolder;
  f.cmdExport.DoClick();
  f.cmdImport.DoClick();
  EXPECT_TRUE(fs::is_empty(root / "jobs"));
  EXPECT_EQ(f.LastJobFolder, folder);
  EXPECT_TRUE(messages->Messages.empty());

  // Set as default: the next load opens on this duty.
  Type(f.txtRef(1), "41.5", false, 1);
  f.cmdDefault.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Default values have been set for the Condenser (CE code): every new Condenser window opens on them from "
            "now on.\r\nFile: " + FCond::DefaultsFilePath())
      << "the message names the application and the file written";
  EXPECT_EQ(messages->Messages[0].Title, "Set as default");
  messages->Messages.clear();
  f.Unload();
  form = FCond::ShowNew();
  EXPECT_EQ(form->txtRef(1).Text(), "41.5");
  EXPECT_FLOAT_EQ(form->DewTemp, 41.5f);
  // A missing defaults file is reported at every load, by its name; the form keeps its start values.
  form->Unload();
  fs::remove(FCond::DefaultsFilePath());
  form = FCond::ShowNew();
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_EQ(messages->Messages.back().Prompt.rfind("The file " + FCond::DefaultsFilePath() +
                                                       " cannot be imported: it does not exist.", 0),
            0u)
      << messages->Messages.back().Prompt;
  EXPECT_EQ(form->txtRef(1).Text(), "44.5");
}

// The file dialogs start in the jobs folder and then where the last file was written (a file read
// moves nothing); a file written is named in a message, and so is a file that could not be written.
TEST_F(FCondTest, FileDialogsFollowTheLastFolderAndTheMessagesNameTheFile) {
  FCond& f = Open();
  const fs::path elsewhere = root / "elsewhere", third = root / "third";
  fs::create_directories(elsewhere);
  fs::create_directories(third);
  std::vector<std::string> startFolders;
  fs::path answer;
  forms::SetModalHook([&](forms::Form&) {
    startFolders.push_back(trelm::SaveOpenParams.StartFolder);
    trelm::SaveOpenParams.SelectedFile = answer.string();
    trelm::SaveOpenParams.StartFolder = answer.parent_path().string();
  });
  answer = elsewhere / "duty.cal";
  messages->Messages.clear();
  f.cmdExport.DoClick();
  ASSERT_TRUE(fs::exists(answer));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find(answer.string()), std::string::npos) << messages->Messages[0].Prompt;
  fs::copy_file(answer, third / "copy.cal");
  answer = third / "copy.cal";
  f.cmdImport.DoClick();
  answer = third / "again.cal";
  f.cmdExport.DoClick();
  ASSERT_EQ(startFolders.size(), 3u);
  EXPECT_EQ(startFolders[0], (root / "jobs").string()) << "the first dialog opens in the jobs folder";
  EXPECT_EQ(startFolders[1], elsewhere.string()) << "then where the last job file was written";
  EXPECT_EQ(startFolders[2], elsewhere.string()) << "an import leaves the folder of the next dialog as it was";

  // A job file and a result file that cannot be written: the message says which file.
  answer = root / "no such folder" / "duty.cal";
  messages->Messages.clear();
  f.cmdExport.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("The file " + answer.string() + " has not been written."),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_FALSE(fs::exists(answer));
  messages->Messages.clear();
  const std::string csv = (root / "no such folder" / "run.csv").string();
  EXPECT_FALSE(trelm::SaveResultsToCSV_C(f.Results, csv));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find(csv), std::string::npos) << messages->Messages[0].Prompt;
  EXPECT_NE(messages->Messages[0].Prompt.find("The folder " + (root / "no such folder").string() + " does not exist."),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt.find("ROUTINE"), std::string::npos);
}

// Import lists the job files and, in the data folder, the form's own defaults file and no other; a
// file that is no job file (the check values) says so, naming the file.
TEST_F(FCondTest, ImportListsTheJobFilesAndTheDefaultsFileAndRefusesAFileThatIsNone) {
  FCond& f = Open();
  std::string job = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(job));
  const fs::path data = fs::path(FCond::DefaultsFilePath()).parent_path();
  ASSERT_TRUE(fs::exists(data / "cchk.dat"));
  std::map<std::string, std::vector<std::string>> listed;
  forms::SetModalHook([&](forms::Form& shown) {
    auto& dialog = dynamic_cast<trelm::FSaveOpen&>(shown);
    auto& names = listed[trelm::SaveOpenParams.StartFolder];
    for (vb::Integer i = 0; i < dialog.filList.ListCount(); ++i) names.push_back(dialog.filList.List(i));
    trelm::SaveOpenParams.SelectedFile.clear();
  });
  f.cmdImport.DoClick();
  f.LastJobFolder = trelm::WithTrailingSeparator(data.string());
  f.cmdImport.DoClick();
  forms::SetModalHook(nullptr);
  EXPECT_EQ(listed[(root / "jobs").string()], std::vector<std::string>{"duty.cal"});
  EXPECT_EQ(listed[data.string()], std::vector<std::string>{fs::path(FCond::DefaultsFilePath()).filename().string()});

  const std::vector<std::string> before = formtest::FormState(f);
  messages->Messages.clear();
  std::string check = (data / "cchk.dat").string();
  EXPECT_FALSE(f.ImportFromFile(check));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("The file cchk.dat is not a job file: line 1 holds", 0), 0u)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(formtest::FormState(f), before);
}

TEST_F(FCondTest, TheGeneralCorrectionAsksForAReferenceRefrigerantUntilANumberIsGiven) {
  ProgramGlobals.RDVersion = true;
  FCond& f = Open();
  f.lstResult.AddItem("x");
  messages->TextAnswers = {"abc", "", "1004"};
  f.cboCorr.SetListIndex(3);
  EXPECT_EQ(messages->Inputs.size(), 3u);
  EXPECT_EQ(messages->Inputs[0].Title, "Select the reference refrigerant");
  EXPECT_EQ(messages->Messages.size(), 2u);
  EXPECT_TRUE(messages->Saw("Please, enter a valid number"));
  EXPECT_EQ(f.CorrRefCode, 1004);
  EXPECT_EQ(f.labCorr.Caption(), "1004");
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  f.cboCorr.SetListIndex(0);
  EXPECT_EQ(f.CorrRefCode, -1);
  EXPECT_EQ(f.labCorr.Caption(), "");
}

TEST_F(FCondTest, TheAsmeDefaultsOpenOnARoundDutyInUsUnits) {
  ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  ASSERT_TRUE(trelm::ChangeDatabaseConnection(trelm::ProductDatabasePath(trelm::kProductsVersionASME)));
  ProgramGlobals.ActiveUnitSystem = kUS;
  FCond& f = Open();
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  EXPECT_EQ(FCond::DefaultsFilePath(), ProgramGlobals.AppPath + "data/c_usadef.dat");
  EXPECT_EQ(f.cboSeries.Text(), "MJX");
  EXPECT_EQ(f.txtBrine(0).Text(), "100.0");
  EXPECT_EQ(f.LabBrineUnit(0).Caption(), "tons");
  EXPECT_EQ(f.txtBrine(3).Text(), "85.0");
  EXPECT_EQ(f.txtBrine(4).Text(), "95.0");
  EXPECT_EQ(f.txtRef(1).Text(), "105.0");
  EXPECT_EQ(f.txtRef(2).Text(), "5.4");
}

// The form with a duty entered, saved as a picture when TRELM_FCOND_SCREENSHOT names a file.
TEST_F(FCondTest, Screenshot) {
  const char* file = std::getenv("TRELM_FCOND_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FCOND_SCREENSHOT not set";
  if (std::getenv("TRELM_FCOND_RD")) ProgramGlobals.RDVersion = true;
  FCond& f = Open();
  // The selection run of the 250 kW duty at 40 degC, so that the form shows a result list.
  TypeBrine(f, 3, "30");
  TypeBrine(f, 4, "35");
  TypeBrine(f, 0, "250");
  Type(f.txtRef(1), "40", false, 1);
  f.cmdCalculate.DoClick();
  if (std::getenv("TRELM_FCOND_MAXIMISED")) {
    // Maximised: the window over the whole screen (a virtual display has no window manager to
    // maximise it).
    const QRect screen = f.Body()->window()->screen()->availableGeometry();
    f.Move(0, 0, screen.width() * forms::kTwipsPerPixel, screen.height() * forms::kTwipsPerPixel);
    forms::ProcessEventsFor(300);
    EXPECT_GT(f.lstResult.Width(), 12680) << "the result list grows with the window";
  }
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_GT(window->width(), 0);
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

// Two windows of the form opened from the menu, the second one cascade step below and to the right
// of the first: the main window saved as a picture when TRELM_FCOND_WINDOWS_SCREENSHOT names a file.
TEST_F(FCondTest, TwoWindowsScreenshot) {
  const char* file = std::getenv("TRELM_FCOND_WINDOWS_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FCOND_WINDOWS_SCREENSHOT not set";
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Show();
  main->Body()->window()->resize(1400, 1000);
  trelm::AttachCondenserForms(*main);
  main->mnuApplicationCondRating.DoClick();
  main->mnuApplicationCondRating.DoClick();
  forms::ProcessEventsFor(300);
  ASSERT_TRUE(main->Body()->window()->grab().save(QString::fromUtf8(file)));
  for (const auto& loaded : forms::LoadedForms())
    if (loaded.get() != main.get()) loaded->UnloadSilently();
  main->UnloadSilently();
  trelm::FContainer::Instance().reset();
}

}  // namespace

// ---- The selection run ------------------------------------------------------------------------

namespace selection {

std::vector<std::string> ListedModels(const FCond& f) {
  std::vector<std::string> v;
  for (vb::Long r = 1; r <= f.lstResult.ItemCount(); ++r) v.push_back(f.lstResult.ItemText(r));
  return v;
}

}  // namespace selection

// Water from 30 to 35 degC taking 250 kW of R134a condensing at 40 degC: of the MJX series, MJX317-14,
// MJX417-11 and MJX517-11 meet the duty within the margin window; the smaller models fall short of
// it, the larger ones are too large for it or stopped by the
// engine's checks.
void EnterSelectionDuty(FCondTest& t, FCond& f, const std::string& capacity) {
  t.TypeBrine(f, 3, "30");
  t.TypeBrine(f, 4, "35");
  t.TypeBrine(f, 0, capacity);
  f.txtRef(1).SetText("40");
  f.txtRef_LostFocus(1);
}

TEST_F(FCondTest, CalculateListsTheModelsThatMeetTheDutySortedByTheirMargin) {
  struct Case {
    bool rd;
    std::string capacity;
    std::vector<std::string> listed;
    bool noModelMessage;
    bool coCurrent = false;
  };
  const std::vector<Case> cases = {
      {false, "250", {"MJX317-14", "MJX417-11", "MJX517-11"}, false},
      // R&D mode: every model of the series, those with a margin first, by their margin.
      {true, "250", {"MJX263-10", "MJX263-13", "MJX317-11", "MJX317-14", "MJX417-11", "MJX517-11", "MJX417-15",
                     "MJX517-15", "MJX217-10", "MJX217-13", "MJX617-11", "MJX617-15"}, false},
      {false, "20", {}, true},  // far below every model: no margin inside the window
      {true, "250", {}, true, true},  // co-current flow: no model of two passes is rated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.rd ? "R&D " : "") + c.capacity + " kW");
    ProgramGlobals.RDVersion = c.rd;
    FCond& f = Open();
    ASSERT_EQ(f.cboSeries.Text(), "MJX");
    EnterSelectionDuty(*this, f, c.capacity);
    if (c.coCurrent) f.cboFlow.SetListIndex(1);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_FALSE(f.Calculating);
    EXPECT_EQ(f.MousePointer(), forms::pointer::Default) << "no hourglass left after the run";
    EXPECT_EQ(selection::ListedModels(f), c.listed);
    const bool noModel = std::any_of(messages->Messages.begin(), messages->Messages.end(), [](const auto& m) {
      return m.Prompt.find("No model has been calculated: check your input data") != std::string::npos;
    });
    EXPECT_EQ(noModel, c.noModelMessage);
    if (noModel) {
      // What became of the rated models, when there were any.
      const std::string& text = messages->Messages[0].Prompt;
      if (c.coCurrent) {
        EXPECT_EQ(text.find("rated"), std::string::npos) << text;
      } else {
        EXPECT_NE(text.find("\r\n12 models rated: "), std::string::npos) << text;
        EXPECT_NE(text.find(" blocked by the checks of the rating, "), std::string::npos) << text;
        EXPECT_NE(text.find(" with a coefficient margin outside -1 % to +75 %."), std::string::npos) << text;
      }
    }
    EXPECT_EQ(messages->Messages.size(), c.noModelMessage ? 1u : 0u) << "the run shows no other message";
    // A unit switch re-shows the list in the new units and keeps the chosen row.
    if (!c.noModelMessage && f.lstResult.ItemCount() > 1) {
      f.lstResult_ItemClick(2);
      vb::Integer si = kSI, us = kUS;
      ProgramGlobals.ActiveUnitSystem = kUS;
      f.UpdateUnits(si, us);
      EXPECT_EQ(f.SelectedResult, 1);
      EXPECT_EQ(f.lstHeader.SubItem(2, 3), ProgramGlobals.UnitTable(kUS, 30).Label);
      ProgramGlobals.ActiveUnitSystem = kSI;
      f.UpdateUnits(us, si);
      f.ShowResult();
      EXPECT_EQ(messages->Messages.size(), 0u);
    }
    if (!c.noModelMessage) {
      ASSERT_EQ(f.Results.UBound() + 1, static_cast<int>(c.listed.size()));
      for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
        const auto& r = f.Results(i);
        EXPECT_EQ(f.lstResult.SubItem(i + 1, 1), r.ErrLevel == -1 ? "-" : r.ErrLevel == 0 ? "!!" : "?");
        if (!c.rd) {
          EXPECT_LT(r.ErrLevel, 1) << r.Model << " is blocked and must not be offered";
          EXPECT_GE(r.Out(201), f.MarginMin);
          EXPECT_LE(r.Out(201), f.MarginMax);
          EXPECT_EQ(f.lstResult.SubItem(i + 1, 6), " ") << "R&D columns stay blank";
        } else if (r.ErrLevel >= 1) {
          EXPECT_EQ(f.lstResult.SubItem(i + 1, 2), "-");
        }
        if (i > 0 && f.Results(i).MarginOK && f.Results(i - 1).MarginOK) {
          EXPECT_LE(f.Results(i - 1).Out(201), r.Out(201)) << "sorted by the margin";
        }
      }
      // The model that meets the duty with the least surplus is preselected (a margin down to -1 %
      // meets it; the nearest one only when none does), never a blocked one.
      vb::Integer covering = -1, nearest = -1;
      for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
        const float m = f.Results(i).Out(201);
        if (f.Results(i).ErrLevel >= 1) continue;
        if (m >= -1.0f && (covering < 0 || m < f.Results(covering).Out(201))) covering = i;
        if (nearest < 0 || std::abs(m) < std::abs(f.Results(nearest).Out(201))) nearest = i;
      }
      const vb::Integer best = covering >= 0 ? covering : nearest;
      EXPECT_EQ(f.SelectedResult, best);
      EXPECT_EQ(f.lstResult.SelectedItem(), best + 1);
      ASSERT_GE(best, 0);
      EXPECT_EQ(f.labCounter.Caption(), c.listed[best]);
      EXPECT_FALSE(f.labCounter.Visible());
      // A row's click chooses its record; the messages button follows the record's messages.
      for (vb::Long row = 1; row <= f.lstResult.ItemCount(); ++row) {
        f.lstResult_ItemClick(row);
        EXPECT_EQ(f.SelectedResult, row - 1);
        EXPECT_EQ(f.labCounter.Caption(), c.listed[row - 1]);
        const auto& r = f.Results(static_cast<vb::Integer>(row - 1));
        bool shown = false;
        for (vb::Long m = r.Messages.LBound(); m <= r.Messages.UBound(); ++m)
          shown = shown || (!r.Messages(m).empty() && f.IsMessageShown(r.Messages(m), r.ErrLevel));
        EXPECT_EQ(f.cmdMsg.Enabled(), shown) << r.Model << ": enabled for a row with a message to show";
        if (r.ErrLevel >= 1) {
          EXPECT_TRUE(f.cmdMsg.Enabled()) << r.Model << " carries the messages that blocked it";
        }
      }
      f.lstResult_ItemClick(1);
    } else {
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
      // No list is shown: a unit switch has nothing to re-show, and closing has no result to lose.
      EXPECT_FALSE(f.ResultShown);
      messages->Messages.clear();
      vb::Integer si = kSI, us = kUS;
      ProgramGlobals.ActiveUnitSystem = kUS;
      f.UpdateUnits(si, us);
      ProgramGlobals.ActiveUnitSystem = kSI;
      f.UpdateUnits(us, si);
      EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
      EXPECT_EQ(f.HoldsUserWork(), f.InputsChangedByUser());
    }
    f.UnloadSilently();
    form.reset();
  }
}

TEST_F(FCondTest, AListedModelAgreesWithRatingItDirectlyThroughTheEngine) {
  FCond& f = Open();
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  const trelm::ModelResult listed = f.Results(0);
  ASSERT_EQ(listed.Model, "MJX317-14");

  // The same model rated alone: its record, the form's input and the run's check values.
  db::Recordset rs;
  trelm::GetModelData_C("MJX", listed.Model, f.PassCode, f.cboTubeMat.Text(), rs);
  ASSERT_TRUE(rs.IsOpen());
  com::Array<vb::Single> in(0, 110), check = f.CondRatingCheck, out(0, 201);
  for (auto& v : in.Elements()) v = vb::NotAvailable;
  in(27) = 0;
  trelm::GetPassFactors_C("MJX", f.PassCode, f.Subcooling, f.BrineInletTemp, in(101), in(102));
  vb::Long err = 0;
  std::string text;
  f.AssignInputData(rs, in, err, text);
  ASSERT_EQ(err, 0) << text;
  vb::Single corrDP = rs.Field("CorrDP").ToSingle(), commCorrDP = rs.Field("CommCorrDP").ToSingle();
  ASSERT_EQ(f.cboCorr.ListIndex(), trelm::CorrectionChoice::Customer);
  ASSERT_TRUE(trelm::AssignCorrectiveFactors_C("MJX", listed.Model, f.cboTubeMat.Text(), corrDP, commCorrDP, f.PassCode,
                                               vb::CLng(in(8)), in(84), in(85), f.cboCorr.ListIndex(), f.CorrRefCode));
  trelm::AssignVelocityRange_C(check, vb::CInt(rs.Field("ID_TUBE").ToDouble()), rs.Field("CFG").ToString(),
                               f.cboTubeMat.Text());
  trelm::ConvertFlowPerHour_C(check(18), rs.Field("WMAX").ToSingle());
  com::Call(f.Engine, "MakeRatingNEW", in, check, out, err, text);
  EXPECT_LT(err == 500000 ? 0 : err, 1) << text;
  for (int slot : {94, 106, 110, 115, 123, 201}) EXPECT_NEAR(listed.Out(slot), out(slot), 1e-3 * std::abs(out(slot)) + 1e-6) << slot;
  vb::Integer flag = 0;
  auto shown = [&](vb::Single v, vb::Integer q) {
    return trelm::FormatForDisplay(trelm::UnitCoversion(v, -1, kSI, q, flag), ProgramGlobals.UnitTable(kSI, q).DisplayFormat);
  };
  EXPECT_EQ(f.lstResult.SubItem(1, 3), shown(out(106), 30)) << "secondary-fluid pressure drop";
  EXPECT_EQ(f.lstResult.SubItem(1, 4), shown(out(94), 16)) << "tube velocity";
  EXPECT_EQ(f.lstResult.SubItem(1, 5), shown(out(110), 1)) << "dew temperature found";
  EXPECT_EQ(f.lstResult.SubItem(1, 2), listed.MarginText);
}

TEST_F(FCondTest, SaveWritesTheListedModelsToTheChosenFile) {
  FCond& f = Open();
  int dialogs = 0;
  const fs::path file = root / "elsewhere" / "run.csv";
  fs::create_directories(file.parent_path());
  forms::SetModalHook([&](forms::Form&) {
    ++dialogs;
    trelm::SaveOpenParams.SelectedFile = file.string();
    trelm::SaveOpenParams.StartFolder = file.parent_path().string();
  });
  f.cmdSave.DoClick();
  EXPECT_EQ(dialogs, 0) << "nothing listed, nothing to save";
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.lstResult.ItemCount(), 3);
  messages->Messages.clear();
  f.cmdSave.DoClick();
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "The results file " + file.string() + " has been written.");
  EXPECT_EQ(messages->Messages[0].Title, "Save");
  EXPECT_EQ(f.cmdSave.BackColor(), forms::color::ButtonFace) << "red only while the file is written";
  EXPECT_EQ(f.MousePointer(), forms::pointer::Default);
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3].substr(0, 12), "0,MJX317-14,");
  EXPECT_EQ(lines[4].substr(0, 12), "1,MJX417-11,");
  EXPECT_EQ(lines[5].substr(0, 12), "2,MJX517-11,");
  EXPECT_EQ(f.LastJobFolder, file.parent_path().string() + "/");
}

// The status marks and the margin cell carry the record's state in colour and weight.
TEST_F(FCondTest, ResultMarksAreColouredByTheRecordsLevel) {
  constexpr vb::Long green = 0x00FF00, orange = 255 + 128 * 256, red = 0x0000FF;
  ProgramGlobals.RDVersion = true;  // blocked models are listed too
  FCond& f = Open();
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.lstResult.ItemCount(), 12);
  // Levels the run does not give here are made on listed records and shown again.
  f.Results(0).ErrLevel = -1;
  f.Results(1).ErrLevel = 0;
  f.Results(1).MarginText = "-999";
  f.ShowResult();
  bool blocked = false;
  for (vb::Long row = 1; row <= f.lstResult.ItemCount(); ++row) {
    const auto& r = f.Results(static_cast<vb::Integer>(row - 1));
    SCOPED_TRACE(r.Model + " level " + std::to_string(r.ErrLevel));
    const vb::Long mark = r.ErrLevel == -1 ? green : r.ErrLevel == 0 ? orange : red;
    EXPECT_EQ(f.lstResult.SubItemForeColor(row, 1), mark);
    EXPECT_TRUE(f.lstResult.SubItemBold(row, 1));
    EXPECT_TRUE(f.lstResult.SubItemBold(row, 2));
    const bool negative = f.lstResult.SubItem(row, 2).rfind('-', 0) == 0;
    EXPECT_EQ(f.lstResult.SubItemForeColor(row, 2) == red, negative) << f.lstResult.SubItem(row, 2);
    EXPECT_FALSE(f.lstResult.SubItemBold(row, 3)) << "only the mark and the margin are bold";
    blocked = blocked || r.ErrLevel >= 1;
  }
  EXPECT_TRUE(blocked) << "the R&D list holds a blocked model, shown with the red question mark";
  EXPECT_EQ(f.lstResult.SubItemForeColor(2, 2), red) << "-999, a margin that was not computed";
}

// More models than six inside the margin window: the list keeps the six closest to the duty.
TEST_F(FCondTest, AtMostSixModelsAreListed) {
  // Three further copies of each of the two models that meet the duty, under names of their own.
  std::string script;
  for (const char* suffix : {"B", "C", "D"}) {
    const std::string s = suffix;
    script += "CREATE TEMP TABLE m" + s + " AS SELECT * FROM C_Models WHERE Model IN ('MJX317-14', 'MJX417-11');"
              "UPDATE m" + s + " SET \"Index\" = \"Index\" + 1000 * unicode('" + s + "'), Model = Model || '" + s + "';"
              "INSERT INTO C_Models SELECT * FROM m" + s + ";"
              "CREATE TEMP TABLE f" + s + " AS SELECT * FROM C_CORRECTIVE_FACTORS WHERE MODEL IN ('MJX317-14', 'MJX417-11');"
              "UPDATE f" + s + " SET MODEL = MODEL || '" + s + "';"
              "INSERT INTO C_CORRECTIVE_FACTORS SELECT * FROM f" + s + ";";
  }
  db::ExecuteScript(*ProgramGlobals.DbConnection, script);
  FCond& f = Open();
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  const auto listed = selection::ListedModels(f);
  ASSERT_EQ(listed.size(), 6u) << "nine models meet the duty";
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    EXPECT_LT(f.Results(i).ErrLevel, 1);
    EXPECT_GE(f.Results(i).Out(201), f.MarginMin);
    EXPECT_LE(f.Results(i).Out(201), f.MarginMax);
    if (i > 0) {
      EXPECT_LE(std::abs(f.Results(i - 1).Out(201)), std::abs(f.Results(i).Out(201)) + 1e-4f);
    }
  }
  // The four copies of the model closest to the duty come first; three of the other five are left out.
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const std::string& m) { return m.rfind("MJX317-14", 0) == 0; }),
            4);
}

// The list's window, order and preselection go by the coefficient margin (slot 201), while its
// Margin column shows the capacity margin (slot 68). At the defaults (100 kW of R134a, water 29.4 to
// 35 degC, MJX) MJX217-13 gives +45.6 % of capacity, inside the window, but its coefficient margin
// lies above it (+77.1 %): R&D mode lists it, the normal list leaves it out. The window's upper edge
// is taken at +76.5 %, between MJX217-13 and MJX263-10 (+75.7 % since the dew search rates each pass
// with the refrigerant set of its own dew temperature; 74.3 % before, with the entered one's), so
// that the normal list holds a model. The preselected row is the one that meets the duty with the
// least surplus.
TEST_F(FCondTest, TheListWindowGoesByTheCoefficientMargin) {
  std::map<std::string, std::pair<float, float>> margins;  // model: capacity, coefficient
  for (const bool rd : {true, false}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FCond& f = Open();
    ASSERT_EQ(f.cboSeries.Text(), "MJX");
    f.MarginMax = 76.5f;
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_GT(f.Results.UBound(), 0);
    const auto listed = selection::ListedModels(f);
    if (rd) {
      for (const trelm::ModelResult& r : f.Results.Elements())
        if (r.ErrLevel < 1) margins[r.Model] = {r.Out(68), r.Out(201)};
      ASSERT_TRUE(margins.count("MJX217-13"));
      const auto [capacity, coefficient] = margins["MJX217-13"];
      EXPECT_GT(capacity, f.MarginMin);
      EXPECT_LT(capacity, f.MarginMax);
      EXPECT_GT(coefficient, f.MarginMax);
    } else {
      EXPECT_EQ(std::count(listed.begin(), listed.end(), "MJX217-13"), 0);
      for (const auto& [model, m] : margins) {
        const bool inside = m.second >= f.MarginMin && m.second <= f.MarginMax;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), model), inside ? 1 : 0) << model;
      }
    }
    // The chosen row meets the duty (a coefficient margin of -1 % or more) with the least surplus.
    ASSERT_GE(f.SelectedResult, 0);
    const float chosen = f.Results(f.SelectedResult).Out(201);
    EXPECT_GE(chosen, -1.0f);
    for (const trelm::ModelResult& r : f.Results.Elements())
      if (r.ErrLevel < 1 && r.Out(201) >= -1.0f) { EXPECT_LE(chosen, r.Out(201)) << r.Model; }
    f.UnloadSilently();
  }
}

// The stops of a run: each says why in its own message and leaves the form ready for the next run.
// The first three stop before any model is rated; a rating that fails on a model's own data ends
// the run there with that model's message and "End of calculation" (the count of the rated models
// follows).
TEST_F(FCondTest, ARunThatCannotGoOnSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(FCond&)> set;
    std::string message;  // the whole prompt, or its start for a rated model's stop
    bool whole;
  };
  const std::vector<Case> cases = {
      {"no model in the list", [](FCond& f) { f.cboModel.Clear(); },
       "No model is available! Select a series or check the database.", true},
      {"ammonia in copper tubes",
       [](FCond& f) {
         f.cboRef.SetText("R717");
         ASSERT_EQ(f.cboRef.Text(), "R717");
         f.cboTubeMat.SetText("CU");
         ASSERT_EQ(f.cboTubeMat.Text(), "CU");
       },
       "The selected refrigerant is not compatible with the selected tube material: change your input data!", true},
      {"no dew temperature search", [](FCond& f) { f.chkResult.SetValue(0); },
       "Nothing to calculate. Please check that the \"Find Tdew to get the entered capacity\" check-box is ticked!",
       true},
      {"a model of an unknown tube-side method",
       [](FCond&) {
         db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE C_TUBES SET FlagALFAI = 9;");
       },
       "End of calculation", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FCond& f = Open();
    EnterSelectionDuty(*this, f, "250");
    c.set(f);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_FALSE(f.Calculating);
    ASSERT_FALSE(messages->Messages.empty());
    const std::string& prompt = messages->Messages[0].Prompt;
    if (c.whole) {
      EXPECT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(prompt, c.message);
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
    } else {
      EXPECT_EQ(prompt.substr(prompt.size() - c.message.size()), c.message) << prompt;
      EXPECT_NE(prompt.find("Tube-side heat-transfer method"), std::string::npos) << prompt;
      EXPECT_EQ(prompt.find("ROUTINE"), std::string::npos) << prompt;
    }
    f.UnloadSilently();
  }
}

// The Warnings button: the messages a user is meant to see, resolved again in the active units.
TEST_F(FCondTest, WarningsShowTheMessagesMeantForTheUser) {
  struct Case {
    const char* name;
    bool rd;
    vb::Integer level;
    vb::Long engineErr;
    std::string codes;                // the record's warning list
    std::vector<std::string> stored;  // the texts the run stored
    std::vector<std::string> shown;   // the codes (or texts) expected in the message, in order
  };
  // Lists as the run stores them (no closing "/").
  const std::string info = "W5014_12.6_10.0_18/W0803_0.91_0.9_18";  // neither a condenser warning nor a version code
  const std::string mixed = "W5014_12.6_10.0_18/W0037_0.45_0.9_16/W0045_-1E+35_-1E+35_18";
  const std::vector<Case> cases = {
      {"informational only", false, -1, 0, info, {}, {}},
      {"informational only, R&D", true, -1, 0, info, {}, {"[W5014]", "[W0803]"}},
      {"a condenser warning and a version code", false, 0, 0, mixed, {}, {"[W0037]", "[W0045]"}},
      {"blocked: everything", false, 1, 500000, mixed, {}, {"[W5014]", "[W0037]", "[W0045]"}},
      {"engine failure keeps its stored text", false, 2, 1030, "", {"Error 1030 in the property component"},
       {"Error 1030 in the property component"}},
      {"engine failure on a listed level -1 record stays hidden", false, -1, 1030, "", {"Error 1030"}, {}},
  };
  FCond& f = Open();
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramGlobals.RDVersion = c.rd;
    trelm::ModelResult& r = f.Results(0);
    r.ErrLevel = c.level;
    r.EngineErr = c.engineErr;
    r.MsgCodes = c.codes;
    r.Messages.ReDim({{0, static_cast<vb::Long>(std::max<size_t>(c.stored.size(), 1)) - 1}});
    for (size_t i = 0; i < c.stored.size(); ++i) r.Messages(static_cast<vb::Long>(i)) = c.stored[i];
    f.lstResult_ItemClick(1);
    messages->Messages.clear();
    f.cmdMsg_Click();
    if (c.shown.empty()) {
      EXPECT_TRUE(messages->Messages.empty());
      continue;
    }
    ASSERT_EQ(messages->Messages.size(), 1u);
    const auto& m = messages->Messages[0];
    EXPECT_EQ(m.Title, "Warnings about model " + r.Model);
    size_t at = 0;
    for (const std::string& s : c.shown) {
      const size_t found = m.Prompt.find(s, at);
      EXPECT_NE(found, std::string::npos) << s << " in " << m.Prompt;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(std::count(m.Prompt.begin(), m.Prompt.end(), '\n'), static_cast<long>(c.shown.size()))
        << "one line per shown message: " << m.Prompt;
    EXPECT_EQ(r.MsgCodes, c.codes) << "the stored codes stay as the run wrote them";
  }
  // The texts follow the unit system shown, not the one of the run.
  ProgramGlobals.RDVersion = false;
  trelm::ModelResult& r = f.Results(0);
  r.ErrLevel = 0;
  r.EngineErr = 0;
  r.MsgCodes = "W0037_0.45_0.9_16";
  ProgramGlobals.ActiveUnitSystem = kUS;
  messages->Messages.clear();
  f.cmdMsg_Click();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("1.48 ft/s"), std::string::npos) << messages->Messages[0].Prompt;
  ProgramGlobals.ActiveUnitSystem = kSI;
  // No list, no message.
  f.ResetResult();
  messages->Messages.clear();
  f.cmdMsg_Click();
  EXPECT_TRUE(messages->Messages.empty());
}

// The Print button: refusals without a result or for a blocked one; otherwise the selected record
// with its print context goes to PrintResult and the print dialog opens over it.
TEST_F(FCondTest, PrintHandsTheSelectedRecordWithItsContextOn) {
  FCond& f = Open();
  auto lastMessage = [&] { return messages->Messages.empty() ? std::string() : messages->Messages.back().Prompt; };
  std::vector<std::string> dialogs;  // the forms shown modally, with the model they were shown for
  forms::SetModalHook(
      [&](forms::Form& shown) { dialogs.push_back(shown.Name() + " " + ProgramGlobals.PrintResult.Model); });
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(lastMessage(), "You must do a calculation before printing!");
  EXPECT_EQ(messages->Messages.back().Title, "WARNING");
  EXPECT_TRUE(ProgramGlobals.PrintResult.Model.empty());

  f.chkSuph.SetValue(1);
  f.chkSubc.SetValue(1);
  f.chkResult.SetValue(1);
  f.chkPhysProp.SetValue(0);
  ASSERT_EQ(f.cboCorr.ListIndex(), trelm::CorrectionChoice::Customer);
  EnterSelectionDuty(*this, f, "250");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.lstResult.ItemCount(), 3);
  ASSERT_EQ(f.CorrRefCode, -1);

  // A blocked record cannot be printed; a fatal one only in R&D mode, where it is listed to be
  // looked into.
  f.Results(1).ErrLevel = 1;
  f.lstResult_ItemClick(2);
  messages->Messages.clear();
  ProgramGlobals.HeatPumpPrintable = true;
  f.cmdPrint.DoClick();
  EXPECT_EQ(lastMessage(), "This result can't be printed: click on the Warning button to see why!");
  EXPECT_TRUE(ProgramGlobals.PrintResult.Model.empty());
  EXPECT_TRUE(ProgramGlobals.HeatPumpPrintable);
  EXPECT_EQ(f.lstResult.ItemCount(), 3) << "the list stays";

  f.Results(1).ErrLevel = 2;
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(lastMessage(), "This result can't be printed: click on the Warning button to see why!");
  EXPECT_TRUE(ProgramGlobals.PrintResult.Model.empty());
  EXPECT_TRUE(dialogs.empty()) << "no dialog for a refused record";
  ProgramGlobals.RDVersion = true;
  f.cmdPrint.DoClick();
  EXPECT_EQ(ProgramGlobals.PrintResult.Model, f.Results(1).Model);
  EXPECT_EQ(dialogs, std::vector<std::string>{"FPrint " + f.Results(1).Model});
  ProgramGlobals.RDVersion = false;

  f.lstResult_ItemClick(1);
  messages->Messages.clear();
  dialogs.clear();
  f.cmdPrint.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << lastMessage();
  EXPECT_EQ(dialogs, std::vector<std::string>{"FPrint " + f.Results(0).Model});
  const trelm::ModelResult& p = ProgramGlobals.PrintResult;
  EXPECT_EQ(p.Model, f.Results(0).Model);
  EXPECT_EQ(p.Out.Elements(), f.Results(0).Out.Elements()) << "the engine output travels with the record";
  EXPECT_EQ(p.Messages.Elements(), f.Results(0).Messages.Elements());
  EXPECT_EQ(p.Refrigerant, f.cboRef.Text());
  EXPECT_EQ(p.Brine, f.cboBrine.Text());
  EXPECT_EQ(p.TubeMaterial, f.cboTubeMat.Text());
  EXPECT_EQ(p.OtherFluid, f.OtherFluid);
  EXPECT_EQ(p.AppCode, 8);
  EXPECT_EQ(p.OptionsText, "1/1/1/1(-1)/0");
  EXPECT_FALSE(ProgramGlobals.HeatPumpPrintable);
  EXPECT_TRUE(f.Results(0).OptionsText.empty()) << "the listed record itself is not changed";
}

// A series that needs its high-pressure version at this duty (its standard design pressure lowered
// in the test's own database): every listed record carries the version message after the engine's
// own entries, each entry once, and the list of codes resolves without a gap.
TEST_F(FCondTest, TheVersionMessageJoinsTheEnginesWarningsOfEveryRecord) {
  db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE C_PMAX SET DESIGNPRESSURE = 12 WHERE SERIES = 'MJX';");
  ProgramGlobals.RDVersion = true;  // every rated model is listed
  FCond& f = Open();
  EnterSelectionDuty(*this, f, "250");
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages)
    EXPECT_EQ(m.Prompt.find("GetMessage"), std::string::npos) << "no list fails to resolve: " << m.Prompt;
  ASSERT_EQ(f.lstResult.ItemCount(), 12);
  bool engineWarnings = false;
  int highPressure = 0;
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    const auto& r = f.Results(i);
    SCOPED_TRACE(r.Model + " " + r.Version + ": " + r.MsgCodes);
    // A failure keeps its own text; the shells above 458 mm have no high-pressure version and are
    // rated in the standard one (R&D mode goes on after saying so).
    if ((r.EngineErr != 0 && r.EngineErr != 500000) || r.Version != trelm::kVersionHighPressure) continue;
    ++highPressure;
    EXPECT_EQ(r.MsgCodes.find("//"), std::string::npos);
    ASSERT_FALSE(r.MsgCodes.empty());
    EXPECT_NE(r.MsgCodes.back(), '/');
    EXPECT_NE(r.MsgCodes.find("W0045_"), std::string::npos);
    const auto entries = std::count(r.MsgCodes.begin(), r.MsgCodes.end(), '/') + 1;
    engineWarnings = engineWarnings || entries > 1;
    ASSERT_TRUE(r.Messages.IsAllocated());
    EXPECT_EQ(r.Messages.Size(), entries) << "one text per entry";
    EXPECT_EQ(r.Messages(r.Messages.UBound()).rfind("[W0045]", 0), 0u) << "the version message comes last";
  }
  EXPECT_GE(highPressure, 3) << "the smaller shells are rated in the high-pressure version";
  EXPECT_TRUE(engineWarnings) << "some record joins the version message to warnings of the engine";
}

// ---- What the user types, as the keyboard and the mouse deliver it --------------------------------

namespace entry {

// One key press and release at the focus widget.
void PressKey(int qtKey, const char* text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(w, &press);
  if (QWidget* now = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(now, &release);
  }
  forms::DoEvents();
}

// A click of the left mouse button in the middle of a control, as the desktop delivers it: the
// press moves the focus first.
void ClickWithMouse(forms::Control& control) {
  QTest::mouseClick(control.Widget(), Qt::LeftButton);
  forms::DoEvents();
}

// The real message boxes of the program, each answered with its default button as soon as it
// shows: what they say is kept. A message box takes the focus from the form while it shows, as
// the desktop's does.
class RealMessageBoxes {
 public:
  RealMessageBoxes() : previous_(vb::SetMessagePresenter(std::make_shared<forms::QtMessagePresenter>())) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // The text as the box shows it: without the word joiners that keep its units on one line.
        Texts.push_back(box->text().remove(QChar(0x2060)).toStdString());
        box->accept();
      }
    });
    timer_.start();
  }
  ~RealMessageBoxes() { vb::SetMessagePresenter(previous_); }
  std::vector<std::string> Texts;

 private:
  std::shared_ptr<vb::MessagePresenter> previous_;
  QTimer timer_;
};

}  // namespace entry

// Every number box of the form against a letter, an empty text, -5 twice, 0 and a number with a
// decimal comma: a text that is no number is refused with a beep and its reason, a value outside the box's
// lower limit with the range message, and a refused entry keeps the focus and is not taken into
// the box's value; the second bad entry is refused as the first. Nothing ends the program.
TEST_F(FCondTest, EveryNumberBoxRefusesALetterWithABeepAndABadValueEveryTime) {
  ProgramGlobals.RDVersion = true;  // the refrigerant fouling and the nozzle boxes show
  FCond& f = Open();
  f.Activate();
  int beeps = 0;
  forms::SetBeepHandler([&] { ++beeps; });
  const trelm::FluidListEntry* glycol = nullptr;
  for (const auto& b : ProgramGlobals.CondBrines)
    if (b.ConcentrationFlag > 0) glycol = &b;
  ASSERT_NE(glycol, nullptr) << "a secondary fluid with a concentration";

  struct Box {
    std::function<forms::TextBox&()> box;
    std::string name;
    double minimum;
    bool strict;             // the minimum itself is refused
    vb::Single* variable;    // the form variable the box feeds, nullptr for none
    std::function<void()> arrange;  // makes the box one the user can type into
  };
  const std::vector<Box> boxes = {
      {[&]() -> forms::TextBox& { return f.txtBrine(0); }, "capacity", 0, true, &f.Capacity, [&] { f.optBrine(2).SetValue(true); }},
      {[&]() -> forms::TextBox& { return f.txtBrine(1); }, "concentration", glycol->ConcMin, false, nullptr,
       [&] { f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, glycol->Name)); }},
      {[&]() -> forms::TextBox& { return f.txtBrine(2); }, "flow rate", 0, true, &f.BrineFlow, [&] { f.optBrine(0).SetValue(true); }},
      // The form's own bounds: a user-defined secondary fluid, which the property data do not narrow.
      {[&]() -> forms::TextBox& { return f.txtBrine(3); }, "inlet temperature", -10, false, &f.BrineInletTemp,
       [&] { f.OtherFluid.InUse = 1; }},
      {[&]() -> forms::TextBox& { return f.txtBrine(4); }, "outlet temperature", -10, false, &f.BrineOutletTemp, [] {}},
      {[&]() -> forms::TextBox& { return f.txtBrine(5); }, "fouling", 0, false, &f.BrineFouling, [] {}},
      {[&]() -> forms::TextBox& { return f.txtRef(0); }, "vapour inlet", 0, false, &f.VapourInletTemp, [] {}},
      {[&]() -> forms::TextBox& { return f.txtRef(1); }, "dew temperature", 0, false, &f.DewTemp, [] {}},
      {[&]() -> forms::TextBox& { return f.txtRef(2); }, "subcooling", 0, false, &f.Subcooling, [] {}},
      {[&]() -> forms::TextBox& { return f.txtRef(3); }, "refrigerant fouling", 0, false, &f.RefFouling, [] {}},
      {[&]() -> forms::TextBox& { return f.txtDin; }, "nozzle in", 0, true, nullptr,
       [&] {
         f.cboModel.SetListIndex(1);
         f.chkRefNoz.SetValue(forms::CheckBox::Checked);
       }},
      {[&]() -> forms::TextBox& { return f.txtDout; }, "nozzle out", 0, true, nullptr, [] {}},
      {[&]() -> forms::TextBox& { return f.txtNConnIn; }, "nozzles in", 0, true, nullptr, [] {}},
      {[&]() -> forms::TextBox& { return f.txtNConnOut; }, "nozzles out", 0, true, nullptr, [] {}},
  };
  const std::map<std::string, std::string> captions = {
      {"capacity", "Capacity"},          {"concentration", "Conc."},
      {"flow rate", "Flow rate"},        {"inlet temperature", "Inlet Temperature"},
      {"outlet temperature", "Outlet Temperature"}, {"fouling", "Fouling  * 10000"},
      {"vapour inlet", "Inlet Vapor Temp."}, {"dew temperature", "Cond.Temp. (DEW)"},
      {"subcooling", "Subcooling DT"},   {"refrigerant fouling", "Fouling * 10000"},
      {"nozzle in", "D in (mm)"},        {"nozzle out", "D out (mm)"},
      {"nozzles in", "No."},             {"nozzles out", "No."}};
  for (const Box& b : boxes) {
    b.arrange();
    forms::TextBox& box = b.box();
    ASSERT_TRUE(box.Enabled()) << b.name;
    for (const std::string text : {"abc", "4x", "", "-5", "-5", "0", "2,5"}) {
      SCOPED_TRACE(b.name + " <" + text + ">");
      box.SetFocus();
      forms::DoEvents();
      ASSERT_TRUE(box.HasFocus());
      box.SetText(text);
      const vb::Single before = b.variable ? *b.variable : 0;
      messages->Messages.clear();
      beeps = 0;
      forms::SendTab();
      forms::DoEvents();
      const bool number = text != "abc" && text != "4x";
      const double value = text == "2,5" ? 2.5 : number && !text.empty() ? vb::Val(text) : 0;
      const bool outOfRange = number && !text.empty() && (b.strict ? value <= b.minimum : value < b.minimum);
      EXPECT_FALSE(forms::ProgramEnded());
      ASSERT_TRUE(f.IsLoaded());
      if (!number) {
        EXPECT_EQ(beeps, 1) << "a text that is no number gets the beep";
        // and the reason, naming the box by the caption the user reads beside it
        ASSERT_EQ(messages->Messages.size(), 1u);
        EXPECT_EQ(messages->Messages[0].Prompt, captions.at(b.name) + ": \"" + text +
                                                    "\" is not a number!\r\nEnter a number, or empty the box.");
        EXPECT_TRUE(box.HasFocus());
        EXPECT_EQ(box.Text(), text) << "the text stays for the user to mend";
      } else if (outOfRange) {
        ASSERT_EQ(messages->Messages.size(), 1u);
        EXPECT_EQ(messages->Messages[0].Prompt.rfind("Input value must be higher than", 0), 0u) << messages->Messages[0].Prompt;
        EXPECT_TRUE(box.HasFocus());
      } else {
        for (const auto& m : messages->Messages)
          EXPECT_EQ(m.Prompt.rfind("Input value must be", 0), std::string::npos) << m.Prompt;
        EXPECT_FALSE(box.HasFocus()) << "an accepted entry lets the focus go on";
        if (text == "2,5") {
          EXPECT_EQ(box.Text(), box.Name().rfind("txtNConn", 0) == 0 ? "2" : "2.5");
        }
      }
      if (b.variable && (!number || outOfRange || text.empty())) {
        EXPECT_EQ(*b.variable, before) << "a refused or empty entry is not taken";
      }
    }
  }
  // The last accepted entries were taken.
  EXPECT_NEAR(f.BrineInletTemp, 2.5, 1e-4);
  EXPECT_NEAR(f.DewTemp, 2.5, 1e-4);
  EXPECT_FLOAT_EQ(f.BrineFouling, 0.00025f);
  forms::SetBeepHandler(nullptr);
}

// With the program's real message boxes, which take the focus while they show: a second value
// below the limit is refused as the first, a click on CALCULATE while a box holds a refused text
// calculates nothing, and a box left for another window with a text that is no number keeps the
// value it had.
TEST_F(FCondTest, ARefusedEntryStaysRefusedWithRealMessageBoxesAndMouseClicks) {
  FCond& f = Open();
  f.Activate();
  entry::RealMessageBoxes boxes;
  f.optBrine(0).SetValue(true);  // the capacity is the calculated value
  const vb::Single flow = f.BrineFlow;
  for (const std::string text : {"-5", "0", "-1"}) {
    SCOPED_TRACE(text);
    f.txtBrine(2).SetFocus();
    forms::DoEvents();
    f.txtBrine(2).SetText(text);
    boxes.Texts.clear();
    entry::PressKey(Qt::Key_Tab, "\t");
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Texts[0], "Input value must be higher than 0.000 " + trelm::BoxUnitLabel(f.LabBrineUnit(2)) + " in the box \"Flow rate\"!");
    forms::DoEvents();
    EXPECT_TRUE(f.txtBrine(2).HasFocus());
    EXPECT_EQ(f.BrineFlow, flow);
  }
  // A click on CALCULATE: the box keeps the focus and nothing is rated.
  boxes.Texts.clear();
  entry::ClickWithMouse(f.cmdCalculate);
  EXPECT_EQ(boxes.Texts.size(), 1u) << "the range message, and no run";
  EXPECT_TRUE(f.txtBrine(2).HasFocus());
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_EQ(f.txtBrine(0).Text(), "") << "no capacity was calculated";

  // A letter in the inlet temperature and a click on CALCULATE: the beep, the reason, and no run.
  f.txtBrine(2).SetText("20");
  f.txtBrine(3).SetFocus();
  forms::DoEvents();
  ASSERT_TRUE(f.txtBrine(3).HasFocus());
  int beeps = 0;
  forms::SetBeepHandler([&] { ++beeps; });
  f.txtBrine(3).SetText("x");
  boxes.Texts.clear();
  entry::ClickWithMouse(f.cmdCalculate);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(boxes.Texts, std::vector<std::string>{"Inlet Temperature: \"x\" is not a number!\r\nEnter a number, or empty the box."});
  EXPECT_TRUE(f.txtBrine(3).HasFocus());
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  forms::SetBeepHandler(nullptr);
  boxes.Texts.clear();

  // A dew temperature that is no number, and the focus to another window (as a dialog or the
  // About box takes it): nothing is taken, the engine's temperatures stay, and nothing is raised.
  f.txtBrine(3).SetText("29.4");
  f.txtRef(1).SetFocus();
  forms::DoEvents();
  const vb::Single dew = f.DewTemp;
  const std::string bubble = f.txtRef(4).Text();
  f.txtRef(1).SetText("4x");
  QLineEdit elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  elsewhere.setFocus();
  forms::DoEvents();
  EXPECT_FALSE(f.txtRef(1).HasFocus());
  EXPECT_EQ(f.DewTemp, dew);
  EXPECT_EQ(f.txtRef(4).Text(), bubble);
  EXPECT_TRUE(boxes.Texts.empty()) << boxes.Texts.front();

  // A flow rate of 0 left for another window passes no Validate: it is not taken, and CALCULATE
  // refuses it with the box's message and the focus there before it rates anything.
  f.txtRef(1).SetText("44.5");
  f.txtBrine(2).SetFocus();
  forms::DoEvents();
  const vb::Single taken = f.BrineFlow;
  f.txtBrine(2).SetText("0");
  elsewhere.activateWindow();
  elsewhere.setFocus();
  forms::DoEvents();
  ASSERT_FALSE(f.txtBrine(2).HasFocus());
  EXPECT_EQ(f.BrineFlow, taken);
  elsewhere.hide();
  f.Activate();
  boxes.Texts.clear();
  f.cmdCalculate.DoClick();
  forms::DoEvents();  // the form is active again once its message box has gone
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], "Input value must be higher than 0.000 " + trelm::BoxUnitLabel(f.LabBrineUnit(2)) + " in the box \"Flow rate\"!");
  EXPECT_TRUE(f.txtBrine(2).HasFocus());
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_EQ(f.txtBrine(0).Text(), "");
  EXPECT_FALSE(forms::ProgramEnded());
  EXPECT_TRUE(f.IsLoaded());
}

// A run-time error that leaves one of the form's handlers is the program's error report with the
// routine, and the form goes on: here the engine is gone when the dew temperature box is left.
TEST_F(FCondTest, ARunTimeErrorInAHandlerIsReportedAndTheFormStaysUsable) {
  FCond& f = Open();
  f.Activate();
  f.txtRef(1).SetFocus();
  forms::DoEvents();
  f.txtRef(1).SetText("45");
  auto engine = f.Engine;
  f.Engine.reset();
  messages->Messages.clear();
  f.txtRef(2).SetFocus();
  forms::DoEvents();
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string& report = messages->Messages[0].Prompt;
  EXPECT_EQ(report.rfind("Error ", 0), 0u) << report;
  EXPECT_NE(report.find("ROUTINE: FCond/txtRef_LostFocus"), std::string::npos) << report;
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_TRUE(f.txtRef(2).HasFocus()) << "the focus went where the user sent it";
  f.Engine = engine;
  f.txtRef(1).SetFocus();
  forms::DoEvents();
  f.txtRef(1).SetText("46");
  f.txtRef(2).SetFocus();
  forms::DoEvents();
  EXPECT_NEAR(vb::Val(f.txtRef(4).Text()), 46, 0.051) << "the form goes on with the engine back";
  EXPECT_FALSE(forms::ProgramEnded());
}

// The two balance routines stop the run after an unexpected run-time error.
TEST_F(FCondTest, TheBalanceRoutinesAnswerFalseAfterAnError) {
  FCond& f = Open();
  // The balance asks the engine: without one it cannot complete.
  auto engine = f.Engine;
  f.Engine.reset();
  messages->Messages.clear();
  EXPECT_FALSE(f.CalculateThermalBalance());
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.back().Prompt.find("ROUTINE: CalculateThermalBalance"), std::string::npos);
  f.Engine = engine;
  // The temperature check reads the unit table of the active system: a system the table does not
  // hold fails inside the check.
  f.BrineInletTemp = 30;
  f.BrineOutletTemp = 35;
  f.DewTemp = 35.2f;
  ProgramGlobals.ActiveUnitSystem = 99;
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckBalanceInputData());
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.back().Prompt.find("ROUTINE: CheckBalanceInputData"), std::string::npos);
  ProgramGlobals.ActiveUnitSystem = kSI;
  EXPECT_FALSE(f.CheckBalanceInputData()) << "0.2 K between dew and outlet temperature";
  f.DewTemp = 44.5f;
  EXPECT_TRUE(f.CheckBalanceInputData());
}

// A job file that is empty, ends early or holds a text where a number belongs is refused before
// anything of it reaches the form: every box keeps its text and every value its number.
TEST_F(FCondTest, ABadJobFileLeavesEveryBoxAsItWas) {
  FCond& f = Open();
  std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  ASSERT_EQ(good.size(), 37u);
  // The form now differs from the file in a box of each kind.
  f.optBrine(0).SetValue(true);
  TypeBrine(f, 2, "20");
  TypeBrine(f, 4, "36");
  Type(f.txtRef(1), "41", false, 1);
  auto boxes = [&] {
    std::vector<std::string> texts;
    for (const auto* arr : {&f.txtBrine, &f.txtRef})
      for (const forms::TextBox* b : arr->Elements()) texts.push_back(b->Text());
    for (const auto* c : {&f.cboConfiguration, &f.cboSeries, &f.cboModel, &f.cboBrine, &f.cboRef}) texts.push_back(c->Text());
    for (vb::Single v : {f.Capacity, f.BrineFlow, f.BrineInletTemp, f.BrineOutletTemp, f.BrineFouling, f.VapourInletTemp,
                         f.DewTemp, f.Subcooling})
      texts.push_back(vb::CStr(v));
    texts.push_back(f.optBrine(0).Value() ? "capacity calculated" : "other");
    return texts;
  };
  const auto before = boxes();
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::string error;
  };
  auto with = [&](int line, const std::string& text) {
    auto l = good;
    l[static_cast<size_t>(line)] = text;
    return l;
  };
  // A damaged file names its line (counted from 1) and what belongs there.
  const std::string damaged = "The file bad.cal cannot be imported: ";
  const std::string last = std::to_string(good.size() - 1);
  const auto choice = [](const auto&... args) { return formtest::ChoiceDamageText("bad.cal", args...); };
  const std::vector<Case> cases = {
      {"empty", {}, damaged + "it is empty."},
      {"ends in the secondary-fluid values", std::vector<std::string>(good.begin(), good.begin() + 17),
       damaged + "it ends after line 17, where line 18 should hold a number or nothing."},
      {"ends before the nozzles", std::vector<std::string>(good.begin(), good.end() - 2),
       damaged + "it ends after line " + std::to_string(good.size() - 2) + ", where line " + last +
           " should hold a number."},
      {"a text on the capacity line", with(14, "abc"),
       damaged + "line 15 should hold a number or nothing, but it holds \"abc\"."},
      {"a text on the dew temperature line", with(23, "4x"),
       damaged + "line 24 should hold a number or nothing, but it holds \"4x\"."},
      {"a text on an option line", with(10, "yes"),
       damaged + "line 11 should hold a whole number from -32768 to 32767, but it holds \"yes\"."},
      // A line that reads as a number but names no item of its list (or no state of its check box).
      {"a configuration the form does not offer", with(3, "57"), choice(4, "a configuration", f.cboConfiguration, "57")},
      {"a negative flow arrangement", with(4, "-1"), choice(5, "a flow arrangement", f.cboFlow, "-1")},
      {"a correction one beyond the list", with(31, std::to_string(f.cboCorr.ListCount())),
       choice(32, "a correction", f.cboCorr, std::to_string(f.cboCorr.ListCount()))},
      {"a check box value of 3", with(28, "3"),
       damaged + "line 29 should hold a check box's value, 0, 1 or 2, but it holds \"3\"."},
      {"a refrigerant this program does not list", with(21, "12345"), "The refrigerant 12345 is not available"},
      {"a secondary fluid this program does not list", with(20, "4242"), "The brine 4242 is not available"},
      // The first secondary-fluid line names what is missing, not a tube material of another fluid.
      {"a first secondary fluid this program does not list", with(2, "4242"), "The brine 4242 is not available"},
      {"the two secondary-fluid lines naming two fluids", with(20, "10001"),
       damaged + "line 21 should hold the secondary-fluid code of line 3, " + good[2] + ", but it holds \"10001\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bad = (root / "jobs" / "bad.cal").string();
    {
      vb::ScopedFile out(bad, vb::OpenMode::Output);
      for (const std::string& l : c.lines) vb::PrintLine(out.Number(), l);
    }
    messages->Messages.clear();
    std::string file = bad;
    EXPECT_FALSE(f.ImportFromFile(file));
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.error, 0), 0u) << messages->Messages[0].Prompt;
    if (c.error.rfind("Error", 0) == 0) {
      EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: ImportFromFile"), std::string::npos);
    }
    EXPECT_EQ(boxes(), before);
  }
  // The good file still reads.
  EXPECT_TRUE(f.ImportFromFile(path));
  EXPECT_TRUE(f.optBrine(2).Value());
}

// Every line of an exported job file cut, emptied or replaced by a bad value: a refused import leaves
// the whole form as it was (lists, selections, boxes, options, check boxes, the values behind the
// boxes) and its one message names the line. The form differs from the file in every selection, as
// a user's form does when an old job is read.
TEST_F(FCondTest, ARefusedImportChangesNothingAndNamesTheLine) {
  FCond& f = Open();
  const std::string path = (root / "jobs" / "duty.cal").string();
  std::string written = path;
  f.cboModel.SetListIndex(1);
  ASSERT_TRUE(f.Export2File(written));
  const auto good = Lines(path);
  ASSERT_EQ(good.size(), 37u);
  f.cboConfiguration.SetListIndex(2);
  f.cboFlow.SetListIndex(1);
  const vb::Integer sea = trelm::FindComboIndex(f.cboBrine, "Sea water");
  ASSERT_GE(sea, 0);
  f.cboBrine.SetListIndex(sea);
  ASSERT_GE(f.cboTubeMat.ListCount(), 1);
  f.cboTubeMat.SetListIndex(f.cboTubeMat.ListCount() - 1);
  if (f.cboModel.ListCount() > 1) f.cboModel.SetListIndex(f.cboModel.ListCount() - 1);
  f.chkRefNoz.SetValue(1);
  f.txtDin.SetText("61");
  f.txtDout.SetText("43");
  TypeBrine(f, 3, "20");
  messages->Messages.clear();
  const auto values = [&f] {
    std::vector<std::string> v;
    for (vb::Single x : {f.Capacity, f.BrineFlow, f.BrineInletTemp, f.BrineOutletTemp, f.BrineFouling, f.VapourInletTemp,
                         f.DewTemp, f.Subcooling, f.RefFouling, f.BubbleTemp, f.MeanTemp})
      v.push_back(vb::CStr(x));
    v.push_back(f.PassCode + " " + f.LastJobFolder + " " + f.OtherFluid.Name);
    return v;
  };
  const auto refused = formtest::ExpectRefusedImportsChangeNothing(
      f, good, root / "jobs" / "bad.cal", *messages.presenter,
      [&f](const std::string& file) {
        std::string p = file;
        return f.ImportFromFile(p);
      },
      values);
  // Among them the faults that used to change the form before the message: a model, series or
  // tube material no list offers, a first secondary-fluid code the list lacks, nozzle connections
  // beyond a whole number's range, a temperature beyond its box's limit.
  for (const char* c : {"line 8 replaced by NOSUCH", "line 7 replaced by NOSUCH", "line 6 replaced by NOSUCH",
                        "line 3 replaced by 40000", "line 36 replaced by 40000", "line 37 replaced by 40000",
                        "line 35 replaced by 1e30", "line 18 replaced by 1e30", "line 24 replaced by -999"})
    EXPECT_EQ(refused.count(c), 1u) << c;
}

// Esc is the Close button's key: a fresh form closes at once; a form with a result list, or with an
// entry the user typed, asks first, and stays when the user says no.
TEST_F(FCondTest, EscClosesAFreshFormAndAsksBeforeLosingWork) {
  auto escape = [&](FCond& f) {
    f.Activate();
    f.txtBrine(3).SetFocus();
    forms::DoEvents();
    entry::PressKey(Qt::Key_Escape, "\x1b");
  };
  const std::string question = "Close this window? The entered data and the results shown in it will be lost.";
  {
    FCond& f = Open();
    messages->Messages.clear();
    escape(f);
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    EXPECT_FALSE(f.IsLoaded());
    form.reset();
    forms::DoEvents();
  }
  {
    FCond& f = Open();
    EnterSelectionDuty(*this, f, "200");
    f.cmdCalculate.DoClick();
    ASSERT_GT(f.lstResult.ItemCount(), 0);
    messages->Messages.clear();
    messages->Answers = {vb::answer::No};
    escape(f);
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, question);
    EXPECT_EQ(messages->Messages[0].Buttons & 7, vb::mb::YesNo);
    EXPECT_EQ(messages->Messages[0].Buttons & vb::mb::DefaultButton2, vb::mb::DefaultButton2) << "No is the default";
    ASSERT_TRUE(f.IsLoaded()) << "No keeps the form";
    EXPECT_GT(f.lstResult.ItemCount(), 0) << "with its result";
    messages->Answers = {vb::answer::Yes};
    escape(f);
    EXPECT_FALSE(f.IsLoaded());
    form.reset();
    forms::DoEvents();
  }
  {
    // An entry typed by the user, without a result; the window's close box asks too.
    FCond& f = Open();
    f.Activate();
    f.txtBrine(0).SetFocus();
    forms::DoEvents();
    entry::PressKey(Qt::Key_5, "5");
    ASSERT_TRUE(f.InputsChangedByUser());
    messages->Messages.clear();
    messages->Answers = {vb::answer::No};
    f.Body()->window()->close();
    forms::DoEvents();
    EXPECT_TRUE(messages->Saw("Close this window? The data entered in it will be lost."))
        << "no result is shown, so none is named";
    EXPECT_TRUE(f.IsLoaded());
    messages->Answers = {vb::answer::No};
    f.cmdClose.DoClick();
    EXPECT_TRUE(f.IsLoaded());
    messages->Answers = {vb::answer::Yes};
    f.cmdClose.DoClick();
    EXPECT_FALSE(f.IsLoaded());
  }
}

// ---- The shipped catalogue at ordinary duties ----------------------------------------------------

namespace {

// The run of the form as it stands, outside R&D mode: the listed models and the messages shown.
struct Listing {
  std::vector<std::string> models;
  std::vector<std::string> messages;
};

Listing Calculate(FCond& f, forms::ScriptedPresenter& presenter) {
  presenter.Messages.clear();
  f.cmdCalculate.DoClick();
  Listing l{selection::ListedModels(f), {}};
  for (const auto& m : presenter.Messages) l.messages.push_back(m.Prompt);
  return l;
}

}  // namespace

// R134a condensing at 40 degC on water from 30 to 35 degC, and the form's default duty: the MJX
// series lists models within the margin window for each, in both products versions, and each
// listed model's overall length is shown in mm (SI) and in inches (US).
TEST_F(FCondTest, TheShippedCatalogueListsModelsForOrdinaryDuties) {
  for (vb::Integer products : {trelm::kProductsVersionCE, trelm::kProductsVersionASME}) {
    SCOPED_TRACE(products == trelm::kProductsVersionCE ? "CE" : "ASME");
    ProgramGlobals.ProductsVersion = products;
    ASSERT_TRUE(trelm::ChangeDatabaseConnection(trelm::ProductDatabasePath(products)));
    ProgramGlobals.ActiveUnitSystem = kSI;
    FCond& f = Open();
    ASSERT_EQ(f.cboSeries.Text(), "MJX");
    if (products == trelm::kProductsVersionCE) {
      const Listing d = Calculate(f, *messages.presenter);
      EXPECT_GE(d.models.size(), 1u) << "the default duty, 100 kW at 44.5 degC";
      EXPECT_TRUE(d.messages.empty()) << d.messages.front();
    }
    for (const char* kW : {"250", "400", "600", "1000"}) {
      SCOPED_TRACE(std::string(kW) + " kW");
      EnterSelectionDuty(*this, f, kW);
      const Listing l = Calculate(f, *messages.presenter);
      ASSERT_GE(l.models.size(), 1u) << (l.messages.empty() ? std::string() : l.messages.front());
      EXPECT_TRUE(l.messages.empty());
      for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
        const trelm::ModelResult& r = f.Results(i);
        EXPECT_LT(r.ErrLevel, 1) << r.Model;
        EXPECT_GE(r.Out(201), -1.0f) << r.Model;
        EXPECT_LE(r.Out(201), 75.0f) << r.Model;
        // LTot: the record's overall length in mm, beside the tube length LT.
        db::Recordset rs;
        trelm::GetModelData_C("MJX", r.Model, f.PassCode, f.cboTubeMat.Text(), rs);
        ASSERT_TRUE(rs.IsOpen());
        const double lengthMm = rs.Field("Length").ToDouble();
        EXPECT_EQ(f.lstResult.SubItem(i + 1, 11), vb::Format(lengthMm, "0")) << r.Model;
        EXPECT_GT(lengthMm, 1000 * rs.Field("LTUBE").ToDouble()) << r.Model;
      }
    }
    // The same list in US units: the overall length in inches.
    vb::Integer si = kSI, us = kUS;
    ProgramGlobals.ActiveUnitSystem = kUS;
    f.UpdateUnits(si, us);
    ASSERT_GE(f.lstResult.ItemCount(), 1);
    ASSERT_EQ(f.lstHeader.SubItem(2, 11), ProgramGlobals.UnitTable(kUS, 11).Label);
    for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
      const double inches = vb::CDbl(f.lstResult.SubItem(i + 1, 11));
      EXPECT_NEAR(inches, f.Results(i).Length / 25.4, 0.051) << f.Results(i).Model;
    }
    ProgramGlobals.ActiveUnitSystem = kSI;
    f.UnloadSilently();
    form.reset();
  }
}

// Every series of the catalogue finds models across its capacity range with water warmed by 5 K
// and the refrigerant condensing 5 or 10 K above the water outlet.
TEST_F(FCondTest, EverySeriesListsModelsAcrossItsCapacityRange) {
  struct Offer {
    const char* series;
    const char* refrigerant;
    const char* tube;
  };
  const Offer offers[] = {{"MJX", "R134a", "CU"},   {"MJZ", "R717", "SS"},  {"TQ", "R134a", "CU"},
                          {"TW", "R134a", "CU"},    {"MQV", "R134a", "CU/NI"}, {"PLOR-E", "R134a", "CU"}};
  FCond& f = Open();
  for (const Offer& o : offers) {
    SCOPED_TRACE(std::string(o.series) + " " + o.tube);
    f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, o.refrigerant));
    f.cboTubeMat.SetListIndex(trelm::FindComboIndex(f.cboTubeMat, o.tube));
    ASSERT_EQ(f.cboTubeMat.Text(), o.tube);
    const vb::Integer index = trelm::FindComboIndex(f.cboSeries, o.series);
    ASSERT_EQ(f.cboSeries.List(index), o.series);
    f.cboSeries.SetListIndex(index);
    // The capacity range as the database gives it, in W: "low-high W".
    const std::string range = f.QRanges[index];
    const double low = vb::CDbl(range.substr(0, range.find('-')));
    const double high = vb::CDbl(range.substr(range.find('-') + 1, range.find(' ') - range.find('-') - 1));
    ASSERT_GT(high, low) << range;
    for (const char* dew : {"40", "45"}) {
      for (int step = 0; step <= 4; ++step) {
        const double q = low * std::pow(high / low, step / 4.0);
        SCOPED_TRACE(std::string(dew) + " degC, " + std::to_string(q / 1000) + " kW");
        TypeBrine(f, 3, "30");
        TypeBrine(f, 4, "35");
        TypeBrine(f, 0, vb::Format(q / 1000, "0.0"));
        Type(f.txtRef(1), dew, false, 1);
        const Listing l = Calculate(f, *messages.presenter);
        EXPECT_GE(l.models.size(), 1u) << (l.messages.empty() ? std::string() : l.messages.front());
      }
    }
  }
}

// One model chosen, and its rating blocked (the water flow above the model's maximum): the model is
// listed with its red mark, and its warnings say why, but it is not chosen, offered or printed.
TEST_F(FCondTest, ASingleBlockedModelIsListedButNotChosen) {
  FCond& f = Open();
  f.cboModel.SetListIndex(trelm::FindComboIndex(f.cboModel, "MJX217-10"));
  ASSERT_EQ(f.cboModel.Text(), "MJX217-10");
  EnterSelectionDuty(*this, f, "400");
  const Listing l = Calculate(f, *messages.presenter);
  EXPECT_TRUE(l.messages.empty()) << l.messages.front();
  ASSERT_EQ(l.models, std::vector<std::string>{"MJX217-10"});
  ASSERT_EQ(f.Results(0).ErrLevel, 1);
  EXPECT_NE(f.Results(0).MsgCodes.find("W5549"), std::string::npos) << f.Results(0).MsgCodes;
  EXPECT_EQ(f.lstResult.SubItem(1, 1), "?");
  EXPECT_EQ(f.lstResult.SubItem(1, 2), "-");
  EXPECT_EQ(f.SelectedResult, -1) << "a blocked model is never preselected";
  EXPECT_EQ(f.lstResult.SelectedItem(), 0);
  EXPECT_EQ(f.labCounter.Caption(), "");
  EXPECT_FALSE(f.cmdMsg.Enabled()) << "no row chosen";
  f.cmdPrint.DoClick();
  EXPECT_TRUE(ProgramGlobals.PrintResult.Model.empty());
  // The user chooses the row: its warnings say what stopped the rating; it still cannot be printed.
  f.lstResult_ItemClick(1);
  EXPECT_TRUE(f.cmdMsg.Enabled());
  messages->Messages.clear();
  f.cmdMsg.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("[W5549]"), std::string::npos) << messages->Messages[0].Prompt;
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "This result can't be printed: click on the Warning button to see why!");
  EXPECT_TRUE(ProgramGlobals.PrintResult.Model.empty());
}

// What the form shows of itself: the Calculate button's tip, a unit row without a placeholder under
// "Model", and a result list that grows with the window and keeps its designed size when the
// window is made small again.
TEST_F(FCondTest, TheResultListGrowsWithTheWindow) {
  FCond& f = Open();
  EXPECT_EQ(f.cmdCalculate.ToolTipText(), "Press to start the calculation");
  EXPECT_EQ(f.lstHeader.ItemText(2), " ");
  formtest::ExpectResultListFollowsTheWindow(f);
}
