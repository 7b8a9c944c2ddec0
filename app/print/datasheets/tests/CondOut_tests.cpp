// The condenser datasheet of a model rated by the condenser form and its engine on the sample
// catalogue: rows, units, approvals, the water-side balance, pages, PDF, and the cells of values the
// engine did not compute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CondenserSheetSupport.h"
#include "pelna/CondSlots.h"
#include "mDatabase.h"

namespace {

using namespace trelm;
using sheettest::CondSheetTest;
using sheettest::Rows;
namespace slot = pelna::CondRatingOut;

// Each test rates a water-cooled condenser through the form, takes the result handed to printing
// and builds its datasheet, then reads the main table back as rows of four cells: an empty one,
// label, value and unit. Rows are mostly looked up by label; fixed indexes are used where the
// position itself is under test. The unit system active during rating decides how the form reads
// the entries, and the one active during the build decides how the sheet prints them. Later checks
// alter copies of the rated result, such as one output slot or the approval text, so the engine
// need not run again.
constexpr vb::Integer kSI = 0, kUS = 2;

TEST_F(CondSheetTest, ARatedModelPrintsItsRowsInSiUnits) {
  // Must be set before rating: the form takes 30, 35 and 250 in the active unit system, here °C
  // and kW.
  ProgramGlobals.ActiveUnitSystem = kSI;
  ModelResult r = RateAndHandOver();
  ASSERT_FALSE(r.Model.empty());
  // Cleared so that the 1 expected below can only come from this build.
  ProgramGlobals.DocumentPageCount = 0;
  const Rows rows = Build(r);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
  // An ASSERT, because the rows are indexed directly from here on and a shorter table would be
  // read past its end.
  ASSERT_EQ(rows.size(), 43u) << "with the PED row";
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "Series", r.Series, ""}));
  // The model name is cut at its first dash and joined again, so letters inserted before the dash
  // would show up as a difference. The expectation relies on the rated model having a dash.
  EXPECT_EQ(rows[1][2], r.Model.substr(0, r.Model.find('-')) + "-" + r.Model.substr(r.Model.find('-') + 1) + "-" + r.CFG)
      << "no letters for this refrigerant: name, tail and configuration";
  EXPECT_EQ(rows[8][1], "PED category");
  EXPECT_EQ(rows[7][1], "Capacity margin");
  EXPECT_EQ(rows[7][2], r.MarginText);

  // The required capacity is the duty entered.
  EXPECT_EQ(RowOf(rows, "Required capacity"), (std::vector<std::string>{"", "Required capacity", "250.0", "kW"}));
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[2], "30.0 / 35.0");
  // The water side closes: flow x density x specific heat x temperature rise is the capacity.
  const double flow = Number(RowOf(rows, "Flow rate")[2]) / 3600;  // m3/h
  // The division by 3600 holds for m³/h alone, so another unit ends the test before the balance is
  // judged.
  ASSERT_EQ(RowOf(rows, "Flow rate")[3], "m³/h");
  const double density = Number(RowOf(rows, "Mean density")[2]);
  const double cp = Number(RowOf(rows, "Mean specific heat")[2]);  // kJ/kgK
  // The tolerance of 2.5 kW is 1 % of the duty and leaves room for the rounding of the three
  // printed cells.
  EXPECT_NEAR(flow * density * cp * (35.0 - 30.0), 250.0, 2.5);
  // Shell side: the refrigerant's condensing temperature above the water outlet.
  EXPECT_EQ(RowOf(rows, "Fluid", 1)[2], r.Refrigerant);
  EXPECT_GT(Number(RowOf(rows, "Condensing temperature (dew point)")[2]), 35.0);
  EXPECT_GT(Number(RowOf(rows, "Maximum secondary-fluid flow rate")[2]),
            Number(RowOf(rows, "Minimum secondary-fluid flow rate")[2]));
  // Diameter and length in millimetres (the record holds the length in mm).
  EXPECT_EQ(RowOf(rows, "Shell diameter x length"),
            (std::vector<std::string>{"", "Shell diameter x length",
                                      FormatForDisplay(r.DEXT * 1000, "0") + " x " + FormatForDisplay(r.Length, "0"),
                                      "mm"}));
  EXPECT_EQ(RowOf(rows, "Secondary-fluid connections in - out")[2], r.Conn.BrineIn.Text + " - " + r.Conn.BrineOut.Text);

  // Without the PED option the row goes; with the drawing page there are two pages.
  ProgramGlobals.PrintPED = false;
  // Build takes the result by non-const reference, so each further variant gets its own copy.
  ModelResult again = r;
  EXPECT_EQ(Build(again).size(), 42u);
  again = r;
  Build(again, 1);
  // The counter was not cleared after the earlier builds, so exactly 2 also shows that their pages
  // are not added up.
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
}

