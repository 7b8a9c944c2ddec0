// The oil-heater datasheet: its rows in fixed formats and units on records made here, the worked
// values of its cells, the cells of values the rating did not compute and the errors; then on the
// engine's fixture model OH-205-100P-2 (100 plain tubes, two passes) rated by the engine library:
// an oil heated from 40 to 50 degC by hot water or by steam condensing at 120 degC, the three forms
// of its tube side, the balance of coefficient and surface, the unit systems and the PDF.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "RatingFixtures.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "morvi/HeaterSlots.h"
#include "morvi/EvapSlots.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace trelm;
using sheettest::Rows;
namespace slot = morvi::OilHeaterRatingOut;
namespace I = morvi::OilHeaterRatingIn;
// The model data the rating copies to its output, in the slots of the evaporator rating.
namespace model = morvi::EvapRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
constexpr std::size_t kMainTable = 1;

// An oil heated from 40 to 60 degC in the shell by water cooled from 90 to 70 degC in 120 tubes
// (effectiveness rating): the slots the sheet reads, in SI units.
ModelResult SinglePhaseRecord() {
  ModelResult r;
  r.AppCode = static_cast<vb::Integer>(ApplicationCode::OilHeater);
  r.Series = "OH";
  r.Model = "OH-250-120";
  r.MarginText = "+5.0";
  r.Brine = "Hydraulic oil";
  r.Refrigerant = "Water";
  r.TubeMaterial = "CU";
  r.DEXT = 0.2f;
  r.Length = 850;
  r.VolumeB = 42.5f;
  r.VolumeR = 18.2f;
  r.Conn.BrineIn.Text = "DN65";
  r.Conn.RefIn.Text = "DN50";
  r.OilHeaterValue1 = 10;
  r.OilHeaterValue2 = 65;
  r.OilHeaterValue3 = 10;
  r.OilHeaterValue4 = 180;
  r.OilHeaterText1 = "N/A";
  r.OilHeaterText2 = "Manufacturer's standard";
  r.Out = com::Array<vb::Single>(0, 208);
  for (auto& v : r.Out.Elements()) v = kNA;
  const std::vector<std::pair<int, vb::Single>> slots = {
      {slot::TubeFluidCode, 46.5f}, {slot::Q, 2.5e5f}, {slot::wMV, 0.001f}, {slot::wTi, 40}, {slot::Ainst, 10},
      {slot::wTu, 60}, {slot::TubeFlow, 0.001f}, {slot::Carried18, 250000}, {slot::FoulingPct, 12.5f}, {slot::TtIn, 90},
      {slot::TtOut, 70}, {slot::Carried10, 100000}, {slot::DTeff, 29.7f}, {slot::wDP, 12340}, {slot::tDP, 2500},
      {slot::K, 1000}, {slot::DutyCalc, 2.625e5f}, {slot::OilCp, 1950}, {slot::OilConductivity, 0.1325f},
      {slot::OilDensity, 860}, {slot::OilViscosity, 0.0015f}, {slot::TubeMassFlow, 0.97f}, {slot::TubeCp, 4190},
      {slot::TubeConductivity, 0.6681f}, {slot::TubeViscosity, 0.000355f}, {slot::TubeDensity, 971.8f},
      {slot::wTuCalc, 61.2f}, {slot::TtOutCalc, 69.4f}, {slot::Epsilon, 0.25f}, {slot::NTU, 0.31f},
      {slot::CapacityRatio, 0}, {model::LT, 2.5f}, {model::SextM, 0.0785f}, {model::DEtip, 0.025f}, {model::SintM, 0.0628f},
      {model::NT, 120}, {slot::TubeInletVel, 1.234f}};
  for (const auto& [s, v] : slots) r.Out(s) = v;
  r.SpareList = com::Array<std::string>(0, 2);
  r.SpareList(1) = "Oil side fouling as agreed.";
  return r;
}

