// The desuperheater datasheet of a model of the condenser catalogue rated as a desuperheater by
// the condenser engine (NTU method, real property component): R134a vapour cooled from 80 to
// 50 degC at a dew point of 40 degC by water warmed from 30 to 32 degC, the record written by the
// desuperheater's result writer and handed to printing. Its rows, designation, balances, warning
// notes, the dashes of values the engine did not compute, and the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CondenserSheetSupport.h"
#include "pelna/CondSlots.h"
#include "com/object.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mDesuperheater.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mStartupData.h"

namespace {

namespace fs = std::filesystem;
using namespace trelm;
using sheettest::Rows;
namespace in = pelna::CondRatingIn;
namespace din = pelna::DesupRatingIn;
namespace cond = pelna::CondRatingOut;
namespace desup = pelna::DesupRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kWater = 46;

class DesupSheetTest : public sheettest::CondSheetTest {
 protected:
  void SetUp() override {
    CondSheetTest::SetUp();
    if (IsSkipped()) return;
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libPelna.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the engine or the property component is not in the program folder";
    GetCheckValues();
    ASSERT_GT(ProgramGlobals.DesupCheckValues.size(), 4u);
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    com::Call(engine, "SetWorkingFolder_CAS", (program / "tavrin").string(), lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", kR134a, kNA, side, lngErr, sErrMsg);
    side = 2;
    com::Call(engine, "SetFluid_CAS", kWater, kNA, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }

  // Rates the model as the desuperheater form does and hands its record to printing: the duty and
  // the water flow from the heat balance of both fluids, the geometry of the model record, the
  // record as the result writer fills it, then the print context.
  ModelResult RateAndHandOverDesuperheater(const std::string& model = "MJX417-11", const std::string& cfg = "2P") {
    db::Recordset rs;
    GetModelData_C("MJX", model, cfg, "CU", rs);
    EXPECT_TRUE(rs.IsOpen() && !rs.Eof()) << model;
    if (!rs.IsOpen() || rs.Eof()) return {};
    rs.MoveFirst();
    vb::Single pin = 0;
    com::Call(engine, "CalculateTPref", vb::Single(40), kNA, vb::Single(1), pin, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    // Heat flow from the vapour (JT 2), water flow from it (JB 2).
    vb::Integer jt = 2, jb = 2, jr = 0, sideB = 2, sideR = 1;
    vb::Single ro = 0, cp = 0, rti = 80, rtu = 50, rm = 2.0f, x = 0, y = 0, z = 0;
    com::Call(engine, "BalanceBrineSideDesup", jt, jb, jr, ro, cp, kWater, vb::Single(30), vb::Single(32), kNA, kNA,
              rti, rtu, rm, pin, x, y, z, sideB, sideR, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    duty = x;
    com::Array<vb::Single> ratingIn(0, din::kUpper);
    for (auto& v : ratingIn.Elements()) v = kNA;
    ratingIn(in::BrineCode) = kWater;
    ratingIn(in::RefCode) = kR134a;
    ratingIn(in::Q) = x;
    ratingIn(in::wTi) = 30;
    ratingIn(in::wTu) = 32;
    ratingIn(in::wMV) = y;
    ratingIn(in::FoulingInt) = 0.000043f;
    ratingIn(in::FoulingExt) = 0;
    ratingIn(din::rMFR) = rm;
    ratingIn(din::rTi) = rti;
    ratingIn(din::rTu) = rtu;
    ratingIn(din::rPin) = pin;
    ratingIn(in::FlowArrangement) = 1;
    ratingIn(in::ReusePhysProp) = 0;
    ratingIn(din::ConvTol1) = 0.01f;
    ratingIn(din::ConvTol2) = 0.01f;
    for (const auto& [s, field] : {std::pair{in::FlagDPI, "FlagDPI"}, {in::FlagDPE, "FlagDPE"},
                                   {in::FlagALFAI, "FlagALFAI"}, {in::FlagALFAE, "FlagALFAE"}})
      ratingIn(s) = rs.Field(field).ToSingle();
    vb::Long err = 0;
    std::string errText;
    AssignGeometricInputData_C(rs, ratingIn, err, errText);
    EXPECT_EQ(err, 0) << errText;
    com::Array<vb::Single> check(0, pelna::CondRatingCheck::kUpper);
    for (std::size_t i = 0; i < ProgramGlobals.DesupCheckValues.size() && i <= pelna::CondRatingCheck::kUpper; ++i)
      check(static_cast<int32_t>(i)) = ProgramGlobals.DesupCheckValues[i];
    AssignVelocityRange_C(check, vb::CInt(rs.Field("ID_TUBE").ToDouble()), cfg, "CU");
    com::Array<vb::Single> ratingOut(0, desup::kUpper);
    lngErr = 0;
    sErrMsg.clear();
    com::Call(engine, "MakeRatingDesuperheater_NTU", ratingIn, check, ratingOut, lngErr, sErrMsg);
    ModelResults results;
    SaveResult_D(cfg, "", rs, 0, ratingOut, lngErr, sErrMsg, results);
    ModelResult r = results(0);
    r.PEDCategory = "II";
    // The print context the desuperheater form adds.
    r.AppCode = static_cast<vb::Integer>(ApplicationCode::Desuperheater);
    r.TubeMaterial = "CU";
    r.Refrigerant = "R134a";
    r.Brine = "Water";
    r.SpareList = com::Array<std::string>(0, 2);
    r.SpareList(0) = "Heat recovery on the discharge line.";
    r.SpareList(2) = "Delivery 6 weeks from order.";
    return r;
  }
  Rows BuildDesup(ModelResult& r, vb::Integer drawing = 0) { return Build(r, drawing, &GenerateDoc_DesupOut); }

  com::ObjectPtr engine;
  vb::Long lngErr = 0;
  std::string sErrMsg;
  vb::Single duty = 0;  // W
};

TEST_F(DesupSheetTest, ARatedDesuperheaterPrintsTheEnteredDutyAndBothSides) {
  ProgramGlobals.ActiveUnitSystem = 0;
  ModelResult r = RateAndHandOverDesuperheater();
  ASSERT_EQ(r.EngineErr, 0) << r.MsgCodes;
  ASSERT_LT(r.ErrLevel, ErrLevel::Blocked) << r.MsgCodes;
  r.DesigOption1 = "X";
  ProgramGlobals.DocumentPageCount = 0;
  const Rows rows = BuildDesup(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);

  // Every row in its place (the CE products' PED row, no approval row).
  std::vector<std::string> expected;
  for (const char* key :
       {"Series", "Model", "NPshell", "TubeMaterial", "", "Capacity_Req", "Margin", "PedCategory", "Surface", "",
        "^TubeSide", "Fluid", "Temperature2_Req", "FluidFlow", "FluidDP", "VelocityTube", "Fouling", "MeanDensity",
        "MeanSpecificHeat", "MeanConductivity", "MeanViscosity", "", "^ShellSide", "Fluid", "Temperature2_Req",
        "InletPressure", "DewCondT", "FluidFlow", "FluidDP", "VelNozzleIn", "VelNozzleOut", "", "RefVolume",
        "BrineVolume", "RefReserve", "Dimensions", "BrineConn", "RefConn"}) {
    const std::string k = key;
    expected.push_back(k.empty() ? "" : k[0] == '^' ? UpperCase(labels.Item(k.substr(1))) : labels.Item(k));
  }
  std::vector<std::string> column;
  for (const auto& row : rows) column.push_back(row.size() > 1 ? row[1] : "");
  EXPECT_EQ(column, expected);

  // The designation carries the desuperheater's option letter, whatever the record held.
  EXPECT_EQ(rows[1][2], "MJX417RS-11-2P");
  EXPECT_EQ(r.DesigOption1, "R");
  EXPECT_EQ(r.DesigOption2, "S");
  EXPECT_EQ(r.DesigOption3, "11");
  EXPECT_EQ(rows[2][2], "2");
  EXPECT_EQ(RowOf(rows, "PED category")[2], "II");
  EXPECT_EQ(RowOf(rows, "Capacity margin")[2], r.MarginText);

  // The entered duty and temperatures; the water side closes on them.
  const auto requested = RowOf(rows, "Required capacity");
  EXPECT_EQ(requested[3], "kW");
  EXPECT_NEAR(Number(requested[2]), duty / 1000, 0.05);
  EXPECT_EQ(RowOf(rows, "Required temperature in / out", 0)[2], "30.0 / 32.0");
  EXPECT_EQ(RowOf(rows, "Required temperature in / out", 1)[2], "80.0 / 50.0");
  EXPECT_EQ(RowOf(rows, "Required temperature in / out", 1)[3], "°C");
  const double flow = Number(RowOf(rows, "Flow rate", 0)[2]) / 3600;  // m3/h
  const double density = Number(RowOf(rows, "Mean density")[2]);
  const double cp = Number(RowOf(rows, "Mean specific heat")[2]);  // kJ/kgK
  EXPECT_NEAR(flow * density * cp * 2.0, Number(requested[2]), 0.01 * Number(requested[2]));
  // The vapour gives it up: mass flow and inlet pressure as entered, the dew point below the
  // vapour outlet, so that it stays vapour.
  EXPECT_EQ(RowOf(rows, "Flow rate", 1)[3], "kg/s");
  EXPECT_NEAR(Number(RowOf(rows, "Flow rate", 1)[2]), 2.0, 0.01);
  const double dew = Number(RowOf(rows, "Condensing temperature (dew point)")[2]);
  EXPECT_NEAR(dew, 40.0, 0.1);
  EXPECT_LT(dew, 50.0);
  EXPECT_GT(Number(RowOf(rows, "Inlet pressure")[2]), 0);
  EXPECT_GT(Number(RowOf(rows, "Velocity in the inlet nozzle")[2]), 0);
  EXPECT_EQ(RowOf(rows, "Refrigerant connections (in - out)")[2], r.Conn.RefIn.Text + " - " + r.Conn.RefOut.Text);

  // Without the PED option the row goes; with the drawing page there are two pages.
  ProgramGlobals.PrintPED = false;
  ModelResult again = r;
  EXPECT_EQ(BuildDesup(again).size(), 37u);
  again = r;
  BuildDesup(again, 1);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
}

TEST_F(DesupSheetTest, TheDesignationTakesTheOptionLetterAndTheRefrigerantsOwn) {
  ModelResult rated = RateAndHandOverDesuperheater();
  ASSERT_FALSE(rated.Model.empty());
  struct Case {
    std::string model, refrigerant, brine, cfg, designation;
  };
  const std::vector<Case> cases = {
      {"MJX417-6", "R134a", "Water", "2P", "MJX417RS-6-2P"},
      {"MJX417-11", "R290", "Water", "4P", "MJX417RPS-11-4P - R290"},
      {"MJX417", "R134a", "Water", "1P", "MJX417RS-1P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + c.refrigerant);
    ModelResult r = rated;
    r.Model = c.model;
    r.Refrigerant = c.refrigerant;
    r.Brine = c.brine;
    r.CFG = c.cfg;
    r.DesigOption1 = "";
    r.DesigOption2 = "";
    const Rows rows = BuildDesup(r);
    EXPECT_EQ(rows[1][2], c.designation);
    EXPECT_EQ(r.DesigOption1, "R");
  }
}

TEST_F(DesupSheetTest, WarningNotesFollowTheDesuperheatersList) {
  ModelResult rated = RateAndHandOverDesuperheater();
  ASSERT_FALSE(rated.Model.empty());
  struct Case {
    std::string name;
    vb::Integer errLevel;
    vb::Long engineErr;
    std::vector<std::string> messages;
    std::vector<std::string> expected;  // message paragraphs, as their code prefix
  };
  const std::vector<Case> cases = {
      {"one listed code", ErrLevel::Warning, 0, {"[W0040] balance not settled"}, {"[W0040]"}},
      {"two codes in one message, in list order", ErrLevel::Warning, 0,
       {"[W0017] fouling low; [W0037] velocity low"}, {"[W0037]", "[W0017]"}},
      {"codes of the condenser only, and no version notice", ErrLevel::Warning, 0,
       {"[W0010] fin efficiency", "[W0045] version HP", "[W0042] shell pressure drop"}, {"[W0042]"}},
      {"no warning", ErrLevel::Clean, 0, {"[W0040] balance not settled"}, {}},
      {"blocking list: the texts as stored", ErrLevel::Blocked, 500000, {"[W5600] condenses", ""},
       {"[W5600] condenses", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelResult r = rated;
    r.ErrLevel = c.errLevel;
    r.EngineErr = c.engineErr;
    r.MsgCodes = "W0040_-1E+35_-1E+35_18/W0037_0.4_0.5_16/W0017_0.00002_0.00004_22/W0010_-1E+35_-1E+35_18/"
                 "W0045_-1E+35_-1E+35_18/W0042_85000_70000_30";
    r.Messages = com::Array<std::string>(0, static_cast<int32_t>(c.messages.size()) - 1);
    for (std::size_t i = 0; i < c.messages.size(); ++i) r.Messages(static_cast<int32_t>(i)) = c.messages[i];
    BuildDesup(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    const std::vector<std::string> written = sheettest::MessageParagraphs(host->vp.Model());
    ASSERT_EQ(written.size(), c.expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].substr(0, c.expected[i].size()), c.expected[i]) << written[i];
      if (c.engineErr != 0) continue;
      const std::string code = c.expected[i].substr(1, 5);
      EXPECT_NE(written[i].find(labels.Item(code).substr(0, 20)), std::string::npos) << "translated: " << written[i];
    }
  }
}

TEST_F(DesupSheetTest, ValuesTheEngineDidNotComputePrintADashAndTheSheetGoesOn) {
  ProgramGlobals.ActiveUnitSystem = 0;
  const ModelResult rated = RateAndHandOverDesuperheater();
  ASSERT_FALSE(rated.Model.empty());
  const std::vector<SlotCase> cases = {
      {"tube-side pressure drop", cond::wDPTot, kNotAvailable, "Pressure drop", 0, "-", "kPa"},
      {"shell-side pressure drop", cond::rDPTot, kNotAvailable, "Pressure drop", 1, "-", "kPa"},
      {"outlet nozzle velocity", cond::rVelNozzleOut, kNotAvailable, "Velocity in the outlet nozzle", 0, "-", "m/s"},
      {"entered vapour outlet", desup::rTu, kNotAvailable, "Required temperature in / out", 1, "80.0 / -", "°C"},
      {"mean viscosity", cond::wViscosity, kNotAvailable, "Mean dynamic viscosity", 0, "-",
       ProgramGlobals.UnitTable(0, UnitQuantity::DynamicViscosity).Label},
      {"entered duty", cond::Q, kNotAvailable, "Required capacity", 0, "-", "kW"},
  };
  ExpectSlotCases(rated, cases, &GenerateDoc_DesupOut, 38);
  // A margin the rating did not compute stands as the result writer stored it.
  ModelResult r = rated;
  r.MarginText = "-999";
  EXPECT_EQ(RowOf(BuildDesup(r), "Capacity margin"), (std::vector<std::string>{"", "Capacity margin", "-999", "%"}));
}

TEST_F(DesupSheetTest, TheSheetSavedAsPdfReadsAsTheCustomerSeesIt) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  ProgramGlobals.ActiveUnitSystem = 0;
  ModelResult r = RateAndHandOverDesuperheater();
  ASSERT_FALSE(r.Model.empty());
  r.Messages = com::Array<std::string>(0, 0);
  r.Messages(0) = "[W0040] balance not settled";
  r.MsgCodes = "W0040_-1E+35_-1E+35_18";
  r.ErrLevel = ErrLevel::Warning;
  const Rows rows = BuildDesup(r);
  // The page as a picture, for a look (TRELM_DATASHEET_DESUP_PNG names the file stem to keep it).
  const std::vector<std::string> lines =
      sheettest::PdfTextLines(host->vp, (root / "datasheet").string(), "TRELM_DATASHEET_DESUP_PNG");
  for (const auto& parts : std::vector<std::vector<std::string>>{
           {"DESUPERHEATER"},
           {"TRELM V3.2"},
           {"Customer", "Nordic Cold Storage AB"},
           {"Model", "MJX417RS-11-2P"},
           {"Required capacity", RowOf(rows, "Required capacity")[2], "kW"},
           {"TUBE SIDE"},
           {"Required temperature in / out", "30.0 / 32.0", "°C"},
           {"SHELL SIDE"},
           {"Required temperature in / out", "80.0 / 50.0", "°C"},
           {"Inlet pressure", "kPa"},
           {"Velocity in the outlet nozzle", "m/s"},
           {"[W0040]", "Desuperheater heat balance"},
           {"NOTES"},
           {"Heat recovery on the discharge line."}})
    EXPECT_TRUE(sheettest::OnOneLine(lines, parts)) << parts.front();
}

// The figure of a warning in the text of the sheet's language: the word before the n-th " unit"
// that reads as a number; empty when there is none.
std::string QuotedFigure(const std::string& paragraph, const std::string& unit, int n = 0) {
  for (std::size_t at = paragraph.find(" " + unit); at != std::string::npos; at = paragraph.find(" " + unit, at + 1)) {
    const std::size_t space = paragraph.rfind(' ', at - 1);
    const std::string word = paragraph.substr(space == std::string::npos ? 0 : space + 1,
                                              at - (space == std::string::npos ? 0 : space + 1));
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word.back())) != 0) && n-- == 0) return word;
  }
  return {};
}

// The warning under a sheet's table quotes the figure the table shows beside it, in every unit
// system: the list carries the value unrounded and the sheet converts it before it rounds it. On the
// condenser's sheet 2.2601 m/s is 7.42 ft/s in the table and in its warning (the 2.26 m/s the
// list once carried made 7.41), on the desuperheater's 0.5863 m/s is 1.92 ft/s (0.59 made 1.94).
TEST_F(DesupSheetTest, AWarningsFigureIsTheFigureOfTheTableBesideIt) {
  struct Case {
    const char* sheet;
    const char* code;
    const char* row;  // the table row of the warned quantity
    vb::Integer quantity;
  };
  const Case cases[] = {{"condenser", "W0038", "Velocity in the tubes", UnitQuantity::Velocity},
                        {"desuperheater", "W0037", "Velocity in the tubes", UnitQuantity::Velocity}};
  for (const Case& c : cases) {
    ProgramGlobals.ActiveUnitSystem = 0;
    const bool condenser = std::string(c.sheet) == "condenser";
    const ModelResult rated = condenser ? RateAndHandOver() : RateAndHandOverDesuperheater();
    ASSERT_EQ(rated.EngineErr, 0) << rated.MsgCodes;
    ASSERT_EQ(rated.MsgCodes.rfind(c.code, 0), 0u) << c.sheet << ": " << rated.MsgCodes;
    for (const vb::Integer system : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.sheet) + ", unit system " + std::to_string(system));
      ProgramGlobals.ActiveUnitSystem = system;
      ModelResult r = rated;
      const Rows rows = condenser ? Build(r) : BuildDesup(r);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      const std::vector<std::string> row = RowOf(rows, c.row);
      const std::string unit = UnitCell(c.quantity);
      ASSERT_EQ(row[3], unit);
      const std::vector<std::string> warnings = sheettest::MessageParagraphs(host->vp.Model());
      const auto warning = std::find_if(warnings.begin(), warnings.end(),
                                        [&](const std::string& w) { return w.rfind(std::string("[") + c.code + "]", 0) == 0; });
      ASSERT_NE(warning, warnings.end());
      const std::string figure = QuotedFigure(*warning, unit);
      ASSERT_FALSE(figure.empty()) << *warning;
      EXPECT_EQ(vb::CDbl(figure), vb::CDbl(row[2])) << *warning << " beside " << row[2] << " " << unit;
      // With TRELM_DATASHEET_WARNING_DIR naming a folder, the sheet as PDF and its page as a picture.
      const char* keep = std::getenv("TRELM_DATASHEET_WARNING_DIR");
      if (keep && *keep && sheettest::HavePoppler())
        sheettest::PdfTextLines(host->vp, (fs::path(keep) / (std::string(c.sheet) + "_" + std::to_string(system))).string(),
                                "TRELM_NO_SUCH_PNG_VARIABLE");
    }
  }
  ProgramGlobals.ActiveUnitSystem = 0;
}

