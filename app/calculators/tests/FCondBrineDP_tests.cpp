// The pressure-drop calculator window on the assembled program folder: the real condenser engine,
// its property data and the product database, driven through its controls as a user drives it.
// A probe between the window and its engine counts the engine calls and, where a test asks, makes
// one point fail or adds a warning, as the engine does for a blocking check.
#include <gtest/gtest.h>

#include <QWidget>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FCondBrineDP.h"
#include "FContainer.h"
#include "FSaveOpen.h"
#include "ProgramSessionSupport.h"
#include "com/object.h"
#include "db/db.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace {

namespace fs = std::filesystem;
using trelm::DPCurveResult;
using trelm::FCondBrineDP;
using trelm::ProgramGlobals;
namespace R = trelm::DPRes;

constexpr vb::Long kBlue = 0xFF0000;

// Between the window and the condenser engine: counts the pressure-drop calls, keeps the last
// fluid inputs, and at the call failAt answers as a blocking check does (status 500000 and its
// entry, nothing computed); at the call warnAt adds an entry to the engine's warnings.
class EngineProbe : public com::Object {
 public:
  explicit EngineProbe(com::ObjectPtr inner) : inner_(std::move(inner)) {}
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override {
    if (com::LowerName(name) != "calculatedptube") return inner_->Invoke(name, args);
    ++calls;
    temperature = *args[3].Get<double>();
    density = *args[14].Get<double>();
    viscosity = *args[15].Get<double>();
    if (calls == failAt) {
      *args[33].Get<vb::Long>() = 500000;
      *args[34].Get<std::string>() += "W5002_7.0_-1E+35_18/";
      return {};
    }
    com::Variant result = inner_->Invoke(name, args);
    if (calls == warnAt) *args[34].Get<std::string>() += "W0028_0.71_0.7_18/";
    return result;
  }
  std::string_view ClassName() const override { return inner_->ClassName(); }

  int calls = 0, failAt = -1, warnAt = -1;
  double temperature = 0, density = 0, viscosity = 0;

 private:
  com::ObjectPtr inner_;
};

class FCondBrineDPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fcondbrinedp_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    for (auto& f : forms)
      if (f && f->IsLoaded()) f->UnloadSilently();
    forms.clear();
    condtest::EndProgramSession(root);
  }

  // The product database of this test's program folder, changed for a case the catalogue lacks.
  static void Sql(const std::string& script) { db::ExecuteScript(*ProgramGlobals.DbConnection, script); }

  FCondBrineDP& Open() {
    forms.push_back(FCondBrineDP::ShowNew());
    FCondBrineDP& f = *forms.back();
    probe = std::make_shared<EngineProbe>(f.Engine);
    f.Engine = probe;
    return f;
  }
  static void Select(forms::ComboBox& combo, const std::string& item) {
    const vb::Integer i = trelm::FindComboIndex(combo, item);
    ASSERT_EQ(combo.List(i), item);
    combo.SetListIndex(i);
  }
  // Configuration, tube material, series and model (or "-- ALL --").
  void Choose(FCondBrineDP& f, const std::string& passes, const std::string& tube, const std::string& series,
              const std::string& model) {
    Select(f.cboConfiguration, passes);
    Select(f.cboTubeMat, tube);
    Select(f.cboSeries, series);
    Select(f.cboModel, model);
  }
  static void Range(FCondBrineDP& f, const std::string& min, const std::string& max, const std::string& step) {
    f.Text2(0).SetText(min);
    f.Text2(1).SetText(max);
    f.Text2(2).SetText(step);
  }
  // A listed fluid at temperature t (degC) over the range, then Calculate.
  static void Rate(FCondBrineDP& f, const std::string& t, const std::string& min, const std::string& max,
                   const std::string& step) {
    f.Text1(0).SetText(t);
    Range(f, min, max, step);
    f.cmdCalculate.DoClick();
  }
  static double Kpa(const trelm::DPPoint& p) { return p[R::DPTot] / 1000.0; }
  static double CurveAt(const DPCurveResult& c, double x) { return c.Fit[1] + c.Fit[2] * x + c.Fit[3] * x * x; }

  fs::path root;
  std::vector<std::shared_ptr<FCondBrineDP>> forms;
  std::shared_ptr<EngineProbe> probe;
  forms::ScriptedPresenter::Scope messages;
};