class OilHeaterSheetTest : public sheettest::SheetTest {
 protected:
  void TearDown() override {
    ProgramGlobals.DeveloperMode = false;
    ProgramGlobals.RDVersion = false;
    SheetTest::TearDown();
  }
  static void Engineering(bool on) {
    ProgramGlobals.DeveloperMode = on;
    ProgramGlobals.RDVersion = on;
  }
  Rows BuildOil(ModelResult& r, vb::Integer drawing = 0) {
    return BuildSheet(r, drawing, &GenerateDoc_OilHeater, kMainTable);
  }
  // The sheet in the printout language of `file`.
  Rows BuildOilIn(ModelResult& r, const std::string& file) {
    labels = Labels(file);
    DatasheetArgs a{host->vp, labels, 0, r, host->imaDraw, 0};
    GenerateDoc_OilHeater(a);
    return sheettest::TableCells(host->vp.Model(), kMainTable);
  }
};

// The worked values: each case changes the record and reads one row (the n-th of its label).
TEST_F(OilHeaterSheetTest, CellsPrintTheirFixedFormatsAndUnits) {
  struct Case {
    const char* name;
    bool engineering;
    std::function<void(ModelResult&)> change;
    const char* label;
    int n;
    std::vector<std::string> cells;  // value and unit
  };
  const auto set = [](int s, vb::Single v) { return [s, v](ModelResult& r) { r.Out(s) = v; }; };
  const auto condensing = [](ModelResult& r) {
    r.Out(slot::TubeFluidCode) = 46;
    r.Out(slot::TubeFlow) = 0.05f;
    r.Out(slot::TubeMassFlow) = 0.04f;
    r.Out(slot::TubeInletVel) = 10;
    r.Out(slot::tDP) = 2500;
    r.Out(slot::Tsat) = 120;
  };
  const std::vector<Case> cases = {
      {"working pressure 1 bar absolute", false, set(slot::Carried10, 100000), "Working Pressure", 0, {"0.00", "barg"}},
      {"working pressure 0", false, set(slot::Carried10, 0), "Working Pressure", 0, {"-1.00", "barg"}},
      {"tube-side working pressure 2.5 bar", false, {}, "Working Pressure", 1, {"1.50", "barg"}},
      {"shell-side flow", false, {}, "Flow rate", 0, {"3.60", "m3/h"}},
      {"shell-side pressure drop", false, {}, "Pressure drop", 0, {"12.34", "kPa"}},
      {"shell-side viscosity in cP", false, {}, "Mean density / Mean dynamic viscosity", 0,
       {"860.0 / 1.50", "kg/m3  / cP"}},
      {"surface on the outer tube surface", false, {}, "External surface", 0, {"12.50", "m2"}},
      {"coefficient on the outer tube surface", true, {}, "Overall heat-transfer coefficient", 0, {"800.0", "W/m2K"}},
      {"required duty", false, {}, "Required capacity", 0, {"250.00", "kW"}},
      {"required and calculated duty", true, {}, "Required capacity / Calculated capacity", 0,
       {"250.00 / 262.50", "kW"}},
      {"tubes and length", true, {}, "Number of tubes / Tube length", 0, {"120 / 2500", "- / mm"}},
      {"effectiveness figures", true, {}, "eps / NTU / Cratio", 0, {"0.250 / 0.310 / 0.000", "- / - / -"}},
      {"shell-side design", false, {}, "Design Temperature / Pressure", 0, {"65.00 / 10.00", "°C / barg"}},
      {"tube-side design", false, {}, "Design Temperature / Pressure", 1, {"180.00 / 10.00", "°C / barg"}},
      {"tube velocity", false, {}, "Velocity", 0, {"1.23", "m/s"}},
      {"condensing flow", false, condensing, "Flow rate", 1, {"180.00", "kg/h"}},
      {"condensing temperature", false, condensing, "Temperature in / out", 1, {"120.00 / 120.00", "°C"}},
      {"required and calculated flow", true, condensing, "Required / Calculated flow rate", 0,
       {"180.00 / 144.00", "kg/h"}},
      {"required and calculated velocity", true, condensing, "Required / Calculated velocity", 0,
       {"12.50 / 10.00", "m/s"}},
      {"condensing pressure drop", true, condensing, "Calculated pressure drop", 0, {"2.50", "kPa"}},
      {"fouling", false, {}, "Fouling (on surface)", 0, {"12.50", "%"}},
      {"dimensions", false, {}, "Shell diameter x length", 0, {"200.0 x 850", "mm"}},
      {"tube outside diameter", false, {}, "Tube OD", 0, {"25.00", "mm"}},
      {"inspection without a drawing", false, {}, "Inspection", 0, {"Manufacturer's standard"}},
      {"inspection with a drawing", false, [](ModelResult& r) { r.OilHeaterText1 = "n/a"; }, "Inspection", 0,
       {"Manufacturer's standard - Drawing n/a"}},
      {"margin", false, {}, "Capacity margin", 0, {"+5.0", "%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engineering(c.engineering);
    ModelResult r = SinglePhaseRecord();
    if (c.change) c.change(r);
    const Rows rows = BuildOil(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    const auto row = RowOf(rows, c.label, c.n);
    EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 2 + c.cells.size()), c.cells);
  }
}

// Values the rating did not compute, and divisors of zero: the cell prints "-" and the sheet is
// complete and quiet.
TEST_F(OilHeaterSheetTest, ValuesNotComputedAndZeroDivisorsPrintADash) {
  struct Case {
    const char* name;
    bool engineering;
    std::function<void(ModelResult&)> change;
    const char* label;
    int n;
    std::string cell;
  };
  const auto set = [](int s, vb::Single v) { return [s, v](ModelResult& r) { r.Out(s) = v; }; };
  const auto condensingWithoutMassFlow = [](ModelResult& r) {
    r.Out(slot::TubeFluidCode) = 46;
    r.Out(slot::TubeMassFlow) = 0;
  };
  const std::vector<Case> cases = {
      {"no internal surface per metre", false, set(model::SintM, 0), "External surface", 0, "-"},
      {"no external surface per metre", true, set(model::SextM, 0), "Overall heat-transfer coefficient", 0, "-"},
      {"shell-side flow not computed", false, set(slot::wMV, kNA), "Flow rate", 0, "-"},
      {"tube-side flow not computed", false, set(slot::TubeFlow, kNA), "Flow rate", 1, "-"},
      {"working pressure not computed", false, set(slot::Carried10, kNA), "Working Pressure", 0, "-"},
      {"no calculated mass flow", true, condensingWithoutMassFlow, "Required / Calculated velocity", 0,
       "- / 1.23"},
      {"logarithmic-mean result: no calculated duty", true, set(slot::Epsilon, kNA),
       "Required capacity / Calculated capacity", 0, "250.00 / -"},
      {"logarithmic-mean result: no calculated outlet", true, set(slot::TtOutCalc, kNA), "Temperature in / out/Out calc.",
       1, "90.00 / 70.00 / -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engineering(c.engineering);
    ModelResult r = SinglePhaseRecord();
    c.change(r);
    const Rows rows = BuildOil(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
    EXPECT_EQ(RowOf(rows, c.label, c.n)[2], c.cell);
    EXPECT_EQ(rows.back()[1], "Construction");
  }
}

// Any error but a type mismatch (an output array that ends before the model's copied data) shows
// "ERROR" with the sheet's routine and leaves the document unended.
TEST_F(OilHeaterSheetTest, AnyOtherErrorEndsTheSheetUnended) {
  ModelResult r = SinglePhaseRecord();
  r.Out.ReDimPreserve(150);
  ProgramGlobals.DocumentPageCount = 7;
  const Rows rows = BuildOil(r);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "ERROR");
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("9 - ", 0), 0u) << messages->Messages[0].Prompt;
  EXPECT_NE(messages->Messages[0].Prompt.find("\r\nROUTINE: GenerateDoc_OilHeater"), std::string::npos);
  EXPECT_TRUE(host->vp.IsOpen());
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 7);
  EXPECT_EQ(rows.back()[1], "Capacity margin") << "the surface row reads the model's surfaces per metre";
}

