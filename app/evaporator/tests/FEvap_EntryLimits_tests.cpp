// The evaporator form refuses every entry the property data cannot answer, and Calculate checks
// every box against its limits before anything is computed, whatever put the value there (typing,
// a job file): the message is the program's own and names the box and the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "EntrySweepSupport.h"
#include "RatingFormSupport.h"
#include "RefusalPictureSupport.h"
#include "FEvapTestSupport.h"
#include "mGenericUtility.h"
#include "vb/format.h"

namespace {

using namespace evaptest;

// The message is the program's own, names the box by its caption and quotes a limit; the limit.
double LimitOf(const std::string& prompt, const forms::TextBox& box, const std::string& bound) {
  for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "Balance", "Calculate", "Get_"})
    EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
  const std::string caption = forms::NamingCaption(box);
  EXPECT_FALSE(caption.empty());
  EXPECT_NE(prompt.find("in the box \"" + caption + "\""), std::string::npos) << prompt;
  std::smatch m;
  if (!std::regex_search(prompt, m, std::regex("must be " + bound + " than (or equal to )?(-?[0-9]+(\\.[0-9]+)?)"))) {
    ADD_FAILURE() << "no " << bound << " limit in: " << prompt;
    return 0;
  }
  return std::stod(m[2].str());
}

TEST_F(FEvapTest, TypedTemperaturesBeyondTheFluidsDataAreRefusedWithTheirLimit) {
  FEvap& f = Open();
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  struct Case {
    const char* name;
    const char* refrigerant;
    forms::TextBox* box;
    const char* text;
    const char* bound;
    double limit;  // degC, as the property data hold it
    bool strict;   // the limit itself refused (a freezing point)
  };
  const Case cases[] = {
      // Water freezes at 0 degC: the freezing point itself is refused.
      {"water inlet far below freezing", "R407C", &f.txtBrine(3), "-30", "higher", 0.0, true},
      {"water outlet at freezing", "R407C", &f.txtBrine(4), "0", "higher", 0.0, true},
      // R134a's saturated table ends at 100 degC, 1.06 K short of its critical point.
      {"bubble temperature between the table's end and the critical point", "R134a", &f.txtRef(0), "100.5", "lower",
       100.0, false},
      {"bubble temperature above the critical point", "R134a", &f.txtRef(0), "150", "lower", 100.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, c.refrigerant));
    ASSERT_EQ(f.cboRef.Text(), c.refrigerant);
    messages->Messages.clear();
    EXPECT_FALSE(Type(*c.box, c.text));
    ASSERT_EQ(messages->Messages.size(), 1u);
    SCOPED_TRACE(messages->Messages[0].Prompt);
    EXPECT_NEAR(LimitOf(messages->Messages[0].Prompt, *c.box, c.bound), c.limit, 0.005);
    // The limit itself is taken (0.01 above it when it is refused itself).
    messages->Messages.clear();
    EXPECT_TRUE(Type(*c.box, vb::Format(c.limit + (c.strict ? 0.01 : 0), "0.00")));
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  }
}

// Values a job file carries into the boxes (put there without a Validate): Calculate refuses each
// with its box's message before anything is rated, and lists nothing.
TEST_F(FEvapTest, CalculateRefusesEveryBoxOutsideItsLimitsWhateverPutTheValueThere) {
  FEvap& f = Open();
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  struct Case {
    forms::TextBox* box;
    const char* text;
    const char* bound;
  };
  const Case cases[] = {
      {&f.txtRef(6), "-1", "higher"},       {&f.txtRef(6), "-999", "higher"},  {&f.txtOil(0), "1E30", "lower"},
      {&f.txtOil(1), "1E30", "lower"},      {&f.txtBrine(3), "99999", "lower"}, {&f.txtBrine(3), "-999", "higher"},
      {&f.txtBrine(4), "99999", "lower"},   {&f.txtBrine(4), "-999", "higher"}, {&f.txtRef(0), "-999", "higher"},
      {&f.txtRef(1), "1E30", "lower"},      {&f.txtRef(2), "-999", "higher"},   {&f.txtBrine(5), "-1", "higher"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->Name() + "(" + std::to_string(c.box->Index()) + ") = " + c.text);
    ASSERT_TRUE(c.box->Enabled());
    const std::string before = c.box->Text();
    f.Busy = true;  // written as an import writes it: no change event empties the computed box
    c.box->SetText(c.text);
    f.Busy = false;
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u) << "the box's message alone, and no run: " << Prompts().back();
    LimitOf(messages->Messages[0].Prompt, *c.box, c.bound);
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
    EXPECT_EQ(vb::CDbl(c.box->Text()), vb::CDbl(c.text)) << "the value stays for the user to mend";
    f.Busy = true;
    c.box->SetText(before);
    f.Busy = false;
  }
  // Mended, the same form rates.
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  EXPECT_GT(f.lstResult.ItemCount(), 0) << (messages->Messages.empty() ? "" : messages->Messages.front().Prompt);
}