TEST_F(CondSheetTest, UsUnitsShowFahrenheitGallonsTonsAndInches) {
  ProgramGlobals.ActiveUnitSystem = kSI;
  ModelResult r = RateAndHandOver();
  ASSERT_FALSE(r.Model.empty());
  // Switched after rating, so the engine's result is the SI one and only the printing changes: 250
  // kW / 3.517 is 71.1 tons, and 30 and 35 °C become 86 and 95 °F.
  ProgramGlobals.ActiveUnitSystem = kUS;
  const Rows rows = Build(r);
  EXPECT_EQ(RowOf(rows, "Required capacity"), (std::vector<std::string>{"", "Required capacity", "71.1", "tons"}));
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[2], "86.0 / 95.0");
  EXPECT_EQ(RowOf(rows, "Secondary fluid in / out")[3], "°F");
  EXPECT_EQ(RowOf(rows, "Flow rate")[3], "gpm");
  EXPECT_EQ(RowOf(rows, "Maximum secondary-fluid flow rate")[3], "gpm");
  // The two sizes are held in different units: DEXT in metres, hence 0.0254, and Length in
  // millimetres, hence 25.4.
  EXPECT_EQ(RowOf(rows, "Shell diameter x length")[2],
            FormatForDisplay(r.DEXT / 0.0254f, "0.0") + " x " + FormatForDisplay(r.Length / 25.4f, "0.0"));
  EXPECT_EQ(RowOf(rows, "Shell diameter x length")[3], "in");
}

TEST_F(CondSheetTest, AsmeProductsShowTheApprovalInTheModelRow) {
  ProgramGlobals.ProductsVersion = kProductsVersionASME;
  // The version flag and the open catalogue are separate state; both have to be ASME before the
  // form is rated.
  ASSERT_TRUE(ChangeDatabaseConnection(ProductDatabasePath(kProductsVersionASME)));
  ProgramGlobals.ActiveUnitSystem = kSI;
  ModelResult r = RateAndHandOver("30", "35", "250");  // the ASME defaults condense at 105 degF
  // Back to the CE catalogue for the sessions after this one.
  ChangeDatabaseConnection(ProductDatabasePath(kProductsVersionCE));
  // The catalogue is already back on CE here, ahead of the assertions that could leave the test
  // early. RateAndHandOver clears the messages on success, so any left come from its early return
  // or from the switch back.
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_FALSE(r.Model.empty());
  ASSERT_NE(r.ASME, "NA");
  // ProductsVersion is still ASME although the CE catalogue is open again, so both builds below
  // print the ASME form of the sheet.
  ModelResult approved = r;
  Rows rows = Build(approved);
  EXPECT_EQ(rows.size(), 42u) << "neither the PED nor the approval row";
  EXPECT_EQ(rows[1][2], r.Model + " (" + r.ASME + ")");
  // With neither approval row printed, the row that follows them moves up to index 8.
  EXPECT_EQ(rows[8][1], "External surface");

  // The same rating with the "NA" mark: the approval leaves the model row and takes a row of its
  // own at index 8, which brings the count from 42 to 43.
  ModelResult unapproved = r;
  unapproved.ASME = "NA";
  rows = Build(unapproved);
  ASSERT_EQ(rows.size(), 43u);
  EXPECT_EQ(rows[8], (std::vector<std::string>{"", "ASME/UL approval", "Not approved", "-"}));
  EXPECT_EQ(rows[1][2].find('('), std::string::npos) << "the designation";
}

