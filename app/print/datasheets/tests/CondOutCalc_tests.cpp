// The condenser datasheet of the calculated-capacity variant, printed from a model rated by the
// condenser form and its engine on the sample catalogue: its rows in order, the duty asked for
// against the capacity calculated at the entered dew temperature, both balances, the dashes of
// values the engine did not compute, the design-version notices wherever their message stands, the
// approvals, pages and the PDF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CondenserSheetSupport.h"
#include "pelna/CondSlots.h"

namespace {

using namespace trelm;
using sheettest::Rows;
namespace slot = pelna::CondRatingOut;

constexpr vb::Integer kSI = 0;

class CalcSheetTest : public sheettest::CondSheetTest {
 protected:
  // A condenser result handed over for the calculated-capacity sheet.
  ModelResult Rated() {
    ProgramGlobals.ActiveUnitSystem = kSI;
    ModelResult r = RateAndHandOver();
    r.AppCode = static_cast<vb::Integer>(ApplicationCode::CondenserCalc);
    return r;
  }
  Rows BuildCalc(ModelResult& r, vb::Integer drawing = 0) { return Build(r, drawing, &GenerateDoc_CondOut); }
  // The label column of the rows ("" for a spacer).
  static std::vector<std::string> LabelColumn(const Rows& rows) {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.size() > 1 ? row[1] : "");
    return labels;
  }
};

TEST_F(CalcSheetTest, ARatedCondenserPrintsDutyAndCalculatedCapacityWithBothSides) {
  ModelResult r = Rated();
  ASSERT_FALSE(r.Model.empty());
  ASSERT_EQ(r.CFG, "2P") << "the form's default configuration";
  ProgramGlobals.DocumentPageCount = 0;
  const Rows rows = BuildCalc(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);

  // Every row in its place (the CE products' PED row, no approval row).
  std::vector<std::string> expected;
  for (const char* key :
       {"Series", "Model", "Configuration", "NPshell", "TubeMaterial", "", "Capacity_Req", "Temperature_Req",
        "Capacity_Cal", "Margin", "PedCategory", "Surface", "", "^TubeSide", "Fluid", "FluidTemperature", "FluidFlow",
        "FluidDP", "VelocityTube", "Fouling", "MeanDensity", "MeanSpecificHeat", "MeanConductivity", "MeanViscosity", "",
        "^ShellSide", "Fluid", "InVapT", "DTsuph", "DewCondT", "DewCondP", "BubT", "DTsubc", "FluidFlow", "FluidDP",
        "DewCondTNew", "", "RefVolume", "BrineVolume", "RefReserve", "Dimensions", "BrineConn", "RefConn"}) {
    const std::string k = key;
    expected.push_back(k.empty() ? "" : k[0] == '^' ? UpperCase(labels.Item(k.substr(1))) : labels.Item(k));
  }
  EXPECT_EQ(LabelColumn(rows), expected);
  EXPECT_EQ(rows[0][2], r.Series);
  EXPECT_EQ(rows[1][2], r.Model) << "the catalogue name, not the designation";
  EXPECT_EQ(rows[2][2], "2 passes");

  // The duty asked for comes back from the calculated capacity and its margin.
  EXPECT_EQ(RowOf(rows, "Required capacity"), (std::vector<std::string>{"", "Required capacity", "250.0", "kW"}));
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[2], "30.0 / 35.0");
  const double qcalc = Number(RowOf(rows, "Calculated capacity")[2]);
  EXPECT_EQ(RowOf(rows, "Calculated capacity")[3], "kW");
  EXPECT_NEAR(qcalc, 250.0 * (1 + Number(r.MarginText) / 100), 0.3);

  // At the entered dew temperature the water takes the calculated capacity.
  const std::string tubeTemps = RowOf(rows, "Temperature in / out")[2];
  ASSERT_EQ(tubeTemps.substr(0, 7), "30.0 / ");
  const double outlet = Number(tubeTemps.substr(7));
  const double flow = Number(RowOf(rows, "Flow rate")[2]) / 3600;  // m3/h
  const double density = Number(RowOf(rows, "Mean density")[2]);
  const double cp = Number(RowOf(rows, "Mean specific heat")[2]);  // kJ/kgK
  EXPECT_NEAR(flow * density * cp * (outlet - 30.0), qcalc, 0.01 * qcalc);
  EXPECT_EQ(outlet > 35.0, qcalc > 250.0) << "more capacity warms the same water more";

  // Shell side: vapour inlet above dew point above bubble point, superheat their difference; the
  // dew temperature for the duty lies below the entered one when the model has capacity to spare.
  const double inlet = Number(RowOf(rows, "Vapour inlet temperature")[2]);
  const double dew = Number(RowOf(rows, "Condensing temperature (dew point)")[2]);
  const double bubble = Number(RowOf(rows, "Condensing temperature (bubble point)")[2]);
  EXPECT_EQ(RowOf(rows, "Condensing temperature (bubble point)")[3], "°C");
  EXPECT_GT(inlet, dew);
  EXPECT_LE(bubble, dew);
  EXPECT_GT(bubble, outlet) << "the refrigerant stays warmer than the water leaving";
  EXPECT_NEAR(inlet - dew, Number(RowOf(rows, "Superheat")[2]), 0.15);
  const double dewForDuty = Number(RowOf(rows, "Dew temperature for the duty")[2]);
  EXPECT_GT(dewForDuty, 35.0);
  if (qcalc > 251) {
    EXPECT_LT(dewForDuty, dew);
  } else if (qcalc < 249) {
    EXPECT_GT(dewForDuty, dew);
  }

  // Without the PED option the row goes; with the drawing page there are two pages.
  ProgramGlobals.PrintPED = false;
  ModelResult again = r;
  EXPECT_EQ(BuildCalc(again).size(), 42u);
  again = r;
  BuildCalc(again, 1);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
}