// A box left empty is named in the missing-data message.
TEST_F(FEvapTest, TheMissingDataMessageNamesTheEmptyBox) {
  FEvap& f = Open();
  f.Busy = true;
  f.txtRef(1).SetText("");
  f.Busy = false;
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Some input data is missing: the box \"" + forms::NamingCaption(f.txtRef(1)) + "\" is empty!");
}

// The checks of the duty the run makes after every box took its entry: a value a box takes may still
// make a duty these refuse, in their own words.
bool EvaporatorDutyCheck(const std::string& message) {
  if (std::getenv("TRELM_SWEEP_TRACE")) std::cerr << "duty check: " << message << "\n";
  // A value one box takes may leave another box's entry beyond the limits it now takes.
  for (const char* start :
       {"Input value must be", "Brine Tout is higher than Tin", "Brine Tout is lower than Tin", "The evaporating temperature must",
        "The entered bubble point condensing temperature must", "DTsubc is not compatible", "DTsuph must be higher than 0!",
        "The entered superheating level", "The difference Twi-Tdew", "The difference between the",
        "The calculated wall temperature", "The nominal evaporating temperature", "The heat balance of the entries gives",
        "The inlet quality", "[W5"})
    if (message.rfind(start, 0) == 0) return true;
  return false;
}

// Every box of the form as it opens (R&D mode, every box shown), in both applications, with every
// odd value and each of its quoted limits: typed, left with Tab, CALCULATE. The heat pump rates the
// duty of water 30 to 35 degC from vapour at 75 degC condensing at 50 degC.
TEST_F(FEvapTest, EveryBoxAnswersEveryValueInTheProgramsOwnWords) {
  ProgramGlobals.RDVersion = true;
  for (const vb::Integer app : {0, 1}) {
    SCOPED_TRACE(app == 0 ? "evaporator" : "heat pump");
    FEvap& f = Open();
    f.Activate();
    forms::DoEvents();
    f.cboApp.SetListIndex(app);
    ASSERT_GT(f.cboModel.ListCount(), 1);
    f.cboModel.SetListIndex(1);  // one model rated at a time
    formtest::EntryDriver driver(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
    if (app == 1) {
      for (const auto& [box, text] : {std::pair{&f.txtBrine(3), "30"}, std::pair{&f.txtBrine(4), "35"},
                                      std::pair{&f.txtRef(2), "50"}, std::pair{&f.txtRef(0), "75"},
                                      std::pair{&f.txtBrine(0), "100"}})
        ASSERT_TRUE(driver.Type(*box, text)) << text;
      f.optBrine(2).SetValue(true);
    }
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_GT(f.lstResult.ItemCount(), 0) << "the duty as it stands is rated";
    std::vector<forms::TextBox*> typed;
    for (auto* group : {&f.txtBrine, &f.txtRef, &f.txtOil})
      for (forms::TextBox* b : group->Elements())
        if (b->Enabled() && b->Visible() && !b->Locked() && (app == 0 || b->Name() != "txtOil")) typed.push_back(b);
    // The secondary fluid's five boxes but the one the balance computes and the water's
    // concentration; the evaporator's five refrigerant entries and two oil boxes, the heat pump's three.
    EXPECT_EQ(typed.size(), app == 0 ? 11u : 7u);
    formtest::ExpectEveryBoxAnswersInItsOwnWords(driver, typed, EvaporatorDutyCheck);
    f.UnloadSilently();
  }
}

// A liquid line at or below the evaporating temperature plus the subcooling has no start of
// evaporation: leaving the box computes nothing and says nothing (the computed temperatures are
// emptied, not left from the entries before), and CALCULATE says why in its own words. A liquid line
// so near the critical point that it flashes wholly to vapour likewise.
TEST_F(FEvapTest, ALiquidLineThatCannotExpandIntoTheEvaporatorComputesNothing) {
  FEvap& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  ASSERT_TRUE(d.Type(f.txtRef(2), "2.7"));
  ASSERT_TRUE(d.Type(f.txtRef(1), "3"));
  ASSERT_FALSE(f.txtRef(3).Text().empty());
  const std::string below = "The entered bubble point condensing temperature must be higher than the evaporating temperature!";
  struct Case {
    const char* refrigerant;
    const char* text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"R407C", "-1", below},
      {"R407C", "-20.00", below},
      {"R407C", "5.7",
       "DTsubc is not compatible with the entered condensing and evaporating temperatures: it must be lower than 3.00 K"},
      // Isobutane at the highest bubble temperature of its data, close to its critical point.
      {"R600a", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.refrigerant) + " <" + c.text + ">");
    f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, c.refrigerant));
    ASSERT_EQ(f.cboRef.Text(), c.refrigerant);
    std::string text = c.text, message = c.message;
    if (text.empty()) {
      const std::optional<formtest::QuotedLimit> top = formtest::QuotedLimitOf(d, *messages.presenter, f.txtRef(0), "999");
      ASSERT_TRUE(top);
      text = top->Text;
      message = "The liquid entering the expansion valve at " + vb::Format(std::stod(text) - 3, "0.0") +
                " °C (the bubble condensing temperature less the subcooling) is so near the critical point of R600a that "
                "it flashes wholly to vapour at the evaporating temperature: lower the condensing temperature or raise "
                "the subcooling!";
    }
    const formtest::EntryOutcome o = d.Try(f.txtRef(0), text);
    EXPECT_TRUE(o.Taken);
    EXPECT_EQ(o.Typing, std::vector<std::string>{});
    EXPECT_EQ(f.txtRef(3).Text(), "");
    EXPECT_EQ(f.txtRef(4).Text(), "");
    ASSERT_FALSE(o.Calculating.empty());
    EXPECT_EQ(o.Calculating.front(), message);
    for (const auto& m : o.Calculating) EXPECT_EQ(formtest::InternalTextIn(m), "") << m;
    EXPECT_FALSE(o.Listed);
  }
}

