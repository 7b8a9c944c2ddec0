// The evaporator and heat-pump form on the assembled program folder: the real evaporator engine, its
// property data and the product database; driven through its controls as a user drives it.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FContainer.h"
#include "FEvap.h"
#include "FEvapTestSupport.h"
#include "MenuWindowsSupport.h"
#include "RatingFormSupport.h"
#include "ProgramSessionSupport.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mVortax.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mRunLog.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/format.h"

namespace {

using namespace evaptest;

// ---- Load ----------------------------------------------------------------------------------------

TEST_F(FEvapTest, EachMenuChoiceOpensAWindowWithItsOwnEntriesApplicationAndEngine) {
  // The attach function goes into the helper that builds the main window, so the rating entry of
  // its menu opens evaporator forms. Two clicks give two windows, and the test then changes one
  // and reads the other: anything the two shared would show up in the window left alone.
  auto main = menutest::MainWindow(&trelm::AttachEvaporatorForms);
  main->mnuApplicationEvapRating.DoClick();
  main->mnuApplicationEvapRating.DoClick();
  const auto open = menutest::OpenWindows<FEvap>();
  ASSERT_EQ(open.size(), 2u) << "a second choice opens a second window";
  FEvap& a = *open[0];
  FEvap& b = *open[1];
  // Compares the engine pointers, not their contents. Both windows start with the same duty, so
  // equal contents would say nothing about whether one engine serves both.
  EXPECT_NE(a.Engine.get(), b.Engine.get());
  EXPECT_EQ(a.WindowTitle(), a.Caption());
  // The number of the second window goes into the window title alone; Caption() stays without it.
  // Code that compares or builds captions therefore need not strip a suffix.
  EXPECT_EQ(b.WindowTitle(), b.Caption() + " :2");
  // These windows come from the menu and not from Open(), so the fixture's form member is set by
  // hand. It holds a reference to the first window, which is why it is reset below before the main
  // window is unloaded.
  form = open[0];
  ASSERT_TRUE(Type(a.txtBrine(3), "14"));
  a.cboApp.SetListIndex(1);
  EXPECT_FALSE(a.IsEvaporator);
  EXPECT_TRUE(b.IsEvaporator) << "the other window keeps its application";
  EXPECT_EQ(b.labRef(0).Caption(), "Tcond. (bubble)");
  EXPECT_EQ(b.txtBrine(3).Text(), "12.0");
  // The value array has no slot for the concentration box, so from box 2 on the value index is one
  // less than the box index: box 3, the inlet temperature, is BrineValues(2), and box 5, the
  // fouling, is BrineValues(4). The refrigerant and oil arrays use the box index itself.
  EXPECT_FLOAT_EQ(b.BrineValues(2), 12);
  // The unit switch reaches both windows, each converting its own values.
  const vb::Integer us = menutest::ChooseUnitSystem(*main, "US");
  for (FEvap* f : {&a, &b})
    EXPECT_EQ(f->LabBrineUnit(3).Caption(), ProgramGlobals.UnitTable(us, trelm::UnitQuantity::Temperature).Label);
  // Window b still holds its own 12 degC, so it shows 12 * 1.8 + 32 = 53.6. Had it taken over the
  // 14 typed into window a, the box would read 57.2.
  EXPECT_EQ(b.txtBrine(3).Text(), "53.6");
  menutest::ExpectCloseAllClosesThem<FEvap>(*main);
  form.reset();
  main->UnloadSilently();
}

// Opens the form through the menu in normal and in R&D mode and checks its whole start state:
// lists, selections, boxes, units, the temperatures the engine computed, and which controls show.
// Start values or shipped defaults that change on purpose have to be changed here as well.
TEST_F(FEvapTest, OpensFromTheMenuOnTheThirdSeriesWithTheEnginesTemperatures) {
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    // The mode is set before the main window and the form are made, so the form loads in it. The
    // visibility checks further down compare with this same flag.
    ProgramGlobals.RDVersion = rd;
    // Each pass makes a main window of its own and puts it into the shared instance before loading
    // it. The end of the pass empties the instance again, so the second mode does not meet a
    // container that has already been unloaded.
    auto main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachEvaporatorForms(*main);
    messages->Messages.clear();
    main->mnuApplicationEvapRating.DoClick();
    form = std::dynamic_pointer_cast<FEvap>(forms::FindLoadedForm("FEvap"));
    ASSERT_TRUE(form);
    FEvap& f = *form;
    // Opening on the shipped files must be silent. Each message is reported with its text, so a
    // failure here names the file or list that could not be read instead of giving just a count.
    for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;

    EXPECT_EQ(Items(f.cboApp), (std::vector<std::string>{"Evaporator", "Condenser (Heat Pump)"}));
    EXPECT_EQ(f.cboApp.ListIndex(), 0);
    EXPECT_TRUE(f.IsEvaporator);
    // Index 2 is the third series of the catalogue. It needs at least three series in the list;
    // the test after this one covers a shorter catalogue.
    EXPECT_EQ(f.cboSeries.ListIndex(), 2);
    EXPECT_EQ(f.cboSeries.Text(), "FENWAX3");
    EXPECT_EQ(f.cboRef.Text(), "R407C");
    EXPECT_EQ(f.cboBrine.Text(), "Water");
    EXPECT_EQ(f.cboCorr.Text(), "Customer setting");
    EXPECT_EQ(f.cboNC.Text(), "1");
    EXPECT_EQ(f.cboFlow.Text(), "Counter-current");
    EXPECT_EQ(f.cboDPModel.Text(), "-");
    EXPECT_EQ(f.cboNPref.Text(), "-");
    EXPECT_EQ(f.cboModel.List(0), "-- ALL --");
    EXPECT_GT(f.cboModel.ListCount(), 1);
    // The box is ticked although it is hidden in both modes. Its state still counts in a run: the
    // engine input test further down finds FindTdew equal to 1 without having touched it.
    EXPECT_EQ(f.chkResult.Value(), forms::CheckBox::Checked);
    EXPECT_FALSE(f.chkResult.Visible());
    EXPECT_FALSE(f.chkPoly.Visible());
    // -1 means that no reference refrigerant is chosen. The code is asked for when the general
    // correction is selected and goes back to -1 when another correction is chosen.
    EXPECT_EQ(f.GenCorrRefCode, -1);
    EXPECT_FLOAT_EQ(f.MarginMin, -1);
    EXPECT_FLOAT_EQ(f.MarginMax, 50);
    EXPECT_EQ(f.iSideR, 2);
    EXPECT_EQ(f.iSideB, 1);
    EXPECT_FALSE(f.Loading);

    // The start values in the SI system, with their formats: the built-in ones, and the capacity of
    // the shipped defaults file read last.
    EXPECT_EQ(f.txtBrine(3).Text(), "12.0");
    EXPECT_EQ(f.txtBrine(4).Text(), "7.0");
    EXPECT_EQ(f.txtBrine(5).Text(), "0.43");
    EXPECT_EQ(f.txtBrine(0).Text(), "100.0");
    // Box 2, option button 2 and the locked state belong together: the marked option names the
    // value to compute, and its box takes no typing. Here the flow rate is computed from the
    // capacity and the two temperatures, so the box is empty until a balance has run.
    EXPECT_EQ(f.txtBrine(2).Text(), "") << "the flow rate is the value to compute";
    EXPECT_TRUE(f.optBrine(2).Value());
    EXPECT_FALSE(f.txtBrine(2).Enabled());
    EXPECT_EQ(f.txtRef(0).Text(), "45.3");
    EXPECT_EQ(f.txtRef(1).Text(), "3.0");
    EXPECT_EQ(f.txtRef(2).Text(), "2.7");
    EXPECT_EQ(f.txtRef(5).Text(), "5.0");
    EXPECT_EQ(f.txtRef(6).Text(), "0.00");
    EXPECT_EQ(f.LabBrineUnit(3).Caption(), "°C");
    EXPECT_EQ(f.LabRefUnit(1).Caption(), "K");
    EXPECT_EQ(f.labRef(0).Caption(), "Tcond. (bubble)");
    // Start of evaporation and mean temperature from the engine: R407C enters the evaporator as a
    // wet vapour below its dew temperature.
    const double tstart = f.RefValues(3), tmean = f.RefValues(4);
    // The dew box shows 2.7, so the start of evaporation has to lie below 2.75 and, with 8 K
    // allowed for the glide, above 2.75 - 8 = -5.25. The bounds are wide on purpose: they test the
    // physics and not one digit of the property data.
    EXPECT_LT(tstart, 2.75);
    EXPECT_GT(tstart, 2.75 - 8.0);
    // The engine takes the dew temperature the box shows.
    EXPECT_NEAR(tmean, (tstart + Num(f.txtRef(2))) / 2, 1e-4);
    // The two computed boxes must show the stored values in the one-decimal format. Comparing with
    // the formatted value, and not with a fixed text, keeps the check valid when the property data
    // shift slightly.
    EXPECT_EQ(f.txtRef(3).Text(), trelm::FormatForDisplay(f.RefValues(3), "0.0"));
    EXPECT_EQ(f.txtRef(4).Text(), trelm::FormatForDisplay(f.RefValues(4), "0.0"));
    EXPECT_NE(f.Caption().find("Evaporator: FENWAX3"), std::string::npos) << f.Caption();

    // R&D-only controls.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &f.cboNPref, &f.labNPref, &f.lstICorr, &f.cboDPModel, &f.labDPModel, &f.cboFlow, &f.labFlow, &f.cboCorr,
             &f.labRef(6), &f.txtRef(6), &f.LabRefUnit(6), &f.cmdSave, &f.Frame3})
      EXPECT_EQ(c->Visible(), rd) << c->Name();
    // The heat-pump button is left out of the list above because it shows in both modes while the
    // evaporator is chosen. The application switch hides it, as the next section tests.
    EXPECT_TRUE(f.cmdHP.Visible());
    // The values of hidden boxes still go into a run.
    EXPECT_FLOAT_EQ(f.OilValues(1), 0.001f);

    // The log is closed before it is read, so that the lines written during the load are in the
    // file when Lines opens it. It is opened again before the form unloads, so that the program
    // has its log for the rest of the pass.
    trelm::OpenCloseLogFile("close");
    const auto log = Lines(root / "errlog.csv");
    EXPECT_NE(std::find(log.begin(), log.end(), "FEvap_Load,PhysProp path Set: " + trelm::GetFluidDataFolder()),
              log.end());
    trelm::OpenCloseLogFile("open");
    // The order matters: the form is unloaded and its last reference here dropped before the main
    // window goes, and the shared instance is emptied at the end. The next pass then finds no
    // loaded FEvap left over when it looks the form up by name.
    form->UnloadSilently();
    form.reset();
    main->UnloadSilently();
    trelm::FContainer::Instance().reset();
  }
}

// The form normally opens on the item at index 2, which a list of one item does not have. The
// start must then fall back to the first series and still reach a valid refrigerant without a
// run-time error.
TEST_F(FEvapTest, ACatalogueOfFewerThanThreeSeriesOpensOnItsFirst) {
  // The rows are deleted before Open(), because the form fills its series list from the database
  // while it loads. What remains is the series with sort order 1, the VQ checked below.
  db::ExecuteScript(*ProgramGlobals.DbConnection, "DELETE FROM E_SERIES WHERE SortOrder > 1;");
  FEvap& f = Open();
  ASSERT_EQ(f.cboSeries.ListCount(), 1);
  EXPECT_EQ(f.cboSeries.Text(), "VQ");
  EXPECT_EQ(f.cboRef.Text(), "R407C");
  // Other notices may appear with so small a catalogue, so the test does not ask for silence. It
  // looks for the word Error, with which the form's run-time error messages begin.
  for (const std::string& p : Prompts()) EXPECT_EQ(p.find("Error"), std::string::npos) << p;
}

// ---- Application switch and cascades ---------------------------------------------------------------

