// The combined evaporator and heat-pump sheets: one shell rated on the evaporator form as an
// evaporator, then, after the form's switch, as a heat-pump condenser on the same water flow; the
// sheet of the form (code 9) and its calculated-capacity variant (code 3). The general data table,
// the performance table with both sections side by side (physics of both balances, which record and
// which block each cell reads, the cell settings), the warnings of both ratings, the sheets that go
// on past values not computed, the errors, and the PDF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EvaporatorSheetSupport.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine_Rows.h"

namespace {

using namespace trelm;
using sheettest::Rows;
namespace fs = std::filesystem;
namespace out = morvi::EvapRatingOut;
namespace q = UnitQuantity;

using Generator = sheettest::Generator;
constexpr Generator kFormSheet = &GenerateDoc_Evap_HPNEW;
constexpr Generator kCalcSheet = &GenerateDoc_Evap_HP;

// The tables of a combined sheet: customer (0), general data (1), performance (2), the performance
// table cut into its evaporator section and the heat-pump section with the closing rows.
struct Sheet {
  Rows General, Performance, Evaporator, HeatPump;
};

class EvapHPSheetsTest : public sheettest::EvapSheetTest {
 protected:
  Sheet BuildCombined(ModelResult& hp, ModelResult& evaporator, Generator generator = kFormSheet,
                      vb::Integer drawing = 0, const std::string& language = "steng.txt") {
    labels = Labels(language);
    DatasheetArgs a{host->vp, labels, drawing, hp, host->imaDraw, 0};
    a.DocResult2 = &evaporator;
    generator(a);
    Sheet s;
    s.General = sheettest::TableCells(host->vp.Model(), 1);
    s.Performance = sheettest::TableCells(host->vp.Model(), 2);
    bool heatPump = false;
    for (const auto& row : s.Performance) {
      heatPump = heatPump || row[0] == labels.Item("HeatPumpEvap");
      (heatPump ? s.HeatPump : s.Evaporator).push_back(row);
    }
    return s;
  }
  // The row of a section whose shell-side (column 1) or tube-side (column 4) label is the key's.
  std::vector<std::string> Row(const Rows& section, const std::string& key, int labelColumn = 0, int n = 0) {
    for (const auto& row : section)
      if (row[labelColumn] == CombinedSheetLabel(labels, key) && n-- == 0) return row;
    ADD_FAILURE() << "no row " << key;
    return std::vector<std::string>(6, "");
  }
  double Value(const Rows& section, const std::string& key, int column = 1, int n = 0) {
    return Number(Row(section, key, column == 1 ? 0 : 3, n)[column]);
  }
  // The section's secondary-fluid balance: flow (m3/h) x density x specific heat x the change of its
  // temperature from inlet to outlet (negative when it is cooled), kW.
  double Balance(const Rows& section) {
    return Value(section, "FluidFlow") / 3600 * Value(section, "MeanDensity") * Value(section, "MeanSpecificHeat") *
           (Value(section, "OutletTemp") - Value(section, "InletTemp"));
  }
  // Each section's shell-side label and tube-side label, row by row ("-" for a row of no label).
  static std::vector<std::string> Signature(const Rows& section) {
    std::vector<std::string> s;
    for (const auto& row : section) s.push_back(row[0] + "|" + row[3]);
    return s;
  }
  std::string L(const char* key) { return labels.Item(key); }
  // A label of the performance table.
  std::string N(const char* key) { return CombinedSheetLabel(labels, key); }