// A job file is judged by the application and the fluids it names, not by those the window shows:
// the evaporator job of every refrigerant with the liquid line at the highest bubble temperature its
// own data take, the heat-pump job of every refrigerant with the dew temperature and the inlet vapour
// at the highest its data take, and the job of every secondary fluid (at its highest concentration)
// with its outlet at the lowest temperature its data take, each imported into an evaporator window on
// every other refrigerant or secondary fluid: each is taken without a word, and the form then shows
// the file's fluid and values.
TEST_F(FEvapTest, AJobFileIsJudgedByTheFluidsItNames) {
  FEvap& f = Open();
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
  // The notices a job's series gives for its refrigerant, as it gives them when the user chooses them.
  auto seriesNotice = [](const std::string& m) {
    for (const char* start : {"It is needed the High Pressure version", "The selected refrigerant ", "No models to calculate",
                              "This series requires special approval", "The selected series can be calculated with"})
      if (m.rfind(start, 0) == 0) return true;
    return false;
  };
  // A job exported, and the texts its boxes show once it is imported into the window it came from.
  auto exported = [&](const std::string& name, const std::vector<forms::TextBox*>& boxes, forms::ComboBox& list) {
    const std::string file = (root / "jobs" / (name + ".cal")).string();
    EXPECT_TRUE(f.Export2File(file));
    messages->Messages.clear();
    EXPECT_TRUE(f.ImportFromFile(file));
    for (const auto& m : messages->Messages)
      if (!seriesNotice(m.Prompt)) ADD_FAILURE() << m.Prompt;
    formtest::FluidJob job{list.Text(), file, {}};
    for (forms::TextBox* b : boxes) job.Shown.emplace_back(b, b->Text());
    return job;
  };
  std::vector<formtest::FluidJob> refrigerantJobs, brineJobs;
  for (const vb::Integer app : {0, 1}) {
    f.cboApp.SetListIndex(app);
    for (vb::Integer i = 0; i < f.cboRef.ListCount(); ++i) {
      f.cboRef.SetListIndex(i);
      SCOPED_TRACE(f.cboApp.Text() + " " + f.cboRef.Text());
      if (app == 0) typeLimit(f.txtRef(0), "999");
      else {
        typeLimit(f.txtRef(2), "999");
        typeLimit(f.txtRef(0), "999");
      }
      refrigerantJobs.push_back(exported("ref" + std::to_string(app) + "_" + std::to_string(i),
                                         {&f.txtRef(0), &f.txtRef(2)}, f.cboRef));
    }
  }
  f.cboApp.SetListIndex(0);
  auto brineWindow = [&](vb::Integer i) {
    // The user's own fluid is chosen through its dialog; its job is not one of a fluid the data hold.
    if (ProgramGlobals.EvapBrines[static_cast<size_t>(i)].FluidCode == trelm::kUserDefinedFluidCode) return false;
    f.cboBrine.SetListIndex(i);
    return true;
  };
  for (vb::Integer i = 0; i < f.cboBrine.ListCount(); ++i) {
    if (!brineWindow(i)) continue;
    const trelm::FluidListEntry& fluid = ProgramGlobals.EvapBrines[static_cast<size_t>(i)];
    SCOPED_TRACE(fluid.Name);
    if (fluid.ConcentrationFlag > 0) { EXPECT_TRUE(d.Type(f.txtBrine(1), vb::CStr(fluid.ConcMax))); }
    typeLimit(f.txtBrine(4), "-999");
    brineJobs.push_back(exported("brine" + std::to_string(i), {&f.txtBrine(1), &f.txtBrine(4)}, f.cboBrine));
  }
  auto import = [&](const std::string& file) { return f.ImportFromFile(file); };
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(
      f.cboRef, *messages.presenter, refrigerantJobs,
      [&](vb::Integer i) {
        f.cboApp.SetListIndex(0);
        f.cboRef.SetListIndex(i);
        return true;
      },
      import, seriesNotice);
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(
      f.cboBrine, *messages.presenter, brineJobs,
      [&](vb::Integer i) {
        f.cboApp.SetListIndex(0);
        return brineWindow(i);
      },
      import, seriesNotice);
}

