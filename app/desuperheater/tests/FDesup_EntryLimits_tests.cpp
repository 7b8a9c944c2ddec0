// The desuperheater form answers every entry in its own words: each box takes what the property data
// and the engine can serve for the chosen fluids (the inlet pressure within the refrigerant's dew
// pressures, the vapour temperatures between the dew temperature and the end of the superheated
// data, the secondary fluid's temperatures within its data), checked as it is typed and again at
// CALCULATE; the dew temperature is a box like the others, and typing it sets the pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "EntrySweepSupport.h"
#include "FDesupTestSupport.h"
#include "RefusalPictureSupport.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"

namespace {

using namespace desuptest;

// The checks of the duty the run makes after every box took its entry: a value a box takes may still
// make a duty these refuse, in their own words.
bool DesuperheaterDutyCheck(const std::string& message) {
  if (std::getenv("TRELM_SWEEP_TRACE")) std::cerr << "duty check: " << message << "\n";
  // A value one box takes may leave another box's entry beyond the limits it now takes.
  for (const char* start :
       {"Input value must be", "Some thermal data is missing", "If you enter the capacity", "Too many input data", "You must enter",
        "Vapor inlet temperature must be lower than", "Vapor outlet temperature must be higher than",
        "Brine Tout is lower than Tin", "The heat balance of the entries gives", "The entered tube side fouling factor",
        "The difference between", "The refrigerant inlet temperature must be higher",
        "[W5"})
    if (message.rfind(start, 0) == 0) return true;
  return false;
}

// Every box of the form as it opens on its defaults, with every odd value and each of its quoted
// limits: typed, left with Tab, CALCULATE.
TEST_F(FDesupTest, EveryBoxAnswersEveryValueInTheProgramsOwnWords) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  ASSERT_GT(f.cboModel.ListCount(), 1);
  f.cboModel.SetListIndex(1);  // one model rated at a time
  // The boxes the last balance filled are cleared by any change of an entry.
  formtest::EntryDriver driver(
      f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; },
      [&] {
        std::vector<const forms::TextBox*> computed;
        if (f.JT > 0) computed.push_back(&f.txtBrine(0));
        if (f.JB > 0) computed.push_back(&f.txtBrine(f.JB));
        if (f.JR > 0) computed.push_back(&f.txtRef(f.JR));
        return computed;
      });
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_GT(f.lstResult.ItemCount(), 0) << "the defaults are rated";
  std::vector<forms::TextBox*> typed;
  for (auto* group : {&f.txtBrine, &f.txtRef})
    for (forms::TextBox* b : group->Elements())
      if (b->Enabled() && b->Visible() && !b->Locked()) typed.push_back(b);
  for (forms::TextBox* b : {&f.txtDin, &f.txtDout, &f.txtNConn})
    if (b->Enabled() && b->Visible()) typed.push_back(b);
  // The secondary fluid's five boxes but the water's concentration, the six refrigerant boxes, the
  // three nozzle boxes.
  EXPECT_EQ(typed.size(), 14u);
  formtest::ExpectEveryBoxAnswersInItsOwnWords(driver, typed, DesuperheaterDutyCheck);
}

