// The generator frame on a test member: its layout, the message step, the error model and the
// drawing page.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "vb/error.h"

namespace {

using namespace trelm;
using sheettest::Paragraphs;
using sheettest::TableCells;

// Runs RunDatasheetFrame on a made-up family member and checks what it leaves behind: the document
// in host->vp, the prompts in messages and ProgramGlobals.DocumentPageCount. Each case fills
// record and labels, bundles them through Args and hands over a callback that adds the rows of the
// main table. The paragraph checks count from the top, so a change to the page header or title
// block shifts their indices. Errors raised in the row callbacks separate the two outcomes, a
// sheet completed after a warning and a sheet left open. The last tests follow the output over
// page breaks, down to the drawing page and the page numbers.
const std::vector<std::string>* TestWarnings() {
  // Static, so the pointer handed out stays valid after the return. The message cases use W0037
  // from this list; W0590 is not in it, and its text must not be printed.
  static const std::vector<std::string> codes = {"W0037", "W0017"};
  return &codes;
}

// CondOut is the label key of the title, which the English file gives as "WATER-COOLED CONDENSER".
// GenerateDoc_Test is the name the error prompts must show after "ROUTINE: ".
const DatasheetFamilyMember kTestMember{"GenerateDoc_Test", "CondOut", "", &TestWarnings, true, "GenerateDoc_Test"};

class FrameTest : public sheettest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the set-up
    // would go on.
    if (IsSkipped()) return;
    labels = Labels();
    record.Series = "MJX";
    record.Model = "MJX417-6";
    // Slots 0 to 10: Rows(3) reads inside the array, Rows(40) beyond its end.
    record.Out = com::Array<vb::Single>(0, 10);
    record.ErrLevel = ErrLevel::Clean;
    // Slot 1 stays empty between two filled ones, and the notes must then show two lines with no
    // gap.
    record.SpareList = com::Array<std::string>(0, 2);
    record.SpareList(0) = "Rated with the fouling factor of the enquiry.";
    record.SpareList(2) = "Delivery 6 weeks.";
  }
  // Takes the viewer and the drawing from the current host, so a test that replaces host must call
  // this afterwards.
  DatasheetArgs Args(vb::Integer drawing = 0, vb::Integer exportToWord = 0) {
    return DatasheetArgs{host->vp, labels, drawing, record, host->imaDraw, exportToWord};
  }
  // Two rows of the test member: a label row and a value row from slot `s`.
  std::function<void(DatasheetRun&)> Rows(int s) {
    // The slot number is copied, because the returned function runs after Rows has ended and its
    // parameter is gone.
    return [s](DatasheetRun& run) {
      run.LabelRow("Series", [&run] { return std::vector<std::string>{run.args.DocResult.Series}; });
      run.LabelRow("Capacity_Req", [&run, s] {
        // A slot value of 100000 must print as "100.0" beside kW, so the cell divides by 1000.
        return std::vector<std::string>{ValueCell(run.args.DocResult.Out(s), UnitQuantity::Capacity), "kW"};
      });
      run.Heading("TubeSide");
    };
  }

  LabelDictionary labels;
  ModelResult record;
};

TEST_F(FrameTest, TheFrameLaysOutTitleCustomerTableRowsAndNotes) {
  record.Out(3) = 100000;
  // Reset so that the 1 expected below can only come from this run.
  ProgramGlobals.DocumentPageCount = 0;
  DatasheetArgs a = Args();
  RunDatasheetFrame(a, kTestMember, Rows(3));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen()) << "the document is ended";
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
  const print::Document& d = host->vp.Model();
  const std::vector<std::string> p = Paragraphs(d);
  // Guards the fixed indices and the step back of five paragraphs below.
  ASSERT_GE(p.size(), 7u);
  // Indices 0 to 2 are the company block and two empty paragraphs, so the title comes fourth.
  EXPECT_EQ(p[3], "WATER-COOLED CONDENSER");
  EXPECT_EQ(p[4], "TRELM V3.2");
  EXPECT_EQ(TableCells(d, 0), (std::vector<std::vector<std::string>>{
                                  {"Customer", "Nordic Cold Storage AB"}, {"Reference", "Offer 2026-0117"}, {"Date", "15.12.2026"}}));
  // Table 0 is the customer block, table 1 the main one. Its rows have four cells: an empty one,
  // label, value and unit; a heading fills only the label cell, in capitals.
  EXPECT_EQ(TableCells(d, 1), (std::vector<std::vector<std::string>>{
                                  {"", "Series", "MJX", ""}, {"", "Required capacity", "100.0", "kW"},
                                  {"", "TUBE SIDE", "", ""}}));
  EXPECT_TRUE(d.Tables[1].Rows[2].Shaded);
  EXPECT_TRUE(d.Tables[1].Rows[2].Cells[1].Bold);
  // Only the two empty paragraphs between the main table and the notes: no message applies.
  const std::vector<std::string> tail(p.end() - 5, p.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "", "NOTES", "Rated with the fouling factor of the enquiry.",
                                            "Delivery 6 weeks."}));
  EXPECT_EQ(d.Pictures.size(), 1u) << "the logo of the page header";
}

