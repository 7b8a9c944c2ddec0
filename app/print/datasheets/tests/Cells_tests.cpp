// The text builders of the datasheets: rows, value cells and the not-available rule, counts, fluid
// names, pass texts, paragraphs and the header style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "vb/error.h"

namespace {

using namespace trelm;
namespace q = UnitQuantity;

class CellsTest : public sheettest::SessionTest {};

// An empty first cell gives the leading bar that puts the label in the second column; a single
// cell gets no separator at all.
TEST_F(CellsTest, TableRowsJoinTheCellsGiven) {
  EXPECT_EQ(JoinTableRow({"", "Model", "12.5", "kW"}), "|Model|12.5|kW");
  EXPECT_EQ(JoinTableRow({"Series"}), "Series");
  EXPECT_EQ(JoinTableRow({"a", "", "b"}), "a||b");
  EXPECT_EQ(JoinTableRow({"", "Label", ""}), "|Label|") << "an empty last cell leaves the separator";
  try {
    // Six cells are the most a row takes. FAIL stands right after the call so that a seventh cell
    // accepted silently cannot pass the test.
    JoinTableRow({"1", "2", "3", "4", "5", "6", "7"});
    FAIL() << "seven cells";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 450);
  }
}

TEST_F(CellsTest, ValueCellsConvertFormatAndShowADashForWhatIsNotAvailable) {
  struct Case {
    std::string name;
    CellValue value;
    vb::Integer quantity;
    std::string pattern;  // "" the unit system's format
    std::string si, us;
  };
  // The inputs are in calculation units: 0.001 m3/s times 3600 gives 3.6 m3/h, and 35 °C times 1.8
  // plus 32 gives 95 °F. The threshold row shows that -1E30 itself already counts as missing.
  const std::vector<Case> cases = {
      {"capacity", 100000.0f, q::Capacity, "", "100.0", "28.4"},
      {"temperature", 35.0f, q::Temperature, "", "35.0", "95.0"},
      {"fixed pattern", 0.001f, q::VolumeFlowRate, "0.0", "3.6", "15.9"},
      {"not available", kNotAvailable, q::Capacity, "", "-", "-"},
      {"at the threshold", -1E30f, q::Temperature, "", "-", "-"},
      {"no value", std::nullopt, q::Length, "0.0", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (vb::Integer system : {0, 2}) {
      // The unit system is global state read when a cell is built, so it has to be set before each
      // call.
      ProgramGlobals.ActiveUnitSystem = system;
      const std::string cell = c.pattern.empty() ? ValueCell(c.value, c.quantity) : ValueCell(c.value, c.quantity, c.pattern);
      EXPECT_EQ(cell, system == 0 ? c.si : c.us) << "unit system " << system;
    }
  }
  ProgramGlobals.ActiveUnitSystem = 2;
  EXPECT_EQ(UnitCell(q::Temperature), "°F");
  ProgramGlobals.ActiveUnitSystem = 0;
  EXPECT_EQ(UnitCell(q::Capacity), "kW");
}

TEST_F(CellsTest, ComputedValuesAreMissingForAZeroDivisorOrAMissingInput) {
  // 125 and 1.25 are exact in binary, so the quotient can be compared without a tolerance.
  EXPECT_EQ(Ratio(1, 125.0f, 1.25f), CellValue(100.0f));
  EXPECT_EQ(Ratio(1, 125.0f, 0.0f), std::nullopt);
  EXPECT_EQ(Ratio(1, Available(kNotAvailable), 2.0f), std::nullopt);
  EXPECT_EQ(Ratio(1, 2.0f, Available(kNotAvailable)), std::nullopt);
  EXPECT_EQ(Sum({1.0f, 2.5f}), CellValue(3.5f));
  // One missing term empties the whole sum; a partial total of 1.0 would look like a real value.
  EXPECT_EQ(Sum({1.0f, Available(kNotAvailable)}), std::nullopt);
}

TEST_F(CellsTest, UserFluidValuesReplaceTheEnginesWhenInUse) {
  EXPECT_EQ(FormatValueCell(true, 1050, kNotAvailable, q::Density), "1050.0") << "the second is not looked at";
  EXPECT_EQ(FormatValueCell(false, 1050, 998.2f, q::Density), "998.2");
  EXPECT_EQ(FormatValueCell(false, 1050, kNotAvailable, q::Density), "-");
}

TEST_F(CellsTest, CountsFluidNamesAndPassTexts) {
  EXPECT_EQ(AppendCount("MJX417-6", 1), "MJX417-6");
  // Only a count of exactly 1 is left out; zero and negative counts are still written in front.
  EXPECT_EQ(AppendCount("MJX417-6", 0), "0 x MJX417-6");
  EXPECT_EQ(AppendCount("MJX417-6", -2), "-2 x MJX417-6");

  LabelDictionary labels;
  labels.Add("14", "Ethylene glycol");
  labels.Add("2 passes", "2 passaggi");
  OtherFluidData none, own;
  own.InUse = 1;
  own.Name = "Thermal oil";
  // 9999 has no label in this dictionary, so the name can only come from the user's fluid, and the
  // concentration of 30 is dropped with it.
  EXPECT_EQ(GetFluidDisplayName(9999, 30, own, labels), "Thermal oil");
  EXPECT_EQ(GetFluidDisplayName(14, 30, none, labels), "Ethylene glycol 30.0 %");
  // A concentration of 0 is a real value and is printed. Negative ones, the not-available value
  // among them, leave only the name.
  EXPECT_EQ(GetFluidDisplayName(14, 0, none, labels), "Ethylene glycol 0.0 %");
  EXPECT_EQ(GetFluidDisplayName(14, -1, none, labels), "Ethylene glycol");
  EXPECT_EQ(GetFluidDisplayName(14, kNotAvailable, none, labels), "Ethylene glycol");
  // A code without a label gives an empty name, not an error, so the text begins with the space
  // before the concentration.
  EXPECT_EQ(GetFluidDisplayName(17, 20, none, labels), " 20.0 %");

  EXPECT_EQ(GetPassText("T", labels), "2 passaggi");
  // "T" and "2P" lead to the same label key, and the match is case-sensitive, as the lower-case
  // "2p" shows.
  EXPECT_EQ(GetPassText("2P", labels), "2 passaggi");
  EXPECT_EQ(GetPassText("2p", labels), "");
  EXPECT_EQ(GetPassText("M", labels), "") << "no text for the key in this dictionary";
  EXPECT_EQ(GetPassText("X", labels), "");
}

TEST_F(CellsTest, ParagraphsAndTheHeaderStyle) {
  print::PrintPreview& vp = host->vp;
  vp.VpMargins(49, "2 cm");
  vp.VpOpenDocument();
  WriteParagraph(vp, "at the margin", 0, "Arial", true, false, true, 11);
  // The margin is read back as a number because it was set as the text "2 cm"; the positions below
  // are measured from it.
  const double margin = vp.VpMargins(49);
  EXPECT_DOUBLE_EQ(vp.VpTextLeft(), margin);
  WriteParagraph(vp, "indented", 1, "Arial", false, true, false, 9);
  // One indent level is 1 cm, which is 1440 / 2.54 = 566.93 twips. The control's own text position
  // moves too, not just the paragraph written.
  EXPECT_NEAR(vp.VpTextLeft(), margin + 566.93, 0.01);
  const print::Document& d = vp.Model();
  ASSERT_EQ(d.Paragraphs.size(), 2u);
  EXPECT_TRUE(d.Paragraphs[0].Format.Bold);
  EXPECT_TRUE(d.Paragraphs[0].Format.Underline);
  EXPECT_EQ(d.Paragraphs[0].Format.Size, 11);
  EXPECT_TRUE(d.Paragraphs[1].Format.Italic);
  EXPECT_NEAR(d.Paragraphs[1].Left, margin + 566.93, 0.01);

  // Alignment is set to something other than 0 first, so the 0 found in the style below must come
  // from SetHeaderStyle and not from the control's current state.
  vp.VpAlignment(1);
  SetHeaderStyle(vp);
  const auto header = vp.VpStyleStore().Find("Header");
  ASSERT_TRUE(header.has_value());
  EXPECT_TRUE(header->Bold);
  EXPECT_TRUE(header->Italic);
  EXPECT_EQ(header->Size, 8);
  EXPECT_EQ(header->Alignment, 0);
}

}  // namespace
