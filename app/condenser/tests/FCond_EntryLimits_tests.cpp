// The condenser form refuses every entry the property data cannot answer, with the program's own
// message naming the box and the limit, typed or left in a box without its check; a damaged property
// data file is said once, in words, with its name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <regex>
#include <string>

#include "EntrySweepSupport.h"
#include "RatingFormSupport.h"
#include "RefusalPictureSupport.h"
#include "mJobFile.h"
#include "FCond.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using trelm::FCond;
using trelm::ProgramGlobals;

class FCondEntryLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fcondlim_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(programtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    programtest::EndProgramSession(root);
  }
  FCond& Open() {
    form = FCond::ShowNew();
    return *form;
  }
  // Typing and leaving a box: its Validate, and on acceptance its LostFocus.
  bool Type(forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    bool cancel = false;
    form->txtRef_Validate(box.Index(), cancel);
    if (!cancel) form->txtRef_LostFocus(box.Index());
    return !cancel;
  }
  // The one message shown: the program's own words, naming the box; the upper limit it quotes.
  double UpperLimitOf(const forms::TextBox& box) {
    EXPECT_EQ(messages->Messages.size(), 1u);
    if (messages->Messages.empty()) return 0;
    const std::string prompt = messages->Messages[0].Prompt;
    for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "W5830", "Calculate"})
      EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("in the box \"" + forms::NamingCaption(box) + "\""), std::string::npos) << prompt;
    std::smatch m;
    if (!std::regex_search(prompt, m, std::regex("must be lower than or equal to ([0-9]+\\.[0-9]+) °C"))) {
      ADD_FAILURE() << prompt;
      return 0;
    }
    return std::stod(m[1].str());
  }

  fs::path root;
  std::shared_ptr<FCond> form;
  forms::ScriptedPresenter::Scope messages;
};

// R134a's superheated-vapour table ends at a dew temperature of 95 degC (its saturated table at
// 100 degC, its critical point at 101.06 degC): the condensing dew temperature stops there.
TEST_F(FCondEntryLimitsTest, TheDewTemperatureStopsWhereTheRefrigerantsDataEnd) {
  FCond& f = Open();
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a"));
  ASSERT_EQ(f.cboRef.Text(), "R134a");
  for (const char* text : {"150", "105", "101", "100.5", "95.01"}) {
    SCOPED_TRACE(text);
    const vb::Single dew = f.DewTemp;
    messages->Messages.clear();
    EXPECT_FALSE(Type(f.txtRef(1), text));
    EXPECT_NEAR(UpperLimitOf(f.txtRef(1)), 95.0, 0.005);
    EXPECT_EQ(f.DewTemp, dew) << "a refused entry is not taken";
  }
  // The limit itself is taken, with the engine's bubble and mean temperatures.
  messages->Messages.clear();
  EXPECT_TRUE(Type(f.txtRef(1), "95"));
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_FLOAT_EQ(f.DewTemp, 95);
  EXPECT_FALSE(f.txtRef(4).Text().empty());

  // Left in the box without its check (a job file, another window): Calculate refuses it first.
  for (const char* text : {"150", "105"}) {
    SCOPED_TRACE(text);
    f.txtRef(1).SetText(text);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_NEAR(UpperLimitOf(f.txtRef(1)), 95.0, 0.005);
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
  }
}

