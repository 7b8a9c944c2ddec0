// The preview window with the evaporator sheets the program holds: each evaporator code and print
// type builds its own sheet, in the view of its record, to a complete document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "FPrintout.h"
#include "PreviewTestSupport.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"

namespace {

using namespace trelm;
namespace out = morvi::EvapRatingOut;

// A rated evaporator model: water cooled from 12 to 7 degC, R407C at a dew point of 2 degC.
ModelResult EvaporatorRecord(vb::Integer code) {
  ModelResult r;
  r.Series = "FENWAX3";
  r.Model = "FX327_-25";
  r.DesigOption4 = "2";
  r.CFG = "STD";
  r.ASME = "NA";
  r.Refrigerant = "R407C";
  r.Brine = "Water";
  r.TubeMaterial = "Cu";
  r.MarginText = "+10.0";
  r.AppCode = code;
  r.ErrLevel = ErrLevel::Clean;
  // The array must be allocated before the loop, which writes its slots by index.
  r.Out = com::Array<vb::Single>(0, out::kUpper);
  for (const auto& [slot, value] : std::vector<std::pair<int, vb::Single>>{
           {out::Result1, 46}, {out::Result2, -1}, {out::wMV, 0.00573f}, {out::wTi, 12}, {out::Result7, 12.1f},
           {out::rDTsuph, 5}, {out::rTCbub, 45}, {out::rDTsubc, 4}, {out::wTuCalc, 6.5f}, {out::rTdew, 2},
           {out::rTstart, -1.8f}, {out::QCalc, 132000}, {out::Res63, 10}, {out::wTuCalcMatch, 7},
           {out::rTdewMatch, 3}, {out::NPRef, 2}, {out::SextM, 0.1f}, {out::SintM, 0.08f}})
    r.Out(slot) = value;
  return r;
}

class EvaporatorPreviewTest : public previewtest::PrintSessionTest {
 protected:
  // Unloads the windows before the base class ends its session. This also runs after a failed
  // ASSERT, which leaves the test body early.
  void TearDown() override {
    for (auto& w : windows)
      if (w->IsLoaded()) w->UnloadSilently();
    windows.clear();
    PrintSessionTest::TearDown();
  }
  // The load builds the sheet at once, so the window's fields and the records in ProgramGlobals
  // must be set before it. The window is kept for TearDown.
  std::shared_ptr<FPrintout> Loaded(vb::Integer printType) {
    auto w = std::make_shared<FPrintout>();
    w->LanguageFileName = "steng.txt";
    w->PrintType = printType;
    w->Load();
    windows.push_back(w);
    return w;
  }
  std::vector<std::shared_ptr<FPrintout>> windows;
};

// No generator is replaced by a recording one here, so the titles and rows checked come from the
// registered sheets themselves.
TEST_F(EvaporatorPreviewTest, EachEvaporatorCodeBuildsItsSheetInTheViewOfItsRecord) {
  struct Case {
    vb::Integer code, printType;
    vb::Integer evaporatorCode;  // of the evaporator record kept beside a heat-pump one
    std::string title;
    std::string tubeRow;        // a row of the tube side of this view and sheet
    bool calculatedCapacity;
  };
  // Codes 9 and 7 share GenerateDoc_EvapNEW. With code 9 and print type 0 the heat-pump record is
  // printed and the view is false, giving the condenser title; with type 1 the load takes the
  // evaporator record, whose own code 7 selects the evaporator view. Codes 3 and 2 do the same on
  // GenerateDoc_Evap.
  const std::vector<Case> cases = {
      {7, 0, 7, "DRY-EXPANSION EVAPORATOR", "Evaporating temperature (dew point)", false},
      {9, 0, 7, "HEAT-PUMP CONDENSER", "Condensing temperature (dew point)", false},
      {9, 1, 7, "DRY-EXPANSION EVAPORATOR", "Evaporating temperature (dew point)", false},
      {2, 0, 2, "DRY-EXPANSION EVAPORATOR", "Temperature at the start of evaporation", true},
      {3, 0, 2, "HEAT-PUMP CONDENSER", "Temperature at the end of condensation", true},
      {3, 1, 2, "DRY-EXPANSION EVAPORATOR", "Temperature at the start of evaporation", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " / print type " + std::to_string(c.printType));
    ProgramGlobals.PrintResult = EvaporatorRecord(c.code);
    ProgramGlobals.PrintResultEvap = EvaporatorRecord(c.evaporatorCode);
    auto w = Loaded(c.printType);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_TRUE(w->DocumentComplete());
    const std::vector<std::string> paragraphs = sheettest::Paragraphs(w->vp.Model());
    // Stops the test before index 3 is read from a shorter list.
    ASSERT_GT(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[3], c.title);
    // Gathered over all rows, so a row may stand anywhere in the table.
    bool tube = false, calculated = false;
    for (const auto& row : sheettest::TableCells(w->vp.Model(), 1)) {
      // The label is the second cell; a shorter row has none to compare.
      if (row.size() < 2) continue;
      tube = tube || row[1] == c.tubeRow;
      calculated = calculated || row[1] == "Calculated capacity";
    }
    EXPECT_TRUE(tube);
    // Compared both ways: the row must also be absent from the sheets of codes 7 and 9.
    EXPECT_EQ(calculated, c.calculatedCapacity);
  }
}

}  // namespace
