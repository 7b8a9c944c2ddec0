// The flooded-evaporator datasheet of the engine's fixture model FLD-410-100 (a 410 mm shell with
// 100 low-finned tubes, two tube passes) rated by the flooded rating of the engine library in the
// program folder: R134a boiling at about 2 degC while 14.3 l/s of water cool from 12 to 7 degC,
// 300 kW. The blocks row by row with and without the engineering rows, the designation, the
// two-circuit model, the balances read back from the print, the unit systems, the failures and the
// PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "RatingFixtures.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mGenericUtility.h"
#include "morvi/FloodSlots.h"

namespace {

namespace fs = std::filesystem;
using namespace trelm;
using sheettest::Rows;
namespace I = morvi::FloodRatingIn;
namespace C = morvi::FloodRatingCheck;
namespace O = morvi::FloodRatingOut;

constexpr vb::Integer kSI = 0, kUS = 2;
constexpr vb::Long kR134a = 81, kWater = 46;
constexpr vb::Single kNA = vb::NotAvailable;
// The tables of the document: the spacer after the first page header, the customer table, the
// main table; with the engineering rows the second page's customer table and its main table.
constexpr std::size_t kMainTable = 2, kSecondPageTable = 4;

// The labels of the main table's rows in order ("" for a spacer row).
std::vector<std::string> LabelColumn(const Rows& rows) {
  std::vector<std::string> labels;
  for (const auto& row : rows) labels.push_back(row.size() > 1 ? row[1] : "");
  return labels;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class FloodedSheetTest : public sheettest::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libMorvi.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the engine or the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Morvi.dll", "cSTEvapInside");
    vb::Long e = -1;
    std::string m;
    com::Call(engine, "SetWorkingFolder_CAS", (program / "tavrin").string(), e, m);
    ASSERT_EQ(e, 0) << m;
    // The flooded rating holds the refrigerant on side 1 and the secondary fluid on side 2.
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", kR134a, vb::Single(0), side, e, m);
    ASSERT_EQ(e, 0) << m;
    side = 2;
    com::Call(engine, "SetFluid_CAS", kWater, vb::Single(0), side, e, m);
    ASSERT_EQ(e, 0) << m;
    ProgramGlobals.ActiveUnitSystem = kSI;
    ProgramGlobals.ProductsVersion = kProductsVersionCE;
  }
  void TearDown() override {
    Engineering(false);
    SheetTest::TearDown();
  }
  // The development build that prints the engineering rows.
  static void Engineering(bool on) {
    ProgramGlobals.DeveloperMode = on;
    ProgramGlobals.RDVersion = on;
  }