TEST_F(FCondBrineDPTest, ANewWindowStartsOnWaterAndAVelocityRange) {
  FCondBrineDP& f = Open();
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  EXPECT_EQ(f.Caption(), "Calculation of tube side pressure drop");
  EXPECT_EQ(f.cboConfiguration.Text(), "1");
  EXPECT_EQ(f.CFG, "1P");
  EXPECT_EQ(f.cboBrine.Text(), "Water");
  EXPECT_EQ(f.cboIN.Text(), "Velocity");
  EXPECT_EQ(f.labUnit.Caption(), "m/s");
  EXPECT_EQ(f.cboModel.Text(), "-- ALL --");
  EXPECT_FALSE(f.cboSeries.Text().empty());
  EXPECT_EQ(f.lstHeader.ItemCount(), 2);
  EXPECT_EQ(f.lstHeader.SubItem(2, 3), "kPa");
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_FALSE(f.fraMore.Visible());
  // The user-defined fluid is described by its density and viscosity in place of a temperature.
  Select(f.cboBrine, "User-defined fluid");
  EXPECT_FALSE(f.Text1(0).Visible());
  EXPECT_TRUE(f.Text1(1).Visible() && f.Text1(2).Visible());
  Select(f.cboBrine, "Water");
  EXPECT_TRUE(f.Text1(0).Visible());
  EXPECT_FALSE(f.Text1(1).Visible() || f.Text1(2).Visible());
}

TEST_F(FCondBrineDPTest, TheInputChecksNameWhatIsMissingAndMoveTheFocusThere) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "-- ALL --");
  struct Case {
    const char* name;
    const char* brine;
    const char* conc;
    const char* t, *rho, *mu;
    const char* min, *max, *step;
    const char* message;
    forms::Control* focus;
  } cases[] = {
      {"concentration", "Ethylene glycol", "", "30", "", "", "1", "2", "0.5", "You must enter the brine concentration!", &f.txtConc},
      {"temperature", "Water", "", "", "", "", "1", "2", "0.5", "You must enter the temperature!", &f.Text1(0)},
      {"density", "User-defined fluid", "", "", "", "1.2", "1", "2", "0.5", "You must enter the brine density!", &f.Text1(1)},
      {"viscosity", "User-defined fluid", "", "", "1000", "", "1", "2", "0.5", "You must enter the brine viscosity!", &f.Text1(2)},
      {"no range", "Water", "", "30", "", "", "", "", "", "Some data is missing: you must enter at least the Min value!", &f.Text2(0)},
      {"no Min", "Water", "", "30", "", "", "", "2", "0.5", "You must enter the Min value!", &f.Text2(0)},
      {"no Step", "Water", "", "30", "", "", "1", "2", "", "You must enter the Step value!", &f.Text2(2)},
      {"Max equal to Min", "Water", "", "30", "", "", "2", "2", "0.5", "The Max value must be higher than the Min value!", &f.Text2(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(f.cboBrine, c.brine);
    f.txtConc.SetText(c.conc);
    f.Text1(0).SetText(c.t);
    f.Text1(1).SetText(c.rho);
    f.Text1(2).SetText(c.mu);
    Range(f, c.min, c.max, c.step);
    f.cmdCalculate.SetFocus();
    messages->Messages.clear();
    EXPECT_FALSE(f.CheckInputData());
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, c.message);
    EXPECT_EQ(messages->Messages[0].Title, "Warning!");
    EXPECT_TRUE(c.focus->HasFocus());
  }
  // Max empty: the Step goes and the range is the point Min.
  Select(f.cboBrine, "Water");
  f.Text1(0).SetText("30");
  Range(f, "1.5", "", "0.5");
  messages->Messages.clear();
  EXPECT_TRUE(f.CheckInputData());
  EXPECT_EQ(f.Text2(2).Text(), "");
  EXPECT_TRUE(messages->Messages.empty());

  // Sea water in a series not built for it: two lines, the focus stays.
  Select(f.cboBrine, "Sea water");
  Sql("UPDATE C_TUBES SET SeaWater = 0;");
  f.cmdCalculate.SetFocus();
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckInputData());
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "You can't use the selected series with sea water!\r\nSelect a marine series or change the brine");
  EXPECT_TRUE(f.cmdCalculate.HasFocus());
}