TEST_F(FEvapTest, TheApplicationSwitchSetsCaptionsColoursRowsAndExclusions) {
  // One row for each application in each mode. The colours swap sides with the application: the
  // evaporator cools the secondary fluid and heats the refrigerant, the heat pump does the
  // reverse. An empty caption marks a row that the heat pump does not use.
  struct Case {
    vb::Integer app;
    bool rd;
    vb::Long brineCombo, refCombo, brineLabels, refLabels;
    const char* captions[6];
    bool rowsOneAndFive, heatPumpButton, oilFrame;
    std::vector<std::string> exclusions;
    bool exclusionsShown;
  };
  const Case cases[] = {
      {1, false, kBlue, kRed, kNavy, kRed, {"Inlet Vapor Temp.", "", "Cond.Temp. (DEW)", "Tbubble", "Tmean", ""},
       false, false, false, {"Exclude size corr."}, false},
      {0, false, kRed, kBlue, kRed, kNavy,
       {"Tcond. (bubble)", "DTsubcooling", "Evap. Temp. (DEW)", "Tstart", "Tmean", "DT superheating"}, true, true,
       false, {"Exclude size corr.", "Exclude LowT corr."}, false},
      {1, true, kBlue, kRed, kNavy, kRed, {"Inlet Vapor Temp.", "", "Cond.Temp. (DEW)", "Tbubble", "Tmean", ""},
       false, false, false, {"Exclude size corr."}, false},
      {0, true, kRed, kBlue, kRed, kNavy,
       {"Tcond. (bubble)", "DTsubcooling", "Evap. Temp. (DEW)", "Tstart", "Tmean", "DT superheating"}, true, true,
       true, {"Exclude size corr.", "Exclude LowT corr."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("application " + std::to_string(c.app) + (c.rd ? " R&D" : ""));
    ProgramGlobals.RDVersion = c.rd;
    FEvap& f = Open();
    // The evaporator's entries as the form opened on them.
    std::vector<std::string> evaporatorEntries;
    for (vb::Integer i = 0; i <= 5; ++i) evaporatorEntries.push_back(f.txtRef(i).Text());
    for (vb::Integer i : {3, 4}) evaporatorEntries.push_back(f.txtBrine(i).Text());
    for (vb::Integer i : {0, 1}) evaporatorEntries.push_back(f.txtOil(i).Text());
    // Choosing the application already shown changes nothing, so for the evaporator rows the form
    // first goes to the heat pump. Without this step the switch under test would be no switch, and
    // the flags set below would stay set.
    if (c.app == 0) f.cboApp.SetListIndex(1);
    // The tube-side fouling and the two result flags are set after the preparing switch, which
    // would have cleared the flags. The switch that follows must clear both flags but leave the
    // 0.50 alone, since the fouling belongs to both applications.
    f.txtRef(6).SetText("0.50");
    f.RatingDone = true;
    f.EvapResultKept = true;
    f.cboApp.SetListIndex(c.app);
    EXPECT_EQ(f.IsEvaporator, c.app == 0);
    EXPECT_FALSE(f.RatingDone);
    EXPECT_FALSE(f.EvapResultKept);
    EXPECT_EQ(f.cboBrine.BackColor(), c.brineCombo);
    EXPECT_EQ(f.cboRef.BackColor(), c.refCombo);
    for (vb::Integer i = 2; i <= 5; ++i) EXPECT_EQ(f.labBrine(i).ForeColor(), c.brineLabels) << "secondary row " << i;
    for (vb::Integer i = 0; i <= 6; ++i) EXPECT_EQ(f.labRef(i).ForeColor(), c.refLabels) << "refrigerant row " << i;
    EXPECT_NE(f.labBrine(0).ForeColor(), c.brineLabels) << "the capacity caption keeps its colour";
    for (vb::Integer i = 0; i <= 5; ++i) EXPECT_EQ(f.labRef(i).Caption(), c.captions[i]) << "row " << i;
    EXPECT_EQ(f.labRef(6).Caption(), "Fouling * 10000");
    // Rows 1 and 5 are subcooling and superheat. The heat pump takes neither from a box, so box,
    // caption and unit label must disappear together; one left visible would stand in the form as
    // a stray label.
    for (vb::Integer i : {1, 5}) {
      EXPECT_EQ(f.txtRef(i).Visible(), c.rowsOneAndFive);
      EXPECT_EQ(f.labRef(i).Visible(), c.rowsOneAndFive);
      EXPECT_EQ(f.LabRefUnit(i).Visible(), c.rowsOneAndFive);
    }
    EXPECT_EQ(f.cmdHP.Visible(), c.heatPumpButton);
    EXPECT_EQ(f.Frame3.Visible(), c.oilFrame);
    std::vector<std::string> exclusions;
    for (vb::Integer i = 0; i < f.lstICorr.ListCount(); ++i) {
      exclusions.push_back(f.lstICorr.List(i));
      EXPECT_FALSE(f.lstICorr.Selected(i));
    }
    // The exclusions are compared as a whole list, so their order counts too: the low-temperature
    // entry is the second one and exists for the evaporator alone. The switch leaves all of them
    // unticked.
    EXPECT_EQ(exclusions, c.exclusions);
    EXPECT_EQ(f.lstICorr.Visible(), c.exclusionsShown);
    // The state of the other application goes: the heat pump, never used yet, starts empty, and
    // the evaporator gets its own entries back; the tube-side fouling stays.
    std::vector<std::string> shown;
    // Collected in the same order as evaporatorEntries: six refrigerant boxes, two secondary
    // temperatures, two oil boxes. The vectors are compared by position, so the two blocks have to
    // be changed together.
    for (vb::Integer i = 0; i <= 5; ++i) shown.push_back(f.txtRef(i).Text());
    for (vb::Integer i : {3, 4}) shown.push_back(f.txtBrine(i).Text());
    for (vb::Integer i : {0, 1}) shown.push_back(f.txtOil(i).Text());
    if (c.app == 0) {
      EXPECT_EQ(shown, evaporatorEntries);
    } else {
      // Stops at 8 of the 10 entries: indices 0 to 5 are the refrigerant boxes, 6 and 7 the
      // secondary temperatures. The oil boxes at 8 and 9 are not expected to be empty here.
      for (size_t i = 0; i < 8; ++i) EXPECT_EQ(shown[i], "") << "box " << i;
    }
    EXPECT_EQ(f.txtRef(6).Text(), "0.50");
    EXPECT_EQ(f.Caption().rfind(c.app == 0 ? "Evaporator: " : "Condenser (Heat Pump): ", 0), 0u) << f.Caption();
    f.UnloadSilently();
  }
}

// Each application keeps its own entries: choosing the application shown changes nothing, a switch
// and back shows what the user had typed (in the unit system now active), the computed boxes
// recomputed, the oil included; the heat pump's entries come back the same way.
TEST_F(FEvapTest, EachApplicationKeepsItsEntriesOverASwitch) {
  ProgramGlobals.RDVersion = true;  // the oil boxes show
  FEvap& f = Open();
  ASSERT_TRUE(Type(f.txtRef(0), "40"));
  ASSERT_TRUE(Type(f.txtRef(2), "3"));
  ASSERT_TRUE(Type(f.txtBrine(3), "13"));
  ASSERT_TRUE(Type(f.txtOil(0), "1.5"));
  // The boxes' numbers (a box shown again carries its display format: "40" comes back as "40.0").
  auto entries = [&] {
    std::vector<std::string> v;
    // Brings the texts to three decimals, so that "40" as typed and "40.0" as shown again both
    // become "40.000". An empty box stays an empty string and is not read as a number, so that
    // empty and zero remain different.
    auto add = [&](const forms::TextBox& b) { v.push_back(b.Text().empty() ? "" : vb::Format(Num(b), "0.000")); };
    for (vb::Integer i = 0; i <= 5; ++i) add(f.txtRef(i));
    for (vb::Integer i = 0; i <= 5; ++i) add(f.txtBrine(i));
    for (vb::Integer i : {0, 1}) add(f.txtOil(i));
    return v;
  };
  const std::vector<std::string> evaporator = entries();
  // Entry 3 is the refrigerant box with the start of evaporation. Were it empty here, the
  // comparisons after the switches would hold even if the form had stopped recomputing it.
  ASSERT_FALSE(evaporator[3].empty()) << "the start of evaporation computed";
  const vb::Single typedDew = f.RefValues(2);

  // Choosing the application shown, from code and as a click of the list.
  f.cboApp.SetListIndex(0);
  f.cboApp_Click();
  EXPECT_EQ(entries(), evaporator);

  // The heat pump starts without entries, so its four inputs are typed here. They differ from the
  // evaporator's numbers on purpose: entries that leaked from one application into the other would
  // make one of the comparisons below fail.
  f.cboApp.SetListIndex(1);
  ASSERT_TRUE(Type(f.txtBrine(3), "30"));
  ASSERT_TRUE(Type(f.txtBrine(4), "35"));
  ASSERT_TRUE(Type(f.txtRef(0), "80"));
  ASSERT_TRUE(Type(f.txtRef(2), "50"));
  const std::vector<std::string> heatPump = entries();

  f.cboApp.SetListIndex(0);
  EXPECT_EQ(entries(), evaporator);
  // Besides the boxes, the values behind them must come back. The dew temperature is compared with
  // the value stored when it was typed, because a run reads the stored values and a right text
  // over a stale number would give a wrong duty.
  EXPECT_FLOAT_EQ(f.RefValues(2), typedDew);
  EXPECT_NEAR(f.BrineValues(2), 13.0, 1e-4);
  EXPECT_NEAR(f.OilValues(0), 1.5, 1e-6);
  f.cboApp.SetListIndex(1);
  EXPECT_EQ(entries(), heatPump);

  // A unit switch in between: the kept values shown in the new units.
  vb::Integer si = kSI, us = kUS;
  // The program's active system is changed first and then the form is told from which system to
  // which. The evaporator's entries are out of sight at this moment, so this also tests that kept
  // values follow a unit switch made while the other application is shown.
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.UpdateUnits(si, us);
  f.cboApp.SetListIndex(0);
  // The kept 40 degC shown in the US system: 40 * 1.8 + 32 = 104.0. A value kept as its old text
  // would show 40 here.
  EXPECT_EQ(f.txtRef(0).Text(), "104.0");
  EXPECT_EQ(f.txtBrine(3).Text(), trelm::FormatBoxValue(13.0f, kUS, trelm::UnitQuantity::Temperature));
  ProgramGlobals.ActiveUnitSystem = kSI;
  f.UpdateUnits(us, si);
  EXPECT_EQ(entries(), evaporator);
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
}

// The controls take UTF-8: every tool tip and caption of the form is valid UTF-8 (a Latin-1 byte
// would show as a replacement character), the exclusions' tip with its degree sign.
TEST_F(FEvapTest, EveryTipAndCaptionIsUtf8) {
  FEvap& f = Open();
  // Decoding replaces each invalid byte sequence with the replacement character, so encoding the
  // result again gives back the same bytes only for text that was valid UTF-8 from the start.
  auto utf8 = [](const std::string& text) { return QString::fromUtf8(text.c_str()).toUtf8().toStdString() == text; };
  for (forms::Control* c : f.Controls()) {
    EXPECT_TRUE(utf8(c->ToolTipText())) << c->Name() << ": " << c->ToolTipText();
    // The cast to a label rests on the type name tested just before it. Controls of other types
    // are checked for their tool tip alone.
    if (c->TypeName() == "Label") { EXPECT_TRUE(utf8(static_cast<forms::Label*>(c)->Caption())) << c->Name(); }
  }
  // The expected text is split between the degree sign and the C, because a hexadecimal escape
  // takes in all hex digits that follow it and C is one of them. Joined into one literal, the last
  // byte and the letter would be read as a single number.
  EXPECT_EQ(f.lstICorr.ToolTipText(),
            "Check to exclude the corrective factor vs size and the performance correction vs Te at low temperature  "
            "(< - 5\xC2\xB0" "C)");
}

// Walks through the cascade: the series sets the tube materials, and series, tubes, circuits and
// application together set the model list. The expected lists come from the same catalogue
// queries, so the test follows the database and checks the order, the leading entry and the
// selection that is kept.
TEST_F(FEvapTest, TheModelListFollowsSeriesTubesCircuitsAndApplicationAndKeepsTheModel) {
  FEvap& f = Open();
  // The tube materials of the series, the first one chosen.
  f.cboSeries.SetText("FENWAX2");
  db::Recordset tubes;
  trelm::GetPossibleTubeMaterial_E("FENWAX2", tubes);
  std::vector<std::string> expected;
  for (; !tubes.Eof(); tubes.MoveNext()) expected.push_back(tubes.Field("TubeMaterial").ToString());
  EXPECT_EQ(Items(f.cboTubeMat), expected);
  EXPECT_EQ(f.cboTubeMat.ListIndex(), 0);

  // The model list of the selection, as the catalogue query answers.
  auto catalogue = [&](vb::Integer app) {
    db::Recordset r;
    // Reads the combo boxes at the moment of the call, so the lambda has to be called after the
    // selection has been made. Just the application is passed in, which allows asking for the list
    // of the application that is not shown.
    trelm::GetComboModels_E(r, app, f.cboSeries.Text(), f.cboTubeMat.Text(), f.cboNC.Text());
    std::vector<std::string> models{"-- ALL --"};
    for (; !r.Eof(); r.MoveNext()) models.push_back(r.Field("MODEL").ToString());
    return models;
  };
  f.cboSeries.SetText("FENWAX3");
  f.cboNC.SetText("2");
  EXPECT_EQ(Items(f.cboModel), catalogue(0));
  // The test picks index 2, so the list needs the leading "-- ALL --" and at least two models
  // behind it.
  ASSERT_GT(f.cboModel.ListCount(), 2);
  const std::string chosen = f.cboModel.List(2);
  f.cboModel.SetListIndex(2);
  messages->Messages.clear();
  f.cboApp.SetListIndex(1);
  EXPECT_EQ(Items(f.cboModel), catalogue(1));
  EXPECT_EQ(f.cboModel.Text(), chosen) << "the model is kept when the new list offers it";

  // The same model spelt with other capitals is found again.
  std::string lower = chosen;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The item in small letters is added by hand and selected. The refresh rebuilds the list from
  // the catalogue, so the added item is gone, and the match without regard to case must land on
  // the catalogue's own spelling.
  f.cboModel.AddItem(lower);
  f.cboModel.SetListIndex(f.cboModel.ListCount() - 1);
  f.RefreshComboModels();
  EXPECT_EQ(f.cboModel.Text(), chosen);

  // A model the new list does not offer gives "-- ALL --".
  f.cboModel.AddItem("NO-SUCH-MODEL");
  f.cboModel.SetListIndex(f.cboModel.ListCount() - 1);
  f.RefreshComboModels();
  EXPECT_EQ(f.cboModel.ListIndex(), 0);

  // No model for the selection (no heat-pump shells with steel tubes): one message per refresh and
  // an empty list.
  f.cboSeries.SetText("FENWAX2");
  // Cleared after the series change, which may refresh the list by itself. What is counted then is
  // the one message that the change of the tubes brings.
  messages->Messages.clear();
  f.cboTubeMat.SetText("CS");
  // The application is still the heat pump from the switch above. A size of 1 means that the query
  // found nothing, since the lambda puts in "-- ALL --" itself. The form's own list drops even
  // that entry, hence the count of 0 on the next line.
  ASSERT_EQ(catalogue(1).size(), 1u) << "the fixture needs a selection without models";
  EXPECT_EQ(f.cboModel.ListCount(), 0);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"No available models to calculate!"}));
}

