// The selection run through the module alone, without the form: what it lists meets the duty, the
// list is ordered and cut as the form shows it, and the catalogue's rules refuse what they refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ProgramSessionSupport.h"
#include "SelectionSupport.h"
#include "forms/scripted_presenter.h"
#include "mCondenser_Selection.h"
#include "mMsgFixed.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
namespace out = pelna::CondRatingOut;
namespace chk = pelna::CondRatingCheck;

class SelectionRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program)) return;
    root_ = fs::temp_directory_path() / ("trelm_selection_tests_" + std::to_string(::getpid()));
    started_ = condtest::StartProgramSession(program, root_, false);
  }
  static void TearDownTestSuite() {
    if (!root_.empty()) condtest::EndProgramSession(root_);
  }
  void SetUp() override {
    if (!started_) GTEST_SKIP() << "the program folder is not assembled or its database does not open";
  }

  // The MJX two-pass copper series for 200 kW of R134a at 44.5 degC into water from 38 to 43 degC.
  static condtest::PreparedSelection Mjx() {
    condtest::PreparedSelection p = condtest::PrepareSelection("MJX", "2P", "CU", 200000, 38, 43, 44.5f);
    EXPECT_EQ(p.Error, "");
    return p;
  }

  forms::ScriptedPresenter::Scope messages;  // reports of the database module, if any

 private:
  static inline fs::path root_;
  static inline bool started_ = false;
};

TEST_F(SelectionRun, ListedModelsMeetTheDutyWithinTheWindowClosestFirst) {
  condtest::PreparedSelection p = Mjx();
  const trelm::SelectionResult r = trelm::RunSelection_C(p.Duty, p.Choice, p.Engine);
  ASSERT_TRUE(r.Listed);
  EXPECT_TRUE(r.Rated);
  EXPECT_FALSE(r.Failed);
  EXPECT_TRUE(r.Messages.empty());
  EXPECT_TRUE(messages.presenter->Messages.empty());
  const int rows = r.Results.UBound() + 1;
  ASSERT_GE(rows, 1);
  EXPECT_LE(rows, 6) << "at most six rows outside R&D mode";

  const vb::Single tolerance = p.Choice.Check(chk::TolTdew);  // % of the capacity
  vb::Single previous = -1e30f;
  for (const trelm::ModelResult& m : r.Results.Elements()) {
    SCOPED_TRACE(m.Model);
    const auto o = [&](int slot) { return static_cast<double>(m.Out(slot)); };
    EXPECT_LT(m.ErrLevel, 1) << "a blocked rating is never offered";
    EXPECT_NE(m.MarginOK, 0);
    // Within the margin window, in ascending margin: the model closest to the duty first.
    EXPECT_GE(o(out::Margin2), p.Choice.MarginMin);
    EXPECT_LE(o(out::Margin2), p.Choice.MarginMax);
    EXPECT_GE(m.Out(out::Margin2), previous);
    previous = m.Out(out::Margin2);
    // At the dew temperature found, the model transfers the duty's capacity...
    EXPECT_NEAR(o(out::QcalcMatch), p.Duty.Capacity, 2 * tolerance / 100 * p.Duty.Capacity);
    // ...which the water carries from its inlet to its outlet temperature (energy balance).
    const double carried = o(out::wMV) * o(out::wDensityMatch) * o(out::wCpMatch) * (43.0 - 38.0);
    EXPECT_NEAR(carried, p.Duty.Capacity, 0.01 * p.Duty.Capacity);
    // A model with margin condenses the duty at or below the entered dew temperature, and the
    // temperatures are ordered: water in < liquid out < bubble <= dew < vapour in, water out < bubble.
    EXPECT_LE(o(out::rTdewMatch), 44.5 + 1e-3);
    EXPECT_LT(o(out::wTi), o(out::Res48Match));
    EXPECT_LT(o(out::wTuCalcMatch), o(out::Res46Match));
    EXPECT_LT(o(out::Res48Match), o(out::Res46Match));
    EXPECT_LE(o(out::Res46Match), o(out::rTdewMatch) + 1e-3);  // equal for a pure fluid
    EXPECT_LT(o(out::rTdewMatch), o(out::Res43Match));
  }
}

TEST_F(SelectionRun, RDModeListsEveryRatedModelAndTheUserListIsItsHead) {
  condtest::PreparedSelection p = Mjx();
  const trelm::SelectionResult user = trelm::RunSelection_C(p.Duty, p.Choice, p.Engine);
  trelm::CondenserChoice rd = p.Choice;
  rd.RDVersion = true;
  const trelm::SelectionResult all = trelm::RunSelection_C(p.Duty, rd, p.Engine);
  ASSERT_TRUE(user.Listed);
  ASSERT_TRUE(all.Listed);
  db::Recordset records;
  trelm::GetModelData_C("MJX", "%", "2P", "CU", records);
  ASSERT_TRUE(records.IsOpen());
  EXPECT_EQ(all.Results.UBound() + 1, records.RecordCount()) << "every candidate rated and listed";
  // The user's rows are the window's part of the R&D list, in its order, with the same numbers.
  int k = 0;
  for (const trelm::ModelResult& m : all.Results.Elements()) {
    if (k > user.Results.UBound()) break;
    if (m.ErrLevel >= 1 || m.Out(out::Margin2) < p.Choice.MarginMin || m.Out(out::Margin2) > p.Choice.MarginMax)
      continue;
    EXPECT_EQ(user.Results(k).Model, m.Model);
    EXPECT_EQ(user.Results(k).Out, m.Out);
    ++k;
  }
  EXPECT_EQ(k, user.Results.UBound() + 1);
}