TEST_F(FCondBrineDPTest, TheEntryBoxesRefuseValuesOutsideTheirRanges) {
  FCondBrineDP& f = Open();
  Select(f.cboBrine, "User-defined fluid");
  // A listed fluid's temperature lies within the window's own -50 (refused) to 100 degC and within
  // the fluid's property data: water's start at 0 degC, propylene glycol's at 60 % below -50 degC.
  struct Case {
    const char* brine;
    const char* conc;
    forms::ControlArray<forms::TextBox>* boxes;
    vb::Integer index;
    const char* text;
    bool accepted;
  } cases[] = {
      {"Water", "", &f.Text1, 0, "-0.01", false},     {"Water", "", &f.Text1, 0, "0", true},
      {"Water", "", &f.Text1, 0, "100", true},        {"Water", "", &f.Text1, 0, "100.001", false},
      {"Propylene glycol", "60", &f.Text1, 0, "-50", false}, {"Propylene glycol", "60", &f.Text1, 0, "-49.9", true},
      {"Water", "", &f.Text1, 1, "10", true},         {"Water", "", &f.Text1, 1, "4000", true},
      {"Water", "", &f.Text1, 1, "4001", false},      {"Water", "", &f.Text1, 2, "0.1", true},
      {"Water", "", &f.Text1, 2, "0.09", false},      {"Water", "", &f.Text2, 0, "0.05", true},
      {"Water", "", &f.Text2, 2, "0.04", false},      {"Water", "", &f.Text2, 1, "", true},
      {"Water", "", &f.Text2, 1, "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.brine) + ", " + c.text + " in box " + std::to_string(c.index));
    if (f.cboBrine.Text() != c.brine) Select(f.cboBrine, c.brine);
    f.txtConc.SetText(c.conc);
    forms::TextBox& box = (*c.boxes)(c.index);
    box.SetText(c.text);
    messages->Messages.clear();
    bool cancel = false;
    c.boxes->Validate(c.index, cancel);
    EXPECT_EQ(cancel, !c.accepted);
  }
  // The strict lower bound of the temperature names itself.
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  Select(f.cboBrine, "Propylene glycol");
  f.txtConc.SetText("60");
  f.Text1(0).SetText("-50");
  messages->Messages.clear();
  bool cancel = false;
  f.Text1.Validate(0, cancel);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("Input value must be higher than ", 0), 0u) << messages->Messages[0].Prompt;
}

TEST_F(FCondBrineDPTest, AGlycolIsLabelledWithItsConcentrationAndIsDenserThanWater) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  Range(f, "1.5", "", "");
  f.Text1(0).SetText("20");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.Curves.size(), 1u);
  const DPCurveResult water = f.Curves[0];
  EXPECT_EQ(water.Brine, "Water");
  Select(f.cboBrine, "Ethylene glycol");
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  EXPECT_TRUE(f.txtConc.Enabled());
  f.txtConc.SetText("12.50");
  Rate(f, "20", "1.5", "", "");
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  ASSERT_EQ(f.Curves.size(), 1u);
  const DPCurveResult& glycol = f.Curves[0];
  EXPECT_EQ(glycol.Brine, "Ethylene glycol 12.5");
  EXPECT_GT(glycol.Density, water.Density);
  EXPECT_GT(glycol.Viscosity, water.Viscosity);
  // The same velocity in the same tubes: the more viscous and denser fluid loses more pressure.
  EXPECT_NEAR(glycol.Res[0][R::VelTube], water.Res[0][R::VelTube], 1e-4);
  EXPECT_GT(glycol.Res[0][R::DPTot], water.Res[0][R::DPTot]);
}