  // The fixture model at the duty, liquid fed at 40 degC subcooled 3 K, its input and check values
  // as `change` alters them; rated and handed to printing as the model `model` of `circuits`
  // circuits.
  using Change = std::function<void(com::Array<vb::Single>& in, com::Array<vb::Single>& check)>;
  ModelResult RateAndHandOver(const std::string& model = "FLD_410", const std::string& circuits = "1",
                              const Change& change = {}) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "flood_models.csv");
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [s, value] : models.at("FLD-410-100")) in(s) = static_cast<vb::Single>(value);
    in(I::BrineCode) = kWater;
    in(I::BrineConc) = 0;
    in(I::RefCode) = kR134a;
    in(I::Q) = 300000;
    in(I::wTi) = 12;
    in(I::wTu) = 7;
    in(I::wMV) = 0.0143f;
    in(I::FoulingTube) = 0.000018f;
    in(I::Poly) = 0;
    in(I::rTdew) = 2;
    in(I::rTCbub) = 40;
    in(I::rDTsubc) = 3;
    in(I::Xi) = -1;
    in(I::FoulingShell) = 0.00001f;
    auto check = rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "flood_check_values.csv", C::kUpper);
    if (change) change(in, check);
    const auto rows = rating_fixtures::LoadNamedRows(MORVI_FIXTURES_DIR, "flood_tables.csv", "R134a water");
    const int upper = static_cast<int>(rows.size()) - 1;
    com::Array<vb::Single> dtl(0, upper), tlie(0, upper), slope(0, upper), intercept(0, upper);
    for (int i = 0; i <= upper; ++i) {
      dtl(i) = static_cast<vb::Single>(rows[i].at(0));
      tlie(i) = static_cast<vb::Single>(rows[i].at(1));
      slope(i) = static_cast<vb::Single>(rows[i].at(2));
      intercept(i) = static_cast<vb::Single>(rows[i].at(3));
    }
    com::Array<vb::Single> out(0, O::kUpper);
    vb::Long lngErr = -1;
    std::string sErrMsg;
    com::Call(engine, "MakeFloodRating", in, check, dtl, tlie, slope, intercept, out, lngErr, sErrMsg);

    ModelResult r;
    r.AppCode = static_cast<vb::Integer>(ApplicationCode::FloodedEvaporator);
    r.ErrLevel = lngErr == 0 ? ErrLevel::Clean : ErrLevel::Blocked;
    r.EngineErr = lngErr;
    r.MsgCodes = sErrMsg;
    r.Out = out;
    r.Series = "FLD";
    r.Model = model;
    r.DesigOption4 = circuits;
    r.CFG = "2P";
    r.TubeMaterial = "CU";
    r.Refrigerant = "R134a";
    r.Brine = "Water";
    r.VolumeR = 180;  // dm3
    r.VolumeB = 95;
    r.DEXT = 0.426f;   // m
    r.Length = 2850;   // mm
    r.Conn.BrineIn.Text = "DN100";
    r.Conn.BrineOut.Text = "DN100";
    // Outside diameters (Value2) and solder-socket diameters (Value3) of the refrigerant groups, mm.
    r.Conn.RefIn = {"", 0, 54, 53.98f};
    r.Conn.RefSecond = {"", 0, 42, 41.98f};
    r.Conn.RefOut = {"", 0, 133, 130.2f};
    r.SpareList = com::Array<std::string>(0, 2);
    r.SpareList(0) = "Chilled water for the process cooling loop.";
    r.SpareList(2) = "Delivery 8 weeks from order.";
    return r;
  }
  Rows BuildFlooded(ModelResult& r, vb::Integer drawing = 0, std::size_t table = kMainTable) {
    return BuildSheet(r, drawing, &GenerateDoc_FloodedEv, table);
  }
  // The value of a row as a number in calculation units.
  static double Calc(const Rows& rows, const std::string& label, vb::Integer quantity, int n = 0) {
    return UnitCoversion(static_cast<vb::Single>(Number(RowOf(rows, label, n)[2])), ProgramGlobals.ActiveUnitSystem,
                         -1, quantity);
  }

  com::ObjectPtr engine;
};

// The rows of each block, in the English language file.
const std::vector<std::string> kGeneral = {"Series", "Model / Configuration", "Tube material", "Tube passes",
                                           "Refrigerant circuits"};
const std::vector<std::string> kPerformanceHead = {"Required capacity", "Secondary fluid in / out",
                                                   "Required evaporating temp. (dew)",
                                                   "Calculated evaporating temp. (dew)"};
const std::vector<std::string> kEngineeringPerformance = {"Approach at the outlet", "Overall heat-transfer coefficient",
                                                          "Mean temperature difference"};
const std::vector<std::string> kTubeSide = {"TUBE SIDE", "Fluid", "Temperature in / out", "Flow rate",
                                            "Velocity in the tubes", "Pressure drop", "Fouling factor",
                                            "Mean density", "Mean specific heat", "Mean thermal conductivity",
                                            "Mean dynamic viscosity", "Freezing point", ""};
const std::vector<std::string> kShellSide = {"SHELL SIDE", "Fluid", "Liquid condensing temperature (bubble)", "Subcooling",
                                             "Evaporating pressure", "Vapour quality at the inlet", "Flow rate"};
