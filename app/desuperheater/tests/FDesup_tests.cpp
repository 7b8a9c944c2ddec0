// The desuperheater form on a program folder of its own: the real condenser engine, its property
// data, the product database and the defaults files; driven through its controls as a user drives
// it. The heat balance is checked against the property component's own answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FContainer.h"
#include "FDesup.h"
#include "FDesupValidation.h"
#include "FOtherFluid.h"
#include "FSaveOpen.h"
#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mVortax.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mCondenser.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mJobFile.h"
#include "mSaveOpen.h"
#include "mStartupData.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/textfile.h"

#include "FDesupTestSupport.h"
#include "MenuWindowsSupport.h"
#include "RatingFormSupport.h"

namespace {

using namespace desuptest;


// Runs the whole life of the window twice: first without a defaults file, where the form must fall
// back on its own start entries, then with the shipped file in place. The dew temperature read in
// the first half is the reference for the second, since both start from the same refrigerant and
// pressure.
TEST_F(FDesupTest, OpensFromTheMenuOnItsStartEntriesWithTheEnginesDewTemperature) {
  // The file has to be gone before the menu click, because the form reads it while it opens. One
  // left from elsewhere would replace the start entries compared below and remove the expected
  // message.
  fs::remove(FDesup::DefaultsFile());
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Load();
  trelm::AttachDesuperheaterForms(*main);
  messages->Messages.clear();
  main->mnuApplicationDesupRating.DoClick();
  // The click creates the window, so the test finds it by name among the loaded forms instead of
  // opening it through the fixture. Keeping it in the fixture's own pointer also keeps the
  // reference below valid.
  form = std::dynamic_pointer_cast<FDesup>(forms::FindLoadedForm("FDesup"));
  ASSERT_TRUE(form);
  FDesup& f = *form;
  // The message list was emptied just before the click, so exactly one entry means that building
  // the lists, the units and the dew temperature raised nothing further.
  ASSERT_EQ(messages->Messages.size(), 1u) << "only the missing defaults file is reported";
  // A search with rfind from position 0 can only match at the start, so this compares the
  // beginning of the message and leaves the text after it free.
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("The file " + FDesup::DefaultsFile() + " cannot be imported: it does not exist.", 0),
            0u)
      << messages->Messages[0].Prompt;

  EXPECT_EQ(f.cboConfiguration.Text(), "2");
  EXPECT_EQ(f.CfgCode, "2P");
  EXPECT_EQ(f.cboFlow.Text(), "Counter-current");
  EXPECT_EQ(f.cboRef.Text(), "R407C");
  EXPECT_EQ(f.cboBrine.Text(), "Water");
  EXPECT_EQ(f.cboCorr.Text(), "Customer setting");
  // -1 stands for no reference refrigerant. Item 3 of the corrections list asks for one and
  // replaces it, as the later tests show with 81.
  EXPECT_EQ(f.CorrectionIndex, -1);
  EXPECT_EQ(f.cboModel.Text(), "-- ALL --");
  EXPECT_TRUE(f.fraNozzle.Visible());
  EXPECT_TRUE(f.cboCorr.Visible());
  // The box indices used throughout: for the water side 0 is capacity, 1 concentration, 2 flow, 3
  // inlet, 4 outlet and 5 fouling; for the refrigerant side 0 is pressure, 1 dew temperature, 2
  // vapour inlet, 3 vapour outlet, 4 mass flow and 5 fouling. Capacity, water flow and vapour
  // outlet start empty, being left to the user or the balance.
  const std::vector<std::pair<forms::TextBox*, std::string>> shown = {
      {&f.txtBrine(3), "40.0"}, {&f.txtBrine(4), "45.0"}, {&f.txtBrine(5), "0.43"}, {&f.txtRef(2), "85.0"},
      {&f.txtRef(5), "0.00"},   {&f.txtBrine(0), ""},     {&f.txtBrine(2), ""},     {&f.txtRef(3), ""}};
  for (const auto& [box, text] : shown) EXPECT_EQ(box->Text(), text) << box->Name() << box->Index();
  // CalcValues keeps base SI units whatever the boxes show: the pressure in Pa, and the fouling in
  // m2K/W, so the 0.43 in the box is held as 0.43 x 1e-4 = 4.3e-5.
  EXPECT_FLOAT_EQ(f.CalcValues.Pin, 2.0e6f);
  EXPECT_FLOAT_EQ(f.CalcValues.FoulingInt, 4.3e-5f);
  EXPECT_EQ(f.LabRefUnit(0).Caption(), ProgramGlobals.UnitTable(kSI, trelm::UnitQuantity::Pressure).Label);
  EXPECT_EQ(f.LabBrineUnit(0).Caption(), "kW");
  EXPECT_EQ(f.LabRefUnit(1).Caption(), "°C");
  EXPECT_EQ(f.Caption(), "Desuperheater (TEST):  ALL  [2] -  Fluids:  R407C  /  Water ");

  // R407C at 2.0 MPa condenses from about 50 degC; more pressure, a higher dew point; R134a at the
  // same pressure is much warmer (its vapour pressure is lower).
  const double dew = Num(f.txtRef(1));
  EXPECT_NEAR(dew, 50, 3);
  // The box shows one decimal, so it may differ from the stored value by up to 0.05; the extra
  // 0.001 absorbs floating-point noise.
  EXPECT_NEAR(f.CalcValues.Tdew, dew, 0.051);
  // The pressure goes from 2.0 to 2.5 MPa. The factor is applied to whatever the box shows, so the
  // step does not depend on the pressure unit, and CStr writes the number in the current decimal
  // format.
  Type(f.txtRef(0), vb::CStr(Num(f.txtRef(0)) * 1.25));
  EXPECT_GT(Num(f.txtRef(1)), dew + 2);
  // The pressure box keeps its 2.5 MPa through the change of refrigerant. Only the fluid's
  // saturation line differs, and the new selection alone must renew the dew temperature.
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a"));
  EXPECT_GT(Num(f.txtRef(1)), dew + 10);
  // R448A's saturation line ends with its table at 72 degC (about 3 MPa), short of its estimated
  // critical point: the pressure box takes no more than the dew pressure there, and says so in words
  // as 4.4 MPa is typed; the dew temperature shown stays that of the pressure the box took.
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R448A"));
  ASSERT_GT(Num(f.txtRef(1)), dew);
  // Taken at 2.5 MPa, before the excessive pressure is entered, so it is the text that must still
  // stand after the refusal.
  const std::string r448aDew = f.txtRef(1).Text();
  messages->Messages.clear();
  // The box holds 1.25 times the start pressure, so dividing by 1.25 and multiplying by 2.2 gives
  // 2.2 x 2.0 = 4.4 MPa. The text is set and the handler called by hand so that its Cancel answer
  // can be read.
  f.txtRef(0).SetText(vb::CStr(Num(f.txtRef(0)) * 2.2 / 1.25));
  bool cancel = false;
  f.txtRef_Validate(0, cancel);
  EXPECT_TRUE(cancel);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("in the box \"Inlet vapor Pressure\" (the highest condensing pressure of "
                                              "R448A in the property data)"),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt.find("VORTAX"), std::string::npos) << messages->Messages[0].Prompt;
  EXPECT_EQ(f.txtRef(1).Text(), r448aDew) << "the dew temperature of the pressure the box took";
  messages->Messages.clear();
  f.txtRef(0).SetText("");
  f.txtRef_LostFocus(0);
  EXPECT_EQ(f.txtRef(1).Text(), "") << "no pressure, no dew temperature";
  // The capacity range of each series beside it, in kW.
  EXPECT_EQ(f.cboQRange.ListCount(), f.cboSeries.ListCount());
  // The series and range lists run in parallel: the index found in one is used directly in the
  // other, so both must be filled in the same order and to the same length.
  const vb::Integer dsr = trelm::FindExactItem(f.cboSeries, "DSR");
  ASSERT_GE(dsr, 0);
  EXPECT_EQ(f.cboQRange.List(dsr), "5-100 kW");
  // The first window has to be closed before the second click, otherwise the search by name below
  // could return it instead of the window that reads the defaults file.
  f.UnloadSilently();

  // The shipped defaults file: its duty (30 kW, vapour out at 60 degC, series DSR).
  fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / "d_default.dat", FDesup::DefaultsFile());
  messages->Messages.clear();
  main->mnuApplicationDesupRating.DoClick();
  form = std::dynamic_pointer_cast<FDesup>(forms::FindLoadedForm("FDesup"));
  ASSERT_TRUE(form);
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  EXPECT_EQ(form->cboSeries.Text(), "DSR");
  EXPECT_EQ(form->txtBrine(0).Text(), "30.0");
  EXPECT_EQ(form->txtRef(3).Text(), "60.0");
  EXPECT_NEAR(Num(form->txtRef(1)), dew, 0.051);
  EXPECT_EQ(form->txtRef(4).Text(), "") << "the mass flow is the balance's to find";
  main->UnloadSilently();
  // The main window is held in a static pointer that outlives the test, so it is released here and
  // the next test starts without it.
  trelm::FContainer::Instance().reset();
}

