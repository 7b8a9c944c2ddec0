// The evaporator selection run on the real engine and product database: the run from the Calculate
// button to the sorted list, the list against rating the same models directly, the physics of the
// listed ratings, the run's stops, and the buttons on the list (warnings, print, heat-pump switch,
// CSV export, unit switch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FEvapTestSupport.h"
#include "FSaveOpen.h"
#include "com/object.h"
#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "mSaveOpen.h"

namespace {

using namespace evaptest;
using trelm::ModelResult;
namespace out = morvi::EvapRatingOut;
constexpr vb::Long kGreen = 0x00FF00, kOrange = 255 + 128 * 256, kMarkRed = 0x0000FF;
const std::string kNoneCalculated = "No model has been calculated: check your input data";

class EvapRunTest : public FEvapTest {
 protected:
  void SetUp() override {
    FEvapTest::SetUp();
    if (IsSkipped()) return;
    ProgramGlobals.RDVersion = false;
  }
  void TearDown() override {
    forms::SetModalHook(nullptr);
    FEvapTest::TearDown();
  }
  // The form on its shipped defaults (100 kW of R407C, water 12 to 7 degC, FENWAX3) with every model
  // of the series (two-circuit models included) at the capacity kW.
  FEvap& OpenOnDuty(const std::string& kW) {
    FEvap& f = Open();
    EXPECT_EQ(f.cboSeries.Text(), "FENWAX3");
    f.cboNC.SetText("2");
    EXPECT_TRUE(Type(f.txtBrine(0), kW));
    return f;
  }
  void Calculate(FEvap& f) {
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
  }
  static std::vector<std::string> Row(const FEvap& f, vb::Long row) {
    std::vector<std::string> cells = {f.lstResult.ItemText(row)};
    for (vb::Integer c = 1; c < 22; ++c) cells.push_back(f.lstResult.SubItem(row, c));
    return cells;
  }
  static std::vector<std::string> Models(const FEvap& f) {
    std::vector<std::string> v;
    for (vb::Long i = 1; i <= f.lstResult.ItemCount(); ++i) v.push_back(f.lstResult.ItemText(i));
    return v;
  }
};

// ---- The run and the list ------------------------------------------------------------------------

TEST_F(EvapRunTest, CalculateListsTheModelsThatMeetTheDutySortedByCapacity) {
  FEvap& f = OpenOnDuty("200");
  Calculate(f);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  // Of the seven models the three whose margin lies between -1 and 50 %, by calculated capacity.
  EXPECT_EQ(Models(f), (std::vector<std::string>{"FX332_-30", "FX340_-30", "FX340_-36"}));
  ASSERT_EQ(f.Results.UBound(), 2);
  double best = 1e9;
  vb::Integer bestIndex = -1;
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    const ModelResult& r = f.Results(i);
    SCOPED_TRACE(r.Model);
    EXPECT_LE(r.ErrLevel, 0);
    EXPECT_GE(r.Out(out::Res63), -1.0f);
    EXPECT_LE(r.Out(out::Res63), 50.0f);
    if (i > 0) { EXPECT_GT(r.Out(out::QCalc), f.Results(i - 1).Out(out::QCalc)); }
    // The smallest surplus of the models that meet the duty.
    if (r.Out(out::Res63) >= 0 && r.Out(out::Res63) < best) best = r.Out(out::Res63), bestIndex = i;
    EXPECT_EQ(r.DesigOption4, "2");
    EXPECT_EQ(r.Version, "");
    EXPECT_FALSE(r.PEDCategory.empty());
    // Marks: a warning list is "!!" in orange, a clean rating "-" in green; both bold.
    const vb::Long row = i + 1;
    EXPECT_EQ(f.lstResult.SubItem(row, 1), r.ErrLevel == 0 ? "!!" : "-");
    EXPECT_EQ(f.lstResult.SubItemForeColor(row, 1), r.ErrLevel == 0 ? kOrange : kGreen);
    EXPECT_TRUE(f.lstResult.SubItemBold(row, 1));
    EXPECT_TRUE(f.lstResult.SubItemBold(row, 2));
    EXPECT_EQ(f.lstResult.SubItem(row, 2), r.MarginText);
    // Outside R&D mode the R&D columns are blank, the others filled.
    for (vb::Integer c = 2; c < 22; ++c) EXPECT_EQ(f.lstResult.SubItem(row, c) == " ", FEvap::IsRDResultColumn(c)) << c;
  }
  // The model that meets the duty with the least surplus is chosen.
  ASSERT_GE(bestIndex, 0);
  EXPECT_EQ(f.SelectedResult, bestIndex);
  EXPECT_EQ(f.lstResult.SelectedItem(), bestIndex + 1);
  EXPECT_EQ(f.labCounter.Caption(), f.Results(bestIndex).Model);
  EXPECT_FALSE(f.labCounter.Visible());
  EXPECT_FALSE(f.Busy);
  EXPECT_TRUE(f.RatingDone);
  EXPECT_TRUE(f.cmdMsg.Enabled()) << "the chosen model has warnings";
  // The header: captions over unit labels, R&D columns blank.
  EXPECT_EQ(f.lstHeader.ItemCount(), 2);
  EXPECT_EQ(f.lstHeader.SubItem(1, 2), "  Margin  ");
  EXPECT_EQ(f.lstHeader.SubItem(1, 3), " ");
  EXPECT_EQ(f.lstHeader.SubItem(2, 4), ProgramGlobals.UnitTable(kSI, 30).Label);