const std::vector<std::string> kEngineeringShellSide = {
    "Vapour velocity, separation plate", "Velocity below separation plate", "Mean vapour velocity",
    "Entrainment figure", "Velocity in separation holes", "Velocity above separation plate",
    "Velocity above top tube row", "Velocity in distribution holes", "Velocity below distribution plate",
    "Fouling factor"};
const std::vector<std::string> kConstruction = {"Refrigerant-side volume", "Secondary-fluid-side volume",
                                                "Shell diameter x length", "Secondary-fluid connections in - out",
                                                "Ref. conn. OD in / out", "Ref. conn. ODS in / out",
                                                "Ref. connections in / out"};

// ---- Layout -------------------------------------------------------------------------------------

// Each block in its order; the engineering rows only when both the developer mode and the R&D
// build are set, and then the frame again on a second page before the construction rows.
TEST_F(FloodedSheetTest, BlocksFollowInOrderAndTheEngineeringRowsNeedBothModes) {
  const ModelResult rated = RateAndHandOver();
  ASSERT_EQ(rated.EngineErr, 0) << rated.MsgCodes;
  const auto plain = Concat({kGeneral, {""}, kPerformanceHead, {"External surface", ""}, kTubeSide, kShellSide, {""},
                             kConstruction});
  const struct {
    bool developer, rd;
  } modes[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& m : modes) {
    SCOPED_TRACE(std::to_string(m.developer) + " " + std::to_string(m.rd));
    ProgramGlobals.DeveloperMode = m.developer;
    ProgramGlobals.RDVersion = m.rd;
    ModelResult r = rated;
    const Rows rows = BuildFlooded(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
    EXPECT_FALSE(ExtraContent);
    EXPECT_EQ(LabelColumn(rows), plain);
    EXPECT_EQ(host->vp.VpPageTotal(), 1);
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
  }
  // The first table is a spacer row of no column format; the customer table follows.
  const print::Document& d = host->vp.Model();
  ASSERT_EQ(d.Tables.size(), 3u);
  ASSERT_EQ(d.Tables[0].Rows.size(), 1u);
  EXPECT_EQ(d.Tables[0].Rows[0].Columns.size(), 1u);
  EXPECT_EQ(sheettest::TableCells(d, 1)[2], (std::vector<std::string>{"Date", "15.12.2026"}));

  Engineering(true);
  ModelResult r = rated;
  const Rows first = BuildFlooded(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_TRUE(ExtraContent);
  EXPECT_FALSE(host->vp.IsOpen());
  const auto general = Concat({kGeneral, {"Number of tubes / Tube length", ""}});
  // Page 1 ends with the spacer that opens page 2 (it joins the table begun last).
  EXPECT_EQ(LabelColumn(first), Concat({general, kPerformanceHead, kEngineeringPerformance, {"External surface", ""},
                                   kTubeSide, kShellSide, kEngineeringShellSide, {"", ""}}));
  const Rows second = sheettest::TableCells(host->vp.Model(), kSecondPageTable);
  EXPECT_EQ(LabelColumn(second), Concat({general, kConstruction}));
  EXPECT_EQ(host->vp.VpPageTotal(), 2);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
  // The second page repeats the title with the products version.
  const auto paragraphs = sheettest::Paragraphs(host->vp.Model());
  EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), "FLOODED EVAPORATOR"), 2);
  EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), "TRELM V3.2"), 1);
  EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), "TRELM V3.2 - European Products"), 1);
  ProgramGlobals.ProductsVersion = kProductsVersionASME;
  r = rated;
  BuildFlooded(r, 1);
  const auto american = sheettest::Paragraphs(host->vp.Model());
  EXPECT_EQ(std::count(american.begin(), american.end(), "TRELM V3.2 - American Products"), 1);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 3) << "with the drawing page";
}