TEST_F(CalcSheetTest, ValuesTheEngineDidNotComputePrintADashAndTheSheetGoesOn) {
  const ModelResult rated = Rated();
  ASSERT_FALSE(rated.Model.empty());
  const std::vector<SlotCase> cases = {
      {"margin -100: no calculated capacity", slot::Margin, -100, "Required capacity", 0, "-", "kW"},
      {"capacity not available", slot::Qcalc, kNotAvailable, "Calculated capacity", 0, "-", "kW"},
      {"capacity not available: no duty either", slot::Qcalc, kNotAvailable, "Required capacity", 0, "-", "kW"},
      {"no search made", slot::rTdewMatch, -300, "Dew temperature for the duty", 0, "-", "°C"},
      {"a found temperature below 0", slot::rTdewMatch, -5, "Dew temperature for the duty", 0, "-5.0", "°C"},
      {"bubble point not available", slot::Res46, kNotAvailable, "Condensing temperature (bubble point)", 0, "-",
       "°C"},
      {"tube-side pressure drop not available", slot::wDPTot, kNotAvailable, "Pressure drop", 0, "-", "kPa"},
      {"mean property not available", slot::wCp, kNotAvailable, "Mean specific heat", 0, "-", "kJ/kgK"},
      {"outlet of the rating not available", slot::wTuCalc, kNotAvailable, "Temperature in / out", 0, "30.0 / -",
       "°C"},
  };
  ExpectSlotCases(rated, cases, &GenerateDoc_CondOut, 43);
}

