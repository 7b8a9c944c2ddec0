// The desuperheater selection run on the real engine and product database: the input checks before
// the balance, the run from the Calculate button to the sorted list, the list against rating the
// same models directly, and the result actions (warnings, print, CSV export).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FCond.h"
#include "FDesupTestSupport.h"
#include "FSaveOpen.h"
#include "com/object.h"
#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mDesuperheater.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "mJobFile.h"
#include "mSaveOpen.h"
#include "pelna/CondSlots.h"

namespace {

using namespace desuptest;
using trelm::ModelResult;
namespace I = pelna::CondRatingIn;
namespace D = pelna::DesupRatingIn;
namespace O = pelna::CondRatingOut;
namespace DO = pelna::DesupRatingOut;
constexpr vb::Long kGreen = 0x00FF00, kOrange = 255 + 128 * 256, kRed = 0x0000FF;

class DesupRunTest : public FDesupTest {
 protected:
  void SetUp() override {
    FDesupTest::SetUp();
    if (IsSkipped()) return;
    ProgramGlobals.RDVersion = false;
    trelm::SetWarnings();
  }
  // The form on its shipped defaults: 30 kW of R407C hot gas at 2.0 MPa from 85 to 60 degC, water
  // from 40 to 45 degC, the DSR series in two passes.
  FDesup& OpenOnDefaults() {
    FDesup& f = Open();
    EXPECT_EQ(f.cboSeries.Text(), "DSR");
    EXPECT_EQ(f.txtBrine(0).Text(), "30.0");
    return f;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : messages->Messages) p.push_back(m.Prompt);
    return p;
  }
  void Calculate(FDesup& f) {
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
  }
  static std::vector<std::string> Row(const FDesup& f, vb::Long row) {
    std::vector<std::string> cells = {f.lstResult.ItemText(row)};
    for (vb::Integer c = 1; c < 25; ++c) cells.push_back(f.lstResult.SubItem(row, c));
    return cells;
  }
};

// ---- Input checks ----------------------------------------------------------------------------------