// A refrigerant switch moves the dew temperature's limits: a dew the new fluid's data do not reach
// is said at once (every refrigerant after R134a at 80 degC), and the box's refusal does not keep
// the user from Import or the fluid list, with which the box is mended.
TEST_F(FCondEntryLimitsTest, ASwitchRechecksTheDewAndImportStaysReachable) {
  FCond& f = Open();
  f.Activate();
  forms::DoEvents();
  const vb::Integer r134a = trelm::FindComboIndex(f.cboRef, "R134a");
  int refusedFluids = 0;
  for (vb::Integer k = 0; k < f.cboRef.ListCount(); ++k) {
    f.cboRef.SetListIndex(r134a);
    ASSERT_TRUE(Type(f.txtRef(1), "80"));
    const std::string name = f.cboRef.List(k);
    SCOPED_TRACE(name);
    // The switch made with the focus still in the dew box (a list turned by the mouse wheel).
    f.txtRef(1).SetFocus();
    forms::DoEvents();
    messages->Messages.clear();
    f.cboRef.SetListIndex(k);
    if (messages->Messages.empty()) {
      // 80 degC is within this fluid's data: leaving the box takes it again.
      EXPECT_TRUE(Type(f.txtRef(1), "80"));
      EXPECT_NE(name, "R410A");
      continue;
    }
    ++refusedFluids;
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Prompt.find("in the box \"" + forms::NamingCaption(f.txtRef(1)) + "\""),
              std::string::npos)
        << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find(name), std::string::npos) << messages->Messages[0].Prompt;
    EXPECT_EQ(f.txtRef(1).Text(), "80") << "the value stays for the user to mend";
    f.cmdImport.SetFocus();
    forms::DoEvents();
    EXPECT_TRUE(f.cmdImport.HasFocus()) << "Import is reached";
    f.txtRef(1).SetFocus();
    forms::DoEvents();
    f.cboRef.SetFocus();
    forms::DoEvents();
    EXPECT_TRUE(f.cboRef.HasFocus()) << "the fluid list is reached";
  }
  EXPECT_GT(refusedFluids, 0);
}

// A damaged property data file: the window says it once, in words, with the file's name, and
// Calculate says it again instead of computing.
TEST_F(FCondEntryLimitsTest, ADamagedPropertyDataFileIsSaidOnceInWords) {
  fs::remove(root / "tavrin");
  fs::create_directories(root / "tavrin");
  {
    std::ofstream damaged(root / "tavrin" / "Fl_data.bnr", std::ios::binary);
    damaged << "not the property data";
  }
  const std::string file = (fs::path(trelm::GetFluidDataFolder()) / "Fl_data.bnr").string();
  auto saysTheFile = [&](const std::string& prompt) {
    EXPECT_NE(prompt.find("The property data file " + file + " is damaged or missing"), std::string::npos) << prompt;
    for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "SetFluid_CAS"})
      EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
  };
  FCond& f = Open();
  ASSERT_EQ(messages->Messages.size(), 1u);
  saysTheFile(messages->Messages[0].Prompt);
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  saysTheFile(messages->Messages[0].Prompt);
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
}

// The checks of the duty the run makes after every box took its entry: a value a box takes may still
// make a duty these refuse, in their own words.
bool CondenserDutyCheck(const std::string& message) {
  if (std::getenv("TRELM_SWEEP_TRACE")) std::cerr << "duty check: " << message << "\n";
  // A value one box takes may leave another box's entry beyond the limits it now takes.
  for (const char* start : {"Input value must be", "Brine Tout is lower than Tin",
                            "The difference between the dew condensing temperature",
                            "DTsuph must be higher than 0!", "DTsubc must be at least equal to",
                            "Vapor inlet temperature must be lower than", "The heat balance of the entries gives",
                            "[W583"})
    if (message.rfind(start, 0) == 0) return true;
  return false;
}