TEST_F(FDesupTest, CapacityRangesFollowTheUnitSystemsFormat) {
  FDesup& f = OpenWithoutDefaults();
  // The source ranges are texts in W. They are put in by hand so that the conversion can be
  // followed without depending on the product database.
  f.QRangeList = {"20000-40000 W", "5000-100000 W extra text"};
  struct Case {
    vb::Integer system;
    std::string first;
  };
  // 20000 W and 40000 W are 20 and 40 kW. In tons of 3517 W they are 5.69 and 11.37, shown with
  // one decimal as 5.7 and 11.4, so the number format changes with the unit as well as the value.
  for (const Case& c : {Case{kSI, "20-40 kW"}, Case{kUS, "5.7-11.4 tons"}}) {
    f.FillCapacityRanges(-1, c.system);
    ASSERT_EQ(f.cboQRange.ListCount(), 2);
    EXPECT_EQ(f.cboQRange.List(0), c.first);
  }
  f.FillCapacityRanges(-1, kSI);
  EXPECT_EQ(f.cboQRange.List(1), "5-100 kW") << "what follows a blank is not part of the range";
}

TEST_F(FDesupTest, EachMenuChoiceOpensAWindowWithItsOwnEntriesEngineAndCorrections) {
  fs::remove(FDesup::DefaultsFile());
  auto main = menutest::MainWindow(&trelm::AttachDesuperheaterForms);
  main->mnuApplicationDesupRating.DoClick();
  main->mnuApplicationDesupRating.DoClick();
  // The references below rely on the windows being listed in the order they were opened: the
  // second one carries the \":2\" in its title.
  const auto open = menutest::OpenWindows<FDesup>();
  ASSERT_EQ(open.size(), 2u) << "a second choice opens a second window";
  FDesup& a = *open[0];
  FDesup& b = *open[1];
  // Each window needs an engine object of its own; with a shared one, the inputs and results of
  // one calculation could reach the other window.
  EXPECT_NE(a.Engine.get(), b.Engine.get());
  EXPECT_EQ(b.WindowTitle(), b.Caption() + " :2");
  form = open[0];
  Type(a.txtBrine(3), "38");
  EXPECT_EQ(b.txtBrine(3).Text(), "40.0");
  // The reference refrigerant of the corrections belongs to the window that asked for it.
  messages->TextAnswers = {"81"};
  a.cboCorr.SetListIndex(3);
  EXPECT_EQ(a.CorrectionIndex, 81);
  EXPECT_EQ(b.CorrectionIndex, -1);
  // PrintResult is one global record for the whole program, filled by whichever window calls
  // SetPrintData last. The -1 in brackets shows that b prints its own reference and not the 81
  // entered in a.
  b.SetPrintData();
  EXPECT_EQ(ProgramGlobals.PrintResult.OptionsText, vb::CStr(b.cboCorr.ListIndex()) + "(-1)");
  // The unit switch reaches both windows.
  const vb::Integer us = menutest::ChooseUnitSystem(*main, "US");
  for (FDesup* f : {&a, &b})
    EXPECT_EQ(f->LabBrineUnit(3).Caption(), ProgramGlobals.UnitTable(us, trelm::UnitQuantity::Temperature).Label);
  // Each window must convert its own entry: 38 degC becomes 100.4 degF and 40 degC becomes 104
  // degF. The tolerance covers the rounding to one decimal.
  EXPECT_NEAR(Num(a.txtBrine(3)), 38 * 1.8 + 32, 0.06);
  EXPECT_NEAR(Num(b.txtBrine(3)), 40 * 1.8 + 32, 0.06);
  menutest::ExpectCloseAllClosesThem<FDesup>(*main);
  // The fixture still shares ownership of the first window, so the pointer is dropped before the
  // main window goes.
  form.reset();
  main->UnloadSilently();
}

// Enlarged or maximised, the window shows more of the result list; made small, the list keeps
// its designed size.
TEST_F(FDesupTest, TheResultListGrowsWithTheWindow) {
  auto& f = Open();
  formtest::ExpectResultListFollowsTheWindow(f);
}

