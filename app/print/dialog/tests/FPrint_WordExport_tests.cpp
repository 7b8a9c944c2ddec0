// The print dialog's Word export on small datasheets of its own: the logos on the first two pages
// at the end of their third lines, the work file of the last render, and the failures: a target
// that cannot be written, a render that stops, a logo that is missing.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FPrint.h"
#include "FPrintout.h"
#include "PreviewTestSupport.h"
#include "shell/ProgramGlobals.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace {

using namespace trelm;
using previewtest::GeneratorCall;
using previewtest::GeneratorScope;
using previewtest::Recording;
namespace fs = std::filesystem;

// A datasheet of that many pages, each beginning with a page header of three lines and holding
// twelve more paragraphs.
DatasheetGenerator Pages(int count) {
  return [count](DatasheetArgs& a) {
    a.vp.VpOpenDocument();
    for (int page = 1; page <= count; ++page) {
      if (page > 1) a.vp.VpPageBreak();
      a.vp.VpDefaultText("Company " + std::to_string(page) + vb::kCrLf + "Street" + vb::kCrLf + "Contact " +
                         std::to_string(page));
      for (int line = 1; line <= 12; ++line) a.vp.VpDefaultText("Row " + std::to_string(page) + "." + std::to_string(line));
    }
    a.vp.VpCloseDocument();
    ProgramGlobals.DocumentPageCount = static_cast<vb::Integer>(a.vp.VpPageTotal());
  };
}

// A generator that stops with an error after it began the document, as a generator's handler
// leaves it: its message shown, the document open.
void Stops(DatasheetArgs& a) {
  a.vp.VpOpenDocument();
  a.vp.VpDefaultText("half a datasheet");
  vb::MsgBox("6 - Overflow", vb::mb::Critical, "ERROR");
}

class WordExportTest : public previewtest::PrintSessionTest {
 protected:
  void TearDown() override {
    for (auto& d : dialogs)
      if (d->IsLoaded()) d->UnloadSilently();
    dialogs.clear();
    PrintSessionTest::TearDown();
  }
  FPrint& Open(const std::string& model = "MJX217-10") {
    ProgramGlobals.PrintResult.Model = model;
    ProgramGlobals.PrintResult.AppCode = ProgramGlobals.ApplicationCodes.Condenser;
    auto d = std::make_shared<FPrint>();
    d->Load();
    dialogs.push_back(d);
    return *d;
  }
  // The texts of the document on each page, split where a page begins.
  static std::vector<std::string> PagesOf(const std::string& rtf) {
    std::vector<std::string> pages;
    const std::regex page("\\\\page(bb)?(?![a-z])");
    std::size_t from = 0;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), page); it != std::sregex_iterator(); ++it) {
      pages.push_back(rtf.substr(from, it->position() - from));
      from = it->position();
    }
    pages.push_back(rtf.substr(from));
    return pages;
  }
  static int Logos(const std::string& rtf) {
    int n = 0;
    for (std::size_t at = rtf.find("{\\shp{"); at != std::string::npos; at = rtf.find("{\\shp{", at + 1)) ++n;
    return n;
  }
  // The one message shown; null when none or more were.
  const forms::ScriptedPresenter::Shown* Only() const {
    return messages->Messages.size() == 1 ? &messages->Messages[0] : nullptr;
  }

  fs::path work() const { return root / "jobs" / "dummy.rtf"; }
  std::vector<std::shared_ptr<FPrint>> dialogs;
};

TEST_F(WordExportTest, TheFirstTwoPagesGetALogoAtTheEndOfTheirThirdLine) {
  struct Case {
    int pages;
    std::vector<int> logosPerPage;
  };
  for (const Case& c : std::vector<Case>{{1, {1}}, {2, {1, 1}}, {3, {1, 1, 0}}}) {
    SCOPED_TRACE(std::to_string(c.pages) + " pages");
    GeneratorScope sheet("GenerateDoc_CondOutNEW", Pages(c.pages));
    const fs::path target = root / "jobs" / ("sheet" + std::to_string(c.pages) + ".doc");
    messages->Messages.clear();
    Open().SaveToDOC(target.string());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"The datasheet " + target.string() + " has been written."});
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, c.pages);
    const std::string doc = Read(target);
    ASSERT_EQ(doc.rfind("{\\rtf1", 0), 0u);
    const std::vector<std::string> pages = PagesOf(doc);
    ASSERT_EQ(pages.size(), c.logosPerPage.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(Logos(pages[p]), c.logosPerPage[p]) << "page " << p + 1;
      if (c.logosPerPage[p])
        EXPECT_NE(pages[p].find("Contact " + std::to_string(p + 1) + "{\\shp{"), std::string::npos)
            << "the logo stands at the end of the third line";
    }
    // Apart from the logos, the document is the work file as the render wrote it.
    const std::string rendered = Read(work());
    EXPECT_EQ(Logos(rendered), 0);
    std::string without = doc;
    for (std::size_t at; (at = without.find("{\\shp{")) != std::string::npos;) {
      int depth = 0;
      std::size_t end = at;
      do {
        if (without[end] == '{') ++depth;
        else if (without[end] == '}') --depth;
        ++end;
      } while (depth > 0);
      without.erase(at, end - at);
    }
    EXPECT_EQ(without, rendered);
  }
}