// The design-version notices stand before the warnings, whichever message carries them.
TEST_F(CalcSheetTest, VersionNoticesPrintWhereverTheirMessageStands) {
  const ModelResult rated = Rated();
  ASSERT_FALSE(rated.Model.empty());
  struct Case {
    std::string name;
    vb::Integer errLevel;
    std::vector<std::string> messages;
    std::vector<std::string> expected;  // message paragraphs, as their code prefix
  };
  const std::vector<Case> cases = {
      {"high pressure after a warning", ErrLevel::Warning, {"[W0037] low velocity", "[W0045] version HP"},
       {"[W0045]", "[W0037]"}},
      {"high temperature after a warning", ErrLevel::Warning, {"[W0010] fin efficiency", "[W0046] version T"},
       {"[W0046]", "[W0010]"}},
      {"high pressure third, no warning", ErrLevel::Clean, {"", "[W0830] out of reach", "[W0045] version HP"},
       {"[W0045]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelResult r = rated;
    r.ErrLevel = c.errLevel;
    r.EngineErr = 0;
    r.MsgCodes = "W0037_0.4_0.5_16/W0010_-1E+35_-1E+35_18/W0045_-1E+35_-1E+35_18/W0046_-1E+35_-1E+35_18";
    r.Messages = com::Array<std::string>(0, static_cast<int32_t>(c.messages.size()) - 1);
    for (std::size_t i = 0; i < c.messages.size(); ++i) r.Messages(static_cast<int32_t>(i)) = c.messages[i];
    BuildCalc(r);
    const std::vector<std::string> written = sheettest::MessageParagraphs(host->vp.Model());
    ASSERT_EQ(written.size(), c.expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].substr(0, c.expected[i].size()), c.expected[i]) << written[i];
      const std::string code = c.expected[i].substr(1, 5);
      EXPECT_NE(written[i].find(labels.Item(code).substr(0, 20)), std::string::npos) << "translated: " << written[i];
    }
  }
}

TEST_F(CalcSheetTest, AsmeProductsShowTheApprovalInTheModelRow) {
  const ModelResult rated = Rated();
  ASSERT_FALSE(rated.Model.empty());
  ProgramGlobals.ProductsVersion = kProductsVersionASME;
  ModelResult approved = rated;
  approved.ASME = "ASME VIII-1 U";
  Rows rows = BuildCalc(approved);
  EXPECT_EQ(rows.size(), 42u) << "neither the PED nor the approval row";
  EXPECT_EQ(rows[1][2], rated.Model + " (ASME VIII-1 U)");
  EXPECT_EQ(rows[10][1], "External surface");

  ModelResult unapproved = rated;
  unapproved.ASME = "NA";
  rows = BuildCalc(unapproved);
  ASSERT_EQ(rows.size(), 43u);
  EXPECT_EQ(rows[1][2], rated.Model);
  EXPECT_EQ(rows[10], (std::vector<std::string>{"", "ASME/UL approval", "Not approved", "-"}));
  ProgramGlobals.ProductsVersion = kProductsVersionCE;
}

TEST_F(CalcSheetTest, TheSheetSavedAsPdfReadsAsTheCustomerSeesIt) {
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  ModelResult r = Rated();
  ASSERT_FALSE(r.Model.empty());
  r.Messages = com::Array<std::string>(0, 1);
  r.Messages(0) = "[W0037] low velocity";
  r.Messages(1) = "[W0045] version HP";
  r.MsgCodes = "W0037_0.4_0.5_16/W0045_-1E+35_-1E+35_18";
  r.ErrLevel = ErrLevel::Warning;
  const Rows rows = BuildCalc(r);
  const std::string qcalc = RowOf(rows, "Calculated capacity")[2];
  // The page as a picture, for a look (TRELM_DATASHEET_CALC_PNG names the file stem to keep it).
  const std::vector<std::string> lines =
      sheettest::PdfTextLines(host->vp, (root / "datasheet").string(), "TRELM_DATASHEET_CALC_PNG");
  for (const auto& parts : std::vector<std::vector<std::string>>{
           {"WATER-COOLED CONDENSER"},
           {"TRELM V3.2"},
           {"Customer", "Nordic Cold Storage AB"},
           {"Date", "15.12.2026"},
           {"Model", r.Model},
           {"Configuration", "2 passes"},
           {"Required capacity", "250.0", "kW"},
           {"Calculated capacity", qcalc, "kW"},
           {"Capacity margin", r.MarginText, "%"},
           {"TUBE SIDE"},
           {"SHELL SIDE"},
           {"Condensing temperature (bubble point)", "°C"},
           {"Dew temperature for the duty", "°C"},
           {"Refrigerant connections (in - out)", r.Conn.RefIn.Text},
           {"[W0045]", "design version"},
           {"[W0037]", "below the recommended minimum"},
           {"NOTES"},
           {"Delivery 6 weeks from order."}})
    EXPECT_TRUE(sheettest::OnOneLine(lines, parts)) << parts.front();
}

}  // namespace