TEST_F(FDesupTest, SelectionsCascadeAndEachChangeEmptiesTheResultAndTheBalancedBoxesOnly) {
  FDesup& f = OpenWithoutDefaults();
  // Configuration and fluid refill the tube materials, the tube material the series and ranges,
  // the series the models.
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  // Choosing a series refills the model list with the entry for all models in front. That is why
  // the tests pick the series first and the model after it.
  EXPECT_EQ(Items(f.cboModel).front(), "-- ALL --");
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR16-9"));
  EXPECT_EQ(f.Caption(), "Desuperheater (TEST): DSR16-9 [2] -  Fluids:  R407C  /  Water ");
  EXPECT_EQ(f.txtNConn.Text(), "1");
  EXPECT_EQ(f.txtDin.Text(), "43.1");
  // Changing the configuration refills the dependent lists, so the series and the model are chosen
  // again below before anything relies on them.
  f.cboConfiguration.SetListIndex(2);
  EXPECT_EQ(f.CfgCode, "4P");
  EXPECT_EQ(f.cboTubeMat.Text(), "CU");
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR16-9"));
  Type(f.txtDin, "50");
  // The click handler is called directly, with the series unchanged. It refills the model list, so
  // the selected model survives only because the handler looks its name up again.
  f.cboSeries_Click();
  EXPECT_EQ(f.cboModel.Text(), "DSR16-9") << "the previous model is kept when the series offers it";
  f.cboConfiguration.SetListIndex(1);
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  EXPECT_EQ(f.cboQRange.ListIndex(), f.cboSeries.ListIndex());

  // Two outlet connections: the box shows the bore of each.
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "UPDATE C_Models SET refout = 0.1, RefNozzleCfg = 2 WHERE Series = 'DSR' AND Model = 'DSR16-9';");
  // Moving to the entry for all models and back makes the form read the record again, which is how
  // the update just made reaches the nozzle boxes.
  f.cboModel.SetListIndex(0);
  EXPECT_EQ(f.txtDin.Text(), "");
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR16-9"));
  EXPECT_EQ(f.txtNConn.Text(), "2");
  // The record holds one bore of equal total area, 0.1 m. Two outlets share that area, so each has
  // 100 mm / sqrt(2) = 70.711 mm. The engine input test goes the opposite way, from 50 mm each to
  // about 70.7 mm.
  EXPECT_EQ(f.txtDout.Text(), "70.711");

  // A balance filled the flow and the vapour outlet; every change empties them, the result list and
  // nothing else.
  auto balanced = [&] {
    Type(f.txtBrine(0), "30");
    Type(f.txtRef(4), "0.9");
    f.Busy = true;
    ASSERT_TRUE(f.CalculateThermalBalance());
    f.Busy = false;
    ASSERT_NE(f.txtBrine(2).Text(), "");
    ASSERT_NE(f.txtRef(3).Text(), "");
    FakeResult();
  };
  struct Change {
    const char* name;
    std::function<void()> make;
  };
  // The last two entries only set the text and do not leave the box, so the emptying has to come
  // from the change of text itself and not from validation or loss of focus.
  const std::vector<Change> changes = {
      {"flow arrangement", [&] { f.cboFlow.SetListIndex(1); }},
      {"refrigerant", [&] { f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a")); }},
      {"model", [&] { f.cboModel.SetListIndex(0); }},
      {"corrections", [&] { f.cboCorr.SetListIndex(0); }},
      {"a typed inlet temperature", [&] { f.txtBrine(3).SetText("39"); }},
      {"a nozzle", [&] { f.txtDin.SetText("40"); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // One of the changes leaves R134a selected. Going back to R407C first lets each balance run on
    // the same refrigerant and makes the switch to R134a a real change.
    f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R407C"));
    balanced();
    c.make();
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
    EXPECT_FALSE(f.RatingDone);
    EXPECT_EQ(f.txtBrine(2).Text(), "") << "the balanced flow goes";
    EXPECT_EQ(f.txtRef(3).Text(), "") << "the balanced vapour outlet goes";
    EXPECT_EQ(f.txtBrine(0).Text(), "30") << "an entered value stays";
    EXPECT_EQ(f.txtRef(4).Text(), "0.9");
    // The three codes name what the balance had to find, and none of the values seen here is
    // negative, so a zero sum means that all three were cleared.
    EXPECT_EQ(f.JT + f.JB + f.JR, 0);
  }

  // Sea water: the marine series when offered, a fouling below 0.86 raised with the message.
  const vb::Integer sea = trelm::FindFluidByCode(ProgramGlobals.DesupBrines, trelm::kNoFluidCode);
  ASSERT_GE(sea, 0);
  Type(f.txtBrine(5), "0.5");
  messages->Messages.clear();
  f.cboBrine.SetListIndex(sea);
  // MJZ is expected only when the current configuration and material offer it, since the product
  // database decides which series are in the list.
  if (trelm::FindExactItem(f.cboSeries, "MJZ") >= 0) {
    EXPECT_EQ(f.cboSeries.Text(), "MJZ");
  }
  // The entered 0.5 lies below the sea water minimum of 0.86, so both the box and the stored value
  // move up: 0.86 x 1e-4 = 8.6e-5 m2K/W.
  EXPECT_EQ(f.txtBrine(5).Text(), "0.86");
  EXPECT_FLOAT_EQ(f.CalcValues.FoulingInt, 8.6e-5f);
  EXPECT_FALSE(messages->Messages.empty());
  // With no number in the fouling box the fluid change suggests nothing.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  f.txtBrine(5).SetText("");
  messages->Messages.clear();
  f.cboBrine.SetListIndex(sea);
  EXPECT_EQ(f.txtBrine(5).Text(), "");
}

TEST_F(FDesupTest, TheUserFluidOpensItsDialogPreloadedButNotDuringAnImport) {
  FDesup& f = OpenWithoutDefaults();
  std::vector<std::string> preloaded;
  // Stands in for the user at the dialog: it notes the name the dialog opened with, then enters a
  // fluid and marks it in use. The length of the list therefore counts how often the dialog was
  // shown, and other modal forms pass through untouched.
  forms::SetModalHook([&](forms::Form& shown) {
    auto* d = dynamic_cast<trelm::FOtherFluid*>(&shown);
    if (d == nullptr) return;
    preloaded.push_back(d->Name);
    d->Name = "Glycol, 30 %";
    d->Density = 1040;
    d->SpecificHeat = 3700;
    d->Conductivity = 0.45f;
    d->Viscosity = 0.003f;
    d->FreezingPoint = -15;
    d->InUse = 1;
  });
  const vb::Integer user = trelm::FindFluidByCode(ProgramGlobals.DesupBrines, trelm::kUserDefinedFluidCode);
  ASSERT_GE(user, 0);
  f.cboBrine.SetListIndex(user);
  ASSERT_EQ(preloaded.size(), 1u);
  EXPECT_TRUE(f.OtherFluid.InUse);
  EXPECT_NE(f.Caption().find("/  Glycol, 30 % "), std::string::npos) << f.Caption();
  // Leaving the user fluid takes it out of use. Its data may remain in the form, which is why the
  // next dialog must look at the InUse flag before preloading.
  f.cboBrine.SetListIndex(0);
  f.cboBrine.SetListIndex(user);
  ASSERT_EQ(preloaded.size(), 2u);
  EXPECT_EQ(preloaded[1], "") << "a fluid no longer in use is not preloaded";
  f.cboBrine.SetListIndex(0);
  // Selecting another fluid has just cleared the flag, so it is set by hand to reach the
  // preloading branch. Either nonzero value, this -1 or the 1 set by the dialog, counts as in use.
  f.OtherFluid.InUse = -1;
  f.cboBrine.SetListIndex(user);
  ASSERT_EQ(preloaded.size(), 3u);
  EXPECT_EQ(preloaded[2], "Glycol, 30 %") << "the fluid in use is preloaded";

  // The job file keeps it in seven more lines, a comma in its name; reading it opens no dialog.
  std::string path = (root / "jobs" / "user.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[14], "9999");
  EXPECT_EQ(lines[16], "Glycol, 30 %");
  // Taking the fluid out of use first gives the import something to restore; otherwise the checks
  // below would pass on values left in the form.
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  EXPECT_FALSE(f.OtherFluid.InUse);
  ASSERT_TRUE(f.ImportFromFile(path));
  EXPECT_EQ(preloaded.size(), 3u) << "no dialog while a file is read";
  EXPECT_TRUE(f.OtherFluid.InUse);
  EXPECT_EQ(f.OtherFluid.Name, "Glycol, 30 %");
  EXPECT_FLOAT_EQ(f.OtherFluid.FreezingPoint, -15);
  EXPECT_FALSE(f.Importing);

  // The balance sends the user fluid's code with its own density and specific heat.
  Type(f.txtBrine(0), "30");
  Type(f.txtRef(3), "60");
  f.Busy = true;
  ASSERT_TRUE(f.CalculateThermalBalance());
  f.Busy = false;
  // The water side is 40 to 45 degC from the start entries, so the expected flow is 30000 / (1040
  // x 3700 x 5) = 0.00156 m3/s. Water's own density and specific heat would give a value outside
  // the tolerance.
  EXPECT_NEAR(f.CalcValues.BrineFlow, 30000.0 / (1040.0 * 3700.0 * 5.0), 1e-7);
}

// The thermal balance of each admitted entry pattern, against the property component's own values.
TEST_F(FDesupTest, TheHeatBalanceFillsTheMissingBoxesAndClosesOnBothSides) {
  FDesup& f = OpenWithoutDefaults();
  // A second set of property objects, separate from the form's engine, so that the expected values
  // do not come from the state the form left in its own.
  st::EngineObjects direct;
  const st::VortaxObjects v = st::CreateVortaxObjects(fs::path(TRELM_PROGRAM_DIR));
  direct.oPhysPropCalculator = v.calculator;
  direct.oPhysPropSetting = v.setting;
  // The last argument picks the fluid: 1 for the refrigerant, 2 for the secondary fluid. The
  // liquid calls below pass NA as the pressure, while the vapour enthalpy is asked at the inlet
  // pressure.
  auto prop = [&](st::PhysPropCode code, double t, double p, double state, vb::Integer side) {
    return st::GetPhysProp(direct, code, t, p, state, side);
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> brine, ref;  // index, text (SI units)
    vb::Integer jt, jb, jr;
  };
  // The expected codes follow the empty boxes: jb and jr equal the index of the box left out on
  // their side, 0 when that side is complete. In the first case water box 4 and refrigerant box 3
  // are empty, giving 4 and 3. jt is 0 when the capacity is entered, 1 when it comes from the
  // water side and 2 when it comes from the refrigerant side.
  const std::vector<Case> cases = {
      {"capacity, flow and inlet; vapour inlet and mass flow", {{0, "30"}, {2, "5.2"}, {3, "40"}}, {{2, "85"}, {4, "0.9"}}, 0, 4, 3},
      {"capacity and both water temperatures; both vapour temperatures", {{0, "30"}, {3, "40"}, {4, "45"}}, {{2, "85"}, {3, "60"}}, 0, 2, 4},
      {"the water side complete; both vapour temperatures", {{2, "5.2"}, {3, "40"}, {4, "45"}}, {{2, "85"}, {3, "60"}}, 1, 0, 4},
      {"the water side complete; vapour outlet and mass flow", {{2, "5.2"}, {3, "40"}, {4, "45"}}, {{3, "60"}, {4, "1.2"}}, 1, 0, 2},
      {"the refrigerant side complete; water flow and outlet", {{2, "5.2"}, {4, "45"}}, {{2, "85"}, {3, "60"}, {4, "1.2"}}, 2, 3, 0},
      {"the refrigerant side complete; water inlet and outlet", {{3, "40"}, {4, "45"}}, {{2, "85"}, {3, "60"}, {4, "1.2"}}, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous balance filled all these boxes, and a filled box counts as an entry, so they
    // are emptied before each case. Pressure, dew temperature, concentration and fouling are not
    // unknowns of the balance and stay.
    for (vb::Integer i : {0, 2, 3, 4}) f.txtBrine(i).SetText("");
    for (vb::Integer i : {2, 3, 4}) f.txtRef(i).SetText("");
    for (const auto& [i, text] : c.brine) Type(f.txtBrine(i), text);
    for (const auto& [i, text] : c.ref) Type(f.txtRef(i), text);
    f.Busy = true;
    ASSERT_TRUE(f.CalculateThermalBalance()) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
    f.Busy = false;
    EXPECT_EQ(f.JT, c.jt);
    EXPECT_EQ(f.JB, c.jb);
    EXPECT_EQ(f.JR, c.jr);
    for (vb::Integer i : {0, 2, 3, 4}) EXPECT_NE(f.txtBrine(i).Text(), "") << "water box " << i;
    for (vb::Integer i : {2, 3, 4}) EXPECT_NE(f.txtRef(i).Text(), "") << "refrigerant box " << i;

    const trelm::DesupCalcValues& d = f.CalcValues;
    // The water properties are taken at the mean of inlet and outlet, 42.5 degC for 40 and 45, and
    // multiplied by the volume flow: m3/s x kg/m3 x J/(kg K) x K gives W.
    const double tm = (d.BrineTin + d.BrineTout) / 2.0;
    const double water = d.BrineFlow * prop(st::PhysPropCode::DensityLiq, tm, NA, st::kLiquidState, 2) *
                         prop(st::PhysPropCode::CpLiq, tm, NA, st::kLiquidState, 2) * (d.BrineTout - d.BrineTin);
    // Both enthalpies are taken at the inlet pressure, so the vapour side of this balance counts
    // no pressure drop.
    const double gas = d.VapourFlow * (prop(st::PhysPropCode::EnthalpyVap, d.VapourTin, d.Pin, st::kVapourState, 1) -
                                       prop(st::PhysPropCode::EnthalpyVap, d.VapourTout, d.Pin, st::kVapourState, 1));
    // Each side is compared with the capacity separately, to 0.5 percent or 150 W at 30 kW.
    // Comparing only the two sides with each other would miss an error they share.
    EXPECT_NEAR(water, d.Capacity, 0.005 * d.Capacity) << "the water takes the capacity";
    EXPECT_NEAR(gas, d.Capacity, 0.005 * d.Capacity) << "the vapour gives it up";
    EXPECT_GT(d.VapourTin, d.VapourTout);
    EXPECT_GT(d.BrineTout, d.BrineTin);
  }
}

TEST_F(FDesupTest, TheBalanceChecksGiveTheirMessagesAtTheirBounds) {
  FDesup& f = OpenWithoutDefaults();
  // The limit comes from the program's table of check values. It is asserted first because the
  // cases and the message text below are built on 3 K.
  const vb::Single approach = ProgramGlobals.DesupCheckValues.at(13);
  ASSERT_FLOAT_EQ(approach, 3);
  // In the order of the fields: capacity, water flow, water in, water out, inner fouling, vapour
  // in, vapour out, dew temperature, pressure, vapour flow, outer fouling. Vapour out at 48 and
  // water out at 45 put the approach exactly on the 3 K limit, which must pass.
  const trelm::DesupCalcValues good{30000, 0.0014f, 40, 45, 4.3e-5f, 85, 48, 50, 2e6f, 0.9f, 0};
  struct Case {
    const char* name;
    std::function<void(trelm::DesupCalcValues&)> change;
    std::string message;  // empty: passes
  };
  // Each change breaks one rule and leaves the others satisfied, so a single message is expected.
  // At the limit, 48 - 45 = 3.0 passes and 47.9 - 45 = 2.9 is refused, with the difference quoted
  // in the message.
  const std::vector<Case> cases = {
      {"the approach equal to check value 13", [](auto&) {}, ""},
      {"water out equal to water in", [](auto& v) { v.BrineTout = v.BrineTin; }, "Brine Tout is not above Tin: check the input data!"},
      {"water out below water in", [](auto& v) { v.BrineTout = v.BrineTin - 1; }, "Brine Tout is lower than Tin: check the input data!"},
      {"no water flow", [](auto& v) { v.BrineFlow = 0; }, "The brine flow rate must be higher than 0: check the input data!"},
      {"no capacity", [](auto& v) { v.Capacity = 0; }, "The required capacity must be higher than 0: check the input data!"},
      {"vapour out equal to vapour in", [](auto& v) { v.VapourTout = v.VapourTin; },
       "The refrigerant inlet temperature must be higher than the outlet temperature: check the input data!"},
      {"no vapour flow", [](auto& v) { v.VapourFlow = 0; }, "The refrigerant flow rate must be higher than 0: check the input data!"},
      {"the approach below check value 13", [](auto& v) { v.VapourTout = 47.9f; },
       "The difference between the outlet refrigerant temperature and the brine Tout (2.9) must be higher than 3.0 K: "
       "change the input data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from the full valid record, so that the change made by the case before does
    // not carry over.
    f.CalcValues = good;
    c.change(f.CalcValues);
    messages->Messages.clear();
    EXPECT_EQ(f.CheckBalanceInputData(), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(messages->Messages.empty());
    } else {
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt, c.message);
    }
  }
}

// An unexpected run-time error inside either routine stops the run: the message, then False.
TEST_F(FDesupTest, TheBalanceRoutinesAnswerFalseAfterARunTimeError) {
  FDesup& f = OpenWithoutDefaults();
  // With the start entries these two give an accepted pattern, so the balance gets as far as the
  // engine and does not stop at missing input.
  Type(f.txtBrine(0), "30");
  Type(f.txtRef(3), "60");
  f.Engine.reset();  // every engine call fails
  EXPECT_FALSE(f.CalculateThermalBalance());
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages.back().Prompt.find("ROUTINE: CalculateThermalBalance"), std::string::npos);
  f.CalcValues = {30000, 0.0014f, 40, 45, 4.3e-5f, 85, 60, 50, 2e6f, 0.9f, 0};
  // Five elements leave only the indices 0 to 4. The values set above are otherwise acceptable, so
  // the lookup of the limit is what fails.
  ProgramGlobals.DesupCheckValues.resize(5);  // no check value 13 to compare with
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckBalanceInputData());
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: CheckBalanceInputData"), std::string::npos);
}

TEST_F(FDesupTest, EntryBoxesKeepTheirRangesAndTheFoulingFollowsTheOutletTemperature) {
  FDesup& f = OpenWithoutDefaults();
  struct Case {
    forms::TextBox* box;
    std::string text;
    bool accepted;
  };
  // The values lie on and just beyond the bounds: capacity takes 5500 and refuses both 0 and
  // 5500.1, while fouling may be exactly 0. The dew temperature box refuses typed text because the
  // form fills it itself.
  const std::vector<Case> cases = {
      {&f.txtBrine(0), "0", false},      {&f.txtBrine(0), "0.001", true}, {&f.txtBrine(0), "5500", true},
      {&f.txtBrine(0), "5500.1", false}, {&f.txtBrine(5), "0", true},     {&f.txtBrine(5), "-0.01", false},
      {&f.txtBrine(3), "0", false},      {&f.txtBrine(3), "0.01", true},  {&f.txtBrine(4), "140.1", false},
      {&f.txtBrine(2), "0", false},      {&f.txtRef(4), "0", false},      {&f.txtRef(4), "100", true},
      {&f.txtRef(2), "150", true},       {&f.txtRef(2), "160", false},    {&f.txtRef(1), "any text", false},
      {&f.txtDin, "0", false},           {&f.txtDin, "1000", true},       {&f.txtNConn, "10", true},
      {&f.txtNConn, "11", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->Name() + " " + c.text);
    c.box->SetText(c.text);
    bool cancel = false;
    // The box decides which handler is called. Water and refrigerant boxes share the same index
    // numbers, so the address tells them apart; the nozzle boxes are dealt with first because
    // their index has no meaning in either array.
    if (c.box == &f.txtDin || c.box == &f.txtNConn) f.txtNozzle_Validate(*c.box, cancel);
    else if (c.box == &f.txtRef(c.box->Index())) f.txtRef_Validate(c.box->Index(), cancel);
    else f.txtBrine_Validate(c.box->Index(), cancel);
    EXPECT_EQ(!cancel, c.accepted);
    // Leaves a plain value behind, so that a refused text does not stay in the box while the next
    // case is tried.
    c.box->SetText(c.box == &f.txtBrine(5) ? "0.43" : "1");
  }
  // The concentration range follows the secondary fluid.
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.DesupBrines) {
    // Only a fluid with a concentration range can be tested. The user-defined one is passed over
    // because selecting it opens its dialog, and the break at the end stops after the first fluid
    // that suits.
    if (fluid.ConcMax <= 0 || fluid.FluidCode == trelm::kUserDefinedFluidCode) continue;
    SCOPED_TRACE(fluid.Name);
    f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, fluid.Name));
    // Both ends of the range belong to it: the maximum and the minimum are accepted, and one above
    // the maximum is refused.
    for (const auto& [value, accepted] : {std::pair{fluid.ConcMax, true}, std::pair{fluid.ConcMax + 1, false},
                                          std::pair{fluid.ConcMin, true}}) {
      f.txtBrine(1).SetText(vb::CStr(value));
      bool cancel = false;
      f.txtBrine_Validate(1, cancel);
      EXPECT_EQ(!cancel, accepted) << value << " " << fluid.ConcMin << "-" << fluid.ConcMax << " " << f.cboBrine.Text();
    }
    f.txtBrine(1).SetText("");
    break;
  }
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  f.txtBrine(5).SetText("0.43");
  // Setting the text alone is not leaving the box; the handler is called so that the stored
  // fouling also starts from 0.43 before the temperature steps.
  f.txtBrine_LostFocus(5);

  // Water leaving at 60 degC or more scales faster: 0.65 with the message; back below, 0.43 again.
  messages->Messages.clear();
  Type(f.txtBrine(4), "60");
  EXPECT_EQ(f.txtBrine(5).Text(), "0.65");
  EXPECT_FLOAT_EQ(f.CalcValues.FoulingInt, 6.5e-5f);
  EXPECT_EQ(messages->Messages.size(), 1u);
  messages->Messages.clear();
  Type(f.txtBrine(4), "59.9");
  EXPECT_EQ(f.txtBrine(5).Text(), "0.43");
  EXPECT_FLOAT_EQ(f.CalcValues.FoulingInt, 4.3e-5f);
  EXPECT_TRUE(messages->Messages.empty());
  f.txtBrine(5).SetText("");
  Type(f.txtBrine(4), "65");
  EXPECT_EQ(f.txtBrine(5).Text(), "") << "no fouling entered, nothing to compare";
  EXPECT_FLOAT_EQ(f.CalcValues.FoulingInt, 4.3e-5f) << "an emptied box keeps its value";
}