TEST_F(FCondBrineDPTest, EveryModelOfASeriesGetsItsCurveAndThePhysicsHolds) {
  Sql("DELETE FROM C_Models WHERE Series = 'MJZ' AND Model NOT IN ('MJZ263-17', 'MJZ318-18', 'MJZ418-19');");
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "-- ALL --");
  Rate(f, "30", "1", "2", "0.25");
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;

  EXPECT_EQ(probe->calls, 15);
  ASSERT_EQ(f.Curves.size(), 3u);
  ASSERT_EQ(f.lstResult.ItemCount(), 15);
  for (vb::Long row = 1; row <= 15; ++row) {
    const size_t m = static_cast<size_t>((row - 1) / 5);
    EXPECT_EQ(f.lstResult.ItemText(row), f.Curves[m].Model);
    for (vb::Integer sub = 0; sub <= 4; ++sub)
      EXPECT_EQ(f.lstResult.SubItemForeColor(row, sub), m == 1 ? 0 : kBlue) << row;
  }
  // The first point is shown.
  const trelm::DPPoint& first = f.Curves[0].Res[0];
  EXPECT_EQ(f.txtRe(2).Text(), trelm::FormatForDisplay(first[R::ReyTube], "0"));
  EXPECT_EQ(f.txtVel(2).Text(), "1.00");
  EXPECT_EQ(f.labVal(0).Caption(), "Water");
  EXPECT_EQ(f.labVal(1).Caption(), "T=30.00");
  EXPECT_FALSE(f.txtCoeff(2).Text().empty());

  for (const DPCurveResult& c : f.Curves) {
    SCOPED_TRACE(c.Model);
    ASSERT_EQ(c.Points(), 5);
    EXPECT_EQ(c.Series, "MJZ");
    EXPECT_NEAR(c.Density, 995.7, 1.5);
    for (int i = 0; i < 5; ++i) {
      const trelm::DPPoint& p = c.Res[static_cast<size_t>(i)];
      EXPECT_EQ(c.ErrNo[static_cast<size_t>(i)], 0) << c.ErrMsg[static_cast<size_t>(i)];
      // The flow is the entered velocity over the model's tubes: the engine finds it back.
      EXPECT_NEAR(p[R::VelTube], 1 + 0.25 * i, 1e-4);
      if (i > 0) { EXPECT_GT(p[R::DPTot], c.Res[static_cast<size_t>(i) - 1][R::DPTot]) << "rises with the flow"; }
      EXPECT_NEAR(p[R::ShareNozzles] + p[R::ShareDistributed] + p[R::ShareConcentrated], 100, 1e-3);
      const double parts = p[R::DPNozzleIn] + p[R::DPNozzleOut] + p[R::DPTubeDistributed] + p[R::DPTubeConcentrated] +
                           p[R::DPBend];
      EXPECT_NEAR(parts, p[R::DPTot], 1e-5 * p[R::DPTot]);
      EXPECT_NEAR(CurveAt(c, p[R::VelTube]), Kpa(p), 0.03 * Kpa(p)) << "the curve passes near its points";
      // The water slows down behind the inlet nozzle (a regain), and the outlet nozzle's
      // contraction more than makes up for it.
      EXPECT_LT(p[R::DPNozzleIn], 0);
      EXPECT_GT(p[R::DPNozzleOut] + p[R::DPNozzleIn], 0);
    }
    EXPECT_GT(c.Fit[0], 0.99f);
  }

  // Without the catalogue's correction: factor 1 and the pressure drops divided by it.
  const std::vector<DPCurveResult> corrected = f.Curves;
  f.chkNoCorr.SetValue(forms::CheckBox::Checked);
  EXPECT_EQ(f.lstResult.ItemCount(), 0) << "a changed switch empties the list";
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.Curves.size(), 3u);
  for (size_t m = 0; m < 3; ++m)
    for (size_t i = 0; i < 5; ++i) {
      const trelm::DPPoint& p = f.Curves[m].Res[i];
      EXPECT_EQ(p[R::CorrFactor], 1);
      EXPECT_NEAR(p[R::DPTot] * corrected[m].Res[i][R::CorrFactor], corrected[m].Res[i][R::DPTot],
                  1e-5 * p[R::DPTot]);
    }
}