// ---- Rated by the engine -----------------------------------------------------------------------

class RatedOilHeaterSheetTest : public OilHeaterSheetTest {
 protected:
  void SetUp() override {
    OilHeaterSheetTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path program = TRELM_PROGRAM_DIR;
    if (!std::filesystem::exists(program / "libMorvi.so") ||
        !std::filesystem::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the engine or the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Morvi.dll", "cSTEvapInside");
    vb::Long e = -1;
    std::string m;
    com::Call(engine, "SetWorkingFolder_CAS", (program / "tavrin").string(), e, m);
    ASSERT_EQ(e, 0) << m;
  }

  // The fixture model heating 0.0015 m3/s of an oil (870 kg/m3, 2000 J/(kg K)) from 40 to 50 degC
  // with hot water from 80 to 75 degC or with steam at 120 degC, rated by `method`.
  ModelResult RateAndHandOver(bool steam, const char* method) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "oil_heaters.csv");
    const double duty = 870.0 * 2000 * 0.0015 * 10;
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [s, value] : models.at("OH-205-100P-2")) in(s) = static_cast<vb::Single>(value);
    in(I::OilCode) = 9999;
    in(I::UserFluidCp) = 2000;
    in(I::UserFluidConductivity) = 0.13f;
    in(I::UserFluidDensity) = 870;
    in(I::UserFluidViscosity) = 0.05f;
    in(I::UserFluidFreezing) = -30;
    in(I::Q) = static_cast<vb::Single>(duty);
    in(I::wTi) = 40;
    in(I::wTu) = 50;
    in(I::wMV) = 0.0015f;
    in(I::FoulingPct) = 5;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    in(I::TolwTu) = 0.05f;
    in(I::TolTtOut) = 0.05f;
    in(I::Carried10) = 300000;  // shell-side working pressure, Pa absolute
    in(I::Carried18) = 200000;
    vb::Long e = -1;
    std::string m;
    if (steam) {
      // The steam is the fluid of side 2.
      vb::Integer side = 2;
      com::Call(engine, "SetFluid_CAS", vb::Long(46), vb::Single(0), side, e, m);
      EXPECT_EQ(e, 0) << m;
      in(I::TubeFluidCode) = 46;
      in(I::Tsat) = 120;
      in(I::TubeFlow) = static_cast<vb::Single>(duty / 2.2e6);
    } else {
      in(I::TubeFluidCode) = 9999;
      in(I::TtIn) = 80;
      in(I::TtOut) = 75;
      in(I::TubeUserCp) = 4195;
      in(I::TubeUserConductivity) = 0.668f;
      in(I::TubeUserDensity) = 973;
      in(I::TubeUserViscosity) = 3.6e-4f;
      in(I::TubeUserFreezing) = 0;
      in(I::TubeFlow) = static_cast<vb::Single>(duty / (973.0 * 4195 * 5));
    }
    auto check = rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "oil_heater_check_values.csv", 25);
    com::Array<vb::Single> out(0, slot::kUpper);
    com::Call(engine, method, in, check, out, e, m);
    EXPECT_EQ(e, 0) << m;
    ModelResult r = SinglePhaseRecord();
    r.Out = out;
    r.Refrigerant = steam ? "Steam" : "Hot water";
    r.Brine = "Hydraulic oil";
    return r;
  }
  // The rows of the tube-side block: from its title to its spacer row.
  static Rows TubeSideBlock(const Rows& rows, const std::string& title_ = "TUBE SIDE") {
    const auto title = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row[1] == title_; });
    const auto spacer = std::find_if(title, rows.end(), [](const auto& row) { return row[1].empty(); });
    return spacer == rows.end() ? Rows{} : Rows(title, spacer + 1);
  }

  com::ObjectPtr engine;
};

