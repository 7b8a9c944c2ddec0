// The print dialog's Word export on small datasheets of its own: the logos on the first two pages
// at the end of their third lines, a work file that stays in no folder of the user's nor in the
// temporary folder, and the failures: a target that cannot be written, a work folder that cannot
// be made, a render that stops, a logo that is missing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "FPrint.h"
#include "FPrintout.h"
#include "PreviewTestSupport.h"
#include "shell/ProgramGlobals.h"
#include "vb/msgbox.h"
#include "vb/text.h"
#include "vb/filewrite.h"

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
  // The system's temporary folder of the export is one of the test's own, so that what is left in
  // it can be seen.
  void SetUp() override {
    PrintSessionTest::SetUp();
    if (IsSkipped()) return;
    if (const char* t = std::getenv("TMPDIR")) oldTmp = t;
    fs::create_directories(tmp());
    ::setenv("TMPDIR", tmp().c_str(), 1);
  }
  void TearDown() override {
    for (auto& d : dialogs)
      if (d->IsLoaded()) d->UnloadSilently();
    dialogs.clear();
    if (oldTmp) ::setenv("TMPDIR", oldTmp->c_str(), 1);
    else ::unsetenv("TMPDIR");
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
    const std::regex page("\\\\(page(bb)?|sect)(?![a-z])");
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

  fs::path tmp() const { return root / "tmp"; }
  // What the export leaves besides the target: the files of the temporary folder and a work file
  // in the jobs folder (where earlier versions left it).
  std::vector<std::string> LeftOver() const {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(tmp())) left.push_back(e.path().string());
    if (fs::exists(root / "jobs" / "dummy.rtf")) left.push_back((root / "jobs" / "dummy.rtf").string());
    for (const auto& e : fs::directory_iterator(root / "jobs"))
      if (e.path().extension() == ".new") left.push_back(e.path().string());
    return left;
  }
  // The datasheet as the dialog's hidden render writes it for the export: a preview window loaded
  // with the dialog's settings in export mode, its work file under a name of the test's.
  std::string Rendered(FPrint& d) {
    auto window = std::make_shared<FPrintout>();
    d.SetDataForPrintout(*window, true);
    window->ExportFileName = (root / "rendered.doc").string();
    window->Load();
    window->Unload();
    const std::string rtf = Read(root / "rendered.rtf");
    fs::remove(root / "rendered.rtf");
    return rtf;
  }
  std::optional<std::string> oldTmp;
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
    FPrint& d = Open();
    d.SaveToDOC(target.string());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"The datasheet " + target.string() + " has been written."});
    EXPECT_EQ(LeftOver(), std::vector<std::string>{}) << "the work file is gone";
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, c.pages);
    const std::string doc = Read(target);
    ASSERT_EQ(doc.rfind("{\\rtf1", 0), 0u);
    const std::vector<std::string> pages = PagesOf(doc);
    ASSERT_EQ(pages.size(), c.logosPerPage.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(Logos(pages[p]), c.logosPerPage[p]) << "page " << p + 1;
      if (c.logosPerPage[p]) {
        EXPECT_NE(pages[p].find("Contact " + std::to_string(p + 1) + "{\\shp{"), std::string::npos)
            << "the logo stands at the end of the third line";
      }
    }
    // Apart from the logos, the document is the work file as the render writes it.
    const std::string rendered = Rendered(d);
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