TEST_F(FDesupTest, EngineInputOfOneCatalogueModel) {
  FDesup& f = OpenWithoutDefaults();
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR16-9"));
  f.cboFlow.SetListIndex(1);
  // The values are written straight into the record without running a balance, so each number in
  // the expected list can be traced to one field.
  f.CalcValues = {30000, 0.0014f, 40, 45, 4.3e-5f, 85, 60, 50, 2e6f, 0.9f, 1e-5f};
  // Fills the engine's input array from one catalogue record and returns it. The record is always
  // that of DSR16-9, even when the form shows the entry for all models, so the later calls differ
  // only in how the form treats the nozzles.
  auto assign = [&] {
    db::Recordset rs;
    trelm::GetModelData_C(f.cboSeries.Text(), "DSR16-9", f.CfgCode, f.cboTubeMat.Text(), rs);
    com::Array<vb::Single> in(0, 110);
    // Marks every slot with a value the form would not send. A slot still at -7 afterwards was not
    // written, which is what the expected list demands of slots 9, 10, 16, 24, 25 and 27.
    for (auto& s : in.Elements()) s = -7;
    vb::Long err = 0;
    std::string text;
    f.AssignInputData(rs, in, err, text);
    EXPECT_EQ(err, 0) << text;
    return in;
  };
  Type(f.txtDin, "40");
  Type(f.txtDout, "50");
  f.txtNConn.SetText("2");
  const com::Array<vb::Single> in = assign();
  namespace s = pelna::CondRatingIn;
  namespace d = pelna::DesupRatingIn;
  // The boxes hold mm and the engine gets m, so the inlet of 40 arrives as 0.04. The slots of the
  // user fluid hold NA because water is selected, and item 1 of the flow list is sent as 0.
  const std::vector<std::pair<int, vb::Single>> expected = {
      {s::BrineCode, 46},      {s::BrineConc, NA},   {s::UserFluidCp, NA}, {s::UserFluidFreezing, NA},
      {s::RefCode, 1004},      {s::Q, 30000},        {s::wTi, 40},         {s::wTu, 45},
      {s::wMV, 0.0014f},       {s::FoulingInt, 4.3e-5f}, {d::rMFR, 0.9f},  {d::rTi, 85},
      {d::rTu, 60},            {d::rPin, 2e6f},      {s::FoulingExt, 1e-5f}, {s::FlowArrangement, 0},
      {s::FlagDPE, 1},         {s::FlagALFAE, 1},    {s::refin, 0.04f},    {d::ConvTol1, 0.01f},
      {d::ConvTol2, 0.01f},    {9, -7},              {10, -7},             {16, -7},
      {24, -7},                {25, -7},             {27, -7}};
  for (const auto& [slot, value] : expected) EXPECT_FLOAT_EQ(in(slot), value) << "slot " << slot;
  // The engine takes a single outlet bore, so two connections are combined by area: 50 mm x
  // sqrt(2) = 70.7 mm, or 0.0707 m.
  EXPECT_NEAR(in(s::refout), 0.0707, 1e-4) << "two outlets of 50 mm as one bore";
  EXPECT_GT(in(s::FlagDPI), -7);
  EXPECT_GT(in(s::NPASSES), 0) << "the geometry of the record";
  // "-- ALL --" and outside R&D mode the record's own nozzles stay.
  db::Recordset rs;
  trelm::GetModelData_C("DSR", "DSR16-9", f.CfgCode, f.cboTubeMat.Text(), rs);
  const vb::Single recordOut = rs.Field("refout").ToSingle();
  // Typed nozzles count only in R&D mode with one model selected. Each condition is removed in
  // turn while the other holds, so neither can hide behind the other.
  ProgramGlobals.RDVersion = false;
  EXPECT_FLOAT_EQ(assign()(s::refout), recordOut);
  ProgramGlobals.RDVersion = true;
  f.cboModel.SetListIndex(0);
  EXPECT_FLOAT_EQ(assign()(s::refout), recordOut);
}