// Each check in its order: its message and the box it puts the focus on ("unchanged": the focus stays
// on the Calculate button). The boxes start from the defaults' pattern (capacity, both water
// temperatures, vapour in and out) before a case changes them.
TEST_F(DesupRunTest, InputChecksGiveTheirMessageAndFocusInOrder) {
  ProgramGlobals.RDVersion = true;  // the shell-side fouling box shows
  FDesup& f = OpenOnDefaults();
  const std::vector<std::string> start = {f.txtBrine(0).Text(), "", f.txtBrine(3).Text(), f.txtBrine(4).Text(),
                                          f.txtRef(2).Text(),   f.txtRef(3).Text()};
  const std::string dew = f.txtRef(1).Text();
  const vb::Single tdew = f.CalcValues.Tdew;
  const std::string dewLimit = vb::CStr(vb::CSng(vb::Round(static_cast<double>(tdew), 2)));
  const std::string foulingLabel = ProgramGlobals.UnitTable(kSI, trelm::UnitQuantity::FoulingFactor).Label;
  // Boxes by a short name: b0 capacity, b1 concentration, b2 flow, b3 inlet, b4 outlet, b5 fouling;
  // r0 pressure, r2 vapour in, r3 vapour out, r4 mass flow, r5 shell fouling.
  auto box = [&](const std::string& n) -> forms::TextBox& {
    return n[0] == 'b' ? f.txtBrine(n[1] - '0') : f.txtRef(n[1] - '0');
  };
  struct Case {
    std::string name;
    std::map<std::string, std::string> boxes;  // texts over the start pattern
    std::function<void()> more;                // a further change (a fluid, a series, a disabled box)
    vb::Single maxVapourInlet;
    std::vector<std::string> messages;  // shown, in order
    std::string focus;                  // "" unchanged
    bool passes;
  };
  const std::string seaWater =
      "You can't use the selected series with sea water!\r\nSelect a marine series or change the brine";
  const std::string missing = "Some thermal data is missing: check brine and refrigerant side data!";
  const std::string capBrine = "If you enter the capacity, you can't enter the brine temperatures and the flow rate!";
  const std::string capRef =
      "If you enter the capacity, you can't enter the refrigerant temperatures and the flow rate!";
  const std::string tooMany = "Too many input data: delete one input data on refrigerant side or on brine side !";
  auto allEmpty = std::map<std::string, std::string>{{"b0", ""}, {"b2", ""}, {"b3", ""}, {"b4", ""},
                                                      {"b5", ""}, {"r0", ""}, {"r2", ""}, {"r3", ""}};
  const auto glycol = [&] {
    // A fluid with a concentration: its box enabled, left empty.
    for (vb::Integer i = 0; i < f.cboBrine.ListCount(); ++i)
      if (ProgramGlobals.DesupBrines[static_cast<size_t>(i)].ConcentrationFlag > 0) {
        f.cboBrine.SetListIndex(i);
        break;
      }
    f.txtBrine(1).SetText("");
  };
  const auto seaWaterOnDsr = [&] {
    f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Sea water"));
    f.cboSeries.AddItem("DSR");  // a series the catalogue does not build for sea water
    f.cboSeries.SetListIndex(f.cboSeries.ListCount() - 1);
  };
  const std::vector<Case> cases = {
      {"sea water before the missing entries", allEmpty, seaWaterOnDsr, 150, {seaWater}, "", false},
      {"an enabled empty concentration", {}, glycol, 150, {"You must enter the brine concentration!"}, "b1", false},
      {"the disabled concentration is never missing", {}, [&] { ASSERT_FALSE(f.txtBrine(1).Enabled()); }, 150, {}, "",
       true},
      {"no tube-side fouling", {{"b5", ""}, {"r0", ""}}, {}, 150, {"You must enter the fouling factor!"}, "b5", false},
      {"no shell-side fouling", {{"r5", ""}, {"r0", ""}}, {}, 150, {"You must enter the fouling factor!"}, "r5", false},
      {"a disabled shell-side fouling is never missing", {{"r5", ""}}, [&] { f.txtRef(5).SetEnabled(false); }, 150,
       {}, "", true},
      {"no pressure", {{"r0", ""}, {"b0", ""}}, {}, 150, {"You must enter the condensing pressure!"}, "r0", false},
      {"capacity, flow and inlet, vapour in and mass flow", {{"b2", "1.5"}, {"b4", ""}, {"r3", ""}, {"r4", "0.4"}}, {},
       150, {}, "", true},
      {"capacity, both water temperatures, vapour in and out", {}, {}, 150, {}, "", true},
      {"capacity, flow and outlet, vapour out and mass flow",
       {{"b2", "1.5"}, {"b3", ""}, {"r2", ""}, {"r4", "0.4"}}, {}, 150, {}, "", true},
      {"no capacity, the water side whole, vapour in and out", {{"b0", ""}, {"b2", "1.5"}}, {}, 150, {}, "", true},
      {"no capacity, the vapour side whole, water flow and inlet",
       {{"b0", ""}, {"b2", "1.5"}, {"b4", ""}, {"r4", "0.4"}}, {}, 150, {}, "", true},
      {"no capacity, two values a side", {{"b0", ""}}, {}, 150, {missing}, "", false},
      {"capacity with the water side whole and one vapour value", {{"b2", "1.5"}, {"r3", ""}}, {}, 150, {capBrine},
       "b3", false},
      {"capacity with both sides whole", {{"b2", "1.5"}, {"r4", "0.4"}}, {}, 150, {capBrine}, "b3", false},
      {"capacity with the vapour side whole", {{"r4", "0.4"}, {"b3", ""}}, {}, 150, {capRef}, "r4", false},
      {"all six without capacity", {{"b0", ""}, {"b2", "1.5"}, {"r4", "0.4"}}, {}, 150, {tooMany}, "", false},
      {"a fouling below the suggested one only warns",
       {{"b5", "0.40"}},
       {},
       150,
       {"The entered tube side fouling factor is lower than the minimum suggested 0.43 " + foulingLabel},
       "",
       true},
      {"the suggested fouling itself passes", {{"b5", "0.43"}}, {}, 150, {}, "", true},
      {"a vapour inlet at the limit passes", {{"r2", "150"}}, {}, 150, {}, "", true},
      {"a vapour inlet above the limit", {{"r2", "150.01"}}, {}, 150, {"Vapor inlet temperature must be lower than 150!"},
       "r2", false},
      {"the limit as the box shows it", {{"r2", "93.34"}}, {}, 93.333f,
       {"Vapor inlet temperature must be lower than 93.33!"}, "r2", false},
      {"a vapour outlet at the dew temperature", {{"r3", dewLimit}}, {}, 150,
       {"Vapor outlet temperature must be higher than " + dewLimit + "!"}, "r3", false},
      {"an empty vapour inlet and outlet skip their limits",
       {{"b2", "1.5"}, {"b3", ""}, {"r2", ""}, {"r3", ""}, {"r4", "0.4"}, {"b0", ""}},
       {},
       10,
       {missing},
       "",
       false},
      {"an empty vapour inlet skips its limit", {{"r2", ""}, {"r4", "0.4"}}, {}, 10, {}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
    f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
    f.txtRef(5).SetEnabled(true);
    const char* names[] = {"b0", "b2", "b3", "b4", "r2", "r3"};
    for (int k = 0; k < 6; ++k) box(names[k]).SetText(start[static_cast<size_t>(k)]);
    box("r3").SetText("60.0");
    box("r4").SetText("");
    box("b5").SetText("0.43");
    box("r5").SetText("0.00");
    box("r0").SetText("2000");
    f.CalcValues.Tdew = tdew;
    f.txtRef(1).SetText(dew);
    for (const auto& [name, text] : c.boxes) box(name).SetText(text);
    if (c.more) c.more();
    f.cmdCalculate.SetFocus();
    forms::ProcessEventsFor(0);
    messages->Messages.clear();
    vb::Single limit = c.maxVapourInlet;
    EXPECT_EQ(f.CheckInputData(limit), c.passes);
    EXPECT_EQ(Prompts(), c.messages);
    for (const auto& m : messages->Messages) EXPECT_EQ(m.Title, "Warning!");
    forms::Control& focused = c.focus.empty() ? static_cast<forms::Control&>(f.cmdCalculate) : box(c.focus);
    EXPECT_TRUE(focused.HasFocus()) << "focus on " << (c.focus.empty() ? "cmdCalculate" : c.focus);
  }
}

// ---- The run ----------------------------------------------------------------------------------------

// The shipped duty over the DSR series: the models that meet it inside -50 to +75 %, sorted by
// calculated capacity, the margin nearest zero chosen, with marks, colours and PED categories; the
// R&D columns blank outside R&D mode.
TEST_F(DesupRunTest, CalculateListsTheModelsThatMeetTheDutySortedByCapacity) {
  FDesup& f = OpenOnDefaults();
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{});
  ASSERT_GT(f.lstResult.ItemCount(), 1);
  ASSERT_EQ(f.lstResult.ItemCount(), f.Results.UBound() + 1);
  EXPECT_TRUE(f.RatingDone);
  EXPECT_FALSE(f.Busy);
  EXPECT_FALSE(f.labCounter.Visible());
  // The balance filled the vapour flow and the water flow.
  EXPECT_FALSE(f.txtRef(4).Text().empty());
  EXPECT_FALSE(f.txtBrine(2).Text().empty());

  vb::Integer best = 0;
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    const ModelResult& r = f.Results(i);
    SCOPED_TRACE(r.Model);
    const std::vector<std::string> row = Row(f, i + 1);
    EXPECT_EQ(row[0], r.Model);
    EXPECT_LE(r.ErrLevel, 0);
    EXPECT_GE(r.Out(DO::Margin), -50.0f);
    EXPECT_LE(r.Out(DO::Margin), 75.0f);
    if (i > 0) {
      EXPECT_LE(f.Results(i - 1).Out(DO::Result), r.Out(DO::Result)) << "sorted by calculated capacity";
    }
    // The smallest surplus of the models that meet the duty.
    const float m = r.Out(DO::Margin), b = f.Results(best).Out(DO::Margin);
    if ((m >= 0 && (b < 0 || m < b)) || (m < 0 && b < 0 && m > b)) best = i;
    EXPECT_EQ(row[1], r.ErrLevel == -1 ? "-" : "!!");
    EXPECT_EQ(f.lstResult.SubItemForeColor(i + 1, 1), r.ErrLevel == -1 ? kGreen : kOrange);
    EXPECT_TRUE(f.lstResult.SubItemBold(i + 1, 1));
    EXPECT_EQ(row[2], r.MarginText);
    EXPECT_TRUE(f.lstResult.SubItemBold(i + 1, 2));
    if (r.MarginText[0] == '-') {
      EXPECT_EQ(f.lstResult.SubItemForeColor(i + 1, 2), kRed);
    } else {
      EXPECT_NE(f.lstResult.SubItemForeColor(i + 1, 2), kRed);
    }
    EXPECT_EQ(row[11], trelm::FormatForDisplay(r.Out(O::NPASSES), "0"));
    EXPECT_EQ(row[11], "2");
    for (vb::Integer c : {8, 9, 14, 15, 18, 19, 20, 21, 22, 23, 24}) {
      EXPECT_EQ(row[static_cast<size_t>(c)], " ") << "column " << c;
      EXPECT_EQ(f.lstHeader.SubItem(1, c), " ");
      EXPECT_EQ(f.lstHeader.SubItem(2, c), " ");
    }
    EXPECT_FALSE(r.PEDCategory.empty());
    EXPECT_EQ(r.CFG, "2P");
    EXPECT_EQ(r.Series, "DSR");
  }
  EXPECT_EQ(f.SelectedResult, best);
  EXPECT_EQ(f.lstResult.SelectedItem(), best + 1);
  EXPECT_EQ(f.labCounter.Caption(), f.Results(best).Model);
  EXPECT_EQ(f.lstHeader.SubItem(1, 2), "  Margin  ");
  EXPECT_EQ(f.lstHeader.SubItem(2, 3), ProgramGlobals.UnitTable(kSI, trelm::UnitQuantity::PressureDrop).Label);

  // A click on another row chooses it; the warnings button follows its messages.
  f.lstResult_ItemClick(1);
  EXPECT_EQ(f.SelectedResult, 0);
  EXPECT_EQ(f.labCounter.Caption(), f.Results(0).Model);
  EXPECT_EQ(f.cmdMsg.Enabled(), !f.Results(0).Messages(0).empty());

  // In R&D mode the hidden columns show their values; the list is not filtered.
  ProgramGlobals.RDVersion = true;
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 0);
  const std::vector<std::string> row = Row(f, 1);
  for (vb::Integer c : {8, 9, 14, 15, 18, 19, 23, 24}) EXPECT_NE(row[static_cast<size_t>(c)], " ") << c;
}