TEST_F(FrameTest, AMissingLogoCostsTheLogoAndOneMessage) {
  ProgramGlobals.AppPath = (root / "nowhere").string() + "/";
  // FillHeader is called here without the frame, so the document has to be opened by hand.
  host->vp.VpOpenDocument();
  FillHeader(host->vp, labels, 0);
  ASSERT_EQ(messages->Messages.size(), 1u);
  // 53 is Visual Basic's "File not found". FillHeader reports it itself and still writes its
  // paragraphs.
  EXPECT_EQ(messages->Messages[0].Prompt.substr(0, 5), "53 - ");
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: FillHeader"), std::string::npos);
  EXPECT_EQ(messages->Messages[0].Title, "ERROR");
  EXPECT_EQ(Paragraphs(host->vp.Model()).size(), 3u) << "company block and two empty paragraphs";
  EXPECT_TRUE(host->vp.Model().Pictures.empty());
  const auto header = host->vp.VpStyleStore().Find("Header");
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(host->vp.CurrentFormat(), *header) << "the header style stays in force";
}

TEST_F(FrameTest, TheMessageStepWritesVersionWarningsAndTheMembersCodes) {
  struct Case {
    std::string name;
    vb::Integer errLevel;
    vb::Long engineErr;
    std::vector<std::string> messages;
    std::vector<std::string> expected;  // message paragraphs, as their code prefix
  };
  // Each code is written once, however often it comes. W0046 counts only when it stands before
  // W0045. A blocking list is written line by line, its empty line included, while a fatal level
  // with engine error 0 writes nothing.
  const std::vector<Case> cases = {
      {"W0046 before W0045, twice W0045", ErrLevel::Warning, 0,
       {"[W0046] T", "[W0045] HP", "[W0045] HP again", "[W0037] low velocity"},
       {"[W0046]", "[W0045]", "[W0037]"}},
      {"W0046 after W0045 gives none", ErrLevel::Clean, 0, {"[W0045] HP", "[W0046] T"}, {"[W0045]"}},
      {"a code outside the list", ErrLevel::Warning, 0, {"[W0590] dp"}, {}},
      {"blocking list", ErrLevel::Blocked, 500000, {"[W5001] blocked", "", "[W5002] blocked"},
       {"[W5001] blocked", "", "[W5002] blocked"}},
      {"fatal without engine error", ErrLevel::Fatal, 0, {"[W5001] blocked"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.ErrLevel = c.errLevel;
    record.EngineErr = c.engineErr;
    // The same codes serve every case, so what is printed differs only through Messages and the
    // two error values.
    record.MsgCodes = "W0046_0_0_0/W0045_0_0_0/W0037_0.3_0.5_16/W0590_0.2_0_0/";
    // The upper bound is inclusive: four messages give slots 0 to 3.
    record.Messages = com::Array<std::string>(0, static_cast<int32_t>(c.messages.size()) - 1);
    for (std::size_t i = 0; i < c.messages.size(); ++i) record.Messages(static_cast<int32_t>(i)) = c.messages[i];
    DatasheetArgs a = Args();
    RunDatasheetFrame(a, kTestMember, Rows(3));
    const std::vector<std::string> p = Paragraphs(host->vp.Model());
    // The paragraphs between the empty paragraph after the main table and the one before NOTES.
    auto notes = std::find(p.begin(), p.end(), "NOTES");
    ASSERT_NE(notes, p.end());
    // Header block and two empty paragraphs, title, program line, empty, empty after each table.
    auto first = p.begin() + 8;
    // Without messages NOTES is at index 9, so the range runs from 8 to 8 and is empty.
    std::vector<std::string> written(first, notes - 1);
    // Stops the case on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(written.size(), c.expected.size());
    for (std::size_t i = 0; i < written.size(); ++i)
      EXPECT_EQ(written[i].substr(0, c.expected[i].size()), c.expected[i]) << written[i];
    // Tied to the start of the case name, so renaming that case means changing this too. Entry 2
    // is W0037, whose text must come from the labels and not from the engine's "low velocity".
    if (c.name.rfind("W0046 before", 0) == 0) {
      EXPECT_NE(written[2].find("below the recommended minimum"), std::string::npos) << "translated: " << written[2];
    }
  }
}

TEST_F(FrameTest, ATypeMismatchIsShownAndTheSheetIsCompleted) {
  const auto rows = [](DatasheetRun& run) {
    run.LabelRow("Series", [] { return std::vector<std::string>{"MJX"}; });
    // The return type is spelled out because a body that only raises would otherwise be deduced as
    // void.
    run.LabelRow("Model", []() -> std::vector<std::string> { vb::Raise(vb::err::TypeMismatch); });
    run.LabelRow("Surface", [] { return std::vector<std::string>{"12.5", "m²"}; });
  };
  ProgramGlobals.DocumentPageCount = 0;
  DatasheetArgs a = Args();
  RunDatasheetFrame(a, kTestMember, rows);
  ASSERT_EQ(messages->Messages.size(), 1u);
  // A type mismatch gets its own wording and title instead of the "number - text" form of the
  // other errors.
  EXPECT_EQ(messages->Messages[0].Prompt, "Attention: type mismatch\r\nROUTINE: GenerateDoc_Test");
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
  const auto t = TableCells(host->vp.Model(), 1);
  // Three rows: Series, Series again in place of the failed Model row, then the surface row, which
  // shows that the callback went on after the error.
  ASSERT_EQ(t.size(), 3u) << "the failed row text leaves the one before it, which is added again";
  EXPECT_EQ(t[1], t[0]);
  EXPECT_EQ(t[2][1], "External surface");
  const auto p = Paragraphs(host->vp.Model());
  EXPECT_NE(std::find(p.begin(), p.end(), "NOTES"), p.end()) << "the sheet is complete";
}

TEST_F(FrameTest, AnotherErrorEndsTheSheetWithTheDocumentOpen) {
  // An arbitrary start value that must survive, since a sheet that breaks off does not set the
  // page count.
  ProgramGlobals.DocumentPageCount = 7;
  DatasheetArgs a = Args(1);
  RunDatasheetFrame(a, kTestMember, Rows(40));  // a slot beyond the output array
  ASSERT_EQ(messages->Messages.size(), 1u);
  // 9 is Visual Basic's "Subscript out of range".
  EXPECT_EQ(messages->Messages[0].Prompt.substr(0, 4), "9 - ");
  EXPECT_NE(messages->Messages[0].Prompt.find("\r\nROUTINE: GenerateDoc_Test"), std::string::npos);
  EXPECT_EQ(messages->Messages[0].Title, "ERROR");
  EXPECT_TRUE(host->vp.IsOpen()) << "the document is not ended";
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, 7);
  // Only the Series row is there; the capacity row failed and the heading after it was not
  // reached.
  EXPECT_EQ(TableCells(host->vp.Model(), 1).size(), 1u) << "no row after the failing one";
  const auto p = Paragraphs(host->vp.Model());
  EXPECT_EQ(std::find(p.begin(), p.end(), "NOTES"), p.end());
}

TEST_F(FrameTest, TheDrawingPageComesLastAndIsCounted) {
  auto image = std::make_shared<QImage>(300, 200, QImage::Format_RGB32);
  image->fill(QColor(40, 90, 160));
  const std::string file = (root / "drawing.png").string();
  image->save(QString::fromStdString(file));
  struct Case {
    std::string name;
    bool picture;
    vb::Integer exportToWord;
    std::size_t pictures;  // logo(s) and drawing
  };
  // Two pages carry a logo each, and the loaded drawing makes three. The export has no pictures at
  // all, not even the logos.
  const std::vector<Case> cases = {
      {"with a drawing", true, 0, 3}, {"without a picture", false, 0, 2}, {"for the export", true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host per case, so that no drawing or document of the case before is left in it.
    host = std::make_unique<sheettest::Host>();
    sheettest::SetPageMargins(*host);
    if (c.picture) host->imaDraw.LoadPicture(file);
    DatasheetArgs a = Args(1, c.exportToWord);
    record.Out(3) = 1;
    RunDatasheetFrame(a, kTestMember, Rows(3));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_FALSE(host->vp.IsOpen());
    // Two pages in every case: the drawing page is added and counted even when there is no picture
    // to put on it.
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
    const print::Document& d = host->vp.Model();
    EXPECT_EQ(d.Pictures.size(), c.pictures);
    // The drawing page: page break, the header's three lines and two empty paragraphs, two titles.
    auto brk = std::find_if(d.Blocks.begin(), d.Blocks.end(),
                            [](const print::Block& b) { return b.What == print::Block::Kind::PageBreak; });
    ASSERT_NE(brk, d.Blocks.end());
    std::vector<std::string> after;
    for (auto b = brk; b != d.Blocks.end(); ++b)
      if (b->What == print::Block::Kind::Paragraph) after.push_back(d.Paragraphs[b->Index].Text);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[3], "TRELM V3.2");
    EXPECT_EQ(after[4], "MJX : MJX417-6");
    // The picture closes the document; without one the last block is the "series : model" title.
    EXPECT_EQ(d.Blocks.back().What, c.pictures == 3 ? print::Block::Kind::Picture : print::Block::Kind::Paragraph);
  }
  EXPECT_EQ(GetDrawingFileName(), "");
}

// A sheet that runs over its page says on every page it runs over to which sheet and model it goes
// on, below the page header, and numbers its pages at their foot ("Page 1 of 3"), the drawing page
// among them, in the printout language; its first page keeps its own title block, and a sheet of
// one page has no number.
TEST_F(FrameTest, ASheetThatRunsOverItsPageSaysOnEveryPageWhichSheetAndModelItIs) {
  const auto rows = [](int count) {
    return [count](DatasheetRun& run) {
      run.LabelRow("Series", [&run] { return std::vector<std::string>{run.args.DocResult.Series}; });
      // The key row supplies the model in the run-over heading: "MJX417-6-T" from here, not the
      // record's "MJX417-6".
      run.LabelRow("Model", [] { return std::vector<std::string>{"MJX417-6-T"}; }, RowMark::Key);
      for (int i = 0; i < count; ++i) run.TextRow("Row " + std::to_string(i), [] { return std::vector<std::string>{"1"}; });
    };
  };
  struct Case {
    const char* name;
    const char* language;
    int rows;
    vb::Integer drawing;
    // Its length is also the expected page count; an empty entry means a page without a number.
    std::vector<std::string> feet;  // the page numbers, page by page
    std::string heading;            // below the page header of every page the sheet runs over to
  };
  const std::vector<Case> cases = {
      {"one page", "steng.txt", 5, 0, {""}, ""},
      {"two pages", "steng.txt", 70, 0, {"Page 1 of 2", "Page 2 of 2"}, "WATER-COOLED CONDENSER - MJX417-6-T"},
      {"two pages and the drawing", "steng.txt", 70, 1, {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"},
       "WATER-COOLED CONDENSER - MJX417-6-T"},
      {"three pages, Italian", "stita.txt", 140, 0, {"Pagina 1 di 3", "Pagina 2 di 3", "Pagina 3 di 3"},
       "CONDENSATORE RAFFREDDATO AD ACQUA - MJX417-6-T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = std::make_unique<sheettest::Host>();
    sheettest::SetPageMargins(*host);
    // The labels must be changed before Args bundles them.
    labels = Labels(c.language);
    DatasheetArgs a = Args(c.drawing);
    RunDatasheetFrame(a, kTestMember, rows(c.rows));
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    const print::Layout& l = host->vp.Pages();
    ASSERT_EQ(l.Pages.size(), c.feet.size());
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, static_cast<vb::Integer>(c.feet.size()));
    const std::string title = labels.Item("CondOut");
    for (std::size_t page = 0; page < l.Pages.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      std::vector<std::string> texts;
      for (const print::TextRun& r : l.Pages[page].Texts) texts.push_back(r.Text);
      // With a drawing and three pages, only index 1 is a run-over page: 0 is the first page and 2
      // the drawing. Without a drawing every page after the first is one.
      const bool runOver = page > 0 && !(c.drawing != 0 && page + 1 == l.Pages.size());
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.heading), runOver ? 1 : 0);
      // Whole texts are compared, so the title inside a run-over heading does not count as a title
      // block.
      EXPECT_EQ(std::count(texts.begin(), texts.end(), title), page == 0 ? 1 : 0) << "the title block on page 1";
      if (runOver) {
        // The page header comes again first, the heading right after it, above every row.
        EXPECT_EQ(l.Pages[page].Pictures.size(), 1u) << "the logo";
        const auto heading = std::find(texts.begin(), texts.end(), c.heading);
        const auto firstRow = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Row ", 0) == 0; });
        EXPECT_LT(heading, firstRow);
      }
      // The page number must be the last text of its page; a page without one is left to the check
      // below.
      EXPECT_EQ(c.feet[page].empty() ? std::string() : texts.back(), c.feet[page]);
      if (c.feet[page].empty()) {
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Page ", 0) == 0; }), 0);
      }
    }
  }
}

}  // namespace
