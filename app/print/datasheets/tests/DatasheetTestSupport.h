#pragma once
// Test support of the datasheets: a program session on a folder of its own (unit tables, product
// database, language files, logo), the preview window's controls on a form, the label dictionary
// of a shipped language, a fixed clock, readers of the document model and of a sheet's rows by
// label, and the sheet saved as PDF and read back as text (poppler-utils).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProgramSessionSupport.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"
#include "mPrintRoutine.h"
#include "mPrintRoutine_Frame.h"
#include "print/layout.h"
#include "print/print_preview.h"
#include "print/rtf_writer.h"
#include "vb/convert.h"

namespace sheettest {

namespace fs = std::filesystem;

// The preview window's print-preview control and drawing image.
class Host : public forms::Form {
 public:
  Host() : forms::Form("FPrintout", forms::FormKind::Window) {}
  print::PrintPreview& vp = Add<print::PrintPreview>("vp");
  forms::Image& imaDraw = Add<forms::Image>("imaDraw");
};

// The page margins the preview window sets before a datasheet is built: 1.5 cm at the top and the
// bottom, 2 cm at the sides.
inline void SetPageMargins(Host& host) {
  host.vp.VpMargins(50, "1.5 cm");
  host.vp.VpMargins(52, "1.5 cm");
  host.vp.VpMargins(49, "2 cm");
  host.vp.VpMargins(51, "2 cm");
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "draw" / "logo.jpg"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("trelm_sheet_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    // The program and the customer as the printout header shows them.
    trelm::ProgramGlobals.PgmName = "TRELM";
    trelm::ProgramGlobals.PgmVersion = "v3.2";
    trelm::ProgramGlobals.CustomerName = "Nordic Cold Storage AB";
    trelm::ProgramGlobals.CustomerReference = "Offer 2026-0117";
    host = std::make_unique<Host>();
    SetPageMargins(*host);
    // 15 December 2026, noon UTC.
    trelm::SetDatasheetClock([] { return std::chrono::system_clock::from_time_t(1797336000); });
  }
  void TearDown() override {
    trelm::SetDatasheetClock(nullptr);
    host.reset();
    condtest::EndProgramSession(root);
  }
  // The dictionary as the preview window fills it: the language file and the header keys.
  trelm::LabelDictionary Labels(const std::string& file = "steng.txt") {
    trelm::LabelDictionary d;
    trelm::LoadHeaderStrings(d, trelm::ProgramGlobals.AppPath + "language/" + file);
    return d;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : messages->Messages) p.push_back(m.Prompt);
    return p;
  }

  fs::path root;
  std::unique_ptr<Host> host;
  forms::ScriptedPresenter::Scope messages;
};

using Rows = std::vector<std::vector<std::string>>;
using Generator = void (*)(trelm::DatasheetArgs&);

// The paragraphs of the document, in order.
inline std::vector<std::string> Paragraphs(const print::Document& d) {
  std::vector<std::string> p;
  for (const auto& b : d.Blocks)
    if (b.What == print::Block::Kind::Paragraph) p.push_back(d.Paragraphs[b.Index].Text);
  return p;
}

// The cell texts of every row of table t.
inline std::vector<std::vector<std::string>> TableCells(const print::Document& d, std::size_t t) {
  std::vector<std::vector<std::string>> rows;
  if (t >= d.Tables.size()) return rows;
  for (const auto& r : d.Tables[t].Rows) {
    std::vector<std::string> cells;
    for (const auto& c : r.Cells) cells.push_back(c.Text);
    rows.push_back(cells);
  }
  return rows;
}

// A session that builds sheets and reads their rows by label.
class SheetTest : public SessionTest {
 protected:
  // Builds the sheet with `generator` in the English dictionary (the evaporator sheets in the view
  // `evaporatorView`); the rows of table `table`.
  Rows BuildSheet(trelm::ModelResult& r, vb::Integer drawing, Generator generator, std::size_t table,
                  bool evaporatorView = false) {
    labels = Labels();
    trelm::DatasheetArgs a{host->vp, labels, drawing, r, host->imaDraw, 0};
    a.EvaporatorView = evaporatorView;
    generator(a);
    return TableCells(host->vp.Model(), table);
  }
  // The row of a label (the n-th one with that label).
  static std::vector<std::string> RowOf(const Rows& rows, const std::string& label, int n = 0) {
    for (const auto& row : rows)
      if (row.size() > 1 && row[1] == label && n-- == 0) return row;
    ADD_FAILURE() << "no row " << label;
    return {"", "", "", ""};
  }
  static double Number(const std::string& text) { return vb::CDbl(text); }

  trelm::LabelDictionary labels;
};

// For every row of table t as the layout places it: the page it stands on and the lines its highest
// cell takes (1: every cell on one line; 0: a row of no text).
struct PlacedRow {
  int page = 0;
  int lines = 0;
};
inline std::vector<PlacedRow> PlacedRows(const print::Document& d, std::size_t t) {
  const print::Layout layout = print::LayOut(d);
  std::vector<PlacedRow> rows;
  for (std::size_t k = 0; k < d.Blocks.size() && k < layout.BlockTop.size(); ++k) {
    const print::Block& b = d.Blocks[k];
    if (b.What != print::Block::Kind::TableRow || b.Index != static_cast<int>(t)) continue;
    const int page = layout.BlockPage[k];
    const double top = layout.BlockTop[k];
    const bool nextOnPage = k + 1 < layout.BlockTop.size() && layout.BlockPage[k + 1] == page;
    const double bottom = nextOnPage ? layout.BlockTop[k + 1] : d.Page.Height - d.Page.MarginBottom;
    std::set<long> baselines;
    for (const print::TextRun& run : layout.Pages[static_cast<std::size_t>(page)].Texts)
      if (run.Baseline > top && run.Baseline < bottom) baselines.insert(std::lround(run.Baseline));
    rows.push_back({page, static_cast<int>(baselines.size())});
  }
  return rows;
}

// True when poppler's pdftotext and pdftoppm are on the path.
inline bool HavePoppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

// The document on the control saved as `stem`.pdf and read back by pdftotext in its layout, one
// text line per printed line. The first page (every page, numbered "-1", "-2", ..., with
// `allPages`) is also rendered to PNG, for a look: to the file stem the environment variable
// `pngVariable` names when it is set, else beside the PDF.
inline std::vector<std::string> PdfTextLines(print::PrintPreview& vp, const std::string& stem,
                                             const char* pngVariable, bool allPages = false) {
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
  const std::string pages = allPages ? "" : "-singlefile ";
  EXPECT_EQ(std::system(("pdftoppm -r 70 -png " + pages + "'" + pdf + "' '" + png + "'").c_str()), 0);
  return lines;
}

// The sheet as the Word export writes it (RTF); also written to the stem pngVariable names, with
// ".rtf", when it is set, for a look in a word processor.
inline std::string WordText(print::PrintPreview& vp, const char* pngVariable) {
  const std::string rtf = print::RtfText(vp.Model(), vp.Pages());
  if (const char* keep = std::getenv(pngVariable); keep && *keep) {
    std::FILE* f = std::fopen((std::string(keep) + ".rtf").c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(rtf.data(), 1, rtf.size(), f);
      std::fclose(f);
    }
  }
  return rtf;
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