TEST_F(FDesupTest, PrintContextAndTheMessagesTheUserSees) {
  FDesup& f = OpenWithoutDefaults();
  f.Results(0).Model = "DSR16-9";
  // The answers are used in order: the empty one and the text are rejected and lead to a new
  // prompt, and 81 ends the loop, which makes three prompts in all.
  messages->TextAnswers = {"", "abc", "81"};
  f.cboCorr.SetListIndex(3);
  EXPECT_EQ(messages->Inputs.size(), 3u) << "an empty or wrong answer asks again";
  EXPECT_EQ(f.labCorr.Caption(), "81");
  // Set again because a change of corrections empties the result, and the print data take their
  // model from this row.
  f.Results(0).Model = "DSR16-9";
  f.SetPrintData();
  const trelm::ModelResult& p = ProgramGlobals.PrintResult;
  EXPECT_EQ(p.Model, "DSR16-9");
  // The text joins the index in the corrections list with the reference refrigerant in brackets.
  // Choosing item 0 further down must also reset the reference, hence 0(-1).
  EXPECT_EQ(p.OptionsText, "3(81)");
  EXPECT_EQ(p.AppCode, 4);
  EXPECT_EQ(p.Refrigerant, "R407C");
  EXPECT_EQ(p.Brine, "Water");
  EXPECT_EQ(p.TubeMaterial, f.cboTubeMat.Text());
  f.cboCorr.SetListIndex(0);
  f.SetPrintData();
  EXPECT_EQ(ProgramGlobals.PrintResult.OptionsText, "0(-1)");

  ProgramGlobals.DesuperheaterWarnings = {"W0035", "W0040"};
  struct Case {
    bool rd;
    vb::Integer level;
    std::string message;
    bool shown;
  };
  // A level above 0 is shown whatever the code, and level 0 is not shown. At level -1 the code at
  // the start of the message decides: W0040 is on the warnings list and appears, whereas W0999 is
  // not on it and appears only in R&D mode.
  for (const Case& c : {Case{false, -1, "W0040: brine outlet iterated", true}, Case{false, 0, "W0999: info", false},
                        Case{false, 1, "W0999: info", true}, Case{false, 2, "anything", true},
                        Case{true, -1, "W0999: info", true}, Case{false, 0, "w0040 lower case", false}}) {
    ProgramGlobals.RDVersion = c.rd;
    trelm::ModelResult r;
    r.ErrLevel = c.level;
    EXPECT_EQ(f.IsMessageShown(c.message, r), c.shown) << c.rd << " " << c.level << " " << c.message;
  }
  // The last case of the loop left R&D mode off, which this check needs: in that mode the message
  // would be shown without consulting the list.
  ProgramGlobals.DesuperheaterWarnings.clear();
  trelm::ModelResult clean;
  clean.ErrLevel = -1;
  EXPECT_FALSE(f.IsMessageShown("W0040", clean)) << "an empty warning list shows nothing";
}