// The tube side's three forms: steam with and without the engineering rows, and hot water.
TEST_F(RatedOilHeaterSheetTest, TheTubeSideHasItsThreeForms) {
  const struct {
    const char* name;
    bool steam, engineering;
    std::size_t rows;
    const char* flowLabel;
    const char* flowUnit;
  } forms[] = {{"steam", true, false, 9, "Flow rate", "kg/h"},
               {"steam, engineering rows", true, true, 11, "Required / Calculated flow rate", "kg/h"},
               {"hot water", false, false, 14, "Flow rate", "m3/h"},
               {"hot water, engineering rows", false, true, 14, "Flow rate", "m3/h"}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    Engineering(f.engineering);
    ModelResult r = RateAndHandOver(f.steam, "MakeOilHeaterRating_NTU");
    const Rows rows = BuildOil(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    const Rows block = TubeSideBlock(rows);
    EXPECT_EQ(block.size(), f.rows);
    ASSERT_GT(block.size(), 2u);
    EXPECT_EQ(block[2][1], f.flowLabel);
    EXPECT_EQ(block[2][3], f.flowUnit);
    if (f.steam) { EXPECT_EQ(RowOf(block, "Temperature in / out")[2], "120.00 / 120.00"); }
  }
}

// The printed coefficient times the printed surface is the rating's coefficient times its surface
// (both referred to the inside), within the rounding of the two figures; the calculated duty is the
// required one within the effectiveness rating's tolerance; a logarithmic-mean result has no
// calculated duty and no effectiveness figures.
TEST_F(RatedOilHeaterSheetTest, CoefficientTimesSurfaceIsTheRatingsOwn) {
  Engineering(true);
  for (const bool steam : {false, true}) {
    SCOPED_TRACE(steam ? "steam" : "hot water");
    ModelResult r = RateAndHandOver(steam, "MakeOilHeaterRating_NTU");
    const Rows rows = BuildOil(r);
    const double k = Number(RowOf(rows, "Overall heat-transfer coefficient")[2]);
    const double s = Number(RowOf(rows, "External surface")[2]);
    const double kA = r.Out(slot::K) * r.Out(slot::Ainst);
    EXPECT_NEAR(k * s, kA, (0.05 / k + 0.005 / s) * kA);
    EXPECT_LT(s / r.Out(slot::Ainst), 0.0399 / 0.03487 + 0.01) << "the outer surface";
    // The calculated duty heats the oil to its calculated outlet (printed flow, density, specific
    // heat and temperatures).
    const std::string duty = RowOf(rows, "Required capacity / Calculated capacity")[2];
    const double qCalc = Number(duty.substr(duty.find(" / ") + 3)) * 1000;
    const std::string t = RowOf(rows, "Temperature in / out/Out calc.")[2];
    const double tIn = Number(t.substr(0, t.find(" / "))), tOut = Number(t.substr(t.rfind(" / ") + 3));
    const std::string props = RowOf(rows, "Mean density / Mean dynamic viscosity")[2];
    const double flow = Number(RowOf(rows, "Flow rate")[2]) / 3600;
    const double density = Number(props.substr(0, props.find(" / ")));
    const double cp = Number(RowOf(rows, "Mean specific heat")[2]);
    EXPECT_NEAR(flow * density * cp * (tOut - tIn), qCalc, 0.01 * qCalc);
    EXPECT_GT(tOut, 50.0) << "the model is larger than the duty needs";
    EXPECT_LT(tOut, steam ? 120.0 : 80.0);
  }
  ModelResult r = RateAndHandOver(false, "MakeOilHeaterRating");
  const Rows rows = BuildOil(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_EQ(RowOf(rows, "Required capacity / Calculated capacity")[2], "26.10 / -");
  EXPECT_EQ(RowOf(rows, "eps / NTU / Cratio")[2], "- / - / -");
  EXPECT_EQ(RowOf(rows, "Temperature in / out/Out calc.")[2], "40.00 / 50.00 / -");
}

// A side whose static pressure rises from its inlet connection to its outlet prints a negative
// drop: the hot water enters through a narrower connection than it leaves by (2.1 m/s in, 0.6 m/s
// out here), the steam as fast vapour and leaves condensed, and slowing down gives back more static
// pressure than friction costs. Beside every negative drop, of either side, in every form of the
// tube side and every printout language, the label says it is a pressure regained, and the notes
// say what that means; a positive drop has no note.
TEST_F(RatedOilHeaterSheetTest, ANegativeDropIsSaidToBeAPressureRegained) {
  const std::string regainedEn = " (negative: regained)", regainedIt = " (negativa: recuperata)";
  struct Case {
    const char* name;
    bool steam, engineering;
    const char* language;
    std::optional<vb::Single> tubeDrop, shellDrop;  // Pa, in place of the rating's
    std::string tubeLabel, shellLabel;             // empty tube label: the form has no tube-side drop row
    bool explained;
  };
  const std::vector<Case> cases = {
      {"hot water", false, false, "steng.txt", {}, {}, "Pressure drop" + regainedEn, "Pressure drop", true},
      {"hot water, engineering rows", false, true, "steng.txt", {}, {}, "Pressure drop" + regainedEn, "Pressure drop", true},
      {"hot water, Italian", false, false, "stita.txt", {}, {}, "Perdita di carico" + regainedIt, "Perdita di carico", true},
      {"steam, engineering rows", true, true, "steng.txt", {}, {}, "Calculated pressure drop" + regainedEn,
       "Pressure drop", true},
      {"steam", true, false, "steng.txt", {}, {}, "", "Pressure drop", false},
      {"hot water, positive drop", false, false, "steng.txt", 500.0f, {}, "Pressure drop", "Pressure drop", false},
      {"hot water, zero drop", false, false, "steng.txt", 0.0f, {}, "Pressure drop", "Pressure drop", false},
      {"shell side negative", false, false, "stita.txt", 500.0f, -150.0f, "Perdita di carico",
       "Perdita di carico" + regainedIt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engineering(c.engineering);
    ModelResult r = RateAndHandOver(c.steam, "MakeOilHeaterRating_NTU");
    if (c.tubeDrop) r.Out(slot::tDP) = *c.tubeDrop;
    if (c.shellDrop) r.Out(slot::wDP) = *c.shellDrop;
    const Rows rows = BuildOilIn(r, c.language);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    const auto dropRows = [&](const Rows& block) {
      std::vector<std::vector<std::string>> found;
      for (const auto& row : block)
        if (row.size() > 3 && row[3] == "kPa") found.push_back(row);
      return found;
    };
    const Rows tube = TubeSideBlock(rows, UpperCase(labels.Item("TubeSide")));
    ASSERT_FALSE(tube.empty());
    const auto tubeDrops = dropRows(tube);
    const auto allDrops = dropRows(rows);
    ASSERT_EQ(allDrops.size(), tubeDrops.size() + 1) << "one shell-side drop row";
    EXPECT_EQ(allDrops[0][1], c.shellLabel);
    if (c.shellDrop) { EXPECT_EQ(allDrops[0][2], FormatForDisplay(*c.shellDrop / 1000, "0.00")); }
    if (c.tubeLabel.empty()) {
      EXPECT_TRUE(tubeDrops.empty());
    } else {
      ASSERT_EQ(tubeDrops.size(), 1u);
      EXPECT_EQ(tubeDrops[0][1], c.tubeLabel);
      EXPECT_EQ(tubeDrops[0][2], FormatForDisplay(r.Out(slot::tDP) / 1000, "0.00"));
    }
    // The notes say what a negative drop means, once, before the print dialog's notes.
    const std::vector<std::string> paragraphs = sheettest::Paragraphs(host->vp.Model());
    const std::string note = labels.Item("NegativeDPNote");
    ASSERT_FALSE(note.empty());
    const auto at = std::find(paragraphs.begin(), paragraphs.end(), note);
    EXPECT_EQ(at != paragraphs.end(), c.explained);
    EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), note), c.explained ? 1 : 0);
    if (c.explained) {
      const auto fouling = std::find(paragraphs.begin(), paragraphs.end(), "Oil side fouling as agreed.");
      EXPECT_LT(at, fouling);
      EXPECT_EQ(*(at - 1), UpperCase(labels.Item("Notes")));
    }
  }
}