// The entries that reached an error number: each now gets one message, the program's own, as it is
// typed (R407C at 2000 kPa, dew 50.3 degC, as the form opens).
TEST_F(FDesupTest, TheEntriesThatReachedAnErrorNumberGetTheProgramsOwnWords) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  const std::string notANumber = "\" is not a number!\r\nEnter a number, or empty the box.";
  // A number beyond a Single names the range the box takes.
  const std::string dewRange = "\r\nThe box takes from -49.99 to 79.99 \xC2\xB0""C: enter a value in that range.";
  struct Case {
    forms::TextBox* box;
    const char* text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {&f.txtRef(1), "abc", "Cond.Temp. (DEW): \"abc" + notANumber},
      {&f.txtRef(1), "nan", "Cond.Temp. (DEW): \"nan" + notANumber},
      {&f.txtRef(1), "1e309", "Cond.Temp. (DEW): 1e309 is out of range!" + dewRange},
      {&f.txtRef(1), "1e39", "Cond.Temp. (DEW): 1e39 is out of range!" + dewRange},
      {&f.txtRef(0), "1,5",
       "Input value must be higher than or equal to 50.23 kPa in the box \"Inlet vapor Pressure\" (the lowest "
       "condensing pressure of R407C in the property data)!"},
      {&f.txtRef(0), " 5 ",
       "Input value must be higher than or equal to 50.23 kPa in the box \"Inlet vapor Pressure\" (the lowest "
       "condensing pressure of R407C in the property data)!"},
      {&f.txtRef(0), "0.100",
       "Input value must be higher than or equal to 50.23 kPa in the box \"Inlet vapor Pressure\" (the lowest "
       "condensing pressure of R407C in the property data)!"},
      {&f.txtRef(2), "160.0",
       "Input value must be lower than or equal to 150.30 °C in the box \"Vapor inlet Temp.\" (the highest temperature "
       "of R407C vapour in the property data at the dew temperature 50.3 °C)!"},
      {&f.txtRef(3), "160.0",
       "Input value must be lower than or equal to 150.30 °C in the box \"Vapor outlet Temp.\" (the highest "
       "temperature of R407C vapour in the property data at the dew temperature 50.3 °C)!"},
      // The two fouling boxes are named with their side; their limits are in units of 10^-4 of the
      // fouling factor's, as the boxes show it.
      {&f.txtBrine(5), "1e39",
       "Fouling * 10000 (Secondary fluid): 1e39 is out of range!\r\nThe box takes from 0.000 to 3.50 \u00D7 "
       "10\u207B\u2074 m\u00B2K/W: enter a value in that range."},
      {&f.txtRef(5), "1e30",
       "Input value must be lower than or equal to 3.44 \u00D7 10\u207B\u2074 m\u00B2K/W in the box \"Fouling * 10000 "
       "(Refrigerant)\"!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->Name() + "(" + std::to_string(c.box->Index()) + ") <" + c.text + ">");
    const std::string held = c.box->Text();
    const formtest::EntryOutcome o = d.Try(*c.box, c.text);
    EXPECT_FALSE(o.Taken);
    EXPECT_EQ(o.Typing, std::vector<std::string>{c.message});
    EXPECT_EQ(o.Calculating, std::vector<std::string>{c.message}) << "CALCULATE refuses it again";
    EXPECT_TRUE(d.Restore(*c.box, held));
  }
}

// A vapour inlet the box takes that needs another version of the series (above the standard
// version's shell design temperature of the series DSR, 140 degC): the version's message says which
// entry passed which design limit.
TEST_F(FDesupTest, AVersionMessageNamesTheEntryAndTheLimitItPassed) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  for (const char* inlet : {"149", "145", "141"}) {
    SCOPED_TRACE(inlet);
    const formtest::EntryOutcome o = d.Try(f.txtRef(2), inlet);
    EXPECT_TRUE(o.Taken) << (o.Typing.empty() ? "" : o.Typing.front());
    bool said = false;
    for (const std::string& m : o.Calculating) {
      if (m.find(" version") == std::string::npos) continue;
      said = true;
      EXPECT_NE(m.find("The vapour inlet temperature " + std::string(inlet).substr(0, 3)), std::string::npos) << m;
      EXPECT_NE(m.find("is above 140.00 \xC2\xB0""C, the shell design temperature"), std::string::npos) << m;
    }
    EXPECT_TRUE(said) << "the version message is shown";
  }
}