  std::pair<ModelResult, ModelResult> Rated() {
    auto both = RateEvaporatorThenHeatPump();
    EXPECT_FALSE(both.first.Model.empty());
    EXPECT_EQ(both.first.Model, both.second.Model);
    return both;
  }
};

// What the settings of the cells made of one row: "B" a bold cell, "-" a plain one, and the spans.
struct RowLook {
  std::string bold;
  std::vector<int> spans;
};
RowLook LookOf(const print::TableRow& row) {
  RowLook look;
  for (const auto& c : row.Cells) {
    look.bold += c.Bold ? "B" : "-";
    look.spans.push_back(c.Span);
  }
  return look;
}

TEST_F(EvapHPSheetsTest, OneShellRatedTwicePrintsBothSectionsSideBySide) {
  auto [evaporator, hp] = Rated();
  ASSERT_FALSE(hp.Model.empty());
  ASSERT_EQ(hp.AppCode, ProgramGlobals.ApplicationCodes.HeatPump);
  const ModelResult heatPumpAsRated = hp;
  const Sheet s = BuildCombined(hp, evaporator);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
  const std::vector<std::string> paragraphs = sheettest::Paragraphs(host->vp.Model());
  ASSERT_GT(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[3], "EVAPORATOR AND HEAT-PUMP CONDENSER");

  // The general data of the heat-pump record, with the PED row of the CE products.
  std::vector<std::string> general;
  for (const auto& row : s.General) general.push_back(row[1]);
  const bool freezing = heatPumpAsRated.Out(out::UserFluidFreezing) > -300;
  std::vector<std::string> expected = {L("Series"), L("Model"), L("NCircuit"), L("TubeMaterial"), L("PedCategory"),
                                       L("ShellSideFluid")};
  if (freezing) expected.push_back(L("FreezingPoint"));
  for (const char* key : {"TubeSideFluid", "Surface", "Dimensions"}) expected.push_back(L(key));
  EXPECT_EQ(general, expected);
  ModelResult d = heatPumpAsRated;
  EXPECT_EQ(s.General[1][2], BuildDesignation_Evap(d.Series, d.Model, d.Refrigerant, d.Brine, d.DesigOption1, d.Version,
                                                   d.DesigOption2, d.DesigOption4, d.CFG, d.Out(out::NPRef)));
  EXPECT_EQ(hp.DesigOption2, d.DesigOption2) << "the designation writes back into the printed record";
  EXPECT_EQ(s.General[5][2], "Water");
  EXPECT_EQ(s.General.back()[3], "mm");

  // Both sections in their order; the evaporator found a dew temperature for its duty.
  ASSERT_GT(evaporator.Out(out::rTdewMatch), -300);
  const auto sig = [&](const char* left, const char* right) {
    return std::string(*left ? N(left) : "") + "|" + (*right ? N(right) : "");
  };
  EXPECT_EQ(Signature(s.Evaporator),
            (std::vector<std::string>{sig("Evaporator", ""), sig("Capacity_Req", ""), sig("Margin", "Temperature_Req"),
                                      sig("Configuration", ""), sig("ShellSide", "TubeSide"),
                                      sig("InletTemp", "BubCondT"), sig("OutletTemp", "DTsubc"),
                                      sig("FluidFlow", "DewEvapT"), sig("FluidDP", "DewEvapP"),
                                      sig("MeanDensity", "DTsuph"), sig("MeanSpecificHeat", "VaporVelocity"),
                                      sig("MeanConductivity", "FluidFlow"), sig("MeanViscosity", "FluidDP"),
                                      sig("Fouling", "DewEvapTNew"), sig("", "")}));
  const std::string dewFound = hp.Out(out::rTdewMatch) > -300 ? "DewCondTNew" : "";
  EXPECT_EQ(Signature(s.HeatPump),
            (std::vector<std::string>{sig("HeatPumpEvap", ""), sig("Capacity_Req", ""), sig("Margin", "Temperature_Req"),
                                      sig("Configuration", ""), sig("ShellSide", "TubeSide"),
                                      sig("InletTemp", "InVapT"), sig("OutletTemp", "DewCondT"),
                                      sig("FluidFlow", "DewCondP"), sig("FluidDP", ""),
                                      sig("MeanDensity", "VaporVelocity"), sig("MeanSpecificHeat", "FluidFlow"),
                                      sig("MeanConductivity", "FluidDP"), sig("MeanViscosity", ""),
                                      sig("Fouling", dewFound.c_str()), sig("", ""), sig("BrineMaxFlowRate", ""),
                                      sig("", ""), sig("BrineVolume", "RefVolume"), sig("BrineConn", ""),
                                      sig("RefConn", "")}));
  // The texts of the rows that hold empty cells, as the row builder joins them.
  const auto joined = [](const std::vector<std::string>& cells) { return JoinTableRow(cells); };
  EXPECT_EQ(joined(s.Evaporator[4]), L("ShellSide") + "|||" + L("TubeSide") + "||");
  // The dew temperature found for the evaporator's duty stands beside its fouling, as the heat
  // pump's does: no row of its own with an empty shell side.
  EXPECT_EQ(joined(s.Evaporator[13]), N("Fouling") + "|" + s.Evaporator[13][1] + "|" + s.Evaporator[13][2] + "|" +
                                          N("DewEvapTNew") + "|" + s.Evaporator[13][4] + "|°C");
  EXPECT_EQ(joined(s.Evaporator[14]), "|||||");
  // No dew temperature found (the engine leaves -300 or less there): the fouling row ends with its
  // unit, in either section; -299.9 is a temperature found.
  for (const vb::Single found : {-300.0f, kNotAvailable, -299.9f}) {
    SCOPED_TRACE(found);
    ModelResult e2 = evaporator, h2 = heatPumpAsRated;
    e2.Out(out::rTdewMatch) = found;
    h2.Out(out::rTdewMatch) = found;
    const Sheet t = BuildCombined(h2, e2);
    EXPECT_EQ(Row(t.Evaporator, "Fouling")[3], found > -300 ? N("DewEvapTNew") : "");
    EXPECT_EQ(Row(t.HeatPump, "Fouling")[3], found > -300 ? N("DewCondTNew") : "");
    EXPECT_EQ(t.Evaporator.size(), s.Evaporator.size());
  }
  EXPECT_EQ(joined(s.HeatPump[14]), "|||||");
  // The blank row after the maximum flow (the text " ") holds no cell text; the maximum flow's label
  // stands in the label column as every other label, its value and unit beside it.
  EXPECT_EQ(s.HeatPump[16], std::vector<std::string>(6, ""));
  EXPECT_EQ(s.HeatPump[15][0], N("BrineMaxFlowRate"));
  EXPECT_EQ(s.HeatPump[15][2], UnitCell(q::VolumeFlowRate));

  // Physics. The evaporator cools the water from 12 to 7 degC, the heat pump heats it from 30 to
  // 35 degC; each section's balance gives its required capacity within 1 %, and that is the duty
  // of its rating: the 120 kW asked of the evaporator, and what the heat pump's water flow takes.
  EXPECT_EQ(Row(s.Evaporator, "Temperature_Req", 3)[4], "12.0 / 7.0");
  EXPECT_EQ(Row(s.HeatPump, "Temperature_Req", 3)[4], "30.0 / 35.0");
  EXPECT_GT(Value(s.Evaporator, "InletTemp"), Value(s.Evaporator, "OutletTemp")) << "the evaporator cools";
  EXPECT_LT(Value(s.HeatPump, "InletTemp"), Value(s.HeatPump, "OutletTemp")) << "the heat pump heats";
  const double evapDuty = Value(s.Evaporator, "Capacity_Req"), hpDuty = Value(s.HeatPump, "Capacity_Req");
  EXPECT_NEAR(evapDuty, 120.0, 0.05);
  EXPECT_NEAR(-Balance(s.Evaporator), evapDuty, 0.01 * evapDuty);
  EXPECT_NEAR(Balance(s.HeatPump), hpDuty, 0.01 * hpDuty);
  EXPECT_EQ(Row(s.HeatPump, "Capacity_Req")[1], ValueCell(form->BrineValues(0), q::Capacity));
  // The evaporating dew point lies below the water, the condensing one above it; the vapour enters
  // at the condensing dew point plus its superheat.
  EXPECT_LT(Value(s.Evaporator, "DewEvapT", 4), Value(s.Evaporator, "OutletTemp"));
  EXPECT_GT(Value(s.HeatPump, "DewCondT", 4), Value(s.HeatPump, "OutletTemp"));
  EXPECT_EQ(Value(s.HeatPump, "DewCondT", 4), 45.0);
  EXPECT_EQ(Row(s.HeatPump, "InVapT", 3)[4],
            ValueCell(hp.Out(out::rTdew) + hp.Out(out::rDTsuph), q::Temperature));
  EXPECT_EQ(Value(s.HeatPump, "InVapT", 4), 70.0);
  // The refrigerant connections of the evaporator record, the water's of the heat pump's, each pair
  // "in - out" as its label reads and as every sheet prints it.
  const size_t last = s.HeatPump.size() - 1;
  EXPECT_EQ(s.HeatPump[last - 1][1], hp.Conn.BrineIn.Text + " - " + hp.Conn.BrineOut.Text);
  EXPECT_EQ(s.HeatPump[last][1], evaporator.Conn.RefIn.Text + " - " + evaporator.Conn.RefOut.Text);

  // The cell settings after the rows: spans of 3 on the section titles, the connection texts over
  // the rest of their rows, bold ranges on the heads of both sections, the configuration row back
  // to plain.
  const print::Table& table = host->vp.Model().Tables[2];
  const std::size_t hp0 = s.Evaporator.size();
  struct Look {
    std::size_t row;
    std::string bold;
    std::vector<int> spans;
  };
  const std::vector<Look> looks = {
      {0, "BBBBBB", {3, 1, 1, 1, 1, 1}},       {1, "BBB---", {1, 1, 1, 1, 1, 1}},
      {2, "BBB---", {1, 1, 1, 1, 1, 1}},       {3, "------", {1, 1, 1, 1, 1, 1}},
      {4, "BBBBBB", {1, 1, 1, 1, 1, 1}},       {5, "------", {1, 1, 1, 1, 1, 1}},
      {hp0, "BBBBBB", {3, 1, 1, 1, 1, 1}},     {hp0 + 1, "BBB---", {1, 1, 1, 1, 1, 1}},
      {hp0 + 2, "BBB---", {1, 1, 1, 1, 1, 1}}, {hp0 + 3, "------", {1, 1, 1, 1, 1, 1}},
      {hp0 + 4, "BBBBBB", {1, 1, 1, 1, 1, 1}}, {hp0 + 5, "------", {1, 1, 1, 1, 1, 1}},
      {table.Rows.size() - 2, "------", {1, 5, 1, 1, 1, 1}}, {table.Rows.size() - 1, "------", {1, 5, 1, 1, 1, 1}},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE("row " + std::to_string(l.row + 1));
    ASSERT_LT(l.row, table.Rows.size());
    const RowLook look = LookOf(table.Rows[l.row]);
    EXPECT_EQ(look.bold, l.bold);
    EXPECT_EQ(look.spans, l.spans);
  }
}

// One evaporator rating printed on the evaporator sheet and in the combined sheet's evaporator
// section: the same secondary-fluid values (those of the rating at the dew temperature found for
// the duty, whose outlet temperature both sheets print), flows, pressure drops and the same
// connections, on the form's sheets and on the calculated-capacity ones.
TEST_F(EvapHPSheetsTest, TheEvaporatorSheetAndTheCombinedSheetPrintTheRatingsOwnValues) {
  auto [evaporator, hp] = Rated();
  ASSERT_FALSE(hp.Model.empty());
  // Block A and block B apart, as they are whenever the dew temperature found differs from the
  // one entered.
  ASSERT_NE(evaporator.Out(out::UserFluidViscosity), evaporator.Out(out::UserFluidViscosity2));
  struct Case {
    const char* what;
    Generator combined, alone;
  };
  const Case cases[] = {{"evaporator form", kFormSheet, &GenerateDoc_EvapNEW},
                        {"calculated capacity", kCalcSheet, &GenerateDoc_Evap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelResult e = evaporator, h = hp;
    const Sheet combined = BuildCombined(h, e, c.combined);
    ModelResult single = evaporator;
    const Rows sheet = BuildSheet(single, 0, c.alone, 1, true);
    // key on the evaporator sheet, key in the combined section (its shell-side or tube-side label)
    struct Same {
      const char* key;
      int n;             // the n-th row of that label on the evaporator sheet
      int labelColumn;   // in the combined section
    };
    const Same same[] = {{"MeanDensity", 0, 0},      {"MeanSpecificHeat", 0, 0}, {"MeanConductivity", 0, 0},
                         {"MeanViscosity", 0, 0},    {"FluidFlow", 0, 0},        {"FluidDP", 0, 0},
                         {"Fouling", 0, 0},          {"DewEvapT", 0, 3},         {"DTsuph", 0, 3},
                         {"VaporVelocity", 0, 3},    {"FluidFlow", 1, 3},        {"FluidDP", 1, 3}};
    for (const Same& k : same) {
      SCOPED_TRACE(k.key);
      const std::vector<std::string> one = RowOf(sheet, L(k.key), k.n);
      const std::vector<std::string> both = Row(combined.Evaporator, k.key, k.labelColumn);
      EXPECT_EQ(both[k.labelColumn + 1], one[2]);
      EXPECT_EQ(both[k.labelColumn + 2], one[3]);
    }
    EXPECT_EQ(RowOf(sheet, L("BrineConn"))[2], Row(combined.HeatPump, "BrineConn")[1]) << "the shell's water nozzles";
    EXPECT_EQ(RowOf(sheet, L("RefConn"))[2], Row(combined.HeatPump, "RefConn")[1]);
  }
  // The inlet quality of the form's sheet is the one of the rating its list shows (block B).
  ModelResult single = evaporator;
  const Rows sheet = BuildSheet(single, 0, &GenerateDoc_EvapNEW, 1, true);
  EXPECT_EQ(RowOf(sheet, L("InVapX"))[2], ValueCell(evaporator.Out(out::rXiMatch), q::VapourQuality));
}

TEST_F(EvapHPSheetsTest, GeneralDataRowsFollowTheApprovalAndFreezingRules) {
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  struct Case {
    const char* name;
    bool printPED;
    vb::Integer productsVersion;
    std::string asme;
    vb::Single freezing;  // the engine's freezing point of the water
    std::vector<std::string> approvalAndFreezing;  // the keys between TubeMaterial and TubeSideFluid
    std::string modelTail;                         // what the model text ends with
  };
  const std::vector<Case> cases = {
      {"CE with PED, freezing point", true, kProductsVersionCE, "FX_ASME", 0, {"PedCategory", "ShellSideFluid", "FreezingPoint"}, ""},
      {"no approval asked, no freezing point", false, kProductsVersionCE, "NA", -300, {"ShellSideFluid"}, ""},
      {"ASME, not approved", true, kProductsVersionASME, "NA", -299.9f, {"AsmeApproval", "ShellSideFluid", "FreezingPoint"}, ""},
      {"ASME, approved: no approval row", true, kProductsVersionASME, "FX3_7", kNotAvailable, {"ShellSideFluid"},
       " (" + BuildModelDesignation(rated.Series, "FX3_7", rated.DesigOption4) + ") / " + rated.CFG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramGlobals.PrintPED = c.printPED;
    ProgramGlobals.ProductsVersion = c.productsVersion;
    ModelResult hp = rated;
    hp.ASME = c.asme;
    hp.Out(out::UserFluidFreezing) = c.freezing;
    ModelResult e = evaporator;
    const Sheet s = BuildCombined(hp, e);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    std::vector<std::string> keys = {L("Series"), L("Model"), L("NCircuit"), L("TubeMaterial")};
    for (const std::string& k : c.approvalAndFreezing) keys.push_back(labels.Item(k));
    for (const char* k : {"TubeSideFluid", "Surface", "Dimensions"}) keys.push_back(L(k));
    std::vector<std::string> printed;
    for (const auto& row : s.General) printed.push_back(row[1]);
    EXPECT_EQ(printed, keys);
    EXPECT_GE(printed.size(), 8u);
    EXPECT_LE(printed.size(), 10u);
    const std::string model = s.General[1][2];
    EXPECT_EQ(model.substr(model.size() - std::min(model.size(), c.modelTail.size())), c.modelTail) << model;
    if (c.productsVersion == kProductsVersionASME && c.asme == "NA") { EXPECT_EQ(s.General[4][2], L("AsmeNA")); }
    // Key rows are bold: model, tube material, approval, the two fluids.
    const print::Table& t = host->vp.Model().Tables[1];
    EXPECT_TRUE(t.Rows[1].Cells[2].Bold);
    EXPECT_FALSE(t.Rows[2].Cells[2].Bold);
  }
  ProgramGlobals.ProductsVersion = kProductsVersionCE;
}

// A record whose every slot holds its own number: each cell shows the slot, the record and the
// block it reads. The code-3 sheet of the same two records differs from the code-9 sheet where its
// rating at the entered dew temperature does, and only there.
TEST_F(EvapHPSheetsTest, EveryCellReadsItsSlotOfItsRecordAndCodeThreeOnlyItsOwnBlock) {
  auto [evaporator, hp] = Rated();
  ASSERT_FALSE(hp.Model.empty());
  const auto distinct = [](ModelResult r, vb::Single offset, const std::string& tag) {
    for (vb::Long i = r.Out.LBound(); i <= r.Out.UBound(); ++i) r.Out(i) = static_cast<vb::Single>(1000 * i) + offset;
    r.OtherFluid.InUse = 0;
    r.MarginText = "+" + tag;
    r.CFG = "CFG-" + tag;
    r.VolumeB = 250;
    r.VolumeR = 12500;
    r.Conn.BrineIn.Text = "BI-" + tag;
    r.Conn.BrineOut.Text = "BO-" + tag;
    r.Conn.RefIn.Text = "RI-" + tag;
    r.Conn.RefOut.Text = "RO-" + tag;
    return r;
  };
  const ModelResult e0 = distinct(evaporator, 250, "E"), h0 = distinct(hp, 750, "H");
  const auto required = [](const ModelResult& r) {
    const vb::Single margin = r.Out(out::Res63) / 100 + 1;
    return ValueCell(r.Out(out::QCalc) / margin, q::Capacity);
  };
  struct Cell {
    bool heatPump;
    const char* key;
    int labelColumn, column;
    int slot9, slot3;  // -1: not on that sheet
    vb::Integer quantity;
  };
  const std::vector<Cell> cells = {
      {false, "InletTemp", 0, 1, out::wTi, out::wTi, q::Temperature},
      {false, "BubCondT", 3, 4, out::rTCbub, out::rTCbub, q::Temperature},
      {false, "OutletTemp", 0, 1, out::wTuCalcMatch, out::wTuCalc, q::Temperature},
      {false, "DTsubc", 3, 4, out::rDTsubc, out::rDTsubc, q::TemperatureDifference},
      {false, "DewEvapT", 3, 4, out::rTdew, out::rTdew, q::Temperature},
      {false, "FluidDP", 0, 1, out::wDPMatch, out::wDP, q::PressureDrop},
      {false, "DewEvapP", 3, 4, out::Pdew, out::Pdew, q::Pressure},
      {false, "MeanDensity", 0, 1, out::UserFluidDensity2, out::UserFluidDensity, q::Density},
      {false, "DTsuph", 3, 4, out::rDTsuph, out::rDTsuph, q::TemperatureDifference},
      {false, "MeanSpecificHeat", 0, 1, out::UserFluidCp2, out::UserFluidCp, q::SpecificHeat},
      {false, "VaporVelocity", 3, 4, out::rVelMatch, out::rVel, q::Velocity},
      {false, "MeanConductivity", 0, 1, out::UserFluidConductivity2, out::UserFluidConductivity, q::ThermalConductivity},
      {false, "FluidFlow", 3, 4, out::rMFRMatch, out::rMFR, q::MassFlowRate},
      {false, "MeanViscosity", 0, 1, out::UserFluidViscosity2, out::UserFluidViscosity, q::DynamicViscosity},
      {false, "FluidDP", 3, 4, out::rDPMatch, out::rDP, q::PressureDrop},
      {false, "Fouling", 0, 1, out::FoulingExt, out::FoulingExt, q::FoulingFactor},
      {false, "DewEvapTNew", 3, 4, out::rTdewMatch, out::rTdewMatch, q::Temperature},
      {true, "InletTemp", 0, 1, out::wTi, out::wTi, q::Temperature},
      {true, "OutletTemp", 0, 1, out::wTuCalcMatch, out::wTuCalc, q::Temperature},
      {true, "DewCondT", 3, 4, out::rTdew, out::rTdew, q::Temperature},
      {true, "DewCondP", 3, 4, out::Pdew, out::Pdew, q::Pressure},
      {true, "FluidDP", 0, 1, out::wDPMatch, out::wDP, q::PressureDrop},
      {true, "EndCondT", 3, 4, -1, out::rTstart, q::Temperature},
      {true, "MeanDensity", 0, 1, out::UserFluidDensity2, out::UserFluidDensity, q::Density},
      {true, "VaporVelocity", 3, 4, out::rVelMatch, out::rVel, q::Velocity},
      {true, "MeanSpecificHeat", 0, 1, out::UserFluidCp2, out::UserFluidCp, q::SpecificHeat},
      {true, "FluidFlow", 3, 4, out::rMFRMatch, out::rMFR, q::MassFlowRate},
      {true, "MeanConductivity", 0, 1, out::UserFluidConductivity2, out::UserFluidConductivity, q::ThermalConductivity},
      {true, "FluidDP", 3, 4, out::rDPMatch, out::rDP, q::PressureDrop},
      {true, "MeanViscosity", 0, 1, out::UserFluidViscosity2, out::UserFluidViscosity, q::DynamicViscosity},
      {true, "Fouling", 0, 1, out::FoulingExt, out::FoulingExt, q::FoulingFactor},
      {true, "DewCondTNew", 3, 4, out::rTdewMatch, out::rTdewMatch, q::Temperature},
      {true, "BrineMaxFlowRate", 0, 1, out::BrineMaxFlowRate, -1, q::VolumeFlowRate},
  };
  for (const Generator generator : {kFormSheet, kCalcSheet}) {
    const bool calculated = generator == kCalcSheet;
    SCOPED_TRACE(calculated ? "code 3" : "code 9");
    ModelResult e = e0, h = h0;
    const Sheet s = BuildCombined(h, e, generator);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    for (const Cell& c : cells) {
      SCOPED_TRACE(std::string(c.heatPump ? "heat pump " : "evaporator ") + c.key);
      const Rows& section = c.heatPump ? s.HeatPump : s.Evaporator;
      const ModelResult& r = c.heatPump ? h0 : e0;
      const int slot = calculated ? c.slot3 : c.slot9;
      bool present = false;
      for (const auto& row : section) present = present || row[c.labelColumn] == N(c.key);
      EXPECT_EQ(present, slot >= 0);
      if (slot < 0) continue;
      const std::string format = c.quantity == q::VolumeFlowRate ? "0.0" : ProgramGlobals.UnitTable(0, c.quantity).DisplayFormat;
      EXPECT_EQ(Row(section, c.key, c.labelColumn)[c.column], ValueCell(r.Out(slot), c.quantity, format));
    }
    for (const bool heatPumpSection : {false, true}) {
      const Rows& section = heatPumpSection ? s.HeatPump : s.Evaporator;
      const ModelResult& r = heatPumpSection ? h0 : e0;
      // The secondary-fluid flow as the evaporator sheet prints it (the unit table's format of the
      // volume flow); the temperatures asked for are those of the duty's dew temperature on both sheets.
      EXPECT_EQ(Row(section, "FluidFlow")[1], ValueCell(r.Out(out::wMV), q::VolumeFlowRate));
      EXPECT_EQ(Row(section, "Temperature_Req", 3)[4], ValueCell(r.Out(out::wTi), q::Temperature, "0.0") + " / " +
                                                           ValueCell(r.Out(out::wTuCalcMatch), q::Temperature, "0.0"));
      EXPECT_EQ(Row(section, "Margin")[1], r.MarginText);
      EXPECT_EQ(Row(section, "Margin")[2], "%");
      EXPECT_EQ(Row(section, "Configuration")[1], r.CFG);
      // Code 9: the required capacity alone; code 3: the capacity reached beside it.
      const auto capacity = section[1];
      if (calculated) {
        EXPECT_EQ(capacity, (std::vector<std::string>{L("Capacity_Cal"), ValueCell(r.Out(out::QCalc), q::Capacity),
                                                      "kW", L("Capacity_Req"), required(r), "kW"}));
      } else {
        EXPECT_EQ(capacity, (std::vector<std::string>{L("Capacity_Req"), required(r), "kW", "", "", ""}));
      }
    }
    EXPECT_EQ(Row(s.HeatPump, "InVapT", 3)[4], ValueCell(h0.Out(out::rTdew) + h0.Out(out::rDTsuph), q::Temperature));
    // The closing rows: volumes of the heat-pump record (held in dm3), both connection pairs.
    EXPECT_EQ(Row(s.HeatPump, "BrineVolume")[1], ValueCell(0.25f, q::BrineVolume));
    EXPECT_EQ(Row(s.HeatPump, "RefVolume", 3)[4], ValueCell(12.5f, q::RefrigerantVolume));
    EXPECT_EQ(s.HeatPump[s.HeatPump.size() - 2], (std::vector<std::string>{N("BrineConn"), "BI-H - BO-H", "", "", "", ""}));
    EXPECT_EQ(s.HeatPump.back(), (std::vector<std::string>{N("RefConn"), "RI-E - RO-E", "", "", "", ""}));
    // Code 3 has neither the maximum flow nor the blank row after it.
    EXPECT_EQ(s.HeatPump.size(), calculated ? 18u : 20u);
    EXPECT_EQ(s.Evaporator.size(), 15u);
    // The general data of the heat-pump record; the model text of code 3 carries the passes.
    EXPECT_EQ(s.General[5][2], GetFluidDisplayName(1750, 2750, h0.OtherFluid, labels));
    EXPECT_EQ(s.General[6][2], ValueCell(h0.Out(out::UserFluidFreezing), q::Temperature));
    EXPECT_EQ(s.General[8][2], ValueCell(ScaledRatio(h0.Out(out::Result7), h0.Out(out::SextM), h0.Out(out::SintM)), q::Area));
    if (calculated) {
      EXPECT_EQ(s.General[1][2], BuildModelDesignation(h0.Series, h0.Model, h0.DesigOption4) + " / CFG-H / 149750 P REF");
    } else {
      EXPECT_EQ(s.General[1][2].find("P REF"), std::string::npos) << s.General[1][2];
    }
  }
}

TEST_F(EvapHPSheetsTest, WarningsOfTheEvaporatorThenOfTheHeatPump) {
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  const std::string codes = "W0017_5E-05_4.3E-05_22/W0508_-1E+35_-1E+35_18/W0510_-1E+35_-1E+35_18/"
                            "W0572_2.1_2.5_1/W0045_-1E+35_-1E+35_18/W0536_-1E+35_-1E+35_18/"
                            "W0560_-2.98_-5.75_1/W0562_130210_128050_41/W0587_13.31_13.29_1";
  struct Rating {
    vb::Integer errLevel;
    vb::Long engineErr;
    std::vector<std::string> messages;
  };
  struct Case {
    const char* name;
    Rating e, h;
    std::vector<std::string> form;        // the message paragraphs of code 9 (as their beginning)
    std::vector<std::string> calculated;  // of code 3
  };
  const Rating quiet = {ErrLevel::Clean, 0, {""}};
  const std::vector<Case> cases = {
      {"both warned: [E] lines first", {ErrLevel::Warning, 0, {"[W0508] dew", "[W0017] fouling"}},
       {ErrLevel::Warning, 0, {"[W0510] a [W0508] b"}},
       {"[E] [W0508]", "[E] [W0017]", "[HP] [W0508]", "[HP] [W0510]"},
       {"[E] [W0508]", "[E] [W0017]", "[HP] [W0508]", "[HP] [W0510]"}},
      {"codes beyond the list: no line", {ErrLevel::Warning, 0, {"[W0572] wall"}}, quiet, {}, {}},
      // The searches' warnings that the results count: the evaporator's duty met twice or its search
      // ended where the liquid stops flashing, the heat pump's balance on a jump of its duty.
      {"the searches' warnings", {ErrLevel::Warning, 0, {"[W0560] met twice", "[W0587] liquid"}},
       {ErrLevel::Warning, 0, {"[W0562] jump"}},
       {"[E] [W0560]", "[E] [W0587]", "[HP] [W0562]"},
       {"[E] [W0560]", "[E] [W0587]", "[HP] [W0562]"}},
      {"only the heat pump warned", quiet, {ErrLevel::Warning, 0, {"[W0536] x"}}, {"[HP] [W0536]"}, {"[HP] [W0536]"}},
      {"the version notice also from a later message", quiet,
       {ErrLevel::Warning, 0, {"[W0572] wall", "[W0045] version HP", "[W0508] dew"}},
       {"[W0045]", "[HP] [W0508]"}, {"[HP] [W0508]"}},
      {"a stopped rating prints its texts", {ErrLevel::Blocked, 500000, {"[W0536] not settled", "second"}}, quiet,
       {"[E] [W0536] not settled", "[E] second"}, {"[E] [W0536] not settled", "[E] second"}},
      {"an error without engine error: nothing", quiet, {ErrLevel::Fatal, 0, {"[W0536] x"}}, {}, {}},
  };
  const auto apply = [&](ModelResult r, const Rating& rating) {
    r.ErrLevel = rating.errLevel;
    r.EngineErr = rating.engineErr;
    r.MsgCodes = codes;
    r.Messages = com::Array<std::string>(0, static_cast<vb::Long>(rating.messages.size()) - 1);
    for (std::size_t i = 0; i < rating.messages.size(); ++i) r.Messages(static_cast<vb::Long>(i)) = rating.messages[i];
    return r;
  };
  for (const Case& c : cases) {
    for (const Generator generator : {kFormSheet, kCalcSheet}) {
      const bool form = generator == kFormSheet;
      SCOPED_TRACE(std::string(c.name) + (form ? ", code 9" : ", code 3"));
      ModelResult e = apply(evaporator, c.e), h = apply(rated, c.h);
      BuildCombined(h, e, generator);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      EXPECT_FALSE(host->vp.IsOpen());
      // After the one-table sheets' paragraphs, the empty one after the general data table.
      std::vector<std::string> written = sheettest::MessageParagraphs(host->vp.Model());
      ASSERT_FALSE(written.empty());
      EXPECT_EQ(written.front(), "");
      written.erase(written.begin());
      const std::vector<std::string>& expected = form ? c.form : c.calculated;
      ASSERT_EQ(written.size(), expected.size()) << ::testing::PrintToString(written);
      for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].substr(0, expected[i].size()), expected[i]) << written[i];
        const auto bracket = expected[i].find("[W");
        if (c.e.engineErr == 0 && bracket != std::string::npos) {
          const std::string code = expected[i].substr(bracket + 1, 5);
          EXPECT_NE(written[i].find(labels.Item(code).substr(0, 15)), std::string::npos) << "translated: " << written[i];
        }
      }
    }
  }
}