  // With a wider margin window the six-model limit holds.
  f.MarginMin = -100;
  f.MarginMax = 100;
  Calculate(f);
  EXPECT_EQ(f.lstResult.ItemCount(), 6);

  // R&D mode lists every rated model, a blocked one with its red "?" and "-" in every value column.
  ProgramGlobals.RDVersion = true;
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 7);
  const ModelResult& blocked = f.Results(6);
  EXPECT_EQ(blocked.Model, "FX350_-36");
  EXPECT_EQ(blocked.ErrLevel, 1);
  const std::vector<std::string> cells = Row(f, 7);
  EXPECT_EQ(cells[1], "?");
  EXPECT_EQ(f.lstResult.SubItemForeColor(7, 1), kMarkRed);
  EXPECT_EQ(f.lstResult.SubItemForeColor(7, 2), kMarkRed);
  for (size_t c = 2; c < cells.size(); ++c) EXPECT_EQ(cells[c], "-") << c;
  // A negative margin is red, a positive one not.
  EXPECT_EQ(f.Results(0).MarginText.front(), '-');
  EXPECT_EQ(f.lstResult.SubItemForeColor(1, 2), kMarkRed);
  EXPECT_NE(f.lstResult.SubItemForeColor(6, 2), kMarkRed);
  // A row click chooses another model for the buttons.
  f.lstResult_ItemClick(2);
  EXPECT_EQ(f.SelectedResult, 1);
  EXPECT_EQ(f.labCounter.Caption(), f.Results(1).Model);
  EXPECT_FALSE(f.cmdMsg.Enabled()) << f.Results(1).Model << " has no warnings";
}