// Every box of the form as it opens (R&D mode, every box shown; the user's own nozzles ticked), with
// every odd value and each of its quoted limits: typed, left with Tab, CALCULATE.
TEST_F(FCondEntryLimitsTest, EveryBoxAnswersEveryValueInTheProgramsOwnWords) {
  trelm::ProgramGlobals.RDVersion = true;
  FCond& f = Open();
  f.Activate();
  forms::DoEvents();
  // One model rated at a time.
  ASSERT_GT(f.cboModel.ListCount(), 1);
  f.cboModel.SetListIndex(1);
  ASSERT_TRUE(f.chkRefNoz.Enabled());
  f.chkRefNoz.SetValue(forms::CheckBox::Checked);
  messages->Messages.clear();
  formtest::EntryDriver driver(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  std::vector<forms::TextBox*> boxes;
  for (forms::TextBox* b : f.txtBrine.Elements()) boxes.push_back(b);
  for (forms::TextBox* b : f.txtRef.Elements()) boxes.push_back(b);
  for (forms::TextBox* b : {&f.txtDin, &f.txtDout, &f.txtNConnIn, &f.txtNConnOut}) boxes.push_back(b);
  std::vector<forms::TextBox*> typed;
  for (forms::TextBox* b : boxes)
    if (b->Enabled() && b->Visible() && !b->Locked()) typed.push_back(b);
  // The secondary fluid's five boxes but the one the balance computes and the water's concentration,
  // the four refrigerant entries, the four nozzle boxes.
  EXPECT_EQ(typed.size(), 12u);
  formtest::ExpectEveryBoxAnswersInItsOwnWords(driver, typed, CondenserDutyCheck);
}

// The dew temperature emptied: CALCULATE names the empty box before anything reads it.
TEST_F(FCondEntryLimitsTest, AnEmptiedDewTemperatureIsMissingData) {
  FCond& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  const formtest::EntryOutcome o = d.Try(f.txtRef(1), "");
  EXPECT_TRUE(o.Taken);
  EXPECT_EQ(o.Typing, std::vector<std::string>{});
  EXPECT_EQ(o.Calculating, std::vector<std::string>{"Some input data is missing: the box \"Cond.Temp. (DEW)\" is empty!"});
  EXPECT_TRUE(f.txtRef(1).HasFocus());
}

// A value next to a limit, redisplayed in another unit system and back, still shows what its box
// takes: water entering at 0.01 degC (its freezing point 0 refused), whose display format would
// round it onto the freezing point, and the highest dew temperature of R134a.
TEST_F(FCondEntryLimitsTest, AValueNextToALimitSurvivesAUnitSwitch) {
  FCond& f = Open();
  f.Activate();
  forms::DoEvents();
  formtest::EntryDriver d(f, *messages.presenter, f.cmdCalculate, [&] { return f.lstResult.ItemCount() > 0; });
  ASSERT_TRUE(d.Type(f.txtBrine(3), "0.01"));
  ASSERT_TRUE(d.Type(f.txtRef(1), "95"));
  for (const vb::Integer system : {2, 0}) {
    vb::Integer from = ProgramGlobals.ActiveUnitSystem, to = system;
    ProgramGlobals.ActiveUnitSystem = system;
    f.UpdateUnits(from, to);
    if (system == 0) { EXPECT_EQ(f.txtRef(1).Text(), "95.0"); }
    SCOPED_TRACE("unit system " + std::to_string(system) + ": " + f.txtBrine(3).Text() + ", " + f.txtRef(1).Text() +
                 " (" + std::to_string(f.DewTemp) + ")");
    for (forms::TextBox* box : {&f.txtBrine(3), &f.txtRef(1)}) {
      messages->Messages.clear();
      bool cancel = false;
      if (box == &f.txtRef(1)) f.txtRef_Validate(1, cancel);
      else f.txtBrine_Validate(3, cancel);
      EXPECT_FALSE(cancel);
      for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    }
  }
  EXPECT_EQ(f.txtBrine(3).Text(), "0.01");
}

// A job file is judged by the fluids it names, not by those the window shows: the job of every
// refrigerant with its dew temperature at the highest its own data take and the vapour at the highest
// above it, and the job of every secondary fluid (at its highest concentration) with its inlet at the
// lowest temperature its own data take, each imported into a window on every other refrigerant or
// secondary fluid: each is taken without a word, and the form then shows the file's fluid and values.
TEST_F(FCondEntryLimitsTest, AJobFileIsJudgedByTheFluidsItNames) {
  FCond& f = Open();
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
    const std::string file = (root / "jobs" / (name + ".cal")).string();
    std::string path = file;
    EXPECT_TRUE(f.Export2File(path));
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
    typeLimit(f.txtRef(1), "999");
    typeLimit(f.txtRef(0), "999");
    refrigerantJobs.push_back(exported("ref" + std::to_string(i), {&f.txtRef(0), &f.txtRef(1)}, f.cboRef));
  }
  const vb::Integer r134a = trelm::FindComboIndex(f.cboRef, "R134a");
  f.cboRef.SetListIndex(r134a);
  d.Type(f.txtRef(1), "44.5");
  d.Type(f.txtRef(0), "85");
  auto brineWindow = [&](vb::Integer i) {
    // The user's own fluid is chosen through its dialog; its job is not one of a fluid the data hold.
    if (ProgramGlobals.CondBrines[static_cast<size_t>(i)].FluidCode == trelm::kUserDefinedFluidCode) return false;
    f.cboBrine.SetListIndex(i);
    return true;
  };
  for (vb::Integer i = 0; i < f.cboBrine.ListCount(); ++i) {
    if (!brineWindow(i)) continue;
    const trelm::FluidListEntry& fluid = ProgramGlobals.CondBrines[static_cast<size_t>(i)];
    SCOPED_TRACE(fluid.Name);
    if (fluid.ConcentrationFlag > 0) { EXPECT_TRUE(d.Type(f.txtBrine(1), vb::CStr(fluid.ConcMax))); }
    typeLimit(f.txtBrine(3), "-999");
    brineJobs.push_back(
        exported("brine" + std::to_string(i), {&f.txtBrine(1), &f.txtBrine(3), &f.txtBrine(4), &f.txtBrine(5)}, f.cboBrine));
  }
  messages->Messages.clear();
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(
      f.cboRef, *messages.presenter, refrigerantJobs,
      [&](vb::Integer i) {
        f.cboRef.SetListIndex(i);
        return true;
      },
      import);
  formtest::ExpectJobsImportIntoWindowsOnEveryOtherFluid(f.cboBrine, *messages.presenter, brineJobs, brineWindow, import);
}