// The model row: the circuit character in place of "_" by the series' rule, and a circuit text
// that is no number shown as a type mismatch, the sheet going on with the plain name.
TEST_F(FloodedSheetTest, TheModelRowCarriesTheCircuitCharacter) {
  const ModelResult rated = RateAndHandOver();
  const struct {
    const char *series, *circuits, *model;
    bool mismatch;
  } cases[] = {{"FLD", "2", "AD12", false},
               {"FLD", "", "AS12", false},
               {"VQ", "2", "A212", false},
               {"FLD", "7", "A12", false},
               {"FLD", "x", "A_12", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.circuits);
    ModelResult r = rated;
    r.Series = c.series;
    r.Model = "A_12";
    r.DesigOption4 = c.circuits;
    messages->Messages.clear();
    const Rows rows = BuildFlooded(r);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "Model / Configuration", std::string(c.model) + " / 2P", ""}));
    EXPECT_EQ(RowOf(rows, "Refrigerant circuits")[2], c.circuits);
    if (c.mismatch) {
      EXPECT_EQ(Prompts(), std::vector<std::string>{"Attention: type mismatch\r\nROUTINE: GenerateDoc_FloodedEv"});
      EXPECT_EQ(messages->Messages[0].Title, "Warning!");
    } else {
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    }
    EXPECT_FALSE(host->vp.IsOpen()) << "the document is ended";
  }
}