// The listed values are those of rating each model directly through the engine on the same input,
// every record holds the engine's output, and the physics closes for the listed models.
TEST_F(EvapRunTest, ListedModelsAreTheEnginesRatingsAndTheirPhysicsCloses) {
  FEvap& f = OpenOnDuty("200");
  f.cboCorr.SetListIndex(0);  // no correction factors: the engine's own rating
  ProgramGlobals.RDVersion = true;
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 7);

  com::ObjectPtr engine = st::CreateObjectFromDll(trelm::ProgramLibraryPath("Morvi.dll"), "cSTEvapInside");
  vb::Long err = 0;
  std::string text;
  std::string folder = trelm::GetFluidDataFolder();
  com::Call(engine, "SetWorkingFolder_CAS", folder, err, text);
  ASSERT_EQ(err, 0) << text;
  db::Recordset rs;
  trelm::GetModelData_E("FENWAX3", "%", "2", "Cu", 0, rs);
  std::map<std::string, com::Array<vb::Single>> direct;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    com::Array<vb::Single> input = f.RatingIn;  // the duty's slots of the run
    com::Array<vb::Single> check = f.CheckValues;
    input(in::ReusePhysProp) = 0;
    f.AssignInputData(true, rs, input, err, text);
    ASSERT_EQ(err, 0) << text;
    trelm::AssignMaxBrineFlow_E(true, rs, check);
    com::Array<vb::Single> result(0, out::kUpper);
    err = 0;
    text.clear();
    com::Call(engine, "MakeEvapRatingNEW", input, check, result, err, text);
    direct[rs.Field("Model").ToString()] = result;
  }
  std::vector<std::pair<double, double>> surfaceAndMargin;
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    const ModelResult& r = f.Results(i);
    SCOPED_TRACE(r.Model);
    ASSERT_TRUE(direct.count(r.Model));
    const com::Array<vb::Single>& d = direct[r.Model];
    // The record holds the engine's output, not its input.
    ASSERT_EQ(r.Out.UBound(), out::kUpper);
    // (The run reuses the refrigerant's properties from its second model on, and says so.)
    for (vb::Long s = 1; s <= out::kUpper; ++s)
      if (s != out::ReusePhysProp) { EXPECT_NEAR(r.Out(s), d(s), 1e-4 * std::fabs(d(s)) + 1e-6) << "slot " << s; }
    if (r.ErrLevel > 0) continue;
    EXPECT_EQ(r.MarginText, trelm::SignedMarginText(d(out::Res63)));
    // The columns show those slots.
    const vb::Long row = i + 1;
    EXPECT_EQ(f.lstResult.SubItem(row, 4), trelm::FormatBoxValue(d(out::wDPMatch), kSI, 30));
    EXPECT_EQ(f.lstResult.SubItem(row, 5), trelm::FormatBoxValue(d(out::rVelMatch), kSI, 16));
    EXPECT_EQ(f.lstResult.SubItem(row, 8), trelm::FormatBoxValue(d(out::rDPMatch), kSI, 30));
    EXPECT_EQ(f.lstResult.SubItem(row, 3), trelm::FormatBoxValue(d(out::wVelList), kSI, 16));

    // The duty found at the dew temperature of the search is what the water gives up.
    const double q = r.Out(out::QCalcMatch);
    const double water = r.Out(out::wMV) * r.Out(out::UserFluidDensity2) * r.Out(out::UserFluidCp2) *
                         (r.Out(out::wTi) - r.Out(out::wTuCalcMatch));
    EXPECT_NEAR(water, q, 0.01 * q);
    EXPECT_NEAR(q, 200000.0, 0.01 * 200000.0) << "the search meets the entered capacity";
    EXPECT_LT(r.Out(out::rTdewMatch), r.Out(out::wTuCalcMatch)) << "the refrigerant evaporates below the water";
    EXPECT_GT(r.Out(out::wTi), r.Out(out::wTuCalcMatch));
    surfaceAndMargin.emplace_back(r.Out(out::Result7), r.Out(out::Res63));
  }
  // The margin at the entered dew temperature rises with the model's surface.
  ASSERT_GE(surfaceAndMargin.size(), 5u);
  std::sort(surfaceAndMargin.begin(), surfaceAndMargin.end());
  for (size_t i = 1; i < surfaceAndMargin.size(); ++i)
    EXPECT_GT(surfaceAndMargin[i].second, surfaceAndMargin[i - 1].second) << "surface " << surfaceAndMargin[i].first;

  // Twice the shell-side fouling: every model's margin falls.
  std::map<std::string, double> margin;
  for (const ModelResult& r : f.Results.Elements())
    if (r.ErrLevel <= 0) margin[r.Model] = r.Out(out::Res63);
  ASSERT_TRUE(Type(f.txtBrine(5), "0.86"));
  Calculate(f);
  int compared = 0;
  for (const ModelResult& r : f.Results.Elements())
    if (r.ErrLevel <= 0 && margin.count(r.Model)) {
      EXPECT_LT(r.Out(out::Res63), margin[r.Model]) << r.Model;
      ++compared;
    }
  EXPECT_GE(compared, 5);
}