TEST_F(FEvapTest, TheCaptionNamesApplicationSeriesDesignationAndFluids) {
  FEvap& f = Open();
  f.cboNC.SetText("2");
  // Searches from index 1, past "-- ALL --", and keeps the last hit. Which model it finds does not
  // matter, as long as its name has an underscore for the caption to replace.
  vb::Integer withUnderscore = -1;
  for (vb::Integer i = 1; i < f.cboModel.ListCount(); ++i)
    if (f.cboModel.List(i).find('_') != std::string::npos) withUnderscore = i;
  ASSERT_GE(withUnderscore, 1) << "the fixture needs a model name with an underscore";
  f.cboModel.SetListIndex(withUnderscore);
  std::string designation = f.cboModel.Text();
  // With two circuits chosen, the caption shows a D where the model name has its underscore: a
  // name such as FX340_-30 appears as FX340D-30. The list keeps the underscore, so a caption
  // cannot be used to look up a model.
  designation.replace(designation.find('_'), 1, "D");
  f.cboBrine.SetText("Ethylene glycol");
  f.txtBrine(1).SetText("30");
  // SetText changes the text alone; the handler for leaving the box is called by hand, as it would
  // run when the user moves on. The concentration then appears in the caption as 30%.
  f.txtBrine_LostFocus(1);
  EXPECT_EQ(f.Caption(), "Evaporator: FENWAX3  " + designation + "  -  Fluids:  R407C  /  Ethylene glycol 30%");
  f.cboBrine.SetText("Water");
  EXPECT_EQ(f.Caption(), "Evaporator: FENWAX3  " + designation + "  -  Fluids:  R407C  /  Water ");
  f.OtherFluid.InUse = 1;
  f.OtherFluid.Name = "My brine";
  // Writing the fluid's data directly raises no event of a control, so the caption has to be
  // refreshed by hand. The user-defined name takes the place of the fluid selected in the list,
  // which is still Water.
  f.UpdateCaption();
  EXPECT_EQ(f.Caption(), "Evaporator: FENWAX3  " + designation + "  -  Fluids:  R407C  /  My brine ");
}

// ---- Refrigerants of the series ----------------------------------------------------------------------

TEST_F(FEvapTest, AnEvaporatorOnlyBlendOfTheFenwax3SeriesLocksTheApplication) {
  // A fixture fluid list with the blend 1005 that the series offers only as an evaporator.
  ProgramGlobals.EvapRefrigerants.push_back({"R-EVAP", 1005, 0, 0, 0});
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = Open();
    // The heat pump is chosen first, so that the blend meets an application it does not allow.
    // Outside R&D mode the form must go back to the evaporator by itself and lock both ways to the
    // heat pump, the list and the button; in R&D mode the choice stands.
    f.cboApp.SetListIndex(1);
    f.cboRef.SetText("R-EVAP");
    EXPECT_EQ(f.cboApp.ListIndex(), rd ? 1 : 0);
    EXPECT_EQ(f.cboApp.Enabled(), rd);
    EXPECT_EQ(f.cmdHP.Enabled(), rd);
    f.cboRef.SetText("R134a");
    EXPECT_TRUE(f.cboApp.Enabled());
    EXPECT_TRUE(f.cmdHP.Enabled());
    // Another series leaves both as they are.
    f.cboRef.SetText("R-EVAP");
    // The blend has locked the application again, outside R&D mode. Under the VQ series the change
    // to R134a does not lift the lock, because the rule that locks and unlocks belongs to the
    // FENWAX3 series. That is why Enabled still equals rd.
    f.cboSeries.SetText("VQ");
    f.cboRef.SetText("R134a");
    EXPECT_EQ(f.cboApp.Enabled(), rd);
    f.UnloadSilently();
  }
}

// A refrigerant the series refuses is named; out of R&D mode the list goes back to the refrigerant
// chosen before, so that the list, the caption and CALCULATE agree on an allowed fluid.
TEST_F(FEvapTest, ARefrigerantTheSeriesRefusesIsNamedAndTheListGoesBack) {
  const std::string approval =
      "This series requires special approval with R32! Please, contact DARVEK for checking the approval limits in the "
      "required Application conditions!";
  struct Case {
    const char* series;
    vb::Integer app;
    bool rd;
    const char* refrigerant;
    std::vector<std::string> expected;
    bool calculate;
  };
  const std::string refusedQN = "The selected refrigerant R410A is not allowed for calculation with QN series!";
  const std::string hp = "It is needed the High Pressure version with the selected refrigerant!";
  // "@" stands for the refrigerant shown before the choice, to which the list goes back.
  const std::string back = "\r\nThe refrigerant goes back to @.";
  // Two kinds of answer are told apart. A notice about approval or the high-pressure design lets
  // the choice stand; a refusal ending in the line with "@" undoes it. In R&D mode a refused
  // refrigerant stays chosen: for QN the refusal is shown without that last line, for FENWAX3 it
  // does not appear at all.
  const Case cases[] = {
      {"QN", 0, false, "R410A", {refusedQN + back}, true},
      {"QN", 0, true, "R410A", {refusedQN}, true},
      {"QN", 0, false, "R134a", {}, true},
      {"VQ", 1, false, "R32",
       {approval, "The selected refrigerant R32 is not allowed for calculation with VQ series!" + back}, true},
      {"VQ", 1, false, "R410A", {hp}, true},
      {"VQ", 0, false, "R32", {}, true},
      {"FENWAX3", 1, false, "R452B",
       {hp + "\r\nPlease, contact DARVEK GMBH for availability",
        "The selected refrigerant R452B is not allowed for calculation with FENWAX3 series!" + back},
       true},
      {"FENWAX3", 1, true, "R452B", {hp + "\r\nPlease, contact DARVEK GMBH for availability"}, true},
      {"ZEPHALOR", 1, false, "R1234ze(E)", {}, true},
      {"ZEPHALOR", 0, false, "R407C",
       {"The selected refrigerant R407C is not allowed for calculation with ZEPHALOR series!" + back}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.refrigerant + (c.app ? " heat pump" : "") + (c.rd ? " R&D" : ""));
    ProgramGlobals.RDVersion = c.rd;
    FEvap& f = Open();
    f.cboSeries.SetText(c.series);
    f.cboApp.SetListIndex(c.app);
    // Read after the series and the application are set, because a series change may itself
    // replace the refrigerant. This is the fluid the list must return to, not the one the form
    // opened on.
    const std::string before = f.cboRef.Text();
    messages->Messages.clear();
    f.RatingDone = true;
    f.cboRef.SetText(c.refrigerant);
    std::vector<std::string> expected = c.expected;
    bool goesBack = false;
    for (std::string& e : expected)
      if (const size_t at = e.find('@'); at != std::string::npos) {
        // Puts the refrigerant shown before in place of the one-character mark. Finding the mark
        // also tells the checks below that the list must have gone back, so text and selection
        // cannot be expected to disagree.
        e.replace(at, 1, before);
        goesBack = true;
      }
    EXPECT_EQ(Prompts(), expected);
    EXPECT_EQ(f.cboRef.Text(), goesBack ? before : std::string(c.refrigerant));
    EXPECT_NE(f.Caption().find(f.cboRef.Text()), std::string::npos) << f.Caption();
    EXPECT_EQ(f.cmdCalculate.Enabled(), c.calculate);
    EXPECT_FALSE(f.RatingDone);
    f.UnloadSilently();
  }
}

TEST_F(FEvapTest, ASeriesChangeSelectsItsDefaultRefrigerantAndTubes) {
  const std::string heading = "The selected series can be calculated with the following refrigerants:";
  // The list is built in the order in which the form shows it, one refrigerant per line. The
  // comparison below is for the exact prompt, so a refrigerant added to the series or moved in its
  // order has to be changed here too.
  std::string qnList = heading;
  for (const char* r : {"R22", "R1234yf", "R1234ze", "R134a", "R404A", "R407A", "R407C", "R407F", "R448A", "R449A",
                        "R450A", "R454C", "R455A", "R507", "R513A", "R515B", "R290", "R1270", "R600", "R600a"})
    qnList += std::string("\r\n - ") + r;
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = Open();
    f.cboRef.SetText("R134a");
    messages->Messages.clear();
    f.cboSeries.SetText("QN");
    EXPECT_EQ(Prompts(), std::vector<std::string>{qnList});
    EXPECT_EQ(f.cboRef.Text(), "R134a") << "an allowed refrigerant stays";
    EXPECT_EQ(f.cboTubeMat.Text(), "Cu");
    // Outside R&D mode QN leaves no choice of tubes, so the list is locked on Cu. The next step
    // checks that leaving the series unlocks it again; a lock that stayed would hold for FENWAX3
    // as well.
    EXPECT_EQ(f.cboTubeMat.Enabled(), rd);
    f.cboSeries.SetText("FENWAX3");
    EXPECT_TRUE(f.cboTubeMat.Enabled());
    // R410A is not among the refrigerants of QN, so the change of series must replace it with the
    // series' default. R134a above was in the list and was therefore kept.
    f.cboRef.SetText("R410A");
    f.cboSeries.SetText("QN");
    EXPECT_EQ(f.cboRef.Text(), "R407F") << "a refused refrigerant gives way to the default";
    messages->Messages.clear();
    f.cboSeries.SetText("ZEPHALOR");
    ASSERT_FALSE(messages->Messages.empty());
    // The line break after the name is part of the search, so that the entry is matched as a whole
    // and not as the beginning of a longer name.
    EXPECT_NE(messages->Messages[0].Prompt.find("\r\n - R1234ze\r\n"), std::string::npos);
    EXPECT_NE(messages->Messages[0].Prompt.find("\r\n - R245fa"), std::string::npos);
    EXPECT_EQ(f.cboRef.Text(), "R134a");
    f.UnloadSilently();
  }
}