// The freezing-point row: the user's fluid or the engine's value, none at -300 degC or below.
TEST_F(FloodedSheetTest, TheFreezingPointRowStandsOnlyForAKnownFreezingPoint) {
  const ModelResult rated = RateAndHandOver();
  const struct {
    const char* name;
    bool own;
    vb::Single user, engine;
    const char* cell;  // nullptr: no row
  } cases[] = {{"engine's water", false, -1000, 0, "0.0"},
               {"engine's value not available", false, 5, kNA, nullptr},
               {"engine's value -300", false, 5, -300, nullptr},
               {"engine's value -299.9", false, 5, -299.9f, "-299.9"},
               {"user's fluid not given", true, -1000, 0, nullptr},
               {"user's fluid", true, -12.5f, 0, "-12.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelResult r = rated;
    r.Out(O::BrineFreezing) = c.engine;
    r.OtherFluid.InUse = c.own ? -1 : 0;
    r.OtherFluid.Name = "Brine X";
    r.OtherFluid.FreezingPoint = c.user;
    r.OtherFluid.Density = 1050;
    const Rows rows = BuildFlooded(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    const auto labels = LabelColumn(rows);
    const bool shown = std::find(labels.begin(), labels.end(), "Freezing point") != labels.end();
    ASSERT_EQ(shown, c.cell != nullptr);
    EXPECT_EQ(rows.size(), shown ? 40u : 39u) << "the tube side has 13 rows with the freezing point, else 12";
    if (shown) { EXPECT_EQ(RowOf(rows, "Freezing point"), (std::vector<std::string>{"", "Freezing point", c.cell, "°C"})); }
    // Fluid name and properties come all from the user's fluid or all from the engine.
    EXPECT_EQ(RowOf(rows, "Fluid")[2], c.own ? "Brine X" : "Water 0.0 %");
    if (c.own) { EXPECT_EQ(RowOf(rows, "Mean density")[2], "1050.0"); }
  }
}

// ---- Physics read back from the print -----------------------------------------------------------

// The water side closes on the required capacity; the refrigerant boils below the water outlet; the
// approach is the outlet less the dew temperature; the overall coefficient times the surface times
// the mean temperature difference is the capacity within the rounding of the printed figures.
TEST_F(FloodedSheetTest, ThePrintedFiguresCloseTheBalances) {
  Engineering(true);
  ModelResult r = RateAndHandOver();
  ASSERT_EQ(r.EngineErr, 0) << r.MsgCodes;
  const Rows rows = BuildFlooded(r);
  ASSERT_TRUE(Prompts().empty()) << Prompts().front();
  namespace q = UnitQuantity;
  const double Q = Calc(rows, "Required capacity", q::Capacity);
  EXPECT_NEAR(Q, 300000, 50);
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[2], "12.0 / 7.0");
  const double flow = Calc(rows, "Flow rate", q::VolumeFlowRate);
  const double density = Calc(rows, "Mean density", q::Density);
  const double cp = Calc(rows, "Mean specific heat", q::SpecificHeat);
  EXPECT_NEAR(flow * density * cp * (12.0 - 7.0), Q, 0.01 * Q);

  const double tOut = 7.0, tDew = Number(RowOf(rows, "Calculated evaporating temp. (dew)")[2]);
  EXPECT_LT(tDew, tOut);
  EXPECT_GT(tDew, 0.0);
  EXPECT_NEAR(Number(RowOf(rows, "Approach at the outlet")[2]), tOut - tDew, 0.051);
  const double k = Number(RowOf(rows, "Overall heat-transfer coefficient")[2]);
  const double s = Number(RowOf(rows, "External surface")[2]);
  const double dtml = Number(RowOf(rows, "Mean temperature difference")[2]);
  // Half a unit of the last printed digit of each factor ("0", "0.00", "0.0").
  const double rounding = 0.5 / k + 0.005 / s + 0.05 / dtml;
  EXPECT_NEAR(k * s * dtml, Q, rounding * Q);
  EXPECT_EQ(RowOf(rows, "Number of tubes / Tube length"),
            (std::vector<std::string>{"", "Number of tubes / Tube length", "100 / 2500", "- / mm"}));
  EXPECT_EQ(RowOf(rows, "External surface")[2], "44.88") << "2.4 m x 0.187 m2/m x 100 tubes";
  // The refrigerant enters as a mixture and leaves as vapour; the entrainment figure is a fraction.
  const double x = Number(RowOf(rows, "Vapour quality at the inlet")[2]);
  EXPECT_GT(x, 0.1);
  EXPECT_LT(x, 0.5);
  EXPECT_LT(Number(RowOf(rows, "Entrainment figure")[2]), 1.0);
  EXPECT_EQ(RowOf(rows, "Liquid condensing temperature (bubble)")[2], "40.0");
  EXPECT_EQ(RowOf(rows, "Subcooling")[2], "3.0");
}

// In the US system the temperatures convert with their offset and the differences by the factor
// alone; the connection diameters stay in the millimetres the record holds them in.
TEST_F(FloodedSheetTest, UsUnitsConvertTemperaturesWithTheOffsetAndDifferencesByTheFactor) {
  Engineering(true);
  const ModelResult rated = RateAndHandOver();
  ModelResult r = rated;
  const Rows si = BuildFlooded(r, 0, kMainTable);
  ProgramGlobals.ActiveUnitSystem = kUS;
  r = rated;
  const Rows us = BuildFlooded(r, 0, kMainTable);
  // Against the rated values: each printed figure within half a unit of its last digit.
  const auto& out = rated.Out;
  const double half = 0.05 + 1e-4;
  const struct {
    const char* label;
    double celsius;
  } temperatures[] = {{"Required evaporating temp. (dew)", out(O::rTdew)},
                      {"Calculated evaporating temp. (dew)", out(O::T0)},
                      {"Liquid condensing temperature (bubble)", out(O::rTCbub)}};
  for (const auto& t : temperatures) {
    SCOPED_TRACE(t.label);
    EXPECT_NEAR(Number(RowOf(us, t.label)[2]), t.celsius * 1.8 + 32, half);
    EXPECT_EQ(RowOf(us, t.label)[3], "°F");
  }
  const struct {
    const char* label;
    double kelvin;
  } differences[] = {{"Approach at the outlet", out(O::wTu) - out(O::T0)},
                     {"Mean temperature difference", out(O::DTML)},
                     {"Subcooling", out(O::rDTsubc)}};
  for (const auto& d : differences) {
    SCOPED_TRACE(d.label);
    EXPECT_NEAR(Number(RowOf(us, d.label)[2]), d.kelvin * 1.8, half);
    EXPECT_NEAR(Number(RowOf(si, d.label)[2]), d.kelvin, half);
  }
  EXPECT_EQ(RowOf(us, "Subcooling")[2], "5.4");
  EXPECT_EQ(RowOf(us, "Required capacity")[3], "tons");
  EXPECT_NEAR(Number(RowOf(us, "Required capacity")[2]), 300000 / 3516.853, 0.05);

  const Rows construction = sheettest::TableCells(host->vp.Model(), kSecondPageTable);
  EXPECT_EQ(RowOf(construction, "Ref. conn. OD in / out"),
            (std::vector<std::string>{"", "Ref. conn. OD in / out", "54 / 133", "mm"}));
  EXPECT_EQ(RowOf(construction, "Ref. conn. ODS in / out"),
            (std::vector<std::string>{"", "Ref. conn. ODS in / out", "53.98 / 130.2", "mm"}));
  EXPECT_EQ(RowOf(construction, "Shell diameter x length")[3], "in");
}

// ---- Connections and the two-circuit model ------------------------------------------------------

// The two-circuit model: its diameters per circuit, the count of the inlets of both circuits, and
// the two notes on which circuit is which. Any other designation (also one that differs in case
// only) has one pair of diameter rows and no circuit notes.
TEST_F(FloodedSheetTest, TheTwoCircuitModelPrintsItsConnectionsPerCircuit) {
  const auto second = [](com::Array<vb::Single>& in, com::Array<vb::Single>&) {
    in(I::RefIn2Diameter) = 0.04f;
    in(I::RefIn2Count) = 2;
    in(I::RefOutCount) = 3;
  };
  ModelResult r = RateAndHandOver("ZWT418", "2", second);
  ASSERT_EQ(r.EngineErr, 0) << r.MsgCodes;
  const Rows rows = BuildFlooded(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_EQ(sheettest::TableCells(host->vp.Model(), kMainTable).size(), rows.size());
  const Rows expected = {
      {"", "Secondary-fluid connections in - out", "DN100 - DN100", ""},
      {"", "Ref. conn. OD in / out Circ. 1", "54 / 133", "mm"},
      {"", "Ref. conn. ODS in / out Circ. 1", "53.98 / 130.2", "mm"},
      {"", "Ref. conn. OD in / out Circ. 2", "42 / 133", "mm"},
      {"", "Ref. conn. ODS in / out Circ. 2", "41.98 / 130.2", "mm"},
      {"", "Ref. connections in / out", "3 / 3", ""}};
  EXPECT_EQ(Rows(rows.end() - 6, rows.end()), expected);
  const auto paragraphs = sheettest::Paragraphs(host->vp.Model());
  const auto notes = std::find(paragraphs.begin(), paragraphs.end(), "NOTES");
  ASSERT_NE(notes, paragraphs.end());
  EXPECT_EQ(std::vector<std::string>(notes + 1, paragraphs.end()),
            (std::vector<std::string>{"Circ 1 refers to the circuit with 1 outlet connection.",
                                      "Circ 2 refers to the circuit with 2 outlet connections.", "",
                                      "Chilled water for the process cooling loop.", "Delivery 8 weeks from order."}));

  // One circuit, two inlets and three outlets; and the two-circuit name in other letters.
  const struct {
    const char *model, *count;
  } others[] = {{"FLD_410", "2 / 3"}, {"zwt418", "1 / 1"}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.model);
    ModelResult one = RateAndHandOver(o.model, "1", [&](com::Array<vb::Single>& in, com::Array<vb::Single>&) {
      if (std::string(o.model) == "FLD_410") {
        in(I::RefInCount) = 2;
        in(I::RefOutCount) = 3;
      }
    });
    const Rows plain = BuildFlooded(one);
    EXPECT_EQ(Rows(plain.end() - 3, plain.end()),
              (Rows{{"", "Ref. conn. OD in / out", "54 / 133", "mm"},
                    {"", "Ref. conn. ODS in / out", "53.98 / 130.2", "mm"},
                    {"", "Ref. connections in / out", o.count, ""}}));
    const auto p = sheettest::Paragraphs(host->vp.Model());
    const auto n = std::find(p.begin(), p.end(), "NOTES");
    ASSERT_NE(n, p.end());
    EXPECT_EQ(*(n + 1), "") << "no circuit notes";
  }
}

// ---- Failures -----------------------------------------------------------------------------------

// A rating that stopped before its results (the vapour through the separation plate's plane above
// its maximum, a blocking message) leaves every slot not available: the sheet is complete and
// quiet, the fluid and every value print "-", the freezing point has no row; the user's fluid keeps
// its name.
TEST_F(FloodedSheetTest, ABlockedRatingPrintsDashesAndTheSheetGoesOn) {
  Engineering(true);
  const ModelResult blocked = RateAndHandOver(
      "FLD_410", "1", [](com::Array<vb::Single>&, com::Array<vb::Single>& check) { check(C::MaxVelPlate) = 0.001f; });
  ASSERT_EQ(blocked.EngineErr, 500000) << blocked.MsgCodes;
  ASSERT_EQ(blocked.Out(O::BrineCode), kNA);
  ModelResult r = blocked;
  const Rows rows = BuildFlooded(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
  EXPECT_EQ(RowOf(rows, "Fluid"), (std::vector<std::string>{"", "Fluid", "-", ""}));
  for (const char* label : {"Required capacity", "Calculated evaporating temp. (dew)", "Approach at the outlet",
                            "Overall heat-transfer coefficient", "External surface", "Flow rate", "Mean density",
                            "Evaporating pressure", "Entrainment figure", "Tube passes"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(RowOf(rows, label)[2], "-");
  }
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[2], "- / -");
  const auto labels = LabelColumn(rows);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Freezing point"), 0);
  const Rows construction = sheettest::TableCells(host->vp.Model(), kSecondPageTable);
  EXPECT_EQ(RowOf(construction, "Number of tubes / Tube length")[2], "- / -");
  EXPECT_EQ(RowOf(construction, "Ref. connections in / out")[2], "- / -");
  EXPECT_EQ(host->vp.VpPageTotal(), 2);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);

  r = blocked;
  r.OtherFluid.InUse = -1;
  r.OtherFluid.Name = "Brine X";
  EXPECT_EQ(RowOf(BuildFlooded(r), "Fluid")[2], "Brine X");
}

// Any error but a type mismatch (here an output array too short for the inlet count of the second
// circuit) shows "ERROR" with the routine and ends the run: the document stays open and the page
// count keeps the last value written, which the second page wrote.
TEST_F(FloodedSheetTest, AnyOtherErrorEndsTheSheetUnended) {
  const ModelResult rated = RateAndHandOver();
  for (const bool engineering : {false, true}) {
    SCOPED_TRACE(engineering);
    Engineering(engineering);
    ModelResult r = rated;
    r.Out.ReDimPreserve(O::RefIn2Count - 1);
    ProgramGlobals.DocumentPageCount = 7;
    messages->Messages.clear();
    const Rows rows = BuildFlooded(r, 1, engineering ? kSecondPageTable : kMainTable);
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Title, "ERROR");
    EXPECT_EQ(messages->Messages[0].Prompt.rfind("9 - ", 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find("\r\nROUTINE: GenerateDoc_FloodedEv"), std::string::npos);
    EXPECT_TRUE(host->vp.IsOpen()) << "not ended, no drawing page";
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, engineering ? 1 : 7);
    EXPECT_EQ(rows.back()[1], "Ref. conn. ODS in / out") << "the count row is the one that failed";
    const auto p = sheettest::Paragraphs(host->vp.Model());
    EXPECT_EQ(std::find(p.begin(), p.end(), "NOTES"), p.end());
  }
}