// The run's stops, each on the shipped duty with one change.
TEST_F(EvapRunTest, RunStopsAndEdgeCases) {
  struct Case {
    std::string name;
    std::string kW;
    bool rd;
    std::function<void(FEvap&)> change;
    std::vector<std::string> messages;
    bool rated;  // an engine rating ran
    bool listsEveryRated = false;  // R&D mode: every rated model listed, none meets the duty
  };
  const std::string approval =
      "This series requires special approval with R32! Please, contact DARVEK for checking the approval limits in the "
      "required Application conditions!";
  const Case cases[] = {
      {"a duty no model meets", "2000", false, {}, {kNoneCalculated}, true},
      {"a duty no model meets, R&D mode", "2000", true, {}, {}, true, true},
      {"a duty only blocked models take", "20", false, {}, {kNoneCalculated}, true},
      {"co-current flow: FENWAX3 passes differ", "200", true,
       [this](FEvap& f) {
         f.cboFlow.SetListIndex(1);
         // The vapour leaves beside the water's outlet: less superheat.
         EXPECT_TRUE(Type(f.txtRef(5), "3"));
       },
       {kNoneCalculated}, false},
      {"no model in the list", "200", false, [](FEvap& f) { f.cboModel.Clear(); },
       {"No model is available: change your input!"}, false},
      {"find Tdew not ticked", "200", false,
       [](FEvap& f) { f.chkResult.SetValue(forms::CheckBox::Unchecked); },
       {"Nothing to calculated. Please check that the \"Find Tdew to get the entered capacity\" check-box is "
        "ticked!"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramGlobals.RDVersion = c.rd;
    FEvap& f = OpenOnDuty(c.kW);
    if (c.change) c.change(f);
    Calculate(f);
    EXPECT_EQ(Prompts(), c.messages);
    if (c.listsEveryRated) {
      db::Recordset rs;
      trelm::GetModelData_E("FENWAX3", "%", "2", f.cboTubeMat.Text(), 0, rs);
      EXPECT_EQ(f.lstResult.ItemCount(), rs.RecordCount());
      for (const ModelResult& r : f.Results.Elements()) EXPECT_TRUE(r.ErrLevel >= 1 || r.Out(out::Res63) < 0) << r.Model;
    } else {
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
    }
    EXPECT_FALSE(f.Busy);
    EXPECT_FALSE(f.labCounter.Visible());
    // The ratings of a run that lists nothing stay for a look in R&D mode only through the engine's
    // own flag.
    EXPECT_EQ(f.RatingDone, c.rated);
    f.UnloadSilently();
  }

  // Co-current flow rates the single-pass series, whose passes agree.
  ProgramGlobals.RDVersion = true;
  {
    FEvap& f = Open();
    f.cboSeries.SetText("ZEPHALOR");
    ASSERT_TRUE(Type(f.txtBrine(0), "150"));
    ASSERT_TRUE(Type(f.txtRef(5), "3"));  // within the series' superheat limit
    f.cboFlow.SetListIndex(1);
    ASSERT_TRUE(Type(f.txtRef(5), "2"));
    Calculate(f);
    EXPECT_TRUE(f.RatingDone);
    EXPECT_GT(f.lstResult.ItemCount(), 0) << (Prompts().empty() ? "" : Prompts().front());
    EXPECT_FLOAT_EQ(f.RatingIn(in::FlowArrangement), 0);
    f.UnloadSilently();
  }

  // Four refrigerant passes with four circuits in the VQ shells: refused with its message but rated;
  // the query for the eight circuits the passes would need finds no model, and the entered number
  // of circuits is tried.
  {
    FEvap& f = Open();
    f.cboSeries.SetText("VQ");
    f.cboNC.SetText("4");
    f.cboNPref.SetText("4");
    ASSERT_TRUE(Type(f.txtBrine(0), "60"));
    Calculate(f);
    ASSERT_GE(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0], "Please, check refrigerant side connections with Technical Office");
    EXPECT_EQ(Prompts()[1], "The series VQ with 4 circuits cannot be selected with 4 refrigerant passes.");
    EXPECT_TRUE(f.RatingDone);
    ASSERT_GE(f.Results.UBound(), 0);
    EXPECT_EQ(f.Results(0).Model.rfind("VQ27", 0), 0u) << f.Results(0).Model << ": the 2/4-circuit shells";
    EXPECT_FLOAT_EQ(f.RatingIn(in::NPRef), 4) << "the chosen passes rated";
    f.UnloadSilently();
  }

  // A heat pump with R32 needs special approval: outside R&D mode the run stops before any model is
  // rated (the refrigerant chosen while R&D mode was on).
  {
    FEvap& f = Open();
    f.cboApp.SetListIndex(1);
    f.cboSeries.SetText("VQ");
    f.cboRef.SetText("R32");
    ASSERT_EQ(f.cboRef.Text(), "R32");
    ProgramGlobals.RDVersion = false;
    for (auto [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
             {&f.txtBrine(0), "50"}, {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"}, {&f.txtRef(0), "70"},
             {&f.txtRef(2), "45"}})
      ASSERT_TRUE(Type(*box, text));
    Calculate(f);
    EXPECT_EQ(Prompts(), std::vector<std::string>{approval});
    EXPECT_FALSE(f.RatingDone);
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
    EXPECT_FALSE(f.Busy);
  }
}

// A series whose records need different design versions (ZEPHALOR): each model of a run of all models
// gets the version and PED category it gets when it is rated alone, whatever the models before it
// needed, and the high-pressure notice is said once for the run. The shipped catalogue at 150 kW for
// four refrigerants; then R134a with the smaller shells built for 10 bar(g), below the 11.6 bar of
// R134a at the approval temperature, so that one run holds both versions.
TEST_F(EvapRunTest, EachModelOfARunHasTheVersionAndCategoryItHasAlone) {
  const std::string highPressure = "It is needed the High Pressure version with the selected refrigerant!";
  ProgramGlobals.RDVersion = true;  // every rated model listed, the approval rules only warn
  struct Answer {
    std::string version, ped;
    bool operator==(const Answer&) const = default;
  };
  const auto run = [&](const char* refrigerant) {
    SCOPED_TRACE(refrigerant);
    FEvap& f = Open();
    f.cboSeries.SetText("ZEPHALOR");
    f.cboRef.SetText(refrigerant);
    EXPECT_EQ(f.cboRef.Text(), refrigerant);
    EXPECT_TRUE(Type(f.txtBrine(0), "150"));
    Calculate(f);
    const auto p = Prompts();
    EXPECT_LE(std::count(p.begin(), p.end(), highPressure), 1) << testing::PrintToString(p);
    std::map<std::string, Answer> together, alone;
    for (const ModelResult& r : f.Results.Elements())
      if (!r.Model.empty()) together[r.Model] = {r.Version, r.PEDCategory};
    EXPECT_GT(together.size(), 1u);
    for (const auto& [model, answer] : together) {
      f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, model));
      Calculate(f);
      EXPECT_EQ(f.Results.UBound(), 0) << model;
      alone[model] = {f.Results(0).Version, f.Results(0).PEDCategory};
      EXPECT_EQ(answer.version, alone[model].version) << model;
      EXPECT_EQ(answer.ped, alone[model].ped) << model;
    }
    f.UnloadSilently();
    return together;
  };
  for (const char* refrigerant : {"R407C", "R22", "R454C", "R455A"}) run(refrigerant);

  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "UPDATE E_Models SET PSMAX = 10 WHERE Model IN ('ZE27_-25', 'ZE32_-25');");
  const auto both = run("R134a");
  std::map<std::string, std::string> versions;
  for (const auto& [model, answer] : both) versions[model] = answer.version;
  const std::map<std::string, std::string> expected = {{"ZE27_-20", ""}, {"ZE27_-25", "HP"}, {"ZE32_-25", "HP"},
                                                       {"ZE32_-30", ""}, {"ZE40_-30", ""},   {"ZE40_-36", ""}};
  EXPECT_EQ(versions, expected);
}