TEST_F(FDesupTest, JobFilesRoundTripInBothUnitSystemsAndWithADecimalComma) {
  FDesup& f = OpenWithoutDefaults();
  f.cboConfiguration.SetListIndex(2);
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR16-9"));
  f.cboFlow.SetListIndex(1);
  Type(f.txtBrine(0), "25");
  Type(f.txtBrine(3), "33.5");
  Type(f.txtBrine(5), "0.5");
  // Takes the pressure from 2.0 to 1.8 MPa in whatever unit the box uses; the file must then hold
  // 1800000.
  Type(f.txtRef(0), vb::CStr(Num(f.txtRef(0)) * 0.9));
  Type(f.txtRef(3), "55");
  Type(f.txtRef(5), "0.2");
  Type(f.txtDin, "40.5");
  const trelm::DesupCalcValues before = f.CalcValues;
  // Collects everything the file has to restore: the boxes of both sides, the selections, then the
  // nozzle boxes. The order matters, as the outlet bore is picked out further down as the last
  // text but one.
  auto texts = [&] {
    std::vector<std::string> t;
    for (const auto* arr : {&f.txtBrine, &f.txtRef})
      for (const forms::TextBox* b : arr->Elements()) t.push_back(b->Text());
    for (const auto* c : {&f.cboConfiguration, &f.cboFlow, &f.cboTubeMat, &f.cboSeries, &f.cboModel, &f.cboBrine,
                          &f.cboRef, &f.cboCorr})
      t.push_back(c->Text());
    for (const auto* b : {&f.txtDin, &f.txtDout, &f.txtNConn}) t.push_back(b->Text());
    return t;
  };
  std::string path = (root / "jobs" / "duty.cal").string();
  // Every box in its display format, as a file read back shows it.
  ASSERT_TRUE(f.Export2File(path));
  ASSERT_TRUE(f.ImportFromFile(path));
  const auto shownSI = texts();
  for (const char separator : {',', '.'}) {
    SCOPED_TRACE(separator);
    // The conversion routines and the program each keep a separator, so all three settings must
    // change together for the boxes to be written and read the same way.
    vb::SetDecimalSeparator(separator);
    ProgramGlobals.DecimalSeparator = std::string(1, separator);
    ProgramGlobals.OtherSeparator = separator == '.' ? "," : ".";
    // The boxes in this locale's form, as a session that starts in it shows them.
    vb::Integer calc = -1, si = kSI;
    f.UpdateUnits(calc, si);
    f.txtDin.SetText(vb::CStr(40.5f));
    // The outlet bore is taken from the SI texts with its separator exchanged, so the box reads as
    // a number in the current locale.
    f.txtDout.SetText(trelm::ReplaceAll(shownSI[shownSI.size() - 2], ".", std::string(1, separator)));
    ASSERT_TRUE(f.Export2File(path));
    // The file does not follow the locale or the display units: both passes expect the same lines,
    // with a point as separator. The 25 kW entry is stored as 25000 W, and the fouling of 0.5 as
    // 5E-05.
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[1], "Desup");
    EXPECT_EQ(lines[3], " 2 ");
    EXPECT_EQ(lines[8], "25000");
    EXPECT_EQ(lines[10], "") << "an empty flow box gives an empty line";
    EXPECT_EQ(lines[13], "5E-05") << "the fouling in m2K/W";
    EXPECT_EQ(lines[16], "1800000") << "the pressure in Pa";
    EXPECT_EQ(lines[23], "40.5");
    // Scramble the form, then read the file back.
    f.cboConfiguration.SetListIndex(0);
    // Changes selections and entries so that an import that skipped them would show. The capacity
    // is emptied to see that a missing value is filled in again.
    f.cboRef.SetListIndex(0);
    Type(f.txtBrine(3), "30");
    f.txtBrine(0).SetText("");
    ASSERT_TRUE(f.ImportFromFile(path)) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
    EXPECT_FLOAT_EQ(f.CalcValues.BrineTin, before.BrineTin);
    EXPECT_FLOAT_EQ(f.CalcValues.Pin, before.Pin);
    EXPECT_FLOAT_EQ(f.CalcValues.FoulingExt, before.FoulingExt);
    auto expected = shownSI;
    for (auto& t : expected) t = trelm::ReplaceAll(t, ".", std::string(1, separator));
    EXPECT_EQ(texts(), expected);
  }
  // The separators are shared by the whole process, so the point is restored before the unit
  // system test and for the tests that follow.
  vb::SetDecimalSeparator('.');
  ProgramGlobals.DecimalSeparator = ".";
  ProgramGlobals.OtherSeparator = ",";
  // Read under the US system: the same values in degF; written under it, the same file.
  ProgramGlobals.ActiveUnitSystem = kUS;
  ASSERT_TRUE(f.ImportFromFile(path));
  // The file holds 33.5 degC, shown as 33.5 x 1.8 + 32 = 92.3 degF. The exported lines are then
  // compared in full, so going through the US display must not change a single stored digit.
  EXPECT_EQ(f.txtBrine(3).Text(), "92.3");
  EXPECT_FLOAT_EQ(f.CalcValues.BrineTin, before.BrineTin);
  std::string us = (root / "jobs" / "us.cal").string();
  ASSERT_TRUE(f.Export2File(us));
  EXPECT_EQ(Lines(us), Lines(path));
}