// The highest vapour inlet temperature the box quotes is one the rating computes at: for every
// refrigerant of the list at dews across its range, each the dew of a pressure typed (the dew box
// then shows it rounded; the water 15 K and 10 K below the dew, or from 1 degC, the vapour leaving
// 10 K above it), the quoted limit typed is rated at CALCULATE without a stop at the property data,
// and 0.01 K above it is refused by the box, naming it and the limit.
TEST_F(FDesupTest, TheQuotedHighestVapourInletIsRatedForEveryRefrigerantAndDew) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  ASSERT_GT(f.cboModel.ListCount(), 1);
  f.cboModel.SetListIndex(1);  // one model rated at a time
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  auto text = [](double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", v);
    return std::string(t);
  };
  int rated = 0, refusedBySeries = 0;
  for (vb::Integer i = 0; i < f.cboRef.ListCount(); ++i) {
    f.cboRef.SetListIndex(i);
    SCOPED_TRACE(f.cboRef.Text());
    // A tube material the refrigerant takes (ammonia no copper).
    const vb::Single code = ProgramGlobals.DesupRefrigerants[static_cast<size_t>(i)].FluidCode;
    for (vb::Integer m = 0; m < f.cboTubeMat.ListCount(); ++m) {
      f.cboTubeMat.SetListIndex(m);
      if (trelm::IsMaterialCompatible(f.cboTubeMat.Text(), code)) break;
    }
    ASSERT_TRUE(trelm::IsMaterialCompatible(f.cboTubeMat.Text(), code))
        << "tubes: " << ::testing::PrintToString(Items(f.cboTubeMat));
    if (f.cboModel.ListCount() > 1) f.cboModel.SetListIndex(1);
    const auto highestDew = formtest::QuotedLimitOf(d, *messages.presenter, f.txtRef(1), "999");
    ASSERT_TRUE(highestDew);
    const double top = std::stod(highestDew->Text) - 1;
    const double low = std::min(25.0, top - 10);
    const int ratedBefore = rated;
    bool notApproved = false;  // the series is not approved for the refrigerant at all
    for (double dew : {std::max(low - 25, 0.0), low, 0.5 * (low + top), top}) {
      SCOPED_TRACE("dew " + text(dew));
      // The pressure typed, a whole kPa off the dew's: the dew box shows its dew rounded.
      ASSERT_TRUE(d.Type(f.txtRef(1), text(dew)));
      ASSERT_TRUE(d.Type(f.txtRef(0), text(std::floor(Num(f.txtRef(0))) + 0.7)));
      ASSERT_TRUE(d.Type(f.txtRef(3), text(dew + 10)));
      const double brineIn = std::max(dew - 15, 1.0);
      ASSERT_TRUE(d.Type(f.txtBrine(3), text(brineIn)));
      ASSERT_TRUE(d.Type(f.txtBrine(4), text(brineIn + 5)));
      const auto limit = formtest::QuotedLimitOf(d, *messages.presenter, f.txtRef(2), "999");
      ASSERT_TRUE(limit && limit->Inclusive);
      const formtest::EntryOutcome at = d.Try(f.txtRef(2), limit->Text);
      EXPECT_TRUE(at.Taken);
      for (const std::string& m : at.Calculating)
        EXPECT_EQ(m.find("beyond the property data"), std::string::npos) << "at " << limit->Text << ": " << m;
      // Rated, unless the series refuses it by its own limits: its design limit of the vapour inlet
      // (below the data's at the higher dews), or its approval temperature above the refrigerant's
      // critical one (R744).
      const bool seriesLimit =
          at.Calculating.size() == 1 && (at.Calculating[0].rfind("Vapor inlet temperature must be lower than", 0) == 0 ||
                                         at.Calculating[0].rfind("[W5830]", 0) == 0);
      if (seriesLimit) ++refusedBySeries;
      else ++rated;
      if (seriesLimit && at.Calculating[0].rfind("[W5830]", 0) == 0) notApproved = true;
      std::string said;
      for (const std::string& m : at.Calculating) said += "\n" + m;
      EXPECT_TRUE(at.Listed || seriesLimit) << "at " << limit->Text << said;
      const std::string above = text(std::stod(limit->Text) + 0.01);
      const formtest::EntryOutcome beyond = d.Try(f.txtRef(2), above);
      EXPECT_FALSE(beyond.Taken) << above;
      ASSERT_EQ(beyond.Typing.size(), 1u) << above;
      EXPECT_TRUE(formtest::NamesBox(beyond.Typing[0], "Vapor inlet Temp.")) << beyond.Typing[0];
      EXPECT_NE(beyond.Typing[0].find("lower than or equal to " + limit->Text), std::string::npos) << beyond.Typing[0];
      d.Restore(f.txtRef(2), text(dew + 20));
    }
    if (!notApproved) { EXPECT_GT(rated, ratedBefore) << "the limits of the data are rated, not only refused by the series"; }
  }
  std::cerr << rated << " rated at the quoted limit, " << refusedBySeries << " refused by the series' limits\n";
}