// The nozzles of a model lose what their water boxes imply: at 3 m/s in the tubes of MJX317-14 (one
// pass, about 2.5 m/s in its DN150 nozzles) the two together lose about one velocity head.
TEST_F(FCondBrineDPTest, TheNozzlesLoseAboutOneVelocityHeadOfTheirWater) {
  FCondBrineDP& f = Open();
  Choose(f, "1", "CU", "MJX", "MJX317-14");
  f.chkNoCorr.SetValue(forms::CheckBox::Checked);
  Rate(f, "30", "3", "", "");
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  ASSERT_EQ(f.Curves.size(), 1u);
  const trelm::DPPoint& p = f.Curves[0].Res[0];
  EXPECT_NEAR(p[R::VelNozzleIn], 2.45, 0.1);
  EXPECT_GT(p[R::SRatio], 0.1);
  EXPECT_LT(p[R::SRatio], 0.6);
  const double head = f.Curves[0].Density * p[R::VelNozzleIn] * p[R::VelNozzleIn] / 2;  // Pa
  EXPECT_LT(p[R::DPNozzleIn], 0) << "the expansion into the water box regains pressure";
  EXPECT_GT(p[R::DPNozzleOut], head);
  EXPECT_NEAR((p[R::DPNozzleIn] + p[R::DPNozzleOut]) / head, 1.0, 0.25);
  EXPECT_EQ(f.txtDP(0).Text().front(), '-');
  EXPECT_NE(f.fraDP.Caption().find("negative: pressure regained"), std::string::npos);
}

TEST_F(FCondBrineDPTest, AFlowRateRangeIsFittedAgainstTheFlowInCubicMetresPerHour) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  f.Text1(0).SetText("30");
  f.cboIN.SetListIndex(0);
  EXPECT_EQ(f.labUnit.Caption(), "m3/h");
  Range(f, "36", "72", "9");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(f.Curves.size(), 1u);
  const DPCurveResult& c = f.Curves[0];
  ASSERT_EQ(c.Points(), 5);
  for (int i = 0; i < 5; ++i) {
    const trelm::DPPoint& p = c.Res[static_cast<size_t>(i)];
    EXPECT_NEAR(p[R::Flow], 0.01 + 0.0025 * i, 1e-8);
    EXPECT_NEAR(CurveAt(c, p[R::Flow] * 3600.0), Kpa(p), 0.03 * Kpa(p));
  }
  EXPECT_EQ(f.lstResult.SubItem(2, 2), "45.000");
}

TEST_F(FCondBrineDPTest, AMoreViscousFluidOfTheUsersLosesMorePressure) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  Select(f.cboBrine, "User-defined fluid");
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  Range(f, "1.5", "", "");
  std::vector<double> dp;
  for (const char* mu : {"0.8", "3.0"}) {
    f.Text1(1).SetText("1000");
    f.Text1(2).SetText(mu);
    f.cmdCalculate.DoClick();
    ASSERT_EQ(f.Curves.size(), 1u);
    const DPCurveResult& c = f.Curves[0];
    // The engine gets the typed values in kg/ms and no temperature; the record keeps them as typed.
    EXPECT_EQ(probe->temperature, static_cast<double>(vb::NotAvailable));
    EXPECT_DOUBLE_EQ(probe->viscosity, vb::CDbl(mu) / 1000);
    EXPECT_DOUBLE_EQ(probe->density, 1000);
    EXPECT_EQ(c.Temperature, -999);
    EXPECT_FLOAT_EQ(c.Viscosity, vb::CSng(vb::CDbl(mu)));
    EXPECT_EQ(c.Brine, "User-defined fluid");
    EXPECT_EQ(f.labVal(1).Caption(), "T=-999.00");
    ASSERT_EQ(c.Points(), 1);
    EXPECT_EQ(c.Fit, (std::array<vb::Single, 4>{0, 0, 0, 0})) << "one point: no curve";
    EXPECT_NEAR(c.Res[0][R::VelTube], 1.5, 1e-4);
    dp.push_back(c.Res[0][R::DPTot]);
  }
  EXPECT_GT(dp[1], dp[0] * 1.1);
}