TEST_F(CondSheetTest, ValuesTheEngineDidNotComputePrintADashAndTheSheetGoesOn) {
  ProgramGlobals.ActiveUnitSystem = kSI;
  const ModelResult rated = RateAndHandOver();
  ASSERT_FALSE(rated.Model.empty());
  // Each case gives the slot, its value, the row label, which row of that label, and the expected
  // value and unit. Required capacity turns into a dash through either the margin or the
  // calculated capacity. For the dew temperature, -300 lies below absolute zero and means no
  // search, while -5 and 0.5 are real results that must print, so a test for values at or below
  // zero would be wrong. A missing concentration prints plain water, not a dash.
  const std::vector<SlotCase> cases = {
      {"margin -100: no calculated capacity", slot::Margin, -100, "Required capacity", 0, "-", "kW"},
      {"capacity not available", slot::Qcalc, kNotAvailable, "Required capacity", 0, "-", "kW"},
      {"pressure drop not available", slot::wDPTotMatch, kNotAvailable, "Pressure drop", 0, "-", "kPa"},
      {"mean property not available", slot::wCpMatch, kNotAvailable, "Mean specific heat", 0, "-", "kJ/kgK"},
      {"no search made", slot::rTdewMatch, -300, "Dew temperature for the duty", 0, "-", "°C"},
      {"a found temperature below 0", slot::rTdewMatch, -5, "Dew temperature for the duty", 0,
       "-5.0", "°C"},
      {"a found temperature just above 0", slot::rTdewMatch, 0.5f, "Dew temperature for the duty",
       0, "0.5", "°C"},
      {"brine concentration empty", slot::BrineConc, kNotAvailable, "Fluid", 0, "Water", ""},
  };
  ExpectSlotCases(rated, cases, &GenerateDoc_CondOutNEW, 43);
}

TEST_F(CondSheetTest, TheSheetSavedAsPdfReadsAsTheCustomerSeesIt) {
  if (!sheettest::HavePoppler())
    GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  ProgramGlobals.ActiveUnitSystem = kSI;
  ModelResult r = RateAndHandOver();
  ASSERT_FALSE(r.Model.empty());
  // Bounds 0 to 0 give one element. The line expected in the PDF says "below the recommended
  // minimum", not "low velocity", so the wording checked there does not come from this text.
  r.Messages = com::Array<std::string>(0, 0);
  r.Messages(0) = "[W0037] low velocity";
  r.MsgCodes = "W0037_0.4_0.5_16/";
  r.ErrLevel = ErrLevel::Warning;
  Build(r);
  // The page as a picture, for a look (TRELM_DATASHEET_PNG names the file stem to keep it).
  const std::vector<std::string> lines =
      sheettest::PdfTextLines(host->vp, (root / "datasheet").string(), "TRELM_DATASHEET_PNG");
  // The parts of an entry must stand on one text line in this order, which ties a label to its own
  // value and unit. The date comes from the fixture's fixed clock, the version prints with a
  // capital V though it is set as "v3.2", and the two notes are the first and third lines of
  // SpareList, around an empty one.
  for (const auto& parts : std::vector<std::vector<std::string>>{
           {"WATER-COOLED CONDENSER"},
           {"TRELM V3.2"},
           {"Customer", "Nordic Cold Storage AB"},
           {"Reference", "Offer 2026-0117"},
           {"Date", "15.12.2026"},
           {"Series", r.Series},
           {"Required capacity", "250.0", "kW"},
           {"Secondary fluid in / out", "30.0 / 35.0", "°C"},
           {"Flow rate", "m³/h"},
           {"Condensing pressure", "kPa"},
           {"Shell diameter x length", "mm"},
           {"[W0037]", "below the recommended minimum"},
           {"NOTES"},
           {"Rated with the fouling factor of the enquiry."},
           {"Delivery 6 weeks from order."}})
    EXPECT_TRUE(sheettest::OnOneLine(lines, parts)) << parts.front();
}

}  // namespace