// Values the engine did not give, a refrigerant-connection label of another shape: the sheet goes
// on to its end with a "-" where a value cannot be printed. An error that is not a type mismatch
// ends the sheet with the ERROR box.
TEST_F(EvapHPSheetsTest, ValuesNotComputedPrintADashAndTheSheetGoesOn) {
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  struct Case {
    const char* name;
    int slot;
    vb::Single value;
    bool heatPump;
    std::string key;
    int labelColumn, column;
    std::string cell;
  };
  const std::vector<Case> cases = {
      {"evaporator margin -100", out::Res63, -100, false, "Capacity_Req", 0, 1, "-"},
      {"heat-pump margin -100", out::Res63, -100, true, "Capacity_Req", 0, 1, "-"},
      {"capacity and margin not given: no 100 W", out::Res63, kNotAvailable, true, "Capacity_Req", 0, 1, "-"},
      {"evaporator outlet not given", out::wTuCalcMatch, kNotAvailable, false, "Temperature_Req", 3, 4, "12.0 / -"},
      {"superheat not given", out::rDTsuph, kNotAvailable, true, "InVapT", 3, 4, "-"},
      {"mean density not given", out::UserFluidDensity2, kNotAvailable, true, "MeanDensity", 0, 1, "-"},
      {"maximum flow not given", out::BrineMaxFlowRate, kNotAvailable, true, "BrineMaxFlowRate", 0, 1, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelResult e = evaporator, h = rated;
    (c.heatPump ? h : e).Out(c.slot) = c.value;
    if (c.value == kNotAvailable && c.slot == out::Res63) h.Out(out::QCalc) = kNotAvailable;
    const Sheet s = BuildCombined(h, e);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
    EXPECT_EQ(s.HeatPump.size(), 20u);
    EXPECT_EQ(Row(c.heatPump ? s.HeatPump : s.Evaporator, c.key, c.labelColumn)[c.column], c.cell);
  }
  {
    SCOPED_TRACE("no inside surface per metre");
    ModelResult e = evaporator, h = rated;
    h.Out(out::SintM) = 0;
    const Sheet s = BuildCombined(h, e, kCalcSheet);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    EXPECT_EQ(s.General[s.General.size() - 2][2], "-");
    EXPECT_EQ(s.HeatPump.size(), 18u);
  }
  // The refrigerant-connection label stands whole in the label column, as on the evaporator sheet
  // (a language file without its compact form).
  for (const auto& [label, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Refrigerant connections in - out", "Refrigerant connections in - out"},
           {"(in - out)", "(in - out)"},
           {"", ""}}) {
    SCOPED_TRACE("RefConn \"" + label + "\"");
    ModelResult e = evaporator, h = rated;
    labels.RemoveAll();
    const LabelDictionary shipped = Labels();
    for (const auto& [key, text] : shipped.Items())
      if (key != "RefConn" && key != "RefConn_Short") labels.Add(key, text);
    labels.Add("RefConn", label);
    DatasheetArgs a{host->vp, labels, 0, h, host->imaDraw, 0};
    a.DocResult2 = &e;
    GenerateDoc_Evap_HPNEW(a);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
    const Rows perf = sheettest::TableCells(host->vp.Model(), 2);
    ASSERT_FALSE(perf.empty());
    EXPECT_EQ(perf.back()[0], shown);
    const std::vector<std::string> paragraphs = sheettest::Paragraphs(host->vp.Model());
    EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "NOTES"), paragraphs.end());
  }
  // No evaporator record: an error that is not a type mismatch ends the sheet after the general
  // table, the document left open and the page count as it was.
  for (const Generator generator : {kFormSheet, kCalcSheet}) {
    ModelResult h = rated;
    labels = Labels();
    ProgramGlobals.DocumentPageCount = -7;
    messages->Messages.clear();
    DatasheetArgs a{host->vp, labels, 0, h, host->imaDraw, 0};
    generator(a);
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Title, "ERROR");
    EXPECT_NE(messages->Messages[0].Prompt.find("5 - "), std::string::npos) << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find("GenerateDoc_Evap_HP"), std::string::npos);
    EXPECT_TRUE(host->vp.IsOpen());
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, -7);
    EXPECT_EQ(sheettest::TableCells(host->vp.Model(), 2).size(), 0u) << "the performance table has no row";
  }
  messages->Messages.clear();
}

