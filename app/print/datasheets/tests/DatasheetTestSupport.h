#pragma once
// Test support of the datasheets: a program session on a folder of its own (unit tables, product
// database, language files, logo), the preview window's controls on a form, the label dictionary
// of a shipped language, a fixed clock, and readers of the document model.
#include <gtest/gtest.h>

#include <chrono>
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
#include "print/print_preview.h"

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

}  // namespace sheettest