TEST_F(FCondBrineDPTest, AFailedPointShowsItsOwnNumberAndZerosAndIsLeftOutOfTheCurve) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  f.Text1(0).SetText("30");
  Range(f, "1", "2", "0.25");
  probe->warnAt = 2;
  probe->failAt = 3;
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  ASSERT_EQ(f.Curves.size(), 1u);
  const DPCurveResult& c = f.Curves[0];
  ASSERT_EQ(c.Points(), 5);
  EXPECT_EQ(c.ErrNo, (std::vector<vb::Long>{0, 0, 500000, 0, 0}));
  // Each point carries its own messages only.
  EXPECT_EQ(c.ErrMsg[1].find("W0028"), 0u) << c.ErrMsg[1];
  EXPECT_EQ(c.ErrMsg[2], "W5002_7.0_-1E+35_18");
  for (size_t i : {0u, 3u, 4u}) {
    EXPECT_EQ(c.ErrMsg[i].find("W0028"), std::string::npos) << i;
    EXPECT_EQ(c.ErrMsg[i].find("W5002"), std::string::npos) << i;
  }
  // Nothing of the point before passes as the failed point's result.
  for (int k : {R::VelTube, R::ReyTube, R::DPTot, R::DPNozzleIn, R::DPTubeDistributed, R::ShareDistributed})
    EXPECT_EQ(c.Res[2][static_cast<size_t>(k)], 0) << k;
  EXPECT_EQ(f.lstResult.SubItem(3, 4), "500000");
  EXPECT_EQ(f.lstResult.SubItem(3, 3), "0.00");
  // The curve through the four rated points passes near them.
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_NEAR(CurveAt(c, c.Res[i][R::VelTube]), Kpa(c.Res[i]), 0.03 * Kpa(c.Res[i]));
  EXPECT_GT(c.Fit[0], 0.99f);

  // The failed point's messages under Warnings: its number's entry, titled with model and velocity.
  f.lstResult_ItemClick(3);
  EXPECT_TRUE(f.cmdWarning.Enabled());
  messages->Messages.clear();
  f.cmdWarning.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("[W5002]"), std::string::npos);
  EXPECT_EQ(messages->Messages[0].Title, "MJZ418-19 - v = 0");
  // A point without messages leaves the button off.
  f.lstResult_ItemClick(1);
  EXPECT_FALSE(f.cmdWarning.Enabled());
}

TEST_F(FCondBrineDPTest, ARunThatCannotStartSaysWhyAndRatesNothing) {
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "MJZ418-19");
  f.Text1(0).SetText("30");
  // A step of 0 put into the box without its check: Calculate checks the box and says so, and the
  // run does not start.
  Range(f, "1", "2", "0");
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Input value must be higher than or equal to 0.05 m/s in the box \"" + forms::NamingCaption(f.Text2(2)) + "\"!");
  EXPECT_TRUE(f.Text2(2).HasFocus());
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(f.lstResult.ItemCount(), 0);

  // The model is gone from the catalogue: no row to rate.
  Range(f, "1", "2", "0.5");
  Sql("DELETE FROM C_Models WHERE Model = 'MJZ418-19';");
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "No model has been found: check your input data");
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_EQ(f.MousePointer(), forms::pointer::Default);
}