// Two windows of the form keep their own results: a run in one leaves the other's list, its chosen
// row and what it hands to the print dialog as they were.
TEST_F(EvapRunTest, TwoWindowsKeepTheirOwnResults) {
  const auto rows = [](const FEvap& f) {
    std::vector<std::vector<std::string>> all;
    for (vb::Long r = 1; r <= f.lstResult.ItemCount(); ++r) all.push_back(Row(f, r));
    return all;
  };
  const auto first = FEvap::ShowNew(), second = FEvap::ShowNew();
  struct Unload {
    std::shared_ptr<FEvap> f;
    ~Unload() {
      if (f->IsLoaded()) f->UnloadSilently();
    }
  } unloadSecond{second};
  form = first;
  ASSERT_TRUE(Type(first->txtBrine(0), "100"));
  Calculate(*first);
  ASSERT_GT(first->lstResult.ItemCount(), 0) << testing::PrintToString(Prompts());
  const auto listed = rows(*first);
  const vb::Integer chosen = first->SelectedResult;
  first->SetPrintData();
  const ModelResult printed = ProgramGlobals.PrintResult;

  form = second;
  ASSERT_TRUE(Type(second->txtBrine(0), "90"));
  Calculate(*second);
  ASSERT_GT(second->lstResult.ItemCount(), 0) << testing::PrintToString(Prompts());
  EXPECT_NE(rows(*second), listed) << "the second window rated another duty";

  EXPECT_EQ(rows(*first), listed);
  EXPECT_EQ(first->SelectedResult, chosen);
  first->SetPrintData();
  EXPECT_EQ(ProgramGlobals.PrintResult.Model, printed.Model);
  ASSERT_EQ(ProgramGlobals.PrintResult.Out.UBound(), printed.Out.UBound());
  for (vb::Long s = printed.Out.LBound(); s <= printed.Out.UBound(); ++s)
    EXPECT_EQ(ProgramGlobals.PrintResult.Out(s), printed.Out(s)) << "slot " << s;
  form = first;
}