TEST_F(WordExportTest, TheWorkFileHoldsTheLastRenderAndTheTargetIsReplaced) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  const fs::path target = root / "jobs" / "offer.doc";
  Open("MJX217-10").SaveToDOC(target.string());
  Open("MJX417-6").SaveToDOC(target.string());
  EXPECT_EQ(Prompts(), std::vector<std::string>(2, "The datasheet " + target.string() + " has been written."));
  ASSERT_EQ(calls.size(), 2u);
  const std::string rendered = Read(work());
  EXPECT_NE(rendered.find("GenerateDoc_CondOutNEW of MJX417-6"), std::string::npos);
  EXPECT_EQ(rendered.find("MJX217-10"), std::string::npos);
  const std::string doc = Read(target);
  EXPECT_NE(doc.find("GenerateDoc_CondOutNEW of MJX417-6"), std::string::npos);
  EXPECT_EQ(Logos(doc), 1);
  for (const auto& e : fs::directory_iterator(root / "jobs"))
    EXPECT_NE(e.path().extension(), ".new") << "no partial file left: " << e.path();
}

// A target that cannot be written: the message, no file, an earlier file of that name untouched.
TEST_F(WordExportTest, ATargetThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Pages(1));
  struct Case {
    const char* what;
    fs::path target;
    std::string message;
  };
  const fs::path earlier = root / "jobs" / "earlier.doc";
  Write(earlier, "an earlier document");
  fs::create_directories(root / "jobs" / "earlier.doc.new" / "in the way");
  for (const Case& c : std::vector<Case>{{"no such folder", root / "nofolder" / "x.doc", "Error 76 Path not found"},
                                         {"the new file cannot be written beside the earlier one", earlier,
                                          "Error 75 Path/File access error"}}) {
    SCOPED_TRACE(c.what);
    messages->Messages.clear();
    FPrint& d = Open();
    d.SaveToDOC(c.target.string());
    ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
    EXPECT_EQ(Only()->Prompt, c.message);
    EXPECT_EQ(Only()->Title, "ERROR!");
    EXPECT_EQ(Only()->Buttons, vb::mb::Critical);
    EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
    EXPECT_TRUE(fs::exists(work())) << "the render itself went well";
  }
  EXPECT_FALSE(fs::exists(root / "nofolder"));
  EXPECT_EQ(Read(earlier), "an earlier document");
}

// A render that stops: the generator's message and the export's, no target, and the work file of
// an earlier export is not taken for this one.
TEST_F(WordExportTest, ARenderThatStopsWritesNoTargetEvenWithAnOldWorkFile) {
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Stops);
  Write(work(), "{\\rtf1 an earlier export\\par}");
  const fs::path target = root / "jobs" / "stopped.doc";
  Open().SaveToDOC(target.string());
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"6 - Overflow", "Error 53 File not found"}));
  ASSERT_EQ(messages->Messages.size(), 2u);
  EXPECT_EQ(messages->Messages[1].Title, "ERROR!");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(work())) << "the old work file went before the render";
}

// A missing logo: the message, and the document complete but for its logos.
TEST_F(WordExportTest, AMissingLogoGivesTheMessageAndADocumentWithoutLogos) {
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Pages(2));
  // The draw folder of this program folder, without the logo.
  const fs::path draw = fs::read_symlink(root / "draw");
  fs::remove(root / "draw");
  fs::create_directories(root / "draw");
  for (const auto& e : fs::directory_iterator(draw))
    if (e.path().filename() != "logo.jpg") fs::copy(e.path(), root / "draw" / e.path().filename());
  const fs::path target = root / "jobs" / "nologo.doc";
  Open().SaveToDOC(target.string());
  ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
  EXPECT_EQ(Only()->Prompt, "Error 53 File not found");
  EXPECT_EQ(Only()->Title, "ERROR!");
  EXPECT_EQ(Read(target), Read(work()));
  EXPECT_EQ(Logos(Read(target)), 0);
  EXPECT_NE(Read(target).find("Row 2.12"), std::string::npos) << "the whole datasheet";
}

}  // namespace