// A job file is judged by the fluids it names, not by those the window shows: the job of every
// refrigerant with its inlet pressure at the highest its own data take and the vapour at the highest
// above the dew temperature there, and the job of every secondary fluid (at its highest
// concentration) with its inlet at the lowest temperature its data take, each imported into a window
// on every other refrigerant or secondary fluid: each is taken without a word, and the form then
// shows the file's fluid and values.
TEST_F(FDesupTest, AJobFileIsJudgedByTheFluidsItNames) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  auto typeLimit = [&](forms::TextBox& box, const std::string& far) {
    const std::optional<formtest::QuotedLimit> limit = formtest::QuotedLimitOf(d, *messages.presenter, box, far);
    if (!limit) {
      ADD_FAILURE() << box.Name() << "(" << box.Index() << ") quotes no limit for " << far;
      return;
    }
    // A limit the box refuses itself (a freezing point): a step inside it.
    const std::string text = limit->Inclusive ? limit->Text : formtest::StepFrom(*limit, true);
    EXPECT_TRUE(d.Type(box, text)) << text;
  };
  auto import = [&](const std::string& file) {
    std::string path = file;
    return f.ImportFromFile(path);
  };
  // A job exported, and the texts its boxes show once it is imported into the window it came from.
  auto exported = [&](const std::string& name, const std::vector<forms::TextBox*>& boxes, forms::ComboBox& list) {
    std::string file = (root / "jobs" / (name + ".cal")).string();
    EXPECT_TRUE(f.Export2File(file));
    messages->Messages.clear();
    EXPECT_TRUE(import(file));
    for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    formtest::FluidJob job{list.Text(), file, {}};
    for (forms::TextBox* b : boxes) job.Shown.emplace_back(b, b->Text());
    return job;
  };
  std::vector<formtest::FluidJob> refrigerantJobs, brineJobs;
  for (vb::Integer i = 0; i < f.cboRef.ListCount(); ++i) {
    f.cboRef.SetListIndex(i);
    SCOPED_TRACE(f.cboRef.Text());
    typeLimit(f.txtRef(0), "99999");
    typeLimit(f.txtRef(2), "999");
    refrigerantJobs.push_back(
        exported("ref" + std::to_string(i), {&f.txtRef(0), &f.txtRef(1), &f.txtRef(2), &f.txtRef(3)}, f.cboRef));
  }
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R407C"));
  ASSERT_TRUE(d.Type(f.txtRef(0), "2000"));
  ASSERT_TRUE(d.Type(f.txtRef(2), "85"));
  auto brineWindow = [&](vb::Integer i) {
    // The user's own fluid is chosen through its dialog; its job is not one of a fluid the data hold.
    if (ProgramGlobals.DesupBrines[static_cast<size_t>(i)].FluidCode == trelm::kUserDefinedFluidCode) return false;
    f.cboBrine.SetListIndex(i);
    return true;
  };
  for (vb::Integer i = 0; i < f.cboBrine.ListCount(); ++i) {
    if (!brineWindow(i)) continue;
    const trelm::FluidListEntry& fluid = ProgramGlobals.DesupBrines[static_cast<size_t>(i)];
    SCOPED_TRACE(fluid.Name);
    if (fluid.ConcentrationFlag > 0) { EXPECT_TRUE(d.Type(f.txtBrine(1), vb::CStr(fluid.ConcMax))); }
    typeLimit(f.txtBrine(3), "-999");
    brineJobs.push_back(exported("brine" + std::to_string(i), {&f.txtBrine(1), &f.txtBrine(3), &f.txtBrine(5)}, f.cboBrine));
  }
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(
      f.cboRef, *messages.presenter, refrigerantJobs,
      [&](vb::Integer i) {
        f.cboRef.SetListIndex(i);
        return true;
      },
      import);
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(f.cboBrine, *messages.presenter, brineJobs, brineWindow, import);
}