TEST_F(FDesupTest, JobFilesOfAnotherFormVersionOrSeriesAreRefusedAndAFailedWriteLeavesTheOldFile) {
  FDesup& f = OpenWithoutDefaults();
  std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  const auto choice = [](const auto&... args) { return formtest::ChoiceDamageText("bad.cal", args...); };
  struct Case {
    int line;
    std::string text;
    std::string message;
  };
  // An entry that differs from the file's, kept by every file refused.
  Type(f.txtBrine(3), "37");
  const std::string typed = f.txtBrine(3).Text();
  for (const Case& c : {Case{1, "CondOut", "The imported file is not compatible with the current application!"},
                        Case{0, "TRELM/2.9.0/2020", "The imported file is not compatible with the current program version!"},
                        Case{6, "NOSUCH", "The series NOSUCH is not available to calculate. Importing data is not possible!"},
                        Case{15, "12345", "The refrigerant 12345 is not available to calculate. Importing data is not possible!"},
                        Case{16, "abc", "The file bad.cal cannot be imported: line 17 should hold a number or nothing, but it holds \"abc\"."},
                        // A number that names no item of its list.
                        Case{3, "57", choice(4, "a configuration", f.cboConfiguration, "57")},
                        Case{4, "-1", choice(5, "a flow arrangement", f.cboFlow, "-1")},
                        Case{22, "57", choice(23, "a correction", f.cboCorr, "57")}}) {
    SCOPED_TRACE(c.text);
    // Each case damages a fresh copy of the good file in one line only, so the message can be tied
    // to that line.
    auto lines = good;
    lines[static_cast<size_t>(c.line)] = c.text;
    const fs::path bad = root / "jobs" / "bad.cal";
    WriteLines(bad, lines);
    messages->Messages.clear();
    std::string file = bad.string();
    EXPECT_FALSE(f.ImportFromFile(file));
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.message, 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_FALSE(f.Importing);
    EXPECT_EQ(f.txtBrine(3).Text(), typed) << "the entries stay as they were";
  }
  auto lower = good;
  lower[1] = "desup";
  WriteLines(path, lower);
  EXPECT_TRUE(f.ImportFromFile(path)) << "the tag's letter case does not count";

  // Set as default: the next load reads it; a default that cannot be written says so and keeps the old.
  Type(f.txtBrine(3), "38");
  messages->Messages.clear();
  f.cmdDefault.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Default values have been set for the Desuperheater (CE code): every new Desuperheater window opens on "
            "them from now on.\r\nFile: " + FDesup::DefaultsFile());
  const auto defaults = Lines(FDesup::DefaultsFile());
  f.UnloadSilently();
  // From here on the test uses the pointer, because the reference above belongs to the window that
  // has just been closed.
  form = FDesup::ShowNew();
  EXPECT_EQ(form->txtBrine(3).Text(), "38.0");
  // With no refrigerant to write the export fails, giving one message from the export and one from
  // the button.
  form->cboRef.Clear();  // nothing to write as the refrigerant
  messages->Messages.clear();
  form->cmdDefault.DoClick();
  ASSERT_EQ(messages->Messages.size(), 2u);
  EXPECT_NE(messages->Messages[0].Prompt.find("has not been written."), std::string::npos);
  EXPECT_EQ(messages->Messages[1].Prompt, "Default values have not been set!");
  // A failed write must cost the user nothing: the earlier defaults are intact line for line, and
  // no unfinished file with the .new suffix stays beside them.
  EXPECT_EQ(Lines(FDesup::DefaultsFile()), defaults);
  EXPECT_FALSE(fs::exists(FDesup::DefaultsFile() + ".new"));

  // The file dialog: cancelled, nothing happens; an import leaves the dialog's folder as it was.
  forms::SetModalHook([&](forms::Form&) { trelm::SaveOpenParams.SelectedFile.clear(); });
  const std::string folder = form->LastFolder;
  messages->Messages.clear();
  form->cmdExport.DoClick();
  form->cmdImport.DoClick();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(form->LastFolder, folder);
}