TEST_F(FCondBrineDPTest, TheCsvOfTwoModelsAndATargetThatCannotBeWritten) {
  Sql("DELETE FROM C_Models WHERE Series = 'MJZ' AND Model NOT IN ('MJZ263-17', 'MJZ318-18');");
  FCondBrineDP& f = Open();
  Choose(f, "2", "SS", "MJZ", "-- ALL --");
  Rate(f, "30", "1", "2", "0.25");
  ASSERT_EQ(f.Curves.size(), 2u);
  fs::path target = root / "jobs" / "curves.csv";
  forms::SetModalHook([&](forms::Form& shown) {
    if (dynamic_cast<trelm::FSaveOpen*>(&shown) == nullptr) return;
    trelm::SaveOpenParams.SelectedFile = target.string();
    trelm::SaveOpenParams.StartFolder = target.parent_path().string();
  });
  f.cmdSave.DoClick();
  std::ifstream in(target, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines = trelm::SplitText(text, "\r\n");
  ASSERT_EQ(lines.size(), 14u) << "13 lines, each closed by CR LF";
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[0], ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
  for (size_t k = 1; k <= 12; ++k) EXPECT_EQ(trelm::SplitText(lines[k], ",").size(), 42u) << k;
  EXPECT_EQ(lines[2].substr(lines[2].size() - 12), "DP/(m/s),-,-");
  EXPECT_EQ(trelm::SplitText(lines[3], ",")[5], "MJZ263-17");
  EXPECT_EQ(trelm::SplitText(lines[8], ",")[5], "MJZ318-18");
  EXPECT_EQ(f.LastFolder, (root / "jobs").string() + "/");
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "The pressure drop curves file " + target.string() + " has been written.");
  EXPECT_EQ(messages->Messages[0].Title, "Save");
  messages->Messages.clear();

  // A folder that is gone, and a target that is a folder: a message, no file, the window open.
  for (const fs::path& bad : {root / "gone" / "curves.csv", root / "jobs"}) {
    SCOPED_TRACE(bad.string());
    messages->Messages.clear();
    target = bad;
    f.cmdSave.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Prompt.find(bad.string()), std::string::npos);
    EXPECT_TRUE(f.IsLoaded());
  }
  EXPECT_FALSE(fs::exists(root / "gone"));
  for (const auto& e : fs::directory_iterator(root / "jobs"))
    EXPECT_EQ(e.path().filename(), "curves.csv") << "no partial file is left";
  forms::SetModalHook(nullptr);
}

class FCondBrineDPResearchTest : public FCondBrineDPTest {
 protected:
  void SetUp() override {
    FCondBrineDPTest::SetUp();
    ProgramGlobals.RDVersion = true;
  }
  // One model of ribbed tubes in R&D mode: the tube-data panel is shown.
  FCondBrineDP& OpenOnOneModel() {
    FCondBrineDP& f = Open();
    Choose(f, "2", "CU", "MJX", "MJX217-10");
    EXPECT_TRUE(f.fraMore.Visible());
    return f;
  }
};

TEST_F(FCondBrineDPResearchTest, EditedTubeDataAndTheWholeTextOfAMessageHoldingASlash) {
  FCondBrineDP& f = OpenOnOneModel();
  Rate(f, "30", "1", "2", "0.5");
  ASSERT_EQ(f.Curves.size(), 1u);
  EXPECT_EQ(f.txtMore(0).Text(), trelm::FormatForDisplay(f.Curves[0].Res[0][R::NTubes], "0"));
  EXPECT_TRUE(f.chkMore.Enabled());
  const double dpBefore = f.Curves[0].Res[0][R::DPTot];
  // Higher ribs than the friction correlation covers: the engine warns with W0026 ("e/Di").
  f.chkMore.SetValue(forms::CheckBox::Checked);
  f.txtMore(4).SetText("0.70");
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages) ADD_FAILURE() << "unexpected message: " << m.Prompt;
  ASSERT_EQ(f.Curves.size(), 1u);
  const DPCurveResult& c = f.Curves[0];
  EXPECT_FLOAT_EQ(c.Res[0][R::FinHI], 0.0007f);
  EXPECT_NE(c.Res[0][R::DPTot], dpBefore);
  ASSERT_NE(c.ErrMsg[0].find("W0026"), std::string::npos) << c.ErrMsg[0];
  f.lstResult_ItemClick(1);
  messages->Messages.clear();
  f.cmdWarning.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string& shown = messages->Messages[0].Prompt;
  const size_t at = shown.find("[W0026]");
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string line = shown.substr(at, shown.find("\r\n", at) - at);
  EXPECT_NE(line.find("e/Di"), std::string::npos) << "the message is one line: " << line;
  EXPECT_NE(line.find("0.041"), std::string::npos) << line;
  EXPECT_EQ(messages->Messages[0].Title, "MJX217-10 - v = 1");
}