// The dew temperature is typed like any entry: it is checked against the refrigerant's data, and
// leaving it sets the inlet pressure it condenses at; tabbing through it unchanged leaves the pressure
// as it was typed.
TEST_F(FDesupTest, TheDewTemperatureTypedSetsThePressure) {
  FDesup& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  ASSERT_EQ(f.cboRef.Text(), "R407C");
  ASSERT_TRUE(d.Type(f.txtRef(0), "2000"));
  const std::string dew = f.txtRef(1).Text();
  EXPECT_NEAR(Num(f.txtRef(1)), 50.3, 0.05);
  // Through the dew box without a change: the pressure stays 2000 kPa.
  ASSERT_TRUE(d.Type(f.txtRef(1), dew));
  EXPECT_EQ(f.txtRef(0).Text(), "2000");
  // A dew temperature typed: the pressure follows, and gives back the same dew temperature.
  messages->Messages.clear();
  ASSERT_TRUE(d.Type(f.txtRef(1), "40"));
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  const double pressure = Num(f.txtRef(0));
  EXPECT_GT(pressure, 1200);
  EXPECT_LT(pressure, 2000);
  EXPECT_NEAR(f.CalcValues.Pin, pressure * 1000, 100);
  ASSERT_TRUE(d.Type(f.txtRef(0), f.txtRef(0).Text()));
  EXPECT_NEAR(Num(f.txtRef(1)), 40, 0.051);
  // A dew temperature the data do not hold, or no number: refused naming the box, the pressure kept.
  for (const char* text : {"95", "abc", "-75"}) {
    SCOPED_TRACE(text);
    messages->Messages.clear();
    const std::string before = f.txtRef(0).Text();
    EXPECT_FALSE(d.Type(f.txtRef(1), text));
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_TRUE(formtest::NamesBox(messages->Messages[0].Prompt, "Cond.Temp. (DEW)")) << messages->Messages[0].Prompt;
    EXPECT_EQ(f.txtRef(0).Text(), before);
    d.Restore(f.txtRef(1), "40");
  }
}

// The refusal of an inlet pressure below the refrigerant's data, pictured as the user sees it, when
// TRELM_REFUSAL_PICTURES names a folder.
TEST_F(FDesupTest, RefusalPicture) {
  const char* folder = std::getenv("TRELM_REFUSAL_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "TRELM_REFUSAL_PICTURES not set";
  FDesup& f = Open();
  f.Move(0, 0, 13200, 7600);
  f.Activate();
  forms::ProcessEventsFor(200);
  EXPECT_TRUE(formtest::SaveRefusalPicture(
      f,
      [&] {
        f.txtRef(0).SetFocus();
        f.txtRef(0).SetText("0.100");
        forms::SendTab();
      },
      (fs::path(folder) / "fdesup_refusal.png").string()));
  // The secondary fluid's fouling box, named with its side, and the range it takes (the pressure
  // box mended first: its refusal keeps the focus).
  f.txtRef(0).SetText("2000");
  forms::ProcessEventsFor(100);
  EXPECT_TRUE(formtest::SaveRefusalPicture(
      f,
      [&] {
        f.txtBrine(5).SetFocus();
        f.txtBrine(5).SetText("1e39");
        forms::SendTab();
      },
      (fs::path(folder) / "fdesup_fouling_refusal.png").string()));
}

}  // namespace