// Every line of an exported job file cut, emptied or replaced by a bad value: a refused import leaves
// the whole form as it was and its one message names the line. The form differs from the file in
// its selections and entries, as a user's form does when an old job is read.
TEST_F(FDesupTest, ARefusedImportChangesNothingAndNamesTheLine) {
  FDesup& f = OpenWithoutDefaults();
  // A definite model is chosen before the export, where there is one, so the file names a model
  // that can be damaged. After the export the form moves to other choices, so that any value taken
  // over from the file can be seen.
  if (f.cboModel.ListCount() > 1) f.cboModel.SetListIndex(1);
  std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  f.cboConfiguration.SetListIndex(f.cboConfiguration.ListCount() - 1);
  if (f.cboFlow.ListCount() > 1) f.cboFlow.SetListIndex(1);
  if (f.cboModel.ListCount() > 1) f.cboModel.SetListIndex(f.cboModel.ListCount() - 1);
  Type(f.txtBrine(3), "37");
  messages->Messages.clear();
  // Adds what the controls do not show to the comparison: the stored values, the last folder and
  // the user fluid's name. The record is read as a row of Singles so that no field is forgotten,
  // which holds only as long as it contains nothing but Singles.
  const auto values = [&f] {
    std::vector<std::string> v;
    const auto* fields = reinterpret_cast<const vb::Single*>(&f.CalcValues);
    for (size_t i = 0; i < sizeof f.CalcValues / sizeof(vb::Single); ++i) v.push_back(vb::CStr(fields[i]));
    v.push_back(f.LastFolder + " " + f.OtherFluid.Name);
    return v;
  };
  const auto refused = formtest::ExpectRefusedImportsChangeNothing(
      f, good, root / "jobs" / "bad.cal", *messages.presenter,
      [&f](const std::string& file) {
        std::string p = file;
        return f.ImportFromFile(p);
      },
      values);
  for (const char* c : {"line 8 replaced by NOSUCH", "line 6 replaced by NOSUCH", "line 3 replaced by 40000",
                        "line 26 replaced by 40000", "line 24 replaced by 1e30", "line 12 replaced by 1e30"})
    EXPECT_EQ(refused.count(c), 1u) << c;
}

TEST_F(FDesupTest, SwitchingTheUnitSystemAndBackGivesTheSameTexts) {
  fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / "d_default.dat", FDesup::DefaultsFile(),
                fs::copy_options::overwrite_existing);
  FDesup& f = Open();
  auto texts = [&] {
    std::vector<std::string> t;
    for (const auto* arr : {&f.txtBrine, &f.txtRef})
      for (const forms::TextBox* b : arr->Elements()) t.push_back(b->Text());
    for (const auto* arr : {&f.LabBrineUnit, &f.LabRefUnit})
      for (const forms::Label* l : arr->Elements()) t.push_back(l->Caption());
    for (vb::Integer i = 0; i < f.cboQRange.ListCount(); ++i) t.push_back(f.cboQRange.List(i));
    return t;
  };
  const auto si = texts();
  const trelm::DesupCalcValues values = f.CalcValues;
  vb::Integer from = kSI, to = kUS;
  // Called by name with both systems as arguments, so the routine must keep this name and
  // parameter order; the compiler does not check it.
  com::Call(*form, "UpdateUnits", from, to);  // as the main window's broadcast calls it
  ProgramGlobals.ActiveUnitSystem = kUS;
  // 40 degC gives 104.0 and 85 degC gives 185.0 degF, the entries of the defaults file.
  EXPECT_EQ(f.txtBrine(3).Text(), "104.0");
  EXPECT_EQ(f.txtRef(2).Text(), "185.0");
  EXPECT_EQ(f.LabBrineUnit(0).Caption(), "tons");
  EXPECT_EQ(f.txtBrine(2).Text(), "") << "an empty box stays empty";
  EXPECT_NE(texts(), si);
  // Compared byte for byte: a unit switch may only rewrite the texts. If it converted the
  // displayed numbers back into the record, rounding to one decimal would creep into the stored
  // values.
  EXPECT_EQ(std::memcmp(&values, &f.CalcValues, sizeof values), 0) << "the values do not move";
  to = kSI;
  f.UpdateUnits(from, to);
  ProgramGlobals.ActiveUnitSystem = kSI;
  EXPECT_EQ(texts(), si);
  EXPECT_FALSE(f.UpdatingUnits);
}

// The form with the list of the models its duty selects, saved as a picture when
// TRELM_FDESUP_SCREENSHOT names a file; TRELM_FDESUP_US shows it in US units on the ASME products,
// TRELM_FDESUP_STANDARD outside R&D mode.
TEST_F(FDesupTest, Screenshot) {
  const char* file = std::getenv("TRELM_FDESUP_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FDESUP_SCREENSHOT not set";
  if (std::getenv("TRELM_FDESUP_US")) {
    // Products version, database and unit system are all set before the form opens, because it
    // fills its lists and unit labels from them as it loads.
    ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
    ASSERT_TRUE(trelm::ChangeDatabaseConnection(trelm::ProductDatabasePath(trelm::kProductsVersionASME)));
    ProgramGlobals.ActiveUnitSystem = kUS;
  }
  if (std::getenv("TRELM_FDESUP_STANDARD")) ProgramGlobals.RDVersion = false;
  FDesup& f = Open();
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  EXPECT_GT(f.lstResult.ItemCount(), 0);
  // Lets the event loop run for 300 ms so that the window is laid out and painted with its result
  // list before the picture is taken.
  forms::ProcessEventsFor(300);
  ASSERT_TRUE(f.Body()->window()->grab().save(QString::fromUtf8(file)));
}

}  // namespace