// A job whose value lies beyond what its own fluid's data take is refused, naming the line and the
// box, quoting the value and the limit as the box shows them, and the form stays as it was.
TEST_F(FCondEntryLimitsTest, AJobBeyondItsOwnFluidsLimitsIsRefusedAsTheBoxShowsIt) {
  FCond& f = Open();
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a"));
  const std::string file = (root / "jobs" / "r134a.cal").string();
  std::string path = file;
  ASSERT_TRUE(f.Export2File(path));
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
  }
  ASSERT_GE(lines.size(), 24u);
  // Line 24: the dew temperature; R134a's superheated vapour ends at a dew temperature of 95 degC.
  // The box would show 95.04 as 95.0: the refusal quotes the digits beyond the limit.
  lines[23] = "95.04";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R32"));
  const std::vector<std::string> before = formtest::FormState(f);
  messages->Messages.clear();
  path = file;
  EXPECT_FALSE(f.ImportFromFile(path));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "The file r134a.cal cannot be imported: line 24 should hold a value that the box \"Cond.Temp. (DEW)\" takes "
            "(from 0.000 to 95.00 °C, the highest dew temperature of R134a in the property data), but it holds "
            "\"95.04\".\r\n" + std::string(trelm::kNothingImported));
  EXPECT_EQ(formtest::FormState(f), before) << "a refused file changes nothing";
}

// The refusal of a dew temperature beyond the refrigerant's data, pictured as the user sees it, when
// TRELM_REFUSAL_PICTURES names a folder.
TEST_F(FCondEntryLimitsTest, RefusalPicture) {
  const char* folder = std::getenv("TRELM_REFUSAL_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "TRELM_REFUSAL_PICTURES not set";
  FCond& f = Open();
  f.Move(0, 0, 13200, 7600);
  f.Activate();
  forms::ProcessEventsFor(200);
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R410A"));
  EXPECT_TRUE(formtest::SaveRefusalPicture(
      f,
      [&] {
        f.txtRef(1).SetFocus();
        f.txtRef(1).SetText("80");
        forms::SendTab();
      },
      (fs::path(folder) / "fcond_refusal.png").string()));
}

}  // namespace
