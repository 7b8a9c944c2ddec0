// From the evaporator form to the preview: a duty rated in the form, its Print button, the print
// dialog with the printout types of the record, and the preview window with the evaporator sheet of
// the chosen type; after the form's heat-pump switch, the heat pump rated on the evaporator's water
// flow and both of its sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvaporatorSheetSupport.h"
#include "FPrint.h"
#include "FPrintout.h"
#include "forms/application.h"
#include "forms/form.h"

namespace {

using namespace trelm;
namespace out = morvi::EvapRatingOut;

// What the preview window showed of one sheet.
struct Preview {
  std::string Title;
  sheettest::Rows Rows;
  bool Complete = false;
  print::Document Document;
};

class EvaporatorPrintTest : public sheettest::EvapSheetTest {
 protected:
  // The Print button of the form; in the dialog the printout types `types` are offered and each
  // one of `chosen` is previewed in turn. The previews, in order.
  std::vector<Preview> PrintFromForm(const std::vector<std::string>& types, const std::vector<vb::Integer>& chosen) {
    std::vector<Preview> previews;
    std::vector<std::string> shown;
    forms::SetModalHook([&](forms::Form& window) {
      shown.push_back(window.Name());
      if (window.Name() == "FPrint") {
        auto& d = static_cast<FPrint&>(window);
        std::vector<std::string> offered;
        for (vb::Integer i = 0; i < d.cboPrintType.ListCount(); ++i) offered.push_back(d.cboPrintType.List(i));
        EXPECT_EQ(offered, types);
        for (const vb::Integer type : chosen) {
          d.cboPrintType.SetListIndex(type);
          d.CmdPreview.DoClick();
        }
        d.cmdClose.DoClick();
      } else if (window.Name() == "FPrintout") {
        auto& w = static_cast<FPrintout&>(window);
        const std::vector<std::string> paragraphs = sheettest::Paragraphs(w.vp.Model());
        previews.push_back({paragraphs.size() > 3 ? paragraphs[3] : "", sheettest::TableCells(w.vp.Model(), 1),
                            w.DocumentComplete(), w.vp.Model()});
        w.cmdClose.DoClick();
      }
    });
    form->cmdPrint.DoClick();
    forms::SetModalHook(nullptr);
    std::vector<std::string> expected = {"FPrint"};
    expected.insert(expected.end(), chosen.size(), "FPrintout");
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    return previews;
  }
  static bool Has(const sheettest::Rows& rows, const std::vector<std::string>& cells) {
    for (const auto& row : rows)
      if (row.size() >= cells.size() && std::equal(cells.begin(), cells.end(), row.begin())) return true;
    return false;
  }
};

TEST_F(EvaporatorPrintTest, TheFormsPrintButtonPreviewsTheSheetsOfItsRecords) {
  const ModelResult evaporator = RateOnEvaporatorForm();
  ASSERT_FALSE(evaporator.Model.empty());
  std::vector<Preview> previews = PrintFromForm({"Evaporator"}, {0});
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_TRUE(previews[0].Complete);
  EXPECT_EQ(previews[0].Title, "DRY-EXPANSION EVAPORATOR");
  EXPECT_TRUE(Has(previews[0].Rows, {"", "Series", evaporator.Series}));
  EXPECT_TRUE(Has(previews[0].Rows, {"", "Required capacity", "120.0", "kW"}));
  EXPECT_TRUE(Has(previews[0].Rows, {"", "Evaporating temperature (dew point)", "2.0", "°C"}));

  // The switch keeps the evaporator; the heat pump is rated on its water flow, heating it from 30
  // to 35 degC with R407C condensing at 45 degC from 70 degC vapour.
  form->cmdHP_Click();
  ASSERT_TRUE(form->EvapResultKept) << (Prompts().empty() ? "" : Prompts().front());
  for (const auto& [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
           {&form->txtBrine(3), "30"}, {&form->txtBrine(4), "35"}, {&form->txtRef(0), "70"}, {&form->txtRef(2), "45"}})
    EXPECT_TRUE(Type(*box, text)) << box->Name() << " " << text;
  messages->Messages.clear();
  form->cmdCalculate.DoClick();
  ASSERT_GE(form->lstResult.ItemCount(), 1) << (Prompts().empty() ? "" : Prompts().front());
  form->lstResult_ItemClick(1);
  const ModelResult& heatPump = form->Results(0);
  ASSERT_EQ(heatPump.Model, evaporator.Model) << "the same shell";
  ASSERT_EQ(heatPump.EngineErr, 0);
  messages->Messages.clear();

  previews = PrintFromForm({"HP evaporator", "Evaporator", "Combined Evap/HP"}, {0, 1});
  ASSERT_EQ(previews.size(), 2u);
  // The heat-pump condenser's sheet: the water heated, the vapour entering at dew point plus
  // superheat, the duty of the evaporator's water flow.
  const Preview& hp = previews[0];
  EXPECT_TRUE(hp.Complete);
  EXPECT_EQ(hp.Title, "HEAT-PUMP CONDENSER");
  EXPECT_TRUE(Has(hp.Rows, {"", "Secondary fluid in / out", "30.0 / 35.0", "°C"}));
  EXPECT_TRUE(Has(hp.Rows, {"", "Vapour inlet temperature", "70.0", "°C"}));
  EXPECT_TRUE(Has(hp.Rows, {"", "Condensing temperature (dew point)", "45.0", "°C"}));
  EXPECT_FALSE(Has(hp.Rows, {"", "Superheat"}));
  EXPECT_TRUE(Has(hp.Rows, {"", "Required capacity", ValueCell(form->BrineValues(0), UnitQuantity::Capacity), "kW"}));
  // The kept evaporator record prints the evaporator's sheet.
  EXPECT_TRUE(previews[1].Complete);
  EXPECT_EQ(previews[1].Title, "DRY-EXPANSION EVAPORATOR");
  EXPECT_TRUE(Has(previews[1].Rows, {"", "Required capacity", "120.0", "kW"}));
  EXPECT_TRUE(Has(previews[1].Rows, {"", "Evaporating temperature (dew point)", "2.0", "°C"}));
}

// The form's two ratings of one shell printed as "Combined Evap/HP": the general data of the model,
// the evaporator's section (the water cooled from 12 to 7 degC) beside the heat pump's (heated from
// 30 to 35 degC), the refrigerant connections of the evaporator record and the water's of the heat
// pump's, read from the preview's document.
TEST_F(EvaporatorPrintTest, TheCombinedTypePrintsBothRatingsOfTheShell) {
  const auto [evaporator, heatPump] = RateEvaporatorThenHeatPump();
  ASSERT_FALSE(heatPump.Model.empty());
  ProgramGlobals.DocumentPageCount = 0;
  const std::vector<Preview> previews = PrintFromForm({"HP evaporator", "Evaporator", "Combined Evap/HP"}, {2});
  ASSERT_EQ(previews.size(), 1u);
  const Preview& p = previews[0];
  EXPECT_TRUE(p.Complete);
  EXPECT_EQ(p.Title, "EVAPORATOR AND HEAT-PUMP CONDENSER");
  EXPECT_GE(ProgramGlobals.DocumentPageCount, 1);
  // The general data table: the heat-pump record's model and fluids.
  ASSERT_GE(p.Rows.size(), 8u);
  ASSERT_LE(p.Rows.size(), 10u);
  EXPECT_TRUE(Has(p.Rows, {"", "Series", heatPump.Series}));
  EXPECT_TRUE(Has(p.Rows, {"", "Shell-side fluid", "Water"}));
  EXPECT_TRUE(Has(p.Rows, {"", "Tube-side fluid", "R407C"}));
  // The performance table: both sections, each with its own rating.
  const sheettest::Rows table = sheettest::TableCells(p.Document, 2);
  std::size_t heatPumpAt = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i][0] == "HEAT-PUMP CONDENSER") heatPumpAt = i;
  ASSERT_GT(heatPumpAt, 0u);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table[0][0], "EVAPORATOR");
  const sheettest::Rows evap(table.begin(), table.begin() + static_cast<long>(heatPumpAt));
  const sheettest::Rows hp(table.begin() + static_cast<long>(heatPumpAt), table.end());
  EXPECT_TRUE(Has(evap, {"Required capacity", "120.0", "kW"}));
  EXPECT_TRUE(Has(evap, {"Capacity margin", evaporator.MarginText, "%", "Secondary fluid in / out", "12.0 / 7.0", "°C"}));
  EXPECT_TRUE(Has(hp, {"Required capacity", ValueCell(form->BrineValues(0), UnitQuantity::Capacity), "kW"}));
  EXPECT_TRUE(Has(hp, {"Capacity margin", heatPump.MarginText, "%", "Secondary fluid in / out", "30.0 / 35.0", "°C"}));
  EXPECT_TRUE(Has(hp, {"Inlet temperature", "30.0", "°C", "Vapour inlet temperature", "70.0", "°C"}));
  // The connection labels in the compact forms of the narrow label columns.
  EXPECT_TRUE(Has(hp, {"Sec.-fluid connections in - out",
                       heatPump.Conn.BrineIn.Text + " - " + heatPump.Conn.BrineOut.Text, "", "", "", ""}));
  EXPECT_TRUE(Has(hp, {"Refrig. connections in - out",
                       evaporator.Conn.RefIn.Text + " - " + evaporator.Conn.RefOut.Text, "", "", "", ""}));
}

}  // namespace