// The listed values are those of rating each model directly through the engine on the same input,
// and the physics closes for them: both fluids carry the calculated capacity, the vapour leaves
// superheated and warmer than the water, and the capacity grows with the surface.
TEST_F(DesupRunTest, ListedModelsAreTheEnginesRatingsAndTheirBalancesClose) {
  FDesup& f = OpenOnDefaults();
  ProgramGlobals.RDVersion = true;  // every rated model
  f.cboCorr.SetListIndex(0);        // no correction factors: the engine's own pressure drops
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 2);
  com::ObjectPtr engine = st::CreateObjectFromDll(ProgramGlobals.AppPath + "Pelna.dll", "cSTCondOutside");
  vb::Long err = 0;
  std::string text;
  std::string folder = trelm::GetFluidDataFolder();
  com::Call(engine, "SetWorkingFolder_CAS", folder, err, text);
  vb::Long refCode = 0;
  vb::Single conc = NA;
  vb::Integer sideR = 1, sideB = 2;
  refCode = vb::CLng(trelm::FluidAt(ProgramGlobals.DesupRefrigerants, f.cboRef.ListIndex()).FluidCode);
  com::Call(engine, "SetFluid_CAS", refCode, conc, sideR, err, text);
  vb::Long water = 46;
  vb::Single zero = 0;
  com::Call(engine, "SetFluid_CAS", water, zero, sideB, err, text);
  ASSERT_EQ(err, 0) << text;

  db::Recordset rs;
  trelm::GetModelData_C("DSR", "%", "2P", f.cboTubeMat.Text(), rs);
  std::map<std::string, com::Array<vb::Single>> direct;
  com::Array<vb::Single> check(0, 25);
  trelm::CopyCheckValues_D(check);
  check = f.CheckValues;  // the series limits and velocity range of the run
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    com::Array<vb::Single> in(0, trelm::kDesupRatingInUpper);
    for (auto& v : in.Elements()) v = NA;
    f.AssignInputData(rs, in, err, text);
    ASSERT_EQ(err, 0);
    in(I::ReusePhysProp) = 0;
    com::Array<vb::Single> out(0, DO::kUpper);
    err = 0;
    text.clear();
    com::Call(engine, "MakeRatingDesuperheater_NTU", in, check, out, err, text);
    direct[rs.Field("Model").ToString()] = out;
  }
  std::vector<std::pair<double, double>> surfaceAndCapacity;
  for (const ModelResult& r : f.Results.Elements()) {
    SCOPED_TRACE(r.Model);
    ASSERT_TRUE(direct.count(r.Model));
    const com::Array<vb::Single>& d = direct[r.Model];
    for (int slot : {DO::Result, DO::Margin, O::wDPTot, DO::wVelTube, O::rDPTot, O::rVelNozzleIn, O::rVelNozzleOut})
      EXPECT_NEAR(r.Out(slot), d(slot), 1e-4 * std::fabs(d(slot)) + 1e-6) << "slot " << slot;
    if (r.ErrLevel > 0) continue;
    const double q = r.Out(DO::Result);
    const double water = r.Out(O::wMV) * r.Out(O::wDensity) * r.Out(O::wCp) * (r.Out(DO::wTuCalc) - r.Out(O::wTi));
    // The vapour side: its heat-capacity rate (the smaller of the two) over its calculated cooling;
    // and the mass flow times the mean specific heat between the inlet and the calculated outlet,
    // from the enthalpies the rating reports there (the heat the vapour gives up).
    EXPECT_NEAR(r.Out(DO::Cmin) * (r.Out(DO::rTi) - r.Out(DO::rTuCalc)), q, 0.01 * q);
    EXPECT_NEAR(r.Out(DO::Cmax) * (r.Out(DO::wTuCalc) - r.Out(O::wTi)), q, 0.01 * q);
    const double cp = (r.Out(DO::VapInH) - r.Out(DO::VapOutH)) / (r.Out(DO::rTi) - r.Out(DO::rTuCalc));
    EXPECT_NEAR(r.Out(DO::rMFR) * cp, r.Out(DO::Cmin), 0.01 * r.Out(DO::Cmin));
    EXPECT_NEAR(water, q, 0.01 * q);
    EXPECT_GT(r.Out(DO::rTuCalc), r.Out(DO::rTdew)) << "the vapour leaves superheated";
    EXPECT_GT(r.Out(DO::rTuCalc), r.Out(O::wTi));
    EXPECT_LT(r.Out(DO::wTuCalc), r.Out(DO::rTi));
    surfaceAndCapacity.emplace_back(r.Out(O::Sext), q);
  }
  ASSERT_GT(surfaceAndCapacity.size(), 2u);
  std::sort(surfaceAndCapacity.begin(), surfaceAndCapacity.end());
  for (size_t i = 1; i < surfaceAndCapacity.size(); ++i)
    EXPECT_GE(surfaceAndCapacity[i].second, surfaceAndCapacity[i - 1].second) << "surface " << surfaceAndCapacity[i].first;
}