TEST_F(FCondBrineDPResearchTest, KeptRunsAreListedTogetherOnceAndAnotherModelForgetsThem) {
  FCondBrineDP& f = OpenOnOneModel();
  Rate(f, "30", "1", "2", "0.5");
  f.cmdAdd.DoClick();
  f.Text1(0).SetText("40");
  Range(f, "1", "2", "0.25");  // another range: five points against three
  f.cmdCalculate.DoClick();
  f.cmdAdd.DoClick();
  ASSERT_EQ(f.AddedCurves.size(), 2u);
  f.cmdShow.DoClick();
  ASSERT_EQ(f.Curves.size(), 2u);
  EXPECT_FLOAT_EQ(f.Curves[0].Temperature, 30);
  EXPECT_FLOAT_EQ(f.Curves[1].Temperature, 40);
  ASSERT_EQ(f.lstResult.ItemCount(), 8);
  EXPECT_EQ(f.lstResult.SubItemForeColor(3, 0), kBlue);
  EXPECT_EQ(f.lstResult.SubItemForeColor(4, 0), 0);
  // Every row shows its own curve's point, the last one too.
  f.lstResult_ItemClick(8);
  EXPECT_EQ(f.txtVel(2).Text(), "2.00");
  EXPECT_EQ(f.labVal(1).Caption(), "T=40.00");
  f.lstResult_ItemClick(3);
  EXPECT_EQ(f.txtVel(2).Text(), "2.00");
  EXPECT_EQ(f.labVal(1).Caption(), "T=30.00");
  // Shown once: the kept list starts again.
  f.cmdShow.DoClick();
  EXPECT_EQ(f.lstResult.ItemCount(), 8);
  EXPECT_TRUE(f.AddedCurves.size() == 1 && f.AddedCurves[0].Model.empty());

  // Kept runs belong to one model.
  f.cmdCalculate.DoClick();
  f.cmdAdd.DoClick();
  EXPECT_FALSE(f.AddedCurves[0].Model.empty());
  Select(f.cboModel, "MJX217-13");
  EXPECT_TRUE(f.AddedCurves.size() == 1 && f.AddedCurves[0].Model.empty());
  f.cmdCalculate.DoClick();
  f.cmdShow.DoClick();
  EXPECT_EQ(f.Curves.size(), 1u);
  EXPECT_EQ(f.Curves[0].Model, "MJX217-13");
}

TEST_F(FCondBrineDPResearchTest, EachMenuChoiceOpensAWindowWithItsOwnEngineAndResults) {
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Load();
  trelm::AttachCalculatorForms(*main);
  EXPECT_TRUE(main->mnuApplicationCondWDP.Visible());
  main->mnuApplicationCondWDP.DoClick();
  main->mnuApplicationCondWDP.DoClick();
  std::vector<std::shared_ptr<FCondBrineDP>> open;
  for (const auto& form : forms::LoadedForms())
    if (auto w = std::dynamic_pointer_cast<FCondBrineDP>(form)) open.push_back(w);
  ASSERT_EQ(open.size(), 2u);
  forms.insert(forms.end(), open.begin(), open.end());
  EXPECT_NE(open[0]->Engine.get(), open[1]->Engine.get());
  FCondBrineDP& a = *open[0];
  Choose(a, "2", "SS", "MJZ", "MJZ418-19");
  Rate(a, "30", "1", "2", "0.5");
  EXPECT_EQ(a.lstResult.ItemCount(), 3);
  EXPECT_TRUE(open[1]->Curves.empty());
  EXPECT_EQ(open[1]->lstResult.ItemCount(), 0);
  for (auto& w : open) w->UnloadSilently();
  main->UnloadSilently();
  trelm::FContainer::Instance().reset();
}

// A window with the curves of a series and the details of a point, saved as a picture when
// TRELM_FCONDBRINEDP_SCREENSHOT names a file (TRELM_FCONDBRINEDP_RD: in R&D mode, one model).
TEST_F(FCondBrineDPTest, Screenshot) {
  const char* file = std::getenv("TRELM_FCONDBRINEDP_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FCONDBRINEDP_SCREENSHOT not set";
  const bool rd = std::getenv("TRELM_FCONDBRINEDP_RD") != nullptr;
  ProgramGlobals.RDVersion = rd;
  FCondBrineDP& f = Open();
  Choose(f, "2", "CU", "MJX", rd ? "MJX217-10" : "-- ALL --");
  Rate(f, "30", "1", "2.5", "0.25");
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  f.lstResult.SetSelectedItem(3);
  f.lstResult_ItemClick(3);
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_GT(window->width(), 0);
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

}  // namespace