// The preselected row meets the duty with the least surplus; a model short of the duty is chosen
// only when no listed model meets it (90 kW with the defaults: FX327_-20 is 8 % short, FX327_-25
// has 18 % to spare).
TEST_F(EvapRunTest, ThePreselectedModelMeetsTheDutyWhenAListedOneDoes) {
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = Open();
    f.MarginMin = -20;  // a window that lists models short of the duty outside R&D mode too
    ASSERT_TRUE(Type(f.txtBrine(0), "90"));
    Calculate(f);
    ASSERT_GT(f.lstResult.ItemCount(), 1) << testing::PrintToString(Prompts());
    vb::Integer covering = -1, nearest = -1;
    for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
      const ModelResult& r = f.Results(i);
      if (r.ErrLevel >= 1) continue;
      const float m = r.Out(out::Res63);
      if (m >= 0 && (covering < 0 || m < f.Results(covering).Out(out::Res63))) covering = i;
      if (nearest < 0 || std::fabs(m) < std::fabs(f.Results(nearest).Out(out::Res63))) nearest = i;
    }
    ASSERT_GE(covering, 0);
    EXPECT_LT(f.Results(nearest).Out(out::Res63), 0.0f) << "the case: the nearest model is short of the duty";
    EXPECT_EQ(f.SelectedResult, covering) << f.Results(f.SelectedResult).Model;
    EXPECT_EQ(f.labCounter.Caption(), f.Results(covering).Model);
    // With no listed model meeting the duty, the one nearest to it.
    ASSERT_TRUE(Type(f.txtBrine(0), "2000"));
    f.MarginMin = -100;
    Calculate(f);
    if (f.lstResult.ItemCount() > 0) {
      for (const ModelResult& r : f.Results.Elements()) EXPECT_LT(r.Out(out::Res63), 0.0f) << r.Model;
      EXPECT_EQ(f.SelectedResult, trelm::FindBestResultIndex(f.Results, out::Res63, false));
    }
    f.UnloadSilently();
  }
}

// ---- Buttons on the list ---------------------------------------------------------------------------