// The run's own stops and edge cases, each on the shipped duty with one change.
TEST_F(DesupRunTest, RunStopsAndEdgeCases) {
  FDesup& f = OpenOnDefaults();
  const std::string noModel = "No model has been calculated: check your input data";

  // No pressure, so no dew temperature: the pressure check's message before the approval, the focus
  // on the pressure box.
  f.cmdCalculate.SetFocus();
  f.txtRef(0).SetText("");
  f.txtRef_LostFocus(0);
  ASSERT_EQ(f.txtRef(1).Text(), "");
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"You must enter the condensing pressure!"});
  EXPECT_TRUE(f.txtRef(0).HasFocus());
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_FALSE(f.Busy);
  f.txtRef(0).SetText("2000");
  f.txtRef_LostFocus(0);

  // Co-current flow rates single-pass models only: none in two passes.
  f.cboFlow.SetListIndex(1);
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{noModel});
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  EXPECT_FALSE(f.RatingDone) << "no model went to the engine";
  f.cboConfiguration.SetListIndex(0);  // one pass
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 0) << testing::PrintToString(Prompts());
  for (const ModelResult& r : f.Results.Elements()) EXPECT_FLOAT_EQ(r.Out(O::NPASSES), 1) << r.Model;
  EXPECT_FLOAT_EQ(f.RatingIn(I::FlowArrangement), 0) << "co-current";
  f.cboFlow.SetListIndex(0);
  f.cboConfiguration.SetListIndex(1);
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));

  // A model query without a record: the run's message, no error report.
  f.cboModel.AddItem("DSR99-99");
  f.cboModel.SetListIndex(f.cboModel.ListCount() - 1);
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{noModel});
  EXPECT_FALSE(f.Busy);
  EXPECT_FALSE(f.labCounter.Visible());

  // One model chosen is listed whatever its margin: DSR11-9 gives 12 kW a third more than asked,
  // outside a window narrowed to +10 %, where a run over all models lists none.
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR11-9"));
  f.txtBrine(0).SetText("12");
  f.txtBrine_LostFocus(0);
  f.MarginWindow[1] = 10;
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 1) << testing::PrintToString(Prompts());
  EXPECT_EQ(f.lstResult.ItemText(1), "DSR11-9");
  EXPECT_GT(f.Results(0).Out(DO::Margin), 10.0f);
  EXPECT_EQ(f.SelectedResult, 0);
  f.cboModel.SetListIndex(0);
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{noModel});
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
  f.MarginWindow[1] = 75;

  // A single blocked rating (2 kW leave the water too slow in the tubes) is listed but never chosen
  // nor printed; its values are "-", and outside R&D mode its R&D columns stay empty as on every
  // row (a "-" there would open the hidden columns for the next list).
  f.cboModel.SetListIndex(trelm::FindExactItem(f.cboModel, "DSR11-6"));
  f.txtBrine(0).SetText("2");
  f.txtBrine_LostFocus(0);
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 1) << testing::PrintToString(Prompts());
  EXPECT_EQ(f.Results(0).ErrLevel, 1);
  EXPECT_EQ(f.SelectedResult, -1) << "a blocked rating is not chosen";
  EXPECT_EQ(f.lstResult.SubItem(1, 1), "?");
  EXPECT_EQ(f.lstResult.SubItemForeColor(1, 1), kRed);
  for (vb::Integer c = 2; c < 25; ++c)
    EXPECT_EQ(f.lstResult.SubItem(1, c), trelm::FDesup::IsRDColumn(c) && !ProgramGlobals.RDVersion ? " " : "-") << c;
  f.lstResult_ItemClick(1);
  EXPECT_TRUE(f.cmdMsg.Enabled()) << "its messages say why";
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"This result can't be printed: click on the Warning button to see why!"});

  // Several models, none rated for the duty: nothing listed.
  f.cboModel.SetListIndex(0);
  Calculate(f);
  EXPECT_EQ(Prompts(), std::vector<std::string>{noModel});
  EXPECT_EQ(f.lstResult.ItemCount(), 0);

  // In R&D mode a series that is not approved for the duty is still rated, every model listed
  // unfiltered: here the series' tubes are approved for water up to 40 degC only (42 in the
  // high-temperature version), and the water leaves at 45 degC.
  f.txtBrine(0).SetText("30");
  f.txtBrine_LostFocus(0);
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "UPDATE C_PMAX SET DESIGNTEMP_TUBES = 40, HIGHTEMP_TEMP_TUBES = 42 WHERE SERIES = 'DSR';");
  Calculate(f);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(f.VersionText, trelm::kVersionNotApproved);
  EXPECT_EQ(f.lstResult.ItemCount(), 0) << "outside R&D mode the run stops at the approval";
  EXPECT_FALSE(f.RatingDone);
  ProgramGlobals.RDVersion = true;
  Calculate(f);
  ASSERT_EQ(messages->Messages.size(), 1u) << "the approval informs";
  EXPECT_EQ(f.lstResult.ItemCount(), 6) << "the six two-pass models of the series";
}

