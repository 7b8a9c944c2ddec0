#pragma once
// Test support of the datasheets of condenser results: a model rated by the condenser form and its
// engine on the sample catalogue and handed to printing, the sheet built by a generator, its rows
// looked up by label, and the sheet saved as PDF and read back as text (poppler-utils).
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

using Rows = std::vector<std::vector<std::string>>;
using Generator = void (*)(trelm::DatasheetArgs&);

class CondSheetTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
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
    labels = Labels();
    trelm::DatasheetArgs a{host->vp, labels, drawing, r, host->imaDraw, 0};
    a.EvaporatorView = evaporatorView;
    generator(a);
    return TableCells(host->vp.Model(), 1);
  }
  // The row of a label (the n-th one with that label).
  static std::vector<std::string> RowOf(const Rows& rows, const std::string& label, int n = 0) {
    for (const auto& row : rows)
      if (row.size() > 1 && row[1] == label && n-- == 0) return row;
    ADD_FAILURE() << "no row " << label;
    return {"", "", "", ""};
  }
  static double Number(const std::string& text) { return vb::CDbl(text); }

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

  trelm::LabelDictionary labels;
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

// True when poppler's pdftotext and pdftoppm are on the path.
inline bool HavePoppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

// The document on the control saved as `stem`.pdf and read back by pdftotext in its layout, one
// text line per printed line. The first page is also rendered to PNG, for a look: to the file stem
// the environment variable `pngVariable` names when it is set, else beside the PDF.
inline std::vector<std::string> PdfTextLines(print::PrintPreview& vp, const std::string& stem,
                                             const char* pngVariable) {
  std::vector<std::string> lines;
  const std::string pdf = stem + ".pdf", text = stem + ".txt";
  print::PdfControl control;
  control.PdfWriteFromVp(vp, pdf);
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
  std::FILE* f = std::fopen(text.c_str(), "r");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return lines;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, f)) lines.emplace_back(buf);
  std::fclose(f);
  const char* keep = std::getenv(pngVariable);
  const std::string png = keep && *keep ? keep : stem;
  EXPECT_EQ(std::system(("pdftoppm -r 70 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
  return lines;
}

// True when one line holds the parts in this order.
inline bool OnOneLine(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    std::size_t at = 0;
    bool all = true;
    for (const std::string& p : parts) {
      at = line.find(p, at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += p.size();
    }
    if (all) return true;
  }
  return false;
}

}  // namespace sheettest