TEST_F(SelectionRun, ADutyNoModelMeetsSaysWhatBecameOfTheRatedModels) {
  condtest::PreparedSelection p = Mjx();
  p.Choice.MarginMin = 500;  // a window no model reaches
  p.Choice.MarginMax = 600;
  const trelm::SelectionResult r = trelm::RunSelection_C(p.Duty, p.Choice, p.Engine);
  EXPECT_FALSE(r.Listed);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Kind, trelm::msgkind::Notice);
  EXPECT_EQ(r.Messages[0].Text.rfind("No model has been calculated: check your input data\r\n12 models rated: ", 0), 0u)
      << r.Messages[0].Text;
}

TEST_F(SelectionRun, TheCatalogueRefusesASeriesForTheRefrigerantsItIsNotApprovedWith) {
  struct Case {
    const char* series;
    const char* cfg;
    const char* tube;
    const char* refrigerant;
    bool refused;
  };
  const Case cases[] = {
      {"MQV", "2P", "TI", "R32", true},          {"MQV", "2P", "TI", "R410A", false},
      {"PLOR-E", "2P", "CU", "R410A", true},     {"PLOR-E", "2P", "CU", "DR5", true},
      {"PLOR-E", "2P", "CU", "R134a", false},    {"MJX", "2P", "CU", "R32", false},
      {"TQ", "2P", "CU", "R454B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.refrigerant);
    condtest::PreparedSelection p = condtest::PrepareSelection(c.series, c.cfg, c.tube, 200000, 38, 43, 44.5f);
    ASSERT_EQ(p.Error, "");
    p.Duty.Refrigerant = c.refrigerant;
    trelm::SelectionResult r = trelm::RunSelection_C(p.Duty, p.Choice, p.Engine);
    const std::string refusal = std::string("This series is not approved with ") + c.refrigerant + "!";
    const bool said = !r.Messages.empty() && r.Messages[0].Text == refusal;
    EXPECT_EQ(said, c.refused);
    if (c.refused) {
      EXPECT_FALSE(r.Rated) << "the run ends before the first rating";
      EXPECT_EQ(r.SeriesVersion, "");
    }
    // In R&D mode the refusal is only a warning: the models are rated.
    if (c.refused) {
      p.Choice.RDVersion = true;
      r = trelm::RunSelection_C(p.Duty, p.Choice, p.Engine);
      ASSERT_FALSE(r.Messages.empty());
      EXPECT_EQ(r.Messages[0].Text, refusal);
      EXPECT_TRUE(r.Rated);
    }
  }
}

TEST(CatalogueRules, SeriesBuiltForOneRefrigerantAndSeaWaterDerating) {
  EXPECT_EQ(trelm::SeriesRefrigerant_C("PLOR-E"), "R134a");
  EXPECT_EQ(trelm::SeriesRefrigerant_C("plor-e"), "R134a");
  EXPECT_EQ(trelm::SeriesRefrigerant_C("MJX"), "");
  EXPECT_EQ(trelm::CatalogueRefrigerantNotice("PLOR-E", "r134A"), "");
  EXPECT_EQ(trelm::CatalogueRefrigerantNotice("MJX", "R404A"), "");
  EXPECT_EQ(trelm::CatalogueRefrigerantNotice("Plor-E", "R404A"),
            "The selected series is optimized for R134a: use another series with R404A !");

  const struct {
    const char* brine;
    bool derated;
  } brines[] = {{"Sea water", true}, {"SEA WATER", true}, {"Water", false}, {"Sea water 2", false}};
  for (const auto& [brine, sea] : brines) {
    SCOPED_TRACE(brine);
    com::Array<vb::Single> check(0, 25);
    for (int i = 0; i <= 25; ++i) check(i) = static_cast<vb::Single>(i + 1);
    trelm::DerateBrineNozzleVelocities(check, brine);
    EXPECT_FLOAT_EQ(check(chk::VnozMax1), sea ? 0.8f * 17 : 17);
    EXPECT_FLOAT_EQ(check(chk::VnozMax2), sea ? 0.8f * 18 : 18);
    for (int i : {chk::Vmax1, chk::Vmax2, chk::WMAX}) EXPECT_FLOAT_EQ(check(i), static_cast<vb::Single>(i + 1));
  }
}

}  // namespace