TEST_F(EvapRunTest, WarningsPrintAndCsvOfTheList) {
  FEvap& f = OpenOnDuty("200");
  std::vector<std::string> dialogs;
  forms::SetModalHook([&](forms::Form& shown) {
    dialogs.push_back(shown.Name() + " " + ProgramGlobals.PrintResult.Model);
  });
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"You must do a calculation before printing!"});
  EXPECT_EQ(messages->Messages[0].Title, "WARNING");
  f.cmdMsg_Click();  // nothing listed: nothing shown
  f.cmdHP_Click();
  EXPECT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(f.cboApp.ListIndex(), 0);

  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 3);
  // The chosen model's warnings: the evaporator's informational codes only outside R&D mode.
  ModelResult& r = f.Results(f.SelectedResult);
  ASSERT_NE(r.MsgCodes.find("W0575"), std::string::npos) << r.MsgCodes;
  r.MsgCodes += "/W5577_1_2_0";
  trelm::GetMessage(r.MsgCodes, r.Messages);
  messages->Messages.clear();
  f.cmdMsg.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "Warnings about model " + r.Model);
  EXPECT_NE(messages->Messages[0].Prompt.find("[W0575]"), std::string::npos) << messages->Messages[0].Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt.find("[W5577]"), std::string::npos) << "not for the user";
  ProgramGlobals.RDVersion = true;
  messages->Messages.clear();
  f.cmdMsg.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("[W5577]"), std::string::npos) << "R&D mode shows every message";
  ProgramGlobals.RDVersion = false;

  // Print: a blocked result is refused, a listed one handed over with the evaporator's code 7.
  f.Results(1).ErrLevel = 1;
  f.lstResult_ItemClick(2);
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(Prompts(),
            std::vector<std::string>{"This result can't be printed: click on the Warning button to see why!"});
  EXPECT_TRUE(dialogs.empty());
  f.Results(1).ErrLevel = 0;
  ProgramGlobals.HeatPumpPrintable = true;
  f.cmdPrint.DoClick();
  EXPECT_EQ(dialogs, std::vector<std::string>{"FPrint " + f.Results(1).Model});
  EXPECT_EQ(ProgramGlobals.PrintResult.AppCode, 7);
  EXPECT_FALSE(ProgramGlobals.HeatPumpPrintable) << "no evaporator result kept";
  EXPECT_EQ(ProgramGlobals.PrintResult.Out.Elements(), f.Results(1).Out.Elements());

  // The CSV export: chosen in the save dialog, one line per listed model after the three heading
  // lines; a cancelled dialog writes nothing and keeps the folder.
  ProgramGlobals.RDVersion = true;
  const fs::path target = root / "jobs" / "evap.csv";
  forms::SetModalHook([&](forms::Form&) { trelm::SaveOpenParams.SelectedFile = target.string(); });
  f.cmdSave.DoClick();
  const std::vector<std::string> lines = Lines(target);
  ASSERT_EQ(static_cast<vb::Long>(lines.size()), 3 + f.lstResult.ItemCount());
  EXPECT_EQ(lines[3].rfind("0,FX332_-30,", 0), 0u) << lines[3];
  EXPECT_EQ(f.LastFolder, trelm::WithTrailingSeparator((root / "jobs").string()));
  fs::remove(target);
  f.LastFolder = "/nowhere/";
  forms::SetModalHook([](forms::Form&) { trelm::SaveOpenParams.SelectedFile.clear(); });
  f.cmdSave.DoClick();
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(f.LastFolder, "/nowhere/");
}