// The velocity range of consecutive models with the same series and tube is read once: a run over
// every model of a series with one tube reads it as often as a run over one model.
TEST_F(DesupRunTest, TheVelocityRangeIsReadOncePerSeriesAndTube) {
  FDesup& f = OpenOnDefaults();
  struct Counter {
    int reads = 0;
  } counter;
  sqlite3* db = ProgramGlobals.DbConnection->Handle();
  sqlite3_trace_v2(
      db, SQLITE_TRACE_STMT,
      [](unsigned, void* ctx, void* stmt, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && std::string(sql).find("C_VELOCITY_RANGE") != std::string::npos) ++static_cast<Counter*>(ctx)->reads;
        return 0;
      },
      &counter);
  f.cboModel.SetListIndex(1);
  Calculate(f);
  ASSERT_TRUE(f.RatingDone);
  const int one = counter.reads;
  EXPECT_GT(one, 0);
  counter.reads = 0;
  f.cboModel.SetListIndex(0);
  ProgramGlobals.RDVersion = true;
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 1);
  EXPECT_EQ(counter.reads, one) << f.lstResult.ItemCount() << " models of one tube";
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

// Sea water is the list's code 10001 whatever its name: the nozzle-velocity limits are derated and
// the result names the fluid by that code.
TEST_F(DesupRunTest, SeaWaterIsKnownByItsCode) {
  FDesup& f = OpenOnDefaults();
  ProgramGlobals.RDVersion = true;
  const vb::Integer sea = trelm::FindComboIndex(f.cboBrine, "Sea water");
  ASSERT_EQ(ProgramGlobals.DesupBrines[static_cast<size_t>(sea)].FluidCode, trelm::kSeaWaterCode);
  com::Array<vb::Single> plain(0, 25);
  trelm::CopyCheckValues_D(plain);
  for (const std::string name : {"Sea water", "Ocean water"}) {
    SCOPED_TRACE(name);
    ProgramGlobals.DesupBrines[static_cast<size_t>(sea)].Name = name;
    f.cboBrine.SetListIndex(sea);
    f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "MQV"));
    ASSERT_EQ(f.cboSeries.Text(), "MQV");
    Calculate(f);
    ASSERT_TRUE(f.RatingDone) << testing::PrintToString(Prompts());
    EXPECT_FLOAT_EQ(f.CheckValues(16), plain(16) * 0.8f);
    EXPECT_FLOAT_EQ(f.CheckValues(17), plain(17) * 0.8f);
    EXPECT_FLOAT_EQ(f.RatingIn(I::BrineCode), 1) << "the engine rates it as water";
    EXPECT_FLOAT_EQ(f.RatingOut(O::BrineCode), trelm::kSeaWaterCode);
  }
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  f.cboSeries.SetListIndex(trelm::FindExactItem(f.cboSeries, "DSR"));
  Calculate(f);
  EXPECT_FLOAT_EQ(f.CheckValues(16), plain(16));
}