// The label files of the printout languages the program ships (language/stprnlan.txt: name, file).
std::vector<std::string> ShippedLanguageFiles() {
  std::ifstream in(ProgramGlobals.AppPath + "language/stprnlan.txt");
  std::vector<std::string> files;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> items = SplitText(line, ",");
    if (items.size() == 2 && items[1].size() > 2) files.push_back(items[1].substr(1, items[1].find('"', 1) - 1));
  }
  return files;
}

// Both sheets as the customer gets them, in every printout language and unit system, with a
// rating's warning and the print dialog's notes: every row of the general data table and of the
// performance table stands on one line (a label that wrapped made its row two lines high, out of
// line with the row beside it in the other side's columns), and the sheet on one page, the drawing
// on a second.
TEST_F(EvapHPSheetsTest, EveryRowStaysOnOneLineAndTheSheetOnOnePage) {
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  ModelResult warnedEvap = evaporator;
  warnedEvap.ErrLevel = ErrLevel::Warning;
  warnedEvap.MsgCodes = "W0508_-1E+35_-1E+35_18";
  warnedEvap.Messages = com::Array<std::string>(0, 0);
  warnedEvap.Messages(0) = "[W0508] dew";
  const std::vector<std::string> languages = ShippedLanguageFiles();
  ASSERT_EQ(languages, (std::vector<std::string>{"steng.txt", "stita.txt"}));
  for (const Generator generator : {kFormSheet, kCalcSheet})
    for (const std::string& language : languages)
      for (const vb::Integer system : {0, 1, 2})
        for (const vb::Integer drawing : {0, 1}) {
          SCOPED_TRACE(std::string(generator == kFormSheet ? "code 9, " : "code 3, ") + language + ", unit system " +
                       std::to_string(system) + (drawing ? ", with the drawing" : ""));
          ProgramGlobals.ActiveUnitSystem = system;
          ModelResult e = warnedEvap, h = rated;
          BuildCombined(h, e, generator, drawing, language);
          EXPECT_TRUE(Prompts().empty()) << Prompts().front();
          const print::Document& d = host->vp.Model();
          for (const std::size_t t : {std::size_t{1}, std::size_t{2}}) {
            const std::vector<sheettest::PlacedRow> rows = sheettest::PlacedRows(d, t);
            ASSERT_FALSE(rows.empty());
            for (std::size_t k = 0; k < rows.size(); ++k) {
              EXPECT_LE(rows[k].lines, 1) << "table " << t << ", row " << k + 1 << ": "
                                          << JoinTableRow(sheettest::TableCells(d, t)[k]);
              EXPECT_EQ(rows[k].page, 0) << "table " << t << ", row " << k + 1;
            }
          }
          EXPECT_EQ(host->vp.VpPageTotal(), 1 + drawing);
          EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1 + drawing);
          // With TRELM_DATASHEET_EVAPHP_DIR naming a folder, each sheet as PDF and its page as a picture.
          const char* keep = std::getenv("TRELM_DATASHEET_EVAPHP_DIR");
          if (keep && *keep && drawing == 0 && sheettest::HavePoppler())
            sheettest::PdfTextLines(host->vp,
                                    (fs::path(keep) / ("combined_" + std::string(generator == kFormSheet ? "9_" : "3_") +
                                                       language.substr(0, language.find('.')) + "_" + std::to_string(system)))
                                        .string(),
                                    "TRELM_NO_SUCH_PNG_VARIABLE");
        }
  ProgramGlobals.ActiveUnitSystem = 0;
}