// ---- The printout -------------------------------------------------------------------------------

// The sheet as PDF, read back as text: a single-circuit model on one page, and the two-circuit
// model with the engineering rows on two. The pages are rendered for a look (to the stems
// FLOODED_SHEET_PNG and FLOODED_ENGINEERING_SHEET_PNG name, numbered by page).
TEST_F(FloodedSheetTest, ThePdfShowsTheSheet) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  const struct {
    bool engineering;
    const char *model, *circuits, *variable;
    vb::Long pages;
    std::vector<std::string> connection;
  } cases[] = {{false, "FLD_410", "1", "FLOODED_SHEET_PNG", 1, {"Ref. conn. OD in / out", "54 / 133", "mm"}},
               {true, "ZWT418", "2", "FLOODED_ENGINEERING_SHEET_PNG", 2,
                {"Ref. conn. OD in / out Circ. 2", "42 / 133", "mm"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    Engineering(c.engineering);
    ModelResult r = RateAndHandOver(c.model, c.circuits, [&](com::Array<vb::Single>& in, com::Array<vb::Single>&) {
      if (c.engineering) {
        in(I::RefIn2Diameter) = 0.04f;
        in(I::RefIn2Count) = 2;
        in(I::RefOutCount) = 3;
      }
    });
    const Rows rows = BuildFlooded(r);
    ASSERT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_EQ(host->vp.VpPageTotal(), c.pages);
    const auto lines =
        sheettest::PdfTextLines(host->vp, (root / ("flooded_" + std::string(c.model))).string(), c.variable, true);
    using sheettest::OnOneLine;
    EXPECT_TRUE(OnOneLine(lines, {"FLOODED EVAPORATOR"}));
    EXPECT_TRUE(OnOneLine(lines, {"Customer", "Nordic Cold Storage AB"}));
    EXPECT_TRUE(OnOneLine(lines, {"Model / Configuration", RowOf(rows, "Model / Configuration")[2]}));
    EXPECT_TRUE(OnOneLine(lines, {"Calculated evaporating temp. (dew)",
                                  RowOf(rows, "Calculated evaporating temp. (dew)")[2], "°C"}));
    EXPECT_TRUE(OnOneLine(lines, {"Fluid", "Water 0.0 %"}));
    EXPECT_TRUE(OnOneLine(lines, c.connection));
    EXPECT_TRUE(OnOneLine(lines, {"Delivery 8 weeks from order."}));
    EXPECT_EQ(OnOneLine(lines, {"Circ 2 refers to the circuit with 2 outlet connections."}), c.engineering);
    EXPECT_EQ(OnOneLine(lines, {"TRELM V3.2 - European Products"}), c.engineering);
    EXPECT_EQ(OnOneLine(lines, {"Velocity below distribution plate"}), c.engineering);

    // The Word file has the layout's pages. The second page, which the sheet starts of its own, is
    // the first page of a section of its own: no continuation heading stands above its own title,
    // and its first line is its page header's (the company block the export puts the logo beside),
    // the same paragraph the first page begins with.
    print::RtfLines word(sheettest::WordText(host->vp, c.variable));
    EXPECT_EQ(word.PageCount(), c.pages);
    if (!c.engineering) continue;
    const int first = word.FirstLineOfPage(1);
    ASSERT_GE(first, 0);
    word.InsertAtEndOfLine(first, "<FIRST LINE>");
    const std::string& rtf = word.Text();
    const std::size_t at = rtf.find("<FIRST LINE>");
    const std::size_t section = rtf.rfind("\\sect\\sectd\\sbkpage", at);
    ASSERT_NE(section, std::string::npos);
    const std::string groups = rtf.substr(section, rtf.find("\n\\pard", section) - section);
    EXPECT_NE(groups.find("\\titlepg"), std::string::npos);
    EXPECT_EQ(groups.find("\\headerf"), std::string::npos);
    const std::size_t body = section + groups.size() + 1;
    EXPECT_LT(at, rtf.find("\\par\n", body)) << "the first line of the second page is in its first paragraph";
    const auto paragraphAt = [&](std::size_t from) { return rtf.substr(from, rtf.find("\\par\n", from) - from); };
    const std::size_t pageOne = rtf.find("\n\\pard", rtf.find("{\\footer")) + 1;
    std::string second = paragraphAt(body);
    second.erase(second.find("<FIRST LINE>"), std::string("<FIRST LINE>").size());
    EXPECT_EQ(second, paragraphAt(pageOne)) << "both pages begin with the page header";
  }
}

}  // namespace