// ---- Result actions -----------------------------------------------------------------------------------

TEST_F(DesupRunTest, WarningsPrintAndCsvOfTheList) {
  FDesup& f = OpenOnDefaults();
  std::vector<std::string> dialogs;
  forms::SetModalHook([&](forms::Form& shown) {
    if (shown.Name() == "FSaveOpen") return;  // answered by the test's own hook below
    dialogs.push_back(shown.Name() + " " + ProgramGlobals.PrintResult.Model);
  });
  messages->Messages.clear();
  f.cmdPrint.DoClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"You must do a calculation before printing!"});
  EXPECT_EQ(messages->Messages[0].Title, "WARNING");

  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 1);
  // The warnings of a model: the messages of the desuperheater's warning codes only. At 12 kW the
  // water is slow in the tubes of both listed models (W0037).
  f.txtBrine(0).SetText("12");
  f.txtBrine_LostFocus(0);
  Calculate(f);
  ASSERT_EQ(f.lstResult.ItemCount(), 2);
  f.lstResult_ItemClick(1);
  ModelResult& r = f.Results(0);
  ASSERT_NE(r.MsgCodes.find("W0037"), std::string::npos) << r.MsgCodes;
  EXPECT_TRUE(f.cmdMsg.Enabled());
  messages->Messages.clear();
  f.cmdMsg.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "Warnings about model " + r.Model);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("[W0037]", 0), 0u) << messages->Messages[0].Prompt;
  // A message outside the desuperheater's warnings is not for the user.
  r.MsgCodes = "W0010_-1E+35_-1E+35_18";
  messages->Messages.clear();
  f.cmdMsg.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << "nothing the user is to see";

  // Print: a blocked result is refused, a listed one handed over with code 4.
  f.Results(1).ErrLevel = 1;
  f.lstResult_ItemClick(2);
  messages->Messages.clear();
  ProgramGlobals.HeatPumpPrintable = true;
  f.cmdPrint.DoClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"This result can't be printed: click on the Warning button to see why!"});
  EXPECT_TRUE(dialogs.empty());
  f.Results(1).ErrLevel = -1;
  f.cmdPrint.DoClick();
  EXPECT_EQ(dialogs, std::vector<std::string>{"FPrint " + f.Results(1).Model});
  EXPECT_EQ(ProgramGlobals.PrintResult.AppCode, 4);
  EXPECT_FALSE(ProgramGlobals.HeatPumpPrintable);
  EXPECT_EQ(ProgramGlobals.PrintResult.Out.Elements(), f.Results(1).Out.Elements());

  // The CSV: chosen in the save dialog, four lines for one record.
  const fs::path target = root / "jobs" / "desup.csv";
  forms::SetModalHook([&](forms::Form&) { trelm::SaveOpenParams.SelectedFile = target.string(); });
  f.cmdSave.DoClick();
  const std::vector<std::string> lines = Lines(target);
  ASSERT_EQ(static_cast<vb::Long>(lines.size()), 3 + f.lstResult.ItemCount());
  EXPECT_EQ(lines[3].substr(0, 2 + f.Results(0).Model.size()), "0," + f.Results(0).Model);
  EXPECT_EQ(f.LastFolder, (root / "jobs").string() + "/");
  forms::SetModalHook([](forms::Form&) { trelm::SaveOpenParams.SelectedFile.clear(); });  // Cancel
  fs::remove(target);
  f.cmdSave.DoClick();
  EXPECT_FALSE(fs::exists(target));
}