// The job of the 30 % ethylene glycol cooled to -3 degC, imported into a new window, which opens on
// water: taken, and shown as the file has it. The same job cooled below the glycol's own freezing
// point is refused, naming the line and the box, quoting the value and the limit as the box shows
// them, and the form stays as it was.
TEST_F(FEvapTest, TheGlycolJobImportsIntoAWindowOnWaterAndIsRefusedBeyondItsOwnFreezingPoint) {
  FEvap& f = Open();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  const vb::Integer glycol = trelm::FindComboIndex(f.cboBrine, "Ethylene glycol");
  ASSERT_GT(glycol, 0) << "the list names the glycol";
  f.cboBrine.SetListIndex(glycol);
  ASSERT_TRUE(d.Type(f.txtBrine(1), "30"));
  ASSERT_TRUE(d.Type(f.txtBrine(3), "2"));
  ASSERT_TRUE(d.Type(f.txtBrine(4), "-3"));
  ASSERT_TRUE(d.Type(f.txtRef(2), "-8"));
  const std::string file = (root / "jobs" / "glycol.cal").string();
  ASSERT_TRUE(f.Export2File(file));
  f.UnloadSilently();

  FEvap& w = Open();
  ASSERT_EQ(w.cboBrine.Text(), "Water");
  EXPECT_TRUE(w.ImportFromFile(file));
  EXPECT_EQ(Prompts(), std::vector<std::string>{});
  EXPECT_EQ(w.cboBrine.Text(), "Ethylene glycol");
  EXPECT_EQ(w.txtBrine(1).Text(), "30.0");
  EXPECT_EQ(w.txtBrine(4).Text(), "-3.0");
  EXPECT_EQ(w.txtRef(2).Text(), "-8.0");
  w.UnloadSilently();

  // Its freezing point at 30 % lies near -15 degC: -40 is beyond it. (The file holds -3 degC as the
  // Single of its conversion, -3.000006.)
  std::vector<std::string> lines = Lines(file);
  const auto outlet =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("-3.0000", 0) == 0; });
  ASSERT_NE(outlet, lines.end()) << testing::PrintToString(lines);
  *outlet = "-40";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  FEvap& v = Open();
  const std::vector<std::string> before = formtest::FormState(v);
  messages->Messages.clear();
  EXPECT_FALSE(v.ImportFromFile(file));
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string& prompt = messages->Messages[0].Prompt;
  EXPECT_NE(prompt.find("line " + std::to_string(outlet - lines.begin() + 1) +
                        " should hold a value that the box \"Outlet Temperature\" takes (above -"),
            std::string::npos)
      << prompt;
  EXPECT_NE(prompt.find("the freezing point of Ethylene glycol), but it holds \"-40\"."), std::string::npos) << prompt;
  EXPECT_EQ(formtest::FormState(v), before) << "a refused file changes nothing";
}

// CALCULATE refusing a liquid line below the evaporating temperature, pictured as the user sees
// it, when TRELM_REFUSAL_PICTURES names a folder.
TEST_F(FEvapTest, RefusalPicture) {
  const char* folder = std::getenv("TRELM_REFUSAL_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "TRELM_REFUSAL_PICTURES not set";
  FEvap& f = Open();
  f.Move(0, 0, 13200, 7600);
  f.Activate();
  forms::ProcessEventsFor(200);
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  ASSERT_TRUE(d.Type(f.txtRef(0), "-1"));
  EXPECT_TRUE(formtest::SaveRefusalPicture(f, [&] { f.cmdCalculate.DoClick(); },
                                           (fs::path(folder) / "fevap_refusal.png").string()));
}

}  // namespace