// ---- Every input change clears the result ----------------------------------------------------------

TEST_F(FEvapTest, EveryInputChangeClearsTheResultAndTheComputedBox) {
  FEvap& f = Open();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool forgetsKeptEvaporator;
  };
  // The cases run one after another on the same form, so their order and values matter. The
  // correction goes to index 0 and not to 3, which would ask for a reference refrigerant. Choosing
  // Water, the fluid the form opens on, must count as a change too.
  const std::vector<Case> cases = {
      {"series", [&] { f.cboSeries.SetText("VQ"); }, true},
      {"tube material", [&] { f.cboTubeMat.SetListIndex(0); }, true},
      {"circuits", [&] { f.cboNC.SetText("2"); }, true},
      {"model", [&] { f.cboModel.SetListIndex(f.cboModel.ListCount() - 1); }, true},
      {"refrigerant", [&] { f.cboRef.SetText("R134a"); }, true},
      {"secondary fluid", [&] { f.cboBrine.SetText("Water"); }, true},
      {"flow arrangement", [&] { f.cboFlow.SetListIndex(1); }, true},
      {"passes", [&] { f.cboNPref.SetListIndex(2); }, true},
      {"pressure-drop method", [&] { f.cboDPModel.SetListIndex(1); }, false},
      {"correction", [&] { f.cboCorr.SetListIndex(0); }, false},
      {"exclusion", [&] { f.lstICorr.SetSelected(0, !f.lstICorr.Selected(0)); }, false},
      {"find Tdew", [&] { f.chkResult.SetValue(1 - f.chkResult.Value()); }, false},
      {"capacity", [&] { f.txtBrine(0).SetText("120"); }, false},
      {"flow rate", [&] { f.txtBrine(2).SetText("4"); }, true},
      {"refrigerant box", [&] { f.txtRef(2).SetText("3"); }, false},
      {"oil box", [&] { f.txtOil(0).SetText("1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the form to the same state before each case: the capacity box empty, so that 120 is a
    // new entry, and box 3 marked as the value to compute. Its text is written under Busy, because
    // an ordinary write would count as an input change and empty the computed box at once.
    f.optBrine(0).SetValue(true);
    f.txtBrine(0).SetText("");
    f.optBrine(3).SetValue(true);
    f.Busy = true;  // the run's own writes keep the result
    f.txtBrine(3).SetText("12.0");
    f.Busy = false;
    // Set after the preparations, which clear these flags themselves. Results gets three entries,
    // bounds 0 to 2, so that the cleared array with its upper bound of 0 can be told from the
    // filled one.
    f.RatingDone = true;
    f.EvapResultKept = true;
    f.Results = trelm::ModelResults(0, 2);
    c.change();
    EXPECT_FALSE(f.RatingDone);
    EXPECT_EQ(f.Results.UBound(), 0);
    EXPECT_EQ(f.txtBrine(3).Text(), "") << "the computed secondary-fluid value is emptied";
    // Some changes drop just the current result, others also the evaporator result kept for the
    // heat pump. The flag in the table says which: capacity, refrigerant box and oil leave the
    // kept result, while geometry, fluids and flow rate forget it.
    EXPECT_EQ(!f.EvapResultKept, c.forgetsKeptEvaporator);
  }
  // The option buttons choose the computed value without clearing the result of their own; the
  // box they empty is a changed entry when it held a value.
  f.Busy = true;
  // Box 4 is emptied under Busy before the result is marked as present. Marking its option then
  // has no value to remove, so the result must survive; with a text in the box, the emptying would
  // count as a changed entry.
  f.txtBrine(4).SetText("");
  f.Busy = false;
  f.RatingDone = true;
  f.optBrine(4).SetValue(true);
  EXPECT_TRUE(f.RatingDone);
  EXPECT_FALSE(f.txtBrine(4).Enabled());
  EXPECT_TRUE(f.txtBrine(3).Enabled());
  EXPECT_EQ(f.txtBrine(4).BackColor(), forms::color::ButtonFace);
}

// Choosing the general correction opens an input box that repeats until it gets a number. The
// answers are queued first, since the question comes up inside SetListIndex.
TEST_F(FEvapTest, TheGeneralCorrectionAsksForItsReferenceRefrigerantUntilANumberComes) {
  FEvap& f = Open();
  // Three answers for three questions: nothing, a name instead of a code, then the code 79. The
  // first two each bring the message about a valid number, hence three inputs but two prompts.
  messages->TextAnswers = {"", "R22", "79"};
  f.cboCorr.SetListIndex(3);
  EXPECT_EQ(f.GenCorrRefCode, 79);
  ASSERT_EQ(messages->Inputs.size(), 3u);
  EXPECT_EQ(messages->Inputs[0].Title, "Select the reference refrigerant");
  EXPECT_NE(messages->Inputs[0].Prompt.find("\r\n79=R22\r\n1004=R407C\r\n1001=R404A"), std::string::npos);
  EXPECT_EQ(Prompts(), (std::vector<std::string>(2, "Please, enter a valid number")));
  f.cboCorr.SetListIndex(0);
  EXPECT_EQ(f.GenCorrRefCode, -1);
}

// ---- Engine answers --------------------------------------------------------------------------------

TEST_F(FEvapTest, TheBalanceComputesTheFlowThatCarriesTheDutyInEitherUnitSystem) {
  for (const vb::Integer units : {kSI, kUS}) {
    SCOPED_TRACE(units == kSI ? "SI" : "US");
    // Set before the form opens, so that labels, formats and start values are in the tested system
    // from the beginning. No later unit switch takes part in this test.
    ProgramGlobals.ActiveUnitSystem = units;
    FEvap& f = Open();
    // 100 kW, water from 12 to 7 degC (evaporator) or from 30 to 35 degC (heat pump).
    for (const vb::Integer app : {0, 1}) {
      SCOPED_TRACE(app == 0 ? "evaporator" : "heat pump");
      f.cboApp.SetListIndex(app);
      const float ti = app == 0 ? 12 : 30, tu = app == 0 ? 7 : 35;
      vb::Integer flag = 0;
      // Gives the text a user would type: the value goes from calculation units, which -1 stands
      // for, into the active system and then into the display format of its quantity. The US texts
      // are rounded, which the expected value below has to allow for.
      auto shown = [&](float v, vb::Integer q) {
        return trelm::FormatForDisplay(trelm::UnitCoversion(v, -1, units, q, flag),
                                       ProgramGlobals.UnitTable(units, q).DisplayFormat);
      };
      ASSERT_TRUE(Type(f.txtBrine(0), shown(100000, trelm::UnitQuantity::Capacity)));
      ASSERT_TRUE(Type(f.txtBrine(3), shown(ti, trelm::UnitQuantity::Temperature)));
      ASSERT_TRUE(Type(f.txtBrine(4), shown(tu, trelm::UnitQuantity::Temperature)));
      f.Busy = true;  // as in a run: the computed box keeps what the balance writes
      ASSERT_TRUE(f.CalculateThermalBalance()) << f.sErrMsg;
      f.Busy = false;
      // Duty and temperatures are taken from the form and not from the round numbers above. In the
      // US system the typed texts are rounded, so 100 kW comes back as a slightly different value,
      // and the balance works with that one.
      const double q = f.BrineValues(0), dt = std::fabs(f.BrineValues(2) - f.BrineValues(3));
      const double tm = (f.BrineValues(2) + f.BrineValues(3)) / 2.0;
      // Flow = duty / (density * heat capacity * temperature difference), with the properties
      // taken at the mean of inlet and outlet temperature. The tolerance below is 0.02 % of the
      // result.
      const double expected = q / (BrineProperty(st::PhysPropCode::DensityLiq, tm) *
                                   BrineProperty(st::PhysPropCode::CpLiq, tm) * dt);
      EXPECT_NEAR(f.BrineValues(1), expected, expected * 2e-4);
      // A second check that does not use the property data: 100000 / (1000 * 4190 * 5) = 0.00477
      // m3/s, met within 2 %. It would catch a wrong unit or a wrong property that the formula
      // above shares with the form.
      EXPECT_NEAR(f.BrineValues(1), 100000.0 / (1000 * 4190 * 5.0), 0.02 * 100000.0 / (1000 * 4190 * 5.0))
          << "about 4.8 l/s of water";
      EXPECT_EQ(f.txtBrine(2).Text(), shown(f.BrineValues(1), trelm::UnitQuantity::VolumeFlowRate));
      EXPECT_DOUBLE_EQ(Num(f.txtBrine(0)), vb::CDbl(shown(100000, trelm::UnitQuantity::Capacity)))
          << "the given values stay";
    }
    // Without a marked option nothing is computed.
    for (forms::OptionButton* o : f.optBrine.Elements()) o->SetValue(false);
    // With no option marked, a flow that does not fit the duty is written. The balance must report
    // success and leave the 9.9 standing, so it neither corrects nor questions values when nothing
    // is to be computed.
    f.txtBrine(2).SetText("9.9");
    f.Busy = true;
    ASSERT_TRUE(f.CalculateThermalBalance());
    f.Busy = false;
    EXPECT_EQ(f.txtBrine(2).Text(), "9.9");
    f.UnloadSilently();
  }
}

// Compares the engine's start and mean temperature at two subcoolings with the bubble temperature
// at the same dew point. No fixed results are used, just the order that physics demands: bubble,
// start, mean, dew.
TEST_F(FEvapTest, TheStartOfEvaporationLiesInTheGlideAndFallsWithMoreSubcooling) {
  FEvap& f = Open();
  ASSERT_EQ(f.cboRef.Text(), "R407C");
  // Types liquid temperature, dew temperature and subcooling, and reads the two computed values
  // after the last entry. The dew is 0 degC, which keeps the comparisons simple: anything below
  // the dew temperature is negative.
  auto startAndMean = [&](const std::string& subcooling) {
    EXPECT_TRUE(Type(f.txtRef(0), "40"));
    EXPECT_TRUE(Type(f.txtRef(2), "0"));
    EXPECT_TRUE(Type(f.txtRef(1), subcooling));
    return std::pair<double, double>{f.RefValues(3), f.RefValues(4)};
  };
  const auto [start3, mean3] = startAndMean("3");
  const auto [start10, mean10] = startAndMean("10");
  // The bubble temperature at the same dew pressure: the engine's heat-pump answer at a dew of
  // 0 degC (below the heat pump's range, which the form no longer takes from its box).
  vb::Long code = 0, err = 0;
  vb::Single conc = 0, tdew = 0, hpMeanS = NA, bubbleS = NA, poly = 0;
  std::string text;
  // Fills in the engine's code and concentration for the refrigerant selected in the form, so the
  // direct call below works with the same fluid. The error is checked first, since the call would
  // otherwise run with the code still at 0.
  f.SetRefrigerant(code, conc, err, text);
  ASSERT_EQ(err, 0) << text;
  bool heatPump = false;
  // Calls the engine by the method's name, with the evaporator flag false to get the heat-pump
  // answer. Mean and bubble temperature come back through the arguments, which start at NA, so an
  // engine that wrote nothing would fail the checks below.
  com::Call(f.Engine, "CalculateMeanRefTemperature", heatPump, tdew, hpMeanS, bubbleS, poly, code, err, text);
  ASSERT_EQ(err, 0) << text;
  const double bubble = bubbleS, hpMean = hpMeanS;

  EXPECT_LT(bubble, -4.0) << "R407C glides by about 5 to 7 K";
  EXPECT_GT(bubble, -8.0);
  // The mean lies halfway between dew and bubble. With the dew at 0 degC that is half the bubble
  // temperature.
  EXPECT_NEAR(hpMean, bubble / 2, 1e-4);
  for (const auto& [start, mean] : {std::pair{start3, mean3}, std::pair{start10, mean10}}) {
    EXPECT_LT(start, 0.0) << "evaporation starts below the dew temperature";
    EXPECT_GT(start, bubble) << "by part of the glide: the liquid enters as a wet vapour";
    EXPECT_GT(mean, start);
    EXPECT_LT(mean, 0.0);
  }
  // More subcooling means that less liquid flashes in the expansion, so the mixture enters with
  // less vapour, and for a blend with glide that is closer to its bubble temperature.
  EXPECT_LT(start10, start3) << "less flash gas starts the evaporation closer to the bubble line";

  // An empty entry the calculation needs empties both computed boxes without an engine call.
  f.cboApp.SetListIndex(0);
  EXPECT_TRUE(Type(f.txtRef(0), "40"));
  EXPECT_TRUE(Type(f.txtRef(2), "0"));
  // The text is emptied and the box left by calling its handler, as when a user deletes an entry.
  // Both computed boxes must be emptied too; old numbers beside a missing input would look valid.
  f.txtRef(1).SetText("");
  f.txtRef_LostFocus(1);
  EXPECT_EQ(f.txtRef(3).Text(), "");
  EXPECT_EQ(f.txtRef(4).Text(), "");
}

TEST_F(FEvapTest, TheApprovalPressureIsTheSaturationPressureOfTheApprovalTemperature) {
  FEvap& f = Open();
  // Pressures are in Pa and temperatures in degC. The bounds of 15 and 22 bar lie well around the
  // expected 19 bar, so they test the fluid and the unit without fixing the property data.
  const vb::Single p45 = f.GetAppPresRef(45, 1.0f, f.lngErr, f.sErrMsg);
  const vb::Single p55 = f.GetAppPresRef(55, 1.0f, f.lngErr, f.sErrMsg);
  EXPECT_EQ(f.lngErr, 0);
  EXPECT_GT(p45, 15e5) << "R407C condenses at about 19 bar at 45 degC";
  EXPECT_LT(p45, 22e5);
  EXPECT_GT(p55, p45);
  // At 120 degC R407C has no saturation pressure. The function answers with the NA mark instead of
  // an extrapolated pressure, so a caller has to test for it before using the result.
  EXPECT_FLOAT_EQ(f.GetAppPresRef(120, 1.0f, f.lngErr, f.sErrMsg), NA) << "beyond the critical point";
}

// ---- Checks ----------------------------------------------------------------------------------------

TEST_F(FEvapTest, TheBalanceCheckRefusesImplausibleTemperatures) {
  FEvap& f = Open();
  trelm::CopyCheckValues_E(true, f.CheckValues);
  struct Case {
    const char* name;
    vb::Integer app, flow;
    float ti, to, tdew, tbubble, superheat, factor, maxSuperheat;
    std::string message;  // empty: accepted
  };
  // The superheat limit is the factor times the driving difference, capped by the ceiling.
  // Counter-current uses the inlet: 0.6 * (12 - 2) = 6.0 K, cut to 5.0 when the ceiling is 5.
  // Co-current uses the outlet: 0.6 * (7 - 2) = 3.0 K. A superheat equal to the limit is accepted.
  const Case cases[] = {
      // Equal temperatures are neither higher nor lower: the message says which way they fail.
      {"evaporator, equal temperatures", 0, 0, 12, 12, 2, 0, 5, 0.6f, 8, "Brine Tout is not below Tin: check the input data!"},
      {"evaporator, outlet above inlet", 0, 0, 12, 13, 2, 0, 5, 0.6f, 8, "Brine Tout is higher than Tin: check the input data!"},
      {"heat pump, equal temperatures", 1, 0, 35, 35, 45, 40, 0, 0, 0, "Brine Tout is not above Tin: check the input data!"},
      {"heat pump, outlet below inlet", 1, 0, 35, 34, 45, 40, 0, 0, 0, "Brine Tout is lower than Tin: check the input data!"},
      {"superheat at its maximum of 6 K", 0, 0, 12, 7, 2, 0, 6, 0.6f, 8, ""},
      {"superheat above 6 K", 0, 0, 12, 7, 2, 0, 6.1f, 0.6f, 8,
       "The entered superheating level (6.1 K) is higher than the maximum permitted 6.0 K: change the input data!"},
      {"superheat above its ceiling of 5 K", 0, 0, 12, 7, 2, 0, 5.5f, 0.6f, 5,
       "The entered superheating level (5.5 K) is higher than the maximum permitted 5.0 K: change the input data!"},
      {"co-current: the approach at the outlet", 0, 1, 12, 7, 2, 0, 3.5f, 0.6f, 8,
       "The entered superheating level (3.5 K) is higher than the maximum permitted 3.0 K: change the input data!"},
      {"inlet far above the dew temperature", 0, 0, 40, 30, -2, 0, 5, 0.6f, 8,
       "The difference Twi-Tdew = 42.0 K is higher than the maximum permitted 30.0 K: change the input data!"},
      {"heat pump, counter-current approach", 1, 0, 30, 44, 45, 40, 0, 0, 0,
       "The difference between the dew condensing temperature and the brine Tout (1.0) must be higher than 1.5 K: "
       "change the input data!"},
      {"heat pump, co-current approach", 1, 1, 30, 39, 45, 40, 0, 0, 0,
       "The difference between the bubble condensing temperature and the brine Tout (1.0) must be higher than 1.5 K: "
       "change the input data!"},
      {"heat pump, condensing far above the inlet", 1, 0, 10, 20, 55, 50, 0, 0, 0,
       "The difference Twi-Tdew = 45.0 K is higher than the maximum permitted 40.0 K: change the input data!"},
      {"heat pump, plausible", 1, 0, 30, 35, 45, 40, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cboApp.SetListIndex(c.app);
    f.cboFlow.SetListIndex(c.flow);
    // Loaded afresh for each case, because the limits differ between the applications and the
    // evaporator cases overwrite two of them below. Without this, the factor and the ceiling of
    // one case would carry over into the next.
    trelm::CopyCheckValues_E(c.app == 0, f.CheckValues);
    if (c.app == 0) {
      f.CheckValues(chk::FactorMaxDTsuph) = c.factor;
      f.CheckValues(chk::MaxDTsuph) = c.maxSuperheat;
    }
    // Written straight into the value arrays, so the ranges of the boxes play no part. This must
    // follow the choice of the application, since a switch brings back that application's own
    // entries. For the heat pump, slot 3 of the refrigerant values is the bubble temperature.
    f.BrineValues(2) = c.ti;
    f.BrineValues(3) = c.to;
    f.RefValues(2) = c.tdew;
    f.RefValues(3) = c.tbubble;
    f.RefValues(5) = c.superheat;
    messages->Messages.clear();
    EXPECT_EQ(f.CheckBalanceInputData(f.CheckValues), c.message.empty());
    EXPECT_EQ(Prompts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
  // A run-time error inside the check (a check-value array that ends too early) stops the run.
  com::Array<vb::Single> shortList(0, 5);
  // The array prepared above ends at index 5, so the check reads past its bound and gets Error 9,
  // the subscript error. It must answer false and name its routine: an error inside a check has to
  // stop the run and not pass for plausible input.
  f.cboApp.SetListIndex(0);
  f.BrineValues(2) = 12;
  f.BrineValues(3) = 7;
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckBalanceInputData(shortList));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("Error 9\r\n", 0), 0u) << messages->Messages[0].Prompt;
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: CheckBalanceInputData"), std::string::npos);
}

TEST_F(FEvapTest, TheSeriesWallTemperatureLimits) {
  FEvap& f = Open();
  struct Case {
    const char* series;
    float tdew, tout;
    bool rd;
    bool accepted;
    float velocityFactor;
    std::string message;
  };
  const std::string contact = "\r\nPlease, for special selections down to -40.0 °C contact DARVEK.";
  // QN and ZEPHALOR are judged by a wall temperature, the mean of dew and outlet temperature:
  // (-33.2 - 27) / 2 = -30.1 fails for QN, while -30.0 passes. ZEPHALOR must lie above 0: (-3 + 3)
  // / 2 = 0 fails, (-2 + 3) / 2 = 0.5 passes. VQ looks at the dew temperature alone, with -20
  // still allowed.
  const Case cases[] = {
      {"QN", -3, 3, false, true, 1.5f, ""},
      {"QN", -33, -27, false, true, 1.5f, ""},
      {"QN", -33.2f, -27, false, false, 1, "The calculated wall temperature at nominal condition -30.1 °C is lower than the "
                                             "lower validation limit of the QN series." + contact},
      {"QN", -33.2f, -27, true, true, 1, "The calculated wall temperature at nominal condition -30.1 °C is lower than the "
                                           "lower validation limit of the QN series." + contact},
      {"QN", 2, 4, false, false, 1, "The calculated wall temperature at nominal condition 3.0 °C is higher than 0.0 °C."
                                    "\r\nPlease, select Zephalor series or check your input data."},
      {"ZEPHALOR", -3, 3, false, false, 1, "The calculated wall temperature at nominal condition 0.0 °C is lower than the "
                                           "limit 0.0 °C of the ZEPHALOR series.\r\nPlease, select QN series or check "
                                           "your input data."},
      {"ZEPHALOR", -2, 3, false, true, 1, ""},
      {"VQ", -20, -10, false, true, 1, ""},
      {"VQ", -20.1f, -10, false, false, 1, "The nominal evaporating temperature -20.1 °C is lower than the limit -20.0 °C "
                                           "of the VQ series." + contact},
      {"VQ", -20.1f, -10, true, true, 1, "The nominal evaporating temperature -20.1 °C is lower than the limit -20.0 °C "
                                         "of the VQ series." + contact},
      {"FENWAX3", -35, -30, false, true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + std::to_string(c.tdew) + (c.rd ? " R&D" : ""));
    ProgramGlobals.RDVersion = c.rd;
    f.cboSeries.SetText(c.series);
    f.RefValues(2) = c.tdew;
    f.BrineValues(3) = c.tout;
    messages->Messages.clear();
    // The velocity goes in as 2 and comes back multiplied: 3 for an accepted QN selection,
    // unchanged in the other rows. In R&D mode a value beyond the limit still brings its message
    // and is accepted, but without the factor.
    vb::Single velocity = 2;
    EXPECT_EQ(f.CheckSeriesVSTMin(velocity), c.accepted);
    EXPECT_FLOAT_EQ(velocity, 2 * c.velocityFactor);
    EXPECT_EQ(Prompts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// Each row sets the entries, runs the check and expects at most one message, with the focus in the
// box to correct. The check ends at the first fault it finds, so a row should contain a single
// one.
TEST_F(FEvapTest, TheInputCheckNamesTheFirstImplausibleEntry) {
  struct Case {
    const char* name;
    vb::Integer app;
    std::vector<std::pair<int, std::string>> ref;  // box, text
    std::string outlet;
    std::string message;  // empty: accepted
    int focus;            // refrigerant box of the focus, -1 none
  };
  // The bounds are strict where equality makes no sense: a dew of 7 against an outlet of 7 fails,
  // and so does a subcooling of 38 where 40 - 2 = 38 is the whole difference. Subcooling 0 and
  // superheat 0 pass. The heat pump's superheat is inlet vapour minus dew: 40 - 45 is negative and
  // fails, 70 - 45 = 25 passes.
  const Case cases[] = {
      {"the start values", 0, {}, "7.0", "", -1},
      {"dew at the outlet temperature", 0, {{2, "7"}}, "7.0",
       "The evaporating temperature must be lower than the outlet brine temperature!", 2},
      {"outlet empty: no outlet test", 0, {{2, "7"}}, "", "", -1},
      {"liquid line not above the dew temperature", 0, {{0, "2.7"}}, "7.0",
       "The entered bubble point condensing temperature must be higher than the evaporating temperature!", 0},
      {"negative subcooling", 0, {{1, "-1"}}, "7.0", "DTsubc must be higher than 0!", 1},
      {"subcooling 0", 0, {{1, "0"}}, "7.0", "", -1},
      {"subcooling equal to the difference", 0, {{0, "40"}, {2, "2"}, {1, "38"}}, "7.0",
       "DTsubc is not compatible with the entered condensing and evaporating temperatures: it must be lower than 38.00 K",
       1},
      {"negative superheat", 0, {{5, "-0.5"}}, "7.0", "DTsuph must be higher than 0!", 5},
      {"superheat 0", 0, {{5, "0"}}, "7.0", "", -1},
      {"heat pump, inlet vapour below the dew temperature", 1, {{0, "40"}, {2, "45"}}, "35.0",
       "DTsuph must be higher than 0!", 0},
      {"heat pump, superheated vapour", 1, {{0, "70"}, {2, "45"}}, "35.0", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FEvap& f = Open();
    f.cboApp.SetListIndex(c.app);
    if (c.app == 1) {
      f.txtBrine(3).SetText("30.0");
      for (const auto& [i, t] : c.ref) f.txtRef(i).SetText(t);
    } else {
      f.cboApp.SetListIndex(1);
      f.cboApp.SetListIndex(0);
      // The evaporator's entries are written out here before the row's own values replace some of
      // them. The row then names just what differs from a plausible duty and does not depend on
      // the shipped defaults.
      for (const auto& [i, t] : std::vector<std::pair<int, std::string>>{{0, "45.3"}, {1, "3.0"}, {2, "2.7"}, {5, "5.0"}})
        f.txtRef(i).SetText(t);
      for (const auto& [i, t] : c.ref) f.txtRef(i).SetText(t);
      f.txtBrine(3).SetText("12.0");
    }
    f.txtRef(3).SetText("0");
    f.txtRef(4).SetText("0");
    f.txtBrine(0).SetText("100");
    f.txtBrine(4).SetText(c.outlet);
    // The stored outlet follows the text of the row. For the row with an empty box it is set to 7,
    // so a number is there although the box shows none, and the check must go by the box.
    f.BrineValues(3) = c.outlet.empty() ? 7 : vb::CSng(vb::CDbl(c.outlet));
    f.RefValues(2) = 2.7f;
    trelm::CopyCheckValues_E(c.app == 0, f.CheckValues);
    messages->Messages.clear();
    if (c.outlet.empty()) {
      // "Some input data is missing!" stops the run first: the outlet box is a box to fill.
      EXPECT_FALSE(f.CheckInputData(c.app == 0));
      EXPECT_EQ(Prompts(), std::vector<std::string>{trelm::MissingInputText(f.txtBrine(4))});
      // Marks the outlet as the value to compute and gives a flow rate instead, so the empty box
      // is no longer missing. The dew of 7 now has no entered outlet to be compared with, and the
      // same input is accepted.
      f.optBrine(4).SetValue(true);
      f.txtBrine(2).SetText("17.00");
      messages->Messages.clear();
    }
    EXPECT_EQ(f.CheckInputData(c.app == 0), c.message.empty());
    EXPECT_EQ(Prompts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // The focus is checked just for rows that name a box; -1 marks rows that are accepted.
    if (c.focus >= 0) {
      EXPECT_TRUE(f.txtRef(c.focus).HasFocus());
    }
    f.UnloadSilently();
  }
}

TEST_F(FEvapTest, TheInputCheckWarnsOfLowFoulingFillsTheOilAndAsksForSteelTubes) {
  FEvap& f = Open();
  f.txtBrine(0).SetText("100");
  // The box holds the fouling times 10000, so 0.10 is below the suggested 0.17. This is a notice:
  // the check still returns true and the run may go on with the value entered.
  f.txtBrine(5).SetText("0.10");
  f.txtOil(0).SetText("");
  f.txtOil(1).SetText("");
  trelm::CopyCheckValues_E(true, f.CheckValues);
  EXPECT_TRUE(f.CheckInputData(true));
  EXPECT_EQ(Prompts(), std::vector<std::string>{"The entered shell side fouling factor is lower than the minimum "
                                                "suggested 0.17 m²K/W"});
  // Empty oil boxes do not count as missing input. The check fills them with 0 for the oil content
  // and 1 for the viscosity, the latter in the displayed unit, mPa s.
  EXPECT_EQ(f.txtOil(0).Text(), "0");
  EXPECT_EQ(f.txtOil(1).Text(), "1");

  // Ammonia and carbon dioxide with copper tubes: the message names the tubes they need.
  for (const char* r : {"R717", "R744"}) {
    SCOPED_TRACE(r);
    // The refrigerant is chosen first and the copper tubes after it, so that the pair under test
    // is what the form shows when the check runs, whatever the choice of the refrigerant did to
    // the other lists.
    f.cboRef.SetText(r);
    f.cboTubeMat.SetText("Cu");
    messages->Messages.clear();
    EXPECT_FALSE(f.CheckInputData(true));
    EXPECT_EQ(Prompts(), std::vector<std::string>{std::string("The refrigerant ") + r +
                                                  " can be calculated only with tubes of carbon steel (CS) or stainless "
                                                  "steel (StS): please, change the tube material!"});
  }
}

TEST_F(FEvapTest, CircuitsPassesAndApprovalRulesOfTheSeries) {
  FEvap& f = Open();
  struct PassCase {
    const char* series;
    const char* circuits;
    const char* passes;
    bool accepted;
    std::string query, message;
    bool technicalOffice;
  };
  // The third argument returns the number of passes for the model query, and it is filled for
  // refused selections too. With "-" the form takes the series' own number: 2 for VQ with two
  // circuits. VQ with three circuits and 4 passes is refused, and the query gets 6.
  const PassCase passes[] = {
      {"VQ", "2", "-", true, "2", "", false},
      {"VQ", "2", "2", true, "2", "", false},
      {"VQ", "2", "3", true, "3", "", true},
      {"VQ", "2", "6", false, "6", "The series VQ cannot be selected with 6 refrigerant passes.", true},
      {"VQ", "3", "4", false, "6", "The series VQ with 3 circuits cannot be selected with 4 refrigerant passes.", true},
      {"QN", "1", "2", false, "1", "The series QN cannot be selected with 2 refrigerant passes.", false},
      {"ZEPHALOR", "1", "1", true, "1", "", false},
      {"FENWAX3", "1", "2", false, "1", "The series FENWAX3 could not be selected with 2 refrigerant passes.", false},
  };
  for (const PassCase& c : passes) {
    SCOPED_TRACE(std::string(c.series) + " " + c.circuits + " circuits, " + c.passes + " passes");
    messages->Messages.clear();
    std::string query, message;
    EXPECT_EQ(f.CheckSeriesPasses(c.series, c.circuits, query, c.passes, message), c.accepted);
    EXPECT_EQ(query, c.query);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(Prompts(), c.technicalOffice ? std::vector<std::string>{"Please, check refrigerant side connections "
                                                                      "with Technical Office"}
                                           : std::vector<std::string>{});
  }

  struct ModelCase {
    float dext;
    const char* circuits;
    const char* passes;
    bool accepted;
  };
  // The limit on the shell diameter lies between 0.168 and 0.169 m and bites just for two circuits
  // with three passes. The last three rows keep the small shell and change one condition each, to
  // show that all of them are needed for a refusal.
  for (const ModelCase& c : {ModelCase{0.168f, "2", "3", false}, ModelCase{0.169f, "2", "3", true},
                             ModelCase{0.168f, "1", "3", true}, ModelCase{0.168f, "2", "2", true},
                             ModelCase{0.168f, "2", "-", true}}) {
    SCOPED_TRACE(std::to_string(c.dext) + " m, " + c.circuits + " circuits, " + c.passes + " passes");
    std::string message;
    EXPECT_EQ(f.CheckModelCircuits("VQ", c.dext, c.circuits, c.passes, message), c.accepted);
    EXPECT_EQ(message, c.accepted ? "" : "The current model with 2 circuits cannot be selected with 3 refrigerant passes.");
  }

  // The approval temperature in calculation units whatever the display: the entered dew
  // temperature, at least 45 degC (evaporator) or 55 degC (heat pump).
  for (const vb::Integer units : {kSI, kUS}) {
    // The display system is changed without converting the form, and the results must be the same
    // in both passes. A function that read its minimum or its argument in display units would fail
    // in the second pass.
    ProgramGlobals.ActiveUnitSystem = units;
    f.cboApp.SetListIndex(1);
    // The result is the larger of the given temperature and the application's minimum. For the
    // heat pump 60 stays 60 and 50 becomes 55; for the evaporator 5 becomes 45 and 50 stays 50.
    EXPECT_FLOAT_EQ(f.GetApprovalTemperature("R134a", 60, f.lngErr, f.sErrMsg), 60);
    EXPECT_FLOAT_EQ(f.GetApprovalTemperature("R134a", 50, f.lngErr, f.sErrMsg), 55);
    f.cboApp.SetListIndex(0);
    EXPECT_FLOAT_EQ(f.GetApprovalTemperature("R134a", 5, f.lngErr, f.sErrMsg), 45);
    EXPECT_FLOAT_EQ(f.GetApprovalTemperature("R32", 50, f.lngErr, f.sErrMsg), 50);
  }
  // R32 in a heat pump needs special approval: outside R&D mode the run stops.
  f.cboApp.SetListIndex(1);
  for (const bool rd : {false, true}) {
    ProgramGlobals.RDVersion = rd;
    // Busy stands for a run in progress. Outside R&D mode the function ends the run by clearing
    // it, yet still returns 55, so a caller has to look at Busy and not at the returned
    // temperature to learn that it must stop.
    f.Busy = true;
    messages->Messages.clear();
    EXPECT_FLOAT_EQ(f.GetApprovalTemperature("R32", 45, f.lngErr, f.sErrMsg), 55);
    EXPECT_EQ(f.Busy, rd);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"This series requires special approval with R32! Please, contact "
                                                  "DARVEK for checking the approval limits in the required Application "
                                                  "conditions!"});
  }
  f.Busy = false;
}

TEST_F(FEvapTest, TheInletQualityOfHighFlashGasRefrigerantsIsANotice) {
  FEvap& f = Open();
  f.cboRef.SetText("R404A");
  ASSERT_TRUE(Type(f.txtRef(0), "50"));
  ASSERT_TRUE(Type(f.txtRef(2), "-10"));
  ASSERT_TRUE(Type(f.txtRef(1), "0"));
  // The engine works with fluid codes, so the list position is translated through the same fluid
  // table that filled the list. It is read after R404A has been chosen.
  const vb::Long code = vb::CLng(trelm::FluidCodeAt(ProgramGlobals.EvapRefrigerants, f.cboRef.ListIndex()));
  messages->Messages.clear();
  vb::Long err = 0;
  std::string text;
  f.CheckInletQuality(true, code, err, text);
  EXPECT_EQ(err, 0) << text;
  ASSERT_EQ(messages->Messages.size(), 1u);
  // Compared up to "0." alone, because the digits come from the property data. The error code
  // stays 0: a high inlet quality is worth a notice and does not stop a run.
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("The inlet quality (0.", 0), 0u) << messages->Messages[0].Prompt;
  EXPECT_NE(messages->Messages[0].Prompt.find(") is higher than the maximum suggested value (0.3) for the selected "
                                              "refrigerant."),
            std::string::npos);
  // Enough subcooling keeps the flash gas below the limit; other refrigerants and the heat pump are
  // not checked.
  ASSERT_TRUE(Type(f.txtRef(1), "30"));
  messages->Messages.clear();
  f.CheckInletQuality(true, code, err, text);
  f.CheckInletQuality(false, code, err, text);
  f.CheckInletQuality(true, 1004, err, text);
  EXPECT_TRUE(messages->Messages.empty());
}

// ---- Engine input ----------------------------------------------------------------------------------

TEST_F(FEvapTest, TheEngineInputOfAModelInEachApplication) {
  // Rates real models in both modes and both applications, and then reads the engine's input array
  // slot by slot. The second half fills the model's slots directly through AssignInputData,
  // without a run, to try the methods and the flow arrangement one by one.
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = Open();
    for (const vb::Integer app : {0, 1}) {
      SCOPED_TRACE(app == 0 ? "evaporator" : "heat pump");
      f.cboApp.SetListIndex(app);
      f.cboNC.SetText("2");
      ASSERT_TRUE(Type(f.txtBrine(0), "120"));
      ASSERT_TRUE(Type(f.txtBrine(3), app == 0 ? "12" : "30"));
      ASSERT_TRUE(Type(f.txtBrine(4), app == 0 ? "7" : "35"));
      ASSERT_TRUE(Type(f.txtRef(0), app == 0 ? "45" : "70"));
      ASSERT_TRUE(Type(f.txtRef(2), app == 0 ? "2" : "45"));
      if (app == 0) {
        ASSERT_TRUE(Type(f.txtRef(1), "4"));
        ASSERT_TRUE(Type(f.txtRef(5), "5"));
        ASSERT_TRUE(Type(f.txtOil(0), "1.5"));
      }
      // The run as the Calculate button starts it: the input common to every model stays in the
      // engine's input array after the last model.
      messages->Messages.clear();
      f.cmdCalculate.DoClick();
      ASSERT_TRUE(f.RatingDone) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
      EXPECT_FALSE(f.Busy);
      // Only models of the two circuits chosen were rated.
      {
        db::Recordset twoCircuits;
        // The "%" stands for any model name, so the query returns the whole range of the series
        // with two circuits. The rated models are looked up in it by name, as a run may leave some
        // of them out.
        trelm::GetModelData_E(f.cboSeries.Text(), "%", "2", f.cboTubeMat.Text(), app, twoCircuits);
        std::vector<std::string> offered;
        for (twoCircuits.MoveFirst(); !twoCircuits.Eof(); twoCircuits.MoveNext())
          offered.push_back(twoCircuits.Field("Model").ToString());
        for (const trelm::ModelResult& m : f.Results.Elements())
          EXPECT_NE(std::find(offered.begin(), offered.end(), m.Model), offered.end()) << m.Model;
      }
      // A reference and not a copy: AssignInputData below writes into the same array, and the
      // later checks have to see the new contents.
      const auto& r = f.RatingIn;
      EXPECT_FLOAT_EQ(r(in::BrineCode), 46);
      EXPECT_FLOAT_EQ(r(in::BrineConc), NA);
      for (int s = in::UserFluidCp; s <= in::UserFluidFreezing; ++s) EXPECT_FLOAT_EQ(r(s), NA) << s;
      EXPECT_FLOAT_EQ(r(in::RefCode), 1004);
      // An input that the application does not use goes to the engine as NA, not as 0. For the oil
      // a 0 would be a statement of its own, namely no oil in the refrigerant.
      EXPECT_FLOAT_EQ(r(in::OilMassPct), app == 0 ? 1.5f : NA);
      EXPECT_FLOAT_EQ(r(in::OilViscosity), app == 0 ? 0.001f : NA);
      EXPECT_FLOAT_EQ(r(in::Q), 120000);
      // Temperatures come back from the display through kelvin in single precision.
      EXPECT_NEAR(r(in::wTi), app == 0 ? 12 : 30, 1e-4);
      EXPECT_NEAR(r(in::wTu), app == 0 ? 7 : 35, 1e-4);
      // The expected flow is 120000 / (4190 * 1000 * 5) = 0.00573 m3/s, with rounded water
      // properties. The tolerance of 0.0001 m3/s covers the difference from the engine's own
      // property data.
      EXPECT_NEAR(r(in::wMV), 120000.0 / (4190.0 * 1000.0 * 5.0), 1e-4);
      EXPECT_FLOAT_EQ(r(in::FoulingExt), 0.000043f);
      EXPECT_FLOAT_EQ(r(in::Poly), 0);
      EXPECT_NEAR(r(in::rTdew), app == 0 ? 2 : 45, 1e-4);
      // The evaporator takes the superheat from its box. The heat pump has no such box and gets
      // inlet vapour minus dew, here 70 - 45 = 25 K.
      EXPECT_NEAR(r(in::rDTsuph), app == 0 ? 5 : 25, 1e-4);
      if (app == 0) {
        EXPECT_NEAR(r(in::rTcdew), 45, 1e-4);
      } else {
        EXPECT_FLOAT_EQ(r(in::rTcdew), NA);
      }
      // The heat pump shows no subcooling box, yet the engine still gets a subcooling: a set 3 K,
      // whatever the evaporator's box held. The evaporator passes on the 4 typed above.
      EXPECT_FLOAT_EQ(r(in::rDTsubc), app == 0 ? 4 : 3.0f);
      EXPECT_FLOAT_EQ(r(in::FoulingInt), 0);
      EXPECT_FLOAT_EQ(r(in::FindTdew), 1);
      EXPECT_FLOAT_EQ(r(in::ReusePhysProp), 1) << "the property set of the first model reused";
      for (int s : {17, 22, 24}) EXPECT_FLOAT_EQ(r(s), NA) << s;

      // The model's slots: flags of the record, the method of the shell-side pressure drop, the
      // geometry, and in R&D mode the chosen passes and circuits.
      db::Recordset records;
      trelm::GetModelData_E(f.cboSeries.Text(), "%", "2", f.cboTubeMat.Text(), app, records);
      ASSERT_TRUE(records.IsOpen() && !records.Eof());
      auto field = [&](const char* name) { return records.Field(name).ToSingle(); };
      // Chosen after the run, so that the run itself rated the models with the passes of their
      // records. R&D mode must put the 4 into the engine input; in normal mode the hidden list
      // must have no effect, and the record decides.
      f.cboNPref.SetText("4");
      for (const vb::Integer method : {0, 1, 2}) {
        f.cboDPModel.SetListIndex(method);
        vb::Long err = 0;
        std::string text;
        f.AssignInputData(app == 0, records, f.RatingIn, err, text);
        ASSERT_EQ(err, 0) << text;
        EXPECT_FLOAT_EQ(r(in::FlowArrangement), 1);
        EXPECT_FLOAT_EQ(r(in::FlagALFAE), field("FlagALFAE"));
        // The first entry of the method list leaves the choice to the model's record; the other
        // two override it with 0 and 1.
        EXPECT_FLOAT_EQ(r(in::FlagDPE), method == 0 ? field("FlagDPE") : method == 1 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(r(in::FlagALFAI), field(app == 0 ? "FlagALFAIvap" : "FlagALFAIcon"));
        EXPECT_FLOAT_EQ(r(in::FlagDPI), field(app == 0 ? "FlagDPIvap" : "FlagDPIcon"));
        EXPECT_FLOAT_EQ(r(in::FlagALFAIgas), field("FlagALFAIgas"));
        EXPECT_FLOAT_EQ(r(in::FlagDPIgas), field("FlagDPIgas"));
        EXPECT_FLOAT_EQ(r(in::DINT), field("DINT"));
        EXPECT_FLOAT_EQ(r(in::NPRef), rd ? 4.0f : field("NPRef"));
        EXPECT_FLOAT_EQ(r(in::NCREF), rd ? 2.0f : field("NCREF"));
      }
      // The flag is the reverse of the list position: counter-current is the first entry and gives
      // 1, co-current the second and gives 0.
      f.cboFlow.SetListIndex(1);
      vb::Long err = 0;
      std::string text;
      f.AssignInputData(app == 0, records, f.RatingIn, err, text);
      EXPECT_FLOAT_EQ(r(in::FlowArrangement), 0);
      // The lists go back to their start entries, because the same form is used for the heat pump
      // next. Passes or a method left over would enter its run and the checks that follow.
      f.cboFlow.SetListIndex(0);
      f.cboNPref.SetText("-");
      f.cboDPModel.SetListIndex(0);
    }
    f.UnloadSilently();
  }
}

// An error inside the balance must reach the user once, with the name of its routine, and must not
// leave the form locked in a run. The balance is first called alone and then through the Calculate
// button.
TEST_F(FEvapTest, AFailingBalanceStopsTheRunWithItsMessage) {
  FEvap& f = Open();
  ASSERT_TRUE(Type(f.txtBrine(0), "100"));
  // No secondary fluid chosen: the fluid code cannot be read.
  f.cboBrine.SetListIndex(-1);
  messages->Messages.clear();
  EXPECT_FALSE(f.CalculateThermalBalance());
  ASSERT_EQ(messages->Messages.size(), 1u);
  // With no fluid selected, the list position is -1, which lies outside the fluid table. This
  // gives Error 9, the subscript error; the rest of the prompt is tested for the routine's name
  // alone.
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("Error 9\r\n", 0), 0u);
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: CalculateThermalBalance"), std::string::npos);
  // The Calculate button stops at the balance with the same message, and the run's state ends.
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_FALSE(messages->Messages.empty());
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: CalculateThermalBalance"), std::string::npos) << messages->Messages[0].Prompt;
  // Busy must be cleared on the way out. If it stayed set, later entries would be taken for writes
  // of the run and would no longer clear an old result.
  EXPECT_FALSE(f.Busy);
  EXPECT_FALSE(f.RatingDone);
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
}

// ---- Validation, print context, messages -------------------------------------------------------------

TEST_F(FEvapTest, EveryBoxAcceptsItsRangeBoundsAsTheyAreDefined) {
  struct Case {
    vb::Integer app;
    const char* group;
    vb::Integer box;
    const char* text;
    bool accepted;
  };
  // Pairs of values at a bound and just past it, in the display units of the SI system. Boxes the
  // application does not ask for take any number: the computed box 3 accepts 999, and the heat
  // pump's hidden boxes 1 and 5 accept -99 and 99. An empty box passes, since a missing value is
  // the input check's matter.
  const Case cases[] = {
      {0, "brine", 0, "0", false},        {0, "brine", 0, "3000", true},     {0, "brine", 0, "3000.1", false},
      {0, "brine", 2, "0", false},        {0, "brine", 2, "0.01", true},     {0, "brine", 3, "-40", true},
      {0, "brine", 3, "-40.1", false},    {0, "brine", 4, "130", true},      {0, "brine", 4, "130.1", false},
      {0, "brine", 5, "0", true},         {0, "brine", 5, "3.5", true},      {0, "brine", 5, "3.51", false},
      {0, "ref", 0, "-20", true},         {0, "ref", 0, "-20.1", false},
      // R407C's bubble temperature: its saturated data end at 85 degC, short of the box's 160.
      {0, "ref", 0, "85", true},          {0, "ref", 0, "85.01", false},
      {0, "ref", 1, "45", true},          {0, "ref", 1, "45.1", false},      {0, "ref", 1, "-0.1", false},
      {0, "ref", 2, "-40", true},         {0, "ref", 2, "-40.1", false},     {0, "ref", 2, "15", true},
      {0, "ref", 2, "15.1", false},       {0, "ref", 5, "10", true},         {0, "ref", 5, "10.1", false},
      {0, "ref", 6, "3.5", true},         {0, "ref", 6, "3.6", false},       {0, "ref", 3, "999", true},
      {1, "ref", 0, "0", true},           {1, "ref", 0, "-0.1", false},      {1, "ref", 0, "150", true},
      {1, "ref", 0, "150.1", false},      {1, "ref", 2, "20", true},         {1, "ref", 2, "19.9", false},
      {1, "ref", 2, "65", true},          {1, "ref", 2, "65.1", false},      {1, "ref", 1, "-99", true},
      {1, "ref", 5, "99", true},          {0, "oil", 0, "20", true},         {0, "oil", 0, "20.1", false},
      {0, "oil", 0, "-0.1", false},       {0, "oil", 1, "1000", true},       {0, "oil", 1, "1000.1", false},
      {0, "brine", 0, "", true},          {0, "ref", 2, "abc", false},
  };
  FEvap& f = Open();
  f.Busy = true;  // the boxes written here are no change of the duty (the marked box keeps its text)
  // The form's own bounds: a user-defined secondary fluid, which the property data do not narrow.
  f.OtherFluid.InUse = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.box) + " '" + c.text + "'" + (c.app ? " heat pump" : ""));
    // Switches just when the row needs the other application. The box is written after the switch,
    // which would otherwise replace the text under test with that application's kept entry.
    if (f.cboApp.ListIndex() != c.app) f.cboApp.SetListIndex(c.app);
    forms::TextBox& box = std::string(c.group) == "brine" ? f.txtBrine(c.box)
                          : std::string(c.group) == "ref" ? f.txtRef(c.box)
                                                          : f.txtOil(c.box);
    box.SetText(c.text);
    // The handlers report a refusal through this argument: it goes in as false and comes back true
    // when the box must keep the focus. The handler is called directly, so the test does not
    // depend on the focus really moving.
    bool cancel = false;
    if (std::string(c.group) == "brine") f.txtBrine_Validate(c.box, cancel);
    else if (std::string(c.group) == "ref") f.txtRef_Validate(c.box, cancel);
    else f.txtOil_Validate(c.box, cancel);
    EXPECT_EQ(!cancel, c.accepted);
  }
  // The concentration of a glycol: the fluid list's range.
  f.cboBrine.SetText("Ethylene glycol");
  // Both ends of the glycol's range are allowed, 0 and 60 percent, and 60.5 is refused. The list
  // supplies these limits for the chosen fluid, so another fluid may have others.
  for (const auto& [text, accepted] : {std::pair{"60", true}, std::pair{"60.5", false}, std::pair{"0", true}}) {
    f.txtBrine(1).SetText(text);
    bool cancel = false;
    f.txtBrine_Validate(1, cancel);
    EXPECT_EQ(!cancel, accepted) << text;
  }
}

TEST_F(FEvapTest, PrintContextAndTheWarningsShown) {
  FEvap& f = Open();
  f.cboCorr.SetListIndex(0);
  f.Results = trelm::ModelResults(0, 0);
  f.Results(0).Model = "FX3-100";
  f.SetPrintData();
  // A reference to the program's print data, so each later SetPrintData shows through it without
  // being read again.
  const trelm::ModelResult& p = ProgramGlobals.PrintResult;
  EXPECT_EQ(p.Model, "FX3-100");
  EXPECT_EQ(p.AppCode, 7);
  EXPECT_EQ(p.Refrigerant, "R407C");
  EXPECT_EQ(p.Brine, "Water");
  EXPECT_EQ(p.TubeMaterial, f.cboTubeMat.Text());
  // The second part is the position of the correction with its reference refrigerant in brackets,
  // -1 for none. The last two parts are the ticks of the two exclusions. The later texts show both
  // changing: 3(1004) after the general correction, and True for the second exclusion once it is
  // ticked.
  EXPECT_EQ(p.OptionsText, "1/0(-1)/0/False/False");
  ProgramGlobals.RDVersion = true;
  f.FillCorrectionExclusions(true);
  f.lstICorr.SetSelected(1, true);
  // The answer is queued before the correction is chosen, because the question for the reference
  // refrigerant comes up inside SetListIndex. 1004 is the code of R407C in the list which that
  // question shows.
  messages->TextAnswers = {"1004"};
  f.cboCorr.SetListIndex(3);
  f.SetPrintData();
  EXPECT_EQ(p.OptionsText, "1/3(1004)/0/False/True");
  ProgramGlobals.RDVersion = false;
  f.cboApp.SetListIndex(1);
  f.OtherFluid.InUse = 1;
  f.OtherFluid.Name = "My brine";
  f.SetPrintData();
  EXPECT_EQ(p.AppCode, 9);
  EXPECT_EQ(p.OptionsText, "1/3(1004)/0") << "no exclusions in the heat pump";
  // The user-defined fluid travels in its own record, while Brine keeps the name selected in the
  // list. Code that prints the secondary fluid has to look at OtherFluid first, or it would print
  // Water here.
  EXPECT_EQ(p.OtherFluid.Name, "My brine");
  EXPECT_EQ(p.Brine, "Water");

  trelm::ModelResult r;
  struct Case {
    vb::Integer level;
    bool rd;
    const char* message;
    bool shown;
  };
  // Outside R&D mode a message shows when the result's level is 1 or more. Codes W0570, W0045 and
  // W0046 show even at level 0, while another code at level 0 or -1 stays hidden. R&D mode shows
  // such a message at level 0 too.
  for (const Case& c : {Case{0, false, "[W0570] informational", true}, Case{0, false, "[W0045] high pressure", true},
                        Case{0, false, "[W0046] high temperature", true}, Case{0, false, "[W5577] other", false},
                        Case{-1, false, "[W5577] other", false}, Case{1, false, "[W5577] other", true},
                        Case{2, false, "[W5577] other", true}, Case{0, true, "[W5577] other", true}}) {
    SCOPED_TRACE(std::string(c.message) + " level " + std::to_string(c.level));
    ProgramGlobals.RDVersion = c.rd;
    r.ErrLevel = c.level;
    EXPECT_EQ(f.IsWarningShown(c.message, r), c.shown);
  }
  // The connection velocities count as warnings of the heat pump's rows, and are shown there only.
  ProgramGlobals.RDVersion = false;
  for (const vb::Integer app : {1, 0}) {
    f.cboApp.SetListIndex(app);
    r.ErrLevel = app == 1 ? 0 : -1;
    EXPECT_EQ(f.IsWarningShown("[W0820] connection velocity", r), app == 1) << "application " << app;
  }
}

// The caption tells which method the record of the model chose, so it makes sense just while the
// method list is left at its first entry. Once the user has picked a method, the caption has to
// stay empty.
TEST_F(FEvapTest, TheShellSidePressureDropMethodIsShownOnlyWhereTheDatabaseChoseIt) {
  ProgramGlobals.RDVersion = true;
  FEvap& f = Open();
  // 0 stands for BD and the other two values for WJ. The 0.5 shows that the test is for zero or
  // not zero, with no rounding to the nearest flag.
  for (const auto& [value, caption] : {std::pair{0.0f, "BD"}, std::pair{1.0f, "WJ"}, std::pair{0.5f, "WJ"}}) {
    f.ShowDPModel(value);
    EXPECT_EQ(f.labDPModel.Caption(), caption);
  }
  f.cboDPModel.SetListIndex(1);  // clears the caption with the result
  f.ShowDPModel(1.0f);
  EXPECT_EQ(f.labDPModel.Caption(), "");
}

// ---- Unit systems ----------------------------------------------------------------------------------

TEST_F(FEvapTest, ASwitchOfTheUnitSystemAndBackShowsTheSameTexts) {
  FEvap& f = Open();
  f.cboBrine.SetText("Ethylene glycol");
  f.txtBrine(1).SetText("25");
  f.txtBrine(0).SetText("100.0");
  // Leaving the box stores the number behind the text. The unit switch converts stored values, so
  // a text that was set without this step might not be the one that comes back.
  f.txtBrine_LostFocus(0);
  f.RatingDone = true;
  auto texts = [&] {
    std::vector<std::string> v;
    for (auto* g : {&f.txtBrine, &f.txtRef, &f.txtOil})
      for (forms::TextBox* b : g->Elements()) v.push_back(b->Text());
    return v;
  };
  const auto si = texts();
  vb::Integer from = kSI, to = kUS;
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.UpdateUnits(from, to);
  EXPECT_TRUE(f.RatingDone) << "rewriting the boxes is no input change";
  // A temperature difference is scaled without the offset of 32: 3 K becomes 3 * 1.8 = 5.4 and 5 K
  // becomes 9.0. The inlet below is a temperature and does get the offset: 12 * 1.8 + 32 = 53.6.
  // Both kinds carry the same unit label, so the label cannot tell them apart.
  EXPECT_EQ(f.txtRef(1).Text(), "5.4") << "subcooling as a temperature difference";
  EXPECT_EQ(f.txtRef(5).Text(), "9.0");
  EXPECT_EQ(f.txtBrine(3).Text(), "53.6");
  EXPECT_EQ(f.txtBrine(2).Text(), "") << "an empty box stays empty";
  EXPECT_EQ(f.txtBrine(1).Text(), "25") << "the concentration keeps its text";
  EXPECT_EQ(f.LabBrineUnit(3).Caption(), "°F");
  EXPECT_EQ(f.LabRefUnit(1).Caption(), "°F");
  EXPECT_EQ(f.LabCalcUnit(0).Caption(), "°F");
  EXPECT_EQ(f.LabOilUnit(1).Caption(), ProgramGlobals.UnitTable(kUS, trelm::UnitQuantity::DynamicViscosity).Label);
  EXPECT_EQ(f.LabRefUnit(3).Caption(), "") << "the hidden labels of the computed rows carry no unit";
  vb::Integer flag = 0;
  EXPECT_EQ(f.txtOil(1).Text(),
            trelm::FormatForDisplay(trelm::UnitCoversion(0.001f, -1, kUS, trelm::UnitQuantity::DynamicViscosity, flag),
                                    ProgramGlobals.UnitTable(kUS, trelm::UnitQuantity::DynamicViscosity).DisplayFormat))
      << "the oil viscosity follows its unit label";
  // The fouling is converted first and multiplied by 10000 after that, as the box shows it in both
  // systems. The fixed "0.00" is the format of this box.
  EXPECT_EQ(f.txtBrine(5).Text(),
            trelm::FormatForDisplay(
                vb::CSng(trelm::UnitCoversion(0.000043f, -1, kUS, trelm::UnitQuantity::FoulingFactor, flag) * 10000.0),
                "0.00"));
  ProgramGlobals.ActiveUnitSystem = kSI;
  from = kUS, to = kSI;
  f.UpdateUnits(from, to);
  // All boxes are compared, the empty and the computed ones included. A box converted with the
  // wrong quantity in one direction, or rounded too coarsely on the way, would come back with
  // another text.
  EXPECT_EQ(texts(), si);
  EXPECT_EQ(f.txtBrine(5).Text(), "0.43");
  EXPECT_EQ(f.LabBrineUnit(3).Caption(), "°C");
}

// Enlarged or maximised, the window shows more of the result list; made small, the list keeps
// its designed size.
TEST_F(FEvapTest, TheResultListGrowsWithTheWindow) {
  auto& f = Open();
  formtest::ExpectResultListFollowsTheWindow(f);
}

// ---- Pictures ------------------------------------------------------------------------------------

// The form in each application with a duty typed in and balanced, saved as fevap_evaporator.png
// and fevap_heatpump.png in the folder TRELM_FEVAP_SCREENSHOT_DIR names; TRELM_FEVAP_RD shows it in
// R&D mode (files ending in _rd).
TEST_F(FEvapTest, Screenshot) {
  const char* dir = std::getenv("TRELM_FEVAP_SCREENSHOT_DIR");
  // Without the folder the test is skipped, not passed, so ordinary runs write no files and the
  // report still shows that no pictures were made.
  if (dir == nullptr) GTEST_SKIP() << "TRELM_FEVAP_SCREENSHOT_DIR not set";
  const bool rd = std::getenv("TRELM_FEVAP_RD") != nullptr;
  ProgramGlobals.RDVersion = rd;
  FEvap& f = Open();
  for (const vb::Integer app : {0, 1}) {
    f.cboApp.SetListIndex(app);
    // The heat pump on the compact series, whose condensers take 100 kW from vapour at 80 degC.
    if (app == 1) f.cboSeries.SetText("VQ");
    // The circuits are chosen after the series, so that the choice holds for the series shown in
    // the picture.
    f.cboNC.SetText("2");
    ASSERT_TRUE(Type(f.txtBrine(0), app == 0 ? "120" : "100"));
    ASSERT_TRUE(Type(f.txtBrine(3), app == 0 ? "12" : "30"));
    ASSERT_TRUE(Type(f.txtBrine(4), app == 0 ? "7" : "35"));
    ASSERT_TRUE(Type(f.txtRef(0), app == 0 ? "45" : "80"));
    if (app == 0) {
      ASSERT_TRUE(Type(f.txtRef(1), "3"));
    }
    ASSERT_TRUE(Type(f.txtRef(2), app == 0 ? "2" : "50"));
    if (app == 0) {
      ASSERT_TRUE(Type(f.txtRef(5), "5"));
    }
    f.cmdCalculate_Click();
    // Lets the window handle its pending events, so that results and layout are painted before the
    // picture is taken.
    forms::ProcessEventsFor(300);
    const std::string name = std::string(app == 0 ? "fevap_evaporator" : "fevap_heatpump") + (rd ? "_rd" : "") + ".png";
    // Takes the top-level window around the form's body, so the picture shows the form within its
    // window. A folder that does not exist makes the save fail, and the test with it.
    ASSERT_TRUE(f.Body()->window()->grab().save(QString::fromStdString((fs::path(dir) / name).string())));
  }
}

// The program's main window as the user sees it, saved in the folder TRELM_FEVAP_SCREENSHOT_DIR
// names: the evaporator form at its opening size (fevap_opening.png), then with a second
// evaporator window and the legend open, cascaded and tiled (window_cascade.png,
// window_tile_vertical.png, window_tile_horizontal.png). Meant for a virtual display (xvfb-run).
TEST_F(FEvapTest, WindowScreenshots) {
  const char* dir = std::getenv("TRELM_FEVAP_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "TRELM_FEVAP_SCREENSHOT_DIR not set";
  auto main = menutest::MainWindow(&trelm::AttachEvaporatorForms);
  main->mnuApplicationEvapRating.DoClick();
  auto save = [&](const char* name) {
    // Each menu command that arranges windows is followed by this wait, so the picture shows the
    // finished arrangement. The assertion after it leaves just the lambda when it fails: the test
    // is marked as failed but goes on to the next picture.
    forms::ProcessEventsFor(400);
    ASSERT_TRUE(main->Body()->window()->grab().save(QString::fromStdString((fs::path(dir) / name).string())));
  };
  save("fevap_opening.png");
  main->mnuApplicationEvapRating.DoClick();
  main->mnuHelpCondLegend.DoClick();
  // Two evaporator windows and the legend. With fewer children the cascade and the tiles would
  // still be drawn, but the pictures would not show what their names promise.
  ASSERT_EQ(main->Children().size(), 3u);
  main->mnuWinCascade.DoClick();
  save("window_cascade.png");
  main->mnuWinTileVer.DoClick();
  save("window_tile_vertical.png");
  main->mnuWinTileHor.DoClick();
  save("window_tile_horizontal.png");
  // The child windows are closed and the fixture's reference dropped before the main window
  // unloads, the same order as in the first test of this file.
  main->mnuWinCloseAll.DoClick();
  form.reset();
  main->UnloadSilently();
}

}  // namespace