// Every quantity a warning can quote, in every unit system: the figure the message shows is the one
// a table cell of the same value shows, for values whose second decimal in calculation units rounds
// the other way from their converted display (a temperature difference of 4.974 K is 8.95 degF, its
// rounding 4.97 K 8.946; a pressure drop, a fouling factor, a mass flow ...).
TEST_F(DesupSheetTest, EveryQuantityOfAWarningConvertsBeforeItRounds) {
  namespace q = UnitQuantity;
  struct Case {
    vb::Integer quantity;
    double value;  // calculation units
  };
  const Case cases[] = {{q::TemperatureDifference, 4.974},   {q::Temperature, 45.0249},  {q::Velocity, 2.260108},
                        {q::Velocity, 0.5863124},            {q::Pressure, 1753512.4},  {q::PressureDrop, 31234.6},
                        {q::ShellSidePressureDrop, 70456.2}, {q::FoulingFactor, 4.37e-5}, {q::MassFlowRate, 0.238476},
                        {q::Capacity, 21952.6},              {q::MassFlux, 49.9467},    {q::VolumeFlowRate, 0.00306712},
                        {12, 0.00249913}};
  for (const vb::Integer system : {0, 1, 2}) {
    ProgramGlobals.ActiveUnitSystem = system;
    for (const Case& c : cases) {
      SCOPED_TRACE("unit system " + std::to_string(system) + ", quantity " + std::to_string(c.quantity) + ", " +
                   std::to_string(c.value));
      const std::string entry = st::AddWarning("", "W9999", st::Figure(c.value), vb::NotAvailable, c.quantity);
      const std::string message =
          GetTranslatedMessage(SplitText(entry, "/"), std::map<std::string, std::string>{{"W9999", " value %V"}}, "W9999");
      const std::string unit = UnitCell(c.quantity);
      const std::string figure = QuotedFigure(message, unit);
      ASSERT_FALSE(figure.empty()) << message;
      EXPECT_EQ(vb::CDbl(figure), vb::CDbl(ValueCell(vb::CSng(c.value), c.quantity))) << message;
    }
  }
  ProgramGlobals.ActiveUnitSystem = 0;
}

}  // namespace