// The engine library first loaded through a program folder of links that is gone by the time the
// sheet's rating runs (as a form's session folder is, after its form has rated and printed): the
// loader keeps the library under the name of the gone folder, and the rating still writes its
// result file, in the folder the library's file is in.
class RatedAfterAGoneFolderTest : public RatedOilHeaterSheetTest {
 protected:
  void SetUp() override {
    const std::filesystem::path program = TRELM_PROGRAM_DIR;
    if (std::filesystem::exists(program / "libMorvi.so")) {
      const std::filesystem::path links =
          std::filesystem::temp_directory_path() / ("trelm-links-" + std::to_string(::getpid()));
      std::filesystem::remove_all(links);
      std::filesystem::create_directories(links);
      for (const auto& entry : std::filesystem::directory_iterator(program))
        std::filesystem::create_symlink(entry.path(), links / entry.path().filename());
      st::CreateObjectFromDll((links / "Morvi.dll").string(), "cSTEvapInside");
      std::filesystem::remove_all(links);
    }
    RatedOilHeaterSheetTest::SetUp();
  }
};

TEST_F(RatedAfterAGoneFolderTest, TheRatingStillWritesItsResultFile) {
  const auto results = std::filesystem::path(TRELM_PROGRAM_DIR) / "oilh_dati.csv";
  const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
  RateAndHandOver(false, "MakeOilHeaterRating");  // its status checked there: no "Path not found"
  ASSERT_TRUE(std::filesystem::exists(results));
  EXPECT_GE(std::filesystem::last_write_time(results), before);
}