// The unit system changes the list's values in place and keeps the chosen row.
// The series version is that of the duty's own vapour inlet temperature, the one the balance
// settles when the box is left to it: the same duty gets the same version whatever the box held in
// the run before (85 degC is the standard version's, 150 degC needs the high-temperature one).
TEST_F(DesupRunTest, TheSameDutyGetsTheSameVersionWhateverTheBoxHeldBefore) {
  const std::string highTemperature = "It is needed the High Temperature version with the required input conditions!";
  FDesup& f = OpenOnDefaults();
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 0) << testing::PrintToString(Prompts());
  const std::string flow = f.txtRef(4).Text();  // the vapour flow of 30 kW from 85 to 60 degC
  ASSERT_FALSE(flow.empty());
  for (const char* before : {"85", "150", "85"}) {
    SCOPED_TRACE(std::string("vapour inlet typed before: ") + before);
    Type(f.txtRef(2), before);
    Calculate(f);
    EXPECT_EQ(f.VersionText, std::string(before) == "150" ? trelm::kVersionHighTemperature : trelm::kVersionStandard);
    // The duty: the vapour flow given, its inlet temperature left to the balance.
    Type(f.txtRef(2), "");
    Type(f.txtRef(4), flow);
    Calculate(f);
    ASSERT_GT(f.lstResult.ItemCount(), 0) << testing::PrintToString(Prompts());
    EXPECT_NEAR(Num(f.txtRef(2)), 85.0, 0.2) << "the balance's vapour inlet temperature";
    EXPECT_EQ(f.VersionText, trelm::kVersionStandard);
    EXPECT_EQ([&] { const auto p = Prompts(); return std::count(p.begin(), p.end(), highTemperature); }(), 0);
    for (const ModelResult& r : f.Results.Elements()) EXPECT_EQ(r.Version, trelm::kVersionStandard) << r.Model;
    Type(f.txtRef(4), "");
  }
}

