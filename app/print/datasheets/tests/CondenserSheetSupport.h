#pragma once
// Test support of the datasheets of condenser results: a model rated by the condenser form and its
// engine on the sample catalogue and handed to printing, and the sheet built by a generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DatasheetTestSupport.h"
#include "FCond.h"
#include "mGenericUtility.h"
#include "vb/convert.h"

namespace sheettest {

class CondSheetTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (IsSkipped()) return;
    trelm::ProgramGlobals.PrintPED = true;
  }

  // Rates the series of the form's defaults as the user does (secondary fluid from `in` to `out` in
  // the active unit system, the duty `duty`), selects the first listed model and hands it to printing.
  trelm::ModelResult RateAndHandOver(const std::string& in = "30", const std::string& out = "35",
                                     const std::string& duty = "250") {
    using trelm::FCond;
    auto form = FCond::ShowNew();
    FCond& f = *form;
    for (const auto& [box, text] : std::vector<std::pair<vb::Integer, std::string>>{{3, in}, {4, out}, {0, duty}}) {
      f.txtBrine(box).SetText(text);
      f.txtBrine_LostFocus(box);
    }
    f.cmdCalculate.DoClick();
    EXPECT_GE(f.lstResult.ItemCount(), 1);
    for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    if (f.lstResult.ItemCount() == 0) return {};
    f.lstResult_ItemClick(1);
    f.SetPrintData();
    form->UnloadSilently();
    messages->Messages.clear();
    // The preview window's copy: the print dialog's note lines.
    trelm::ModelResult r = trelm::ProgramGlobals.PrintResult;
    r.SpareList = com::Array<std::string>(0, 2);
    r.SpareList(0) = "Rated with the fouling factor of the enquiry.";
    r.SpareList(1) = "";
    r.SpareList(2) = "Delivery 6 weeks from order.";
    return r;
  }

  // Builds the sheet with `generator` (the evaporator sheets in the view `evaporatorView`); the main
  // table's rows.
  Rows Build(trelm::ModelResult& r, vb::Integer drawing = 0, Generator generator = &trelm::GenerateDoc_CondOutNEW,
             bool evaporatorView = false) {
    return BuildSheet(r, drawing, generator, 1, evaporatorView);
  }

  // One output slot set to a value the engine leaves when it computed nothing, and the cells of the
  // row (the n-th with that label) that must show it.
  struct SlotCase {
    std::string name;
    int slot;
    vb::Single value;
    std::string label;
    int n;
    std::string cell, unit;
  };
  // Each case on a copy of `rated`: the sheet is complete, quiet, with all its rows, and the row
  // shows the case's cells.
  void ExpectSlotCases(const trelm::ModelResult& rated, const std::vector<SlotCase>& cases, Generator generator,
                       std::size_t rowCount, bool evaporatorView = false) {
    for (const SlotCase& c : cases) {
      SCOPED_TRACE(c.name);
      trelm::ModelResult r = rated;
      r.Out(c.slot) = c.value;
      const Rows rows = Build(r, 0, generator, evaporatorView);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
      EXPECT_EQ(rows.size(), rowCount);
      const auto row = RowOf(rows, c.label, c.n);
      EXPECT_EQ(row[2], c.cell);
      EXPECT_EQ(row[3], c.unit);
    }
  }

};

// The message paragraphs of a sheet: those between the empty paragraph after the main table and
// the empty one before the NOTES heading (after the page header's block and two empty paragraphs,
// the title, the program line and the empty paragraphs after it and after each table).
inline std::vector<std::string> MessageParagraphs(const print::Document& d) {
  const std::vector<std::string> p = Paragraphs(d);
  const auto notes = std::find(p.begin(), p.end(), "NOTES");
  if (notes == p.end() || notes - p.begin() < 9) {
    ADD_FAILURE() << "no NOTES heading after the tables";
    return {};
  }
  return {p.begin() + 8, notes - 1};
}

}  // namespace sheettest