TEST_F(EvapRunTest, TheHeatPumpSwitchKeepsTheEvaporatorResultAndTheFlow) {
  FEvap& f = OpenOnDuty("200");
  Calculate(f);
  ASSERT_EQ(Models(f), (std::vector<std::string>{"FX332_-30", "FX340_-30", "FX340_-36"}));
  // FX340_-30 is also built as a heat-pump condenser.
  f.lstResult_ItemClick(2);
  const ModelResult evaporator = f.Results(1);
  const vb::Single flow = f.BrineValues(1);
  const std::string flowText = f.txtBrine(2).Text();
  ASSERT_FALSE(flowText.empty());
  messages->Messages.clear();
  f.cmdHP.DoClick();
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_EQ(f.cboApp.ListIndex(), 1);
  EXPECT_FALSE(f.IsEvaporator);
  EXPECT_EQ(f.cboModel.Text(), "FX340_-30");
  EXPECT_TRUE(f.optBrine(0).Value()) << "the balance computes the heat pump's capacity";
  EXPECT_EQ(f.txtBrine(2).Text(), flowText);
  EXPECT_FLOAT_EQ(f.BrineValues(1), flow);
  EXPECT_TRUE(f.EvapResultKept);
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.Model, "FX340_-30");
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.AppCode, 7);
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.Out.Elements(), evaporator.Out.Elements());
  EXPECT_EQ(f.lstResult.ItemCount(), 0) << "the heat pump is rated anew";
  // A heat-pump result of that model goes to the print dialog with code 9 and the combined datasheet
  // offered (the list as a heat-pump run leaves it).
  std::vector<std::string> dialogs;
  forms::SetModalHook([&](forms::Form& shown) { dialogs.push_back(shown.Name()); });
  f.Results = trelm::ModelResults(0, 0);
  f.Results(0).Model = "FX340_-30";
  f.Results(0).ErrLevel = -1;
  f.lstResult.AddItem("FX340_-30");
  f.SelectedResult = 0;
  // Another evaporator window's switch since then does not give this window's datasheet its result.
  ProgramGlobals.PrintResultEvap = trelm::ModelResult{};
  ProgramGlobals.PrintResultEvap.Model = "FX332_-30";
  f.cmdPrint.DoClick();
  EXPECT_EQ(dialogs, std::vector<std::string>{"FPrint"});
  EXPECT_EQ(ProgramGlobals.PrintResult.AppCode, 9);
  EXPECT_TRUE(ProgramGlobals.HeatPumpPrintable);
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.Model, "FX340_-30") << "the evaporator's result stays for the datasheet";
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.Out.Elements(), evaporator.Out.Elements());
  forms::SetModalHook(nullptr);
  // A new flow is no longer the evaporator's: the combined datasheet is no longer offered.
  f.txtBrine(2).SetText("5.0");
  EXPECT_FALSE(f.EvapResultKept);

  // FX332_-30 has no heat-pump variant: the form stays in the heat-pump application with the
  // message, the evaporator result kept for the datasheet.
  f.cboApp.SetListIndex(0);
  ASSERT_TRUE(Type(f.txtRef(0), "45.3"));
  ASSERT_TRUE(Type(f.txtRef(1), "3"));
  ASSERT_TRUE(Type(f.txtRef(2), "2.7"));
  ASSERT_TRUE(Type(f.txtRef(5), "5"));
  ASSERT_TRUE(Type(f.txtBrine(3), "12"));
  ASSERT_TRUE(Type(f.txtBrine(4), "7"));
  f.optBrine(2).SetValue(true);
  ASSERT_TRUE(Type(f.txtBrine(0), "200"));
  f.cboModel.SetListIndex(0);
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 3) << (Prompts().empty() ? "" : Prompts().front());
  f.lstResult_ItemClick(1);
  messages->Messages.clear();
  f.cmdHP.DoClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"The evaporator FX332_-30 can't be used as condenser in heat pump "
                                                "applications. Change your input data!"});
  EXPECT_EQ(f.cboApp.ListIndex(), 1);
  EXPECT_FALSE(f.EvapResultKept);
  EXPECT_EQ(ProgramGlobals.PrintResultEvap.Model, "FX332_-30");

  // A result whose rating stopped with an engine status is not switched.
  f.cboApp.SetListIndex(0);
  f.Results = trelm::ModelResults(0, 0);
  f.Results(0).Model = "FX340_-30";
  f.Results(0).EngineErr = 500000;
  f.lstResult.AddItem("FX340_-30");
  f.SelectedResult = 0;
  messages->Messages.clear();
  f.cmdHP.DoClick();
  EXPECT_EQ(f.cboApp.ListIndex(), 0);
  EXPECT_TRUE(messages->Messages.empty());
}

TEST_F(EvapRunTest, AUnitSwitchRebuildsTheListOnTheSameRow) {
  FEvap& f = OpenOnDuty("200");
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 3);
  f.lstResult_ItemClick(3);
  f.lstResult.SetSelectedItem(3);
  const std::vector<std::string> si = Row(f, 3);
  vb::Integer from = kSI, to = kUS;
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.UpdateUnits(from, to);
  EXPECT_EQ(f.lstResult.ItemCount(), 3);
  EXPECT_EQ(f.SelectedResult, 2);
  EXPECT_EQ(f.lstResult.SelectedItem(), 3);
  const std::vector<std::string> us = Row(f, 3);
  EXPECT_EQ(us[0], si[0]);
  EXPECT_EQ(us[2], si[2]) << "the margin has no unit";
  EXPECT_EQ(us[4], trelm::FormatBoxValue(f.Results(2).Out(out::wDPMatch), kUS, 30));
  EXPECT_NE(us[4], si[4]);
  EXPECT_EQ(f.lstHeader.SubItem(2, 4), ProgramGlobals.UnitTable(kUS, 30).Label);
  from = kUS, to = kSI;
  ProgramGlobals.ActiveUnitSystem = kSI;
  f.UpdateUnits(from, to);
  EXPECT_EQ(Row(f, 3), si);
  EXPECT_EQ(f.lstResult.SelectedItem(), 3);
}

}  // namespace