// The preselected row meets the duty with the least surplus; a model short of the duty is chosen
// only when no listed model meets it.
TEST_F(DesupRunTest, ThePreselectedModelMeetsTheDutyWhenAListedOneDoes) {
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FDesup& f = OpenOnDefaults();
    for (const char* kW : {"10", "20", "30", "45"}) {
      SCOPED_TRACE(std::string(kW) + " kW");
      Type(f.txtBrine(0), kW);
      Calculate(f);
      if (f.lstResult.ItemCount() == 0) continue;
      vb::Integer covering = -1, nearest = -1;
      for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
        const ModelResult& r = f.Results(i);
        if (r.ErrLevel >= 1) continue;
        const float m = r.Out(DO::Margin);
        if (m >= 0 && (covering < 0 || m < f.Results(covering).Out(DO::Margin))) covering = i;
        if (nearest < 0 || std::fabs(m) < std::fabs(f.Results(nearest).Out(DO::Margin))) nearest = i;
      }
      EXPECT_EQ(f.SelectedResult, covering >= 0 ? covering : nearest);
      if (f.SelectedResult < 0) continue;
      // The chosen model's print record carries its rating, not only the required temperatures.
      const ModelResult& chosen = f.Results(f.SelectedResult);
      for (int slot : {O::wDPTot, O::rDPTot, O::Sext, O::wVelTube})
        EXPECT_GT(chosen.Out(slot), 0.0f) << chosen.Model << " slot " << slot;
    }
    f.UnloadSilently();
  }
}

TEST_F(DesupRunTest, AUnitChangeKeepsTheRowAndRewritesTheValues) {
  FDesup& f = OpenOnDefaults();
  Calculate(f);
  ASSERT_GT(f.lstResult.ItemCount(), 1);
  f.lstResult_ItemClick(2);
  const std::vector<std::string> si = Row(f, 2);
  vb::Integer from = kSI, to = kUS;
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.UpdateUnits(from, to);
  EXPECT_EQ(f.SelectedResult, 1);
  EXPECT_EQ(f.lstResult.SelectedItem(), 2);
  const std::vector<std::string> us = Row(f, 2);
  EXPECT_EQ(us[0], si[0]);
  EXPECT_EQ(us[2], si[2]) << "the margin has no unit";
  EXPECT_NE(us[3], si[3]) << "the pressure drop in another unit";
  EXPECT_EQ(f.lstHeader.SubItem(2, 3), ProgramGlobals.UnitTable(kUS, trelm::UnitQuantity::PressureDrop).Label);
}

}  // namespace