// Both sheets as the customer gets them. With TRELM_DATASHEET_EVAPHP_DIR naming a folder the PDF
// files and their pages as pictures are kept there.
TEST_F(EvapHPSheetsTest, BothSheetsSavedAsPdfReadAsTheCustomerSeesThem) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  const char* keep = std::getenv("TRELM_DATASHEET_EVAPHP_DIR");
  const fs::path folder = keep && *keep ? fs::path(keep) : root;
  ModelResult warnedEvap = evaporator;
  warnedEvap.ErrLevel = ErrLevel::Warning;
  warnedEvap.MsgCodes = "W0508_-1E+35_-1E+35_18";
  warnedEvap.Messages = com::Array<std::string>(0, 0);
  warnedEvap.Messages(0) = "[W0508] dew";
  struct Case {
    const char* file;
    Generator generator;
    vb::Integer drawing;
    std::vector<std::vector<std::string>> lines;
  };
  const std::vector<Case> cases = {
      {"combined_code9", kFormSheet, 1, {{"Required capacity", "120.0", "kW"}, {"Refrig. connections in - out"}}},
      {"combined_code3", kCalcSheet, 0, {{"Calculated capacity", "kW", "Required capacity", "kW"},
                                         {"End of condensation temp.", "°C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ModelResult e = warnedEvap, h = rated;
    const Sheet s = BuildCombined(h, e, c.generator, c.drawing);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    const std::string stem = (folder / c.file).string();
    const std::vector<std::string> lines = sheettest::PdfTextLines(host->vp, stem, "TRELM_DATASHEET_EVAPHP_PNG");
    // Every page as a picture, for a look.
    EXPECT_EQ(std::system(("pdftoppm -r 70 -png '" + stem + ".pdf' '" + stem + "_page'").c_str()), 0);
    std::vector<std::vector<std::string>> expected = {
        {"EVAPORATOR AND HEAT-PUMP CONDENSER"},
        {"TRELM V3.2"},
        {"Customer", "Nordic Cold Storage AB"},
        {"Date", "15.12.2026"},
        {"Model", s.General[1][2]},
        {"Shell-side fluid", "Water"},
        {"EVAPORATOR"},
        {"HEAT-PUMP CONDENSER"},
        {"Shell side", "Tube side"},
        {"Inlet temperature", "12.0", "°C"},
        {"Inlet temperature", "30.0", "°C", "Vapour inlet temperature", "70.0", "°C"},
        {"Secondary fluid in / out", "12.0 / 7.0"},
        {"Secondary fluid in / out", "30.0 / 35.0"},
        {"[E] [W0508]"},
        {"NOTES"},
        {"Delivery 6 weeks from order."}};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    for (const auto& parts : expected) EXPECT_TRUE(sheettest::OnOneLine(lines, parts)) << parts.front();
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, static_cast<vb::Integer>(host->vp.VpPageTotal()));
    if (c.drawing != 0) { EXPECT_GE(ProgramGlobals.DocumentPageCount, 2); }
  }
}

// A combined sheet that runs over its page (here with a dozen notes from the print dialog): its
// second page begins with the page header and the sheet's title and model, and both pages carry
// their numbers, on the page as the PDF prints it. With TRELM_DATASHEET_EVAPHP_DIR naming a folder
// the PDF and its pages as pictures are kept there.
TEST_F(EvapHPSheetsTest, ASheetThatRunsOverItsPageSaysWhatItIsOnItsSecondPage) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  auto [evaporator, rated] = Rated();
  ASSERT_FALSE(rated.Model.empty());
  rated.SpareList = com::Array<std::string>(0, 11);
  for (vb::Long i = 0; i <= 11; ++i) rated.SpareList(i) = "Note " + std::to_string(i + 1) + " of the enquiry.";
  const Sheet s = BuildCombined(rated, evaporator);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  ASSERT_EQ(host->vp.VpPageTotal(), 2);
  const char* keep = std::getenv("TRELM_DATASHEET_EVAPHP_DIR");
  const fs::path folder = keep && *keep ? fs::path(keep) : root;
  const std::string stem = (folder / "combined_long").string();
  const std::vector<std::string> lines = sheettest::PdfTextLines(host->vp, stem, "TRELM_NO_SUCH_PNG_VARIABLE");
  EXPECT_EQ(std::system(("pdftoppm -r 70 -png '" + stem + ".pdf' '" + stem + "_page'").c_str()), 0);
  // pdftotext begins each later page with a form feed: page 2 from the first line that holds one.
  const auto pageBreak = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find('\f') != std::string::npos; });
  ASSERT_NE(pageBreak, lines.end());
  const std::vector<std::string> one(lines.begin(), pageBreak), two(pageBreak, lines.end());
  const std::string heading = "EVAPORATOR AND HEAT-PUMP CONDENSER - " + s.General[1][2];
  EXPECT_TRUE(sheettest::OnOneLine(two, {heading}));
  EXPECT_FALSE(sheettest::OnOneLine(one, {heading}));
  EXPECT_TRUE(sheettest::OnOneLine(one, {"Page 1 of 2"}));
  EXPECT_TRUE(sheettest::OnOneLine(two, {"Page 2 of 2"}));
  EXPECT_TRUE(sheettest::OnOneLine(two, {"Note 12 of the enquiry."}));
}

}  // namespace