// The sheet converts nothing: every unit system prints the same texts.
TEST_F(RatedOilHeaterSheetTest, EveryUnitSystemPrintsTheSameTexts) {
  Engineering(true);
  const ModelResult rated = RateAndHandOver(true, "MakeOilHeaterRating_NTU");
  std::vector<Rows> sheets;
  for (const vb::Integer system : {0, 1, 2}) {
    ProgramGlobals.ActiveUnitSystem = system;
    ModelResult r = rated;
    sheets.push_back(BuildOil(r));
  }
  EXPECT_EQ(sheets[1], sheets[0]);
  EXPECT_EQ(sheets[2], sheets[0]);
  ProgramGlobals.ActiveUnitSystem = 0;
}

// The sheet as PDF, read back as text; its pages rendered for a look (to the stem OIL_HEATER_SHEET_PNG
// names, with "_steam" or "_hot_water" after it): the steam form with the engineering rows and the
// hot-water form as the customer gets it.
TEST_F(RatedOilHeaterSheetTest, ThePdfShowsTheSheet) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  using sheettest::OnOneLine;
  const char* keep = std::getenv("OIL_HEATER_SHEET_PNG");
  for (const bool steam : {true, false}) {
    const std::string form = steam ? "steam" : "hot_water";
    SCOPED_TRACE(form);
    Engineering(steam);
    ModelResult r = RateAndHandOver(steam, "MakeOilHeaterRating_NTU");
    r.OilHeaterText1 = "DWG 4711";
    const Rows rows = BuildOil(r);
    ASSERT_TRUE(Prompts().empty()) << Prompts().front();
    const std::string png = keep && *keep ? std::string(keep) + "_" + form : "";
    if (!png.empty()) setenv("TRELM_OIL_HEATER_FORM_PNG", png.c_str(), 1);
    else unsetenv("TRELM_OIL_HEATER_FORM_PNG");
    const auto lines =
        sheettest::PdfTextLines(host->vp, (root / ("oil_heater_" + form)).string(), "TRELM_OIL_HEATER_FORM_PNG", true);
    EXPECT_TRUE(OnOneLine(lines, {"OIL HEATER"}));
    EXPECT_TRUE(OnOneLine(lines, {"Model", "OH-250-120"}));
    EXPECT_TRUE(OnOneLine(lines, {"External surface", RowOf(rows, "External surface")[2], "m2"}));
    // The inspection text wraps in its column.
    EXPECT_TRUE(OnOneLine(lines, {"Inspection", "Manufacturer's standard -"}));
    EXPECT_TRUE(OnOneLine(lines, {"Drawing DWG 4711"}));
    EXPECT_TRUE(OnOneLine(lines, {"Construction", "U-tubes (BEU)"}));
    if (steam) {
      EXPECT_TRUE(
          OnOneLine(lines, {"Required / Calculated flow rate", RowOf(rows, "Required / Calculated flow rate")[2]}));
      // The condensing steam regains pressure (-0.33 kPa here): the sheet says why the drop is negative.
      EXPECT_TRUE(OnOneLine(lines, {"Calculated pressure drop (negative:", "-0.33"}));
    } else {
      // So does the hot water, which enters faster than it leaves (-0.32 kPa).
      EXPECT_TRUE(OnOneLine(lines, {"Pressure drop (negative: regained)", "-0.32", "kPa"}));
    }
    // The notes' heading stands on the page of its first note (no page header between them): what
    // the negative drop means, then the print dialog's note.
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("NOTES") != std::string::npos; });
    ASSERT_NE(heading, lines.end());
    ASSERT_NE(heading + 1, lines.end());
    EXPECT_NE((heading + 1)->find("A negative pressure drop is a pressure regained"), std::string::npos) << *(heading + 1);
    EXPECT_TRUE(OnOneLine({heading, lines.end()}, {"Oil side fouling as agreed."}));
    // The Word file asks the word processor, whose lines may fall elsewhere, to keep the heading
    // with its first note too.
    const std::string rtf = sheettest::WordText(host->vp, "TRELM_OIL_HEATER_FORM_PNG");
    EXPECT_TRUE(std::regex_search(rtf, std::regex("\\\\keepn[^\n]*\\\\b NOTES\\\\par\n[^\n]*A negative pressure drop")));
  }
}

}  // namespace