// A second export to the same target replaces it with its own render; neither leaves a work file,
// and the jobs folder holds the document alone.
TEST_F(WordExportTest, EachExportRendersAfreshAndLeavesNoWorkFile) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  const fs::path target = root / "jobs" / "offer.doc";
  const auto before = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "jobs")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }();
  Open("MJX217-10").SaveToDOC(target.string());
  Open("MJX417-6").SaveToDOC(target.string());
  EXPECT_EQ(Prompts(), std::vector<std::string>(2, "The datasheet " + target.string() + " has been written."));
  ASSERT_EQ(calls.size(), 2u);
  const std::string doc = Read(target);
  EXPECT_NE(doc.find("GenerateDoc_CondOutNEW of MJX417-6"), std::string::npos);
  EXPECT_EQ(doc.find("MJX217-10"), std::string::npos);
  EXPECT_EQ(Logos(doc), 1);
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(root / "jobs")) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  std::vector<std::string> expected = before;
  expected.push_back("offer.doc");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected) << "the jobs folder gains the document alone";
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
  for (const Case& c : std::vector<Case>{{"no such folder", root / "nofolder" / "x.doc",
                                          "The folder " + (root / "nofolder").string() + " does not exist."},
                                         {"the new file cannot be written beside the earlier one", earlier,
                                          "A folder " + earlier.string() + ".new stands beside it"}}) {
    SCOPED_TRACE(c.what);
    messages->Messages.clear();
    FPrint& d = Open();
    d.SaveToDOC(c.target.string());
    ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
    EXPECT_EQ(Only()->Prompt.rfind("The file " + c.target.string() + " has not been written.\r\n", 0), 0u)
        << Only()->Prompt;
    EXPECT_NE(Only()->Prompt.find(c.message), std::string::npos) << Only()->Prompt;
    EXPECT_EQ(Only()->Title, "Warning!");
    EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
    EXPECT_EQ(LeftOver(), std::vector<std::string>{(root / "jobs" / "earlier.doc.new").string()})
        << "the work file goes also when the export fails; the folder in the way stays";
  }
  EXPECT_FALSE(fs::exists(root / "nofolder"));
  EXPECT_EQ(Read(earlier), "an earlier document");

  // The disk refuses the save: said in words, the earlier file kept, the work file gone.
  fs::remove_all(root / "jobs" / "earlier.doc.new");
  for (const auto& [systemError, words] : std::vector<std::pair<int, std::string>>{
           {ENOSPC, "There is no space left on the disk"},
           {EROFS, "The folder " + (root / "jobs").string() + " cannot be written"},
           {ENAMETOOLONG, "too long"}}) {
    SCOPED_TRACE(std::strerror(systemError));
    messages->Messages.clear();
    vb::SetWriteFaultInjector([&, e = systemError](const fs::path& p) { return p == earlier ? e : 0; });
    Open().SaveToDOC(earlier.string());
    vb::SetWriteFaultInjector({});
    ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
    EXPECT_EQ(Only()->Prompt.rfind("The file " + earlier.string() + " has not been written.\r\n", 0), 0u)
        << Only()->Prompt;
    EXPECT_NE(Only()->Prompt.find(words), std::string::npos) << Only()->Prompt;
    EXPECT_EQ(Read(earlier), "an earlier document");
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  }
}

// A render that stops: the generator's message and the export's, no target, no work file; the
// work file an earlier version left in the jobs folder is neither taken for this render nor touched.
TEST_F(WordExportTest, ARenderThatStopsWritesNoTargetAndLeavesNoWorkFile) {
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Stops);
  const fs::path earlier = root / "jobs" / "dummy.rtf";
  Write(earlier, "{\\rtf1 an earlier export\\par}");
  const fs::path target = root / "jobs" / "stopped.doc";
  Open().SaveToDOC(target.string());
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"6 - Overflow", "Error 53 File not found"}));
  ASSERT_EQ(messages->Messages.size(), 2u);
  EXPECT_EQ(messages->Messages[1].Title, "ERROR!");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(Read(earlier), "{\\rtf1 an earlier export\\par}");
  fs::remove(earlier);
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
}

// Without a temporary folder to work in, the export says so and writes nothing.
TEST_F(WordExportTest, NoTemporaryFolderIsReportedAndWritesNothing) {
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Pages(1));
  for (const fs::path& missing : {root / "no such folder", root / "jobs" / "a file"}) {
    SCOPED_TRACE(missing.string());
    if (missing.filename() == "a file") Write(missing, "not a folder");
    ::setenv("TMPDIR", missing.c_str(), 1);
    messages->Messages.clear();
    const fs::path target = root / "jobs" / "x.doc";
    FPrint& d = Open();
    d.SaveToDOC(target.string());
    ::setenv("TMPDIR", tmp().c_str(), 1);
    ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
    EXPECT_EQ(Only()->Prompt, "Error 75 Path/File access error");
    EXPECT_EQ(Only()->Title, "ERROR!");
    EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(root / "no such folder"));
  }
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
  FPrint& d = Open();
  d.SaveToDOC(target.string());
  ASSERT_NE(Only(), nullptr) << ::testing::PrintToString(Prompts());
  EXPECT_EQ(Only()->Prompt, "Error 53 File not found");
  EXPECT_EQ(Only()->Title, "ERROR!");
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  EXPECT_EQ(Read(target), Rendered(d));
  EXPECT_EQ(Logos(Read(target)), 0);
  EXPECT_NE(Read(target).find("Row 2.12"), std::string::npos) << "the whole datasheet";
}

}  // namespace
