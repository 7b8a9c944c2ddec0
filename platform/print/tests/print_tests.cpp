// The print-preview control's operations on its document model and layout: lengths and column
// formats, the text format that holds, paragraphs and tables on the page, pictures, the errors, the
// preview on a form, the printer set-up and printing.
#include <QApplication>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <fstream>
#include <regex>

#include "forms/controls.h"
#include "print/layout.h"
#include "print/page_painter.h"
#include "print/print_target.h"
#include "print/rtf_writer.h"
#include "print_test_support.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;
constexpr double cm = print::kTwipsPerCm;

TEST(Lengths, ReadWithTheirUnitsAndRefuseTheRest) {
  struct Case {
    const char* text;
    double twips;  // < 0: error 13
  } cases[] = {
      {"2 cm", 2 * cm},        {"1.5cm", 1.5 * cm}, {"14 cm", 14 * cm}, {"25mm", 2.5 * cm}, {"1 in", 1440},
      {"10pt", 200},           {"720", 720},        {" 3 CM ", 3 * cm}, {"0.5 in", 720},   {"cm", -1},
      {"2 km", -1},            {"", -1},            {"two cm", -1},     {"1.2.3cm", -1},   {"-2 cm", -1},
      {"30%", -1},
  };
  for (const Case& c : cases) {
    if (c.twips < 0) EXPECT_EQ(ErrorOf([&] { print::ParseLength(c.text); }), 13) << c.text;
    else EXPECT_NEAR(print::ParseLength(c.text), c.twips, 1e-9) << c.text;
  }
  EXPECT_TRUE(print::ParsePictureSize("30%").Percent);
  EXPECT_EQ(print::ParsePictureSize(" 35 % ").Value, 35);
  EXPECT_NEAR(print::ParsePictureSize("3 cm").Value, 3 * cm, 1e-9);
  EXPECT_EQ(ErrorOf([] { print::ParsePictureSize("%"); }), 13);
}

TEST(ColumnFormats, AlignmentMarksAndWidths) {
  using print::CellAlign;
  const auto cols = print::ParseColumnFormat("<+1.5cm|>7 cm|^+5 cm|<+ 3 cm|1440", 17 * cm);
  ASSERT_EQ(cols.size(), 5u);
  const CellAlign aligns[] = {CellAlign::Left, CellAlign::Right, CellAlign::Centre, CellAlign::Left, CellAlign::Left};
  const double widths[] = {1.5 * cm, 7 * cm, 5 * cm, 3 * cm, 1440};
  for (size_t i = 0; i < cols.size(); ++i) {
    EXPECT_EQ(cols[i].Align, aligns[i]) << i;
    EXPECT_NEAR(cols[i].Width, widths[i], 1e-9) << i;
  }
  const auto one = print::ParseColumnFormat("", 17 * cm);
  ASSERT_EQ(one.size(), 1u) << "the empty format is one column of the text width";
  EXPECT_NEAR(one[0].Width, 17 * cm, 1e-9);
  for (const char* bad : {"<+2.5xx", "<+|<+2cm", "<+2cm|", "<<2cm", "<+2cm|wide"})
    EXPECT_EQ(ErrorOf([&] { print::ParseColumnFormat(bad, 17 * cm); }), 13) << bad;
}

class Control : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<Host>();
    vp().VpMargins(49, "2 cm");
    vp().VpMargins(51, "2 cm");
    vp().VpMargins(50, "1.5 cm");
    vp().VpMargins(52, "1.5 cm");
  }
  void TearDown() override { host->UnloadSilently(); }
  print::PrintPreview& vp() { return host->vp; }
  const print::Layout& pages() { return vp().Pages(); }
  // The text runs of a page whose text is `text`.
  std::vector<print::TextRun> Runs(const std::string& text, int page = 0) {
    std::vector<print::TextRun> found;
    for (const auto& r : pages().Pages.at(page).Texts)
      if (r.Text == text) found.push_back(r);
    return found;
  }
  std::shared_ptr<Host> host;
};

TEST_F(Control, MarginsReadBackInTwipsAndTheTextLeftStartsAtTheLeftMargin) {
  EXPECT_NEAR(vp().VpMargins(49), 2 * cm, 1e-9);
  EXPECT_NEAR(vp().VpMargins(52), 1.5 * cm, 1e-9);
  EXPECT_NEAR(vp().VpTextLeft(), 2 * cm, 1e-9);
  vp().VpOpenDocument();
  vp().VpDefaultText("from the margin");
  vp().VpTextLeft(vp().VpMargins(49) + 1.0f * 1440 / 2.54f);
  vp().VpParagraphText("indented");
  vp().VpParagraphText("still indented");
  vp().VpDefaultText("margin again");
  EXPECT_NEAR(Runs("from the margin").at(0).X, 2 * cm, 1e-6);
  EXPECT_NEAR(Runs("indented").at(0).X, 3 * cm, 0.01);
  EXPECT_NEAR(Runs("still indented").at(0).X, 3 * cm, 0.01);
  EXPECT_NEAR(Runs("margin again").at(0).X, 2 * cm, 1e-6);
  EXPECT_NEAR(pages().BlockTop[0], 1.5 * cm, 1e-6) << "the first line starts at the top margin";
}

TEST_F(Control, TheFormatHoldsUntilChangedAndOutlivesTheDocument) {
  vp().VpFontProperties().SetName("Arial").SetSize(12).SetBold(true);
  vp().VpOpenDocument();
  vp().VpAlignment(1);
  vp().VpDefaultText("Title");
  vp().VpFontProperties().SetUnderline(true).SetItalic(true);
  vp().VpDefaultText("second");
  vp().VpTableText("<+8cm", "", "row");
  const auto& d = vp().Model();
  EXPECT_EQ(d.Paragraphs[0].Format.Size, 12);
  EXPECT_TRUE(d.Paragraphs[0].Format.Bold);
  EXPECT_FALSE(d.Paragraphs[0].Format.Underline);
  EXPECT_EQ(d.Paragraphs[1].Format.Alignment, 1);
  EXPECT_TRUE(d.Paragraphs[1].Format.Underline && d.Paragraphs[1].Format.Italic && d.Paragraphs[1].Format.Bold);
  EXPECT_TRUE(d.Tables[0].Rows[0].Format.Underline);
  EXPECT_TRUE(d.Tables[0].Rows[0].Cells[0].Bold) << "a row written in bold starts bold";
  vp().VpCloseDocument();
  vp().VpOpenDocument();
  EXPECT_EQ(vp().CurrentFormat().Size, 12) << "a new document keeps the control's settings";
  EXPECT_TRUE(vp().Model().Blocks.empty());
  // Centred: the title's middle is the text area's middle.
  vp().VpDefaultText("Centred title");
  const auto r = Runs("Centred title").at(0);
  EXPECT_NEAR(r.X + r.Width / 2, 2 * cm + 8.5 * cm, 1.0);
}

TEST_F(Control, FacesResolveToLiberationSans) {
  EXPECT_EQ(print::ResolveFontFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(print::ResolveFontFamily("arial"), "Liberation Sans");
  EXPECT_EQ(print::ResolveFontFamily("No Such Face 123"), "Liberation Sans");
  EXPECT_EQ(print::ResolveFontFamily("Liberation Serif"), "Liberation Serif");
}

TEST_F(Control, LineBreaksEmptyLinesAndWrapping) {
  vp().VpOpenDocument();
  vp().VpDefaultText("one\r\ntwo\nthree");
  vp().VpDefaultText("");
  vp().VpDefaultText("after");
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  vp().VpDefaultText(words);
  const double one = Runs("one").at(0).Baseline, two = Runs("two").at(0).Baseline, three = Runs("three").at(0).Baseline;
  const double line = two - one;
  EXPECT_GT(line, 10 * print::kTwipsPerPoint) << "10-point lines";
  EXPECT_NEAR(three - two, line, 1e-6);
  EXPECT_NEAR(Runs("after").at(0).Baseline - three, 2 * line, 1e-6) << "the empty paragraph is one empty line";
  // The long paragraph wraps inside the text width, every word kept once, in order.
  std::string joined;
  for (const auto& r : pages().Pages[0].Texts) {
    if (r.Text.rfind("word", 0) != 0) continue;
    EXPECT_LE(r.X + r.Width, 19 * cm + 1) << r.Text;
    joined += r.Text.substr(0, r.Text.find_last_not_of(' ') + 1) + " ";
  }
  EXPECT_EQ(joined, words);
}

TEST_F(Control, RowsWrapInTheirCellsAndNeverSplit) {
  vp().VpOpenDocument();
  const std::string fmt = "<+1.5cm|<+3 cm|>2 cm";
  vp().VpTableText(fmt, "", "|a label that is far too long for its narrow cell|12.5");
  const auto& row = pages().Pages[0];
  double top = 1e9, bottom = 0;
  for (const auto& r : row.Texts) {
    if (r.Text == "12.5") EXPECT_NEAR(r.X + r.Width, 2 * cm + 6.5 * cm - print::kCellPaddingX, 0.5) << "right-aligned";
    else {
      EXPECT_GE(r.X, 3.5 * cm);
      EXPECT_LE(r.X + r.Width, 6.5 * cm);
    }
    top = std::min(top, r.Baseline);
    bottom = std::max(bottom, r.Baseline);
  }
  EXPECT_GT(bottom, top) << "the label wraps to more lines";
  // Rows fill page 1 and go on on page 2; each row lies on one page.
  for (int i = 0; i < 40; ++i) vp().VpTableText(fmt, "", "|row " + std::to_string(i) + "|line one\r\nline two", {}, {}, true);
  EXPECT_EQ(vp().VpPageTotal(), 2);
  const auto& b = pages().BlockPage;
  const auto firstOnTwo = std::find(b.begin(), b.end(), 1) - b.begin();
  for (const auto& r : pages().Pages[1].Texts) EXPECT_NE(r.Text, "row " + std::to_string(firstOnTwo - 2)) << "a row before the split stays on page 1";
  EXPECT_NEAR(pages().BlockTop[firstOnTwo], 1.5 * cm, 1e-6) << "the next row starts page 2 at the top margin";
  EXPECT_EQ(vp().VpCellProperty(1), 41);
}

TEST_F(Control, TablesBeginAppendAndSpanAsTheDatasheetsWriteThem) {
  vp().VpOpenDocument();
  vp().VpTableText("", "", " ", {}, {}, true);  // an append before any table begins one: one column
  EXPECT_EQ(vp().Model().Tables.size(), 1u);
  EXPECT_NEAR(vp().Model().Tables[0].Rows[0].Columns.at(0).Width, 17 * cm, 1e-6);
  vp().VpTableText("<+2cm|<+2cm|<+2cm", "", "a|b");
  EXPECT_EQ(vp().VpCellProperty(1), 1) << "three arguments begin a table";
  EXPECT_EQ(vp().Model().Tables[1].Rows[0].Cells[2].Text, "") << "missing cells are empty";
  vp().VpTableText("<+2cm|<+2cm|<+2cm", "", "c", {}, {}, true);
  EXPECT_EQ(vp().VpCellProperty(1), 2);
  vp().VpCellProperty(17, 2, 1) = 3;
  EXPECT_EQ(vp().Model().Tables[1].Rows[1].Cells[0].Span, 3);
  vp().VpCellProperty(25, 1) = true;
  vp().VpCellProperty(25, 1, 2) = false;
  const auto& r = vp().Model().Tables[1].Rows[0];
  EXPECT_TRUE(r.Cells[0].Bold && !r.Cells[1].Bold && r.Cells[2].Bold) << "False sets the cell back to normal";
  // The spanning text is one run as wide as it needs, past its own column.
  vp().VpTableText("<+2cm|<+2cm|<+2cm", "", "a text wider than two cm", {}, {}, true);
  vp().VpCellProperty(17, 3, 1) = 3;
  const auto runs = Runs("a text wider than two cm");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_GT(runs[0].Width, 2 * cm);
}

TEST_F(Control, WideTablesRunIntoTheMarginAndOnlyThoseWiderThanThePaperShrink) {
  vp().VpOpenDocument();
  vp().VpTableText("<+10cm|<+7.7cm", "", "left|END");
  const auto end = Runs("END").at(0);
  EXPECT_NEAR(end.X, 2 * cm + 10 * cm + print::kCellPaddingX, 0.5) << "17.7 cm: not scaled";
  vp().VpTableText("<+15cm|<+10cm", "", "left|FAR");
  const auto far = Runs("FAR").at(0);
  EXPECT_NEAR(far.X, 2 * cm + 17 * cm * 15 / 25 + print::kCellPaddingX, 0.5) << "25 cm: scaled to the text width";
}

TEST_F(Control, PicturesTakeTheirSizeFromTheirResolutionAndLieOnTheCurrentPage) {
  const fs::path dir = TempDir("pictures");
  const fs::path at96 = MakeLogo(dir);
  QImage hires(300, 300, QImage::Format_RGB32);
  hires.fill(Qt::red);
  hires.setDotsPerMeterX(11811);  // 300 dpi
  hires.setDotsPerMeterY(11811);
  hires.save(QString::fromStdString((dir / "hires.png").string()));
  std::ofstream(dir / "text.png") << "not a picture";

  vp().VpOpenDocument();
  vp().VpDefaultText("page one");
  vp().VpPageBreak();
  vp().VpDefaultText("page two");
  vp().VpPicture(print::Picture::FromFile(at96.string()), "3 cm", "5 cm", "35%", "35%");
  vp().VpPicture(print::Picture::FromFile((dir / "hires.png").string()), "1 cm", "1 cm", "100%", "2 cm");
  vp().VpPicture(print::Picture(), "1 cm", "1 cm", "100%", "100%");  // the empty picture draws nothing
  ASSERT_EQ(pages().Pages[1].Pictures.size(), 2u);
  EXPECT_TRUE(pages().Pages[0].Pictures.empty());
  const auto& a = pages().Pages[1].Pictures[0];
  EXPECT_NEAR(a.Width, 0.35 * 400 * 15, 0.5);
  EXPECT_NEAR(a.Height, 0.35 * 200 * 15, 0.5);
  const auto& b = pages().Pages[1].Pictures[1];
  EXPECT_NEAR(b.Width, 1440, 1) << "300 pixels at 300 dpi are one inch";
  EXPECT_NEAR(b.Height, 2 * cm, 1e-6);
  EXPECT_NEAR(pages().BlockTop[1], 1.5 * cm, 1e-6) << "the text does not move for a picture";

  // From a forms-layer Image.
  forms::Image& image = host->Own(std::make_unique<forms::Image>(*host, "imaDraw", host->Body()));
  EXPECT_EQ(image.Picture(), nullptr);
  image.LoadPicture((dir / "hires.png").string());
  vp().VpPicture(image, "2 cm", "2 cm", "50%", "50%");
  EXPECT_NEAR(pages().Pages[1].Pictures.at(2).Width, 720, 1);
  EXPECT_EQ(ErrorOf([&] { print::Picture::FromFile((dir / "none.png").string()); }), 53);
  EXPECT_EQ(ErrorOf([&] { print::Picture::FromFile((dir / "text.png").string()); }), 481);
  fs::remove_all(dir);
}

// A page the layout starts because the one before is full begins with the page header again (its
// paragraphs and pictures, nothing of it marked as a block of that page); a page a page break
// starts gets only what its writer puts there.
TEST_F(Control, APageStartedByAFullPageRepeatsThePageHeader) {
  const fs::path dir = TempDir("header");
  const fs::path logo = MakeLogo(dir);
  vp().VpOpenDocument();
  vp().VpDefaultText("Company block");
  vp().VpPicture(print::Picture::FromFile(logo.string()), "15.5 cm", "1.5 cm", "30%", "30%");
  vp().VpDefaultText("");
  vp().MarkPageHeader();
  vp().VpDefaultText("title");
  const std::string fmt = "<+3 cm|<+3 cm";
  for (int i = 0; i < 60; ++i) vp().VpTableText(fmt, "", "row " + std::to_string(i) + "|line one\r\nline two", {}, {}, true);
  vp().VpPageBreak();
  vp().VpDefaultText("drawing page");
  const print::Layout& l = pages();
  ASSERT_EQ(l.Pages.size(), 3u);
  const auto texts = [&](int page) {
    std::vector<std::string> t;
    for (const auto& r : l.Pages[static_cast<size_t>(page)].Texts) t.push_back(r.Text);
    return t;
  };
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    ASSERT_FALSE(texts(page).empty());
    EXPECT_EQ(texts(page).front(), "Company block");
    EXPECT_EQ(l.Pages[static_cast<size_t>(page)].Pictures.size(), 1u);
  }
  const std::vector<std::string> two = texts(1);
  EXPECT_EQ(std::count(two.begin(), two.end(), "title"), 0) << "only the header comes again";
  EXPECT_EQ(texts(2).front(), "drawing page");
  EXPECT_TRUE(l.Pages[2].Pictures.empty());
  // Every block of the document marked once, the rows of page 2 below the header.
  EXPECT_EQ(l.BlockPage.size(), vp().Model().Blocks.size());
  const auto firstOnTwo = std::find(l.BlockPage.begin(), l.BlockPage.end(), 1) - l.BlockPage.begin();
  EXPECT_GT(l.BlockTop[static_cast<size_t>(firstOnTwo)], 1.5 * cm + 1) << "below the repeated header";
  EXPECT_EQ(vp().Model().Blocks[static_cast<size_t>(firstOnTwo)].What, print::Block::Kind::TableRow);
  fs::remove_all(dir);
}

// A document that runs over its page says on every later page what it is, and numbers its pages:
// the continuation heading stands below the repeated page header on a page started because the one
// before is full (not on a page a page break starts, whose writer puts its own there), and each page
// of a document of more than one carries "page of pages" at its foot, right-aligned at the margin,
// below the text. A document of one page has no number; the RTF export gives the word processor
// the same heading and its page fields.
TEST_F(Control, LaterPagesSayWhatTheDocumentIsAndEveryPageItsNumber) {
  print::TextFormat heading;
  heading.Bold = true;
  heading.Alignment = 1;
  print::TextFormat number;
  number.Size = 8;
  number.Italic = true;
  const auto build = [&](int rows, bool drawingPage) {
    vp().VpOpenDocument();
    vp().VpDefaultText("Company block");
    vp().MarkPageHeader();
    vp().SetContinuationHeading("SHEET TITLE - MODEL-1", heading);
    vp().SetPageNumbers("Page %1 of %2", number);
    vp().VpDefaultText("SHEET TITLE");
    for (int i = 0; i < rows; ++i) vp().VpTableText("<+3 cm|<+3 cm", "", "row " + std::to_string(i) + "|x", {}, {}, true);
    if (drawingPage) {
      vp().VpPageBreak();
      vp().VpDefaultText("drawing page");
    }
    vp().VpCloseDocument();
    return pages();
  };
  const auto texts = [](const print::Layout& l, size_t page) {
    std::vector<std::string> t;
    for (const auto& r : l.Pages[page].Texts) t.push_back(r.Text);
    return t;
  };
  {
    const print::Layout& l = build(150, true);
    ASSERT_EQ(l.Pages.size(), 4u);
    const double bottom = vp().Model().Page.Height - vp().Model().Page.MarginBottom;
    for (size_t page = 0; page < 4; ++page) {
      SCOPED_TRACE(page);
      const std::vector<std::string> t = texts(l, page);
      ASSERT_GE(t.size(), 2u);
      const bool overflow = page == 1 || page == 2;
      EXPECT_EQ(t[0], page == 3 ? "drawing page" : "Company block");
      if (overflow) { EXPECT_EQ(t[1], "SHEET TITLE - MODEL-1"); }
      EXPECT_EQ(std::count(t.begin(), t.end(), "SHEET TITLE - MODEL-1"), overflow ? 1 : 0);
      const print::TextRun& foot = l.Pages[page].Texts.back();
      EXPECT_EQ(foot.Text, "Page " + std::to_string(page + 1) + " of 4");
      EXPECT_GT(foot.Baseline, bottom) << "below the text";
      EXPECT_LT(foot.Baseline, vp().Model().Page.Height);
      EXPECT_NEAR(foot.X + foot.Width, vp().Model().Page.Width - vp().Model().Page.MarginRight, 1);
      EXPECT_EQ(foot.Format, number);
      for (const auto& r : l.Pages[page].Texts)
        if (&r != &foot) { EXPECT_LT(r.Baseline, bottom + 1) << r.Text; }
    }
    // The rows of page 2 begin below the heading and the line of space after it.
    const auto firstOnTwo = std::find(l.BlockPage.begin(), l.BlockPage.end(), 1) - l.BlockPage.begin();
    const auto headingRun = std::find_if(l.Pages[1].Texts.begin(), l.Pages[1].Texts.end(),
                                         [](const print::TextRun& r) { return r.Text == "SHEET TITLE - MODEL-1"; });
    EXPECT_GT(l.BlockTop[static_cast<size_t>(firstOnTwo)], headingRun->Baseline);
    const std::string rtf = print::RtfText(vp().Model(), l);
    EXPECT_NE(rtf.find("\\titlepg{\\header"), std::string::npos);
    EXPECT_NE(rtf.find("SHEET TITLE - MODEL-1\\par}"), std::string::npos);
    EXPECT_NE(rtf.find("Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 4}}"),
              std::string::npos);
    // The drawing page, which the document starts of its own, is a section of its own right after
    // the table: it states its header and footer again, so that its first page has no heading, as
    // in the layout. The pages the table runs over to begin with an empty paragraph that starts a
    // page; no boundary is a page-break character alone in a paragraph, which a word processor may
    // drop after a table (the page then goes on).
    const std::size_t section = rtf.find("\\row\n\\sect\\sectd\\sbkpage\\titlepg{\\header");
    ASSERT_NE(section, std::string::npos);
    EXPECT_LT(section, rtf.find("drawing page"));
    EXPECT_NE(rtf.find("SHEET TITLE - MODEL-1\\par}", section), std::string::npos);
    EXPECT_NE(rtf.find("{\\footerf", section), std::string::npos);
    const std::regex carrier("\\\\pard\\\\plain\\\\pagebb\\\\fs2\\\\par\n\\\\trowd");
    EXPECT_EQ(std::distance(std::sregex_iterator(rtf.begin(), rtf.end(), carrier), std::sregex_iterator()), 2);
    EXPECT_FALSE(std::regex_search(rtf, std::regex("\\\\page(?![a-z])")));
    const print::RtfLines lines(rtf);
    EXPECT_EQ(lines.PageCount(), 4);
    EXPECT_EQ(lines.PageOfLine(lines.LineCount() - 1), 3) << "the drawing page's line";
  }
  {
    const print::Layout& l = build(5, false);
    ASSERT_EQ(l.Pages.size(), 1u);
    const std::vector<std::string> t = texts(l, 0);
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& x) { return x.rfind("Page ", 0) == 0; }), 0);
    EXPECT_EQ(print::RtfText(vp().Model(), l).find("\\footer"), std::string::npos);
  }
}

// A bold heading never stands alone at a page's foot: wherever the filler before it ends, the heading
// and the first line of the last paragraph of its notes lie on one page, also with empty paragraphs
// between them and with a note of the sheet's own before the user's (the oil heater's notes:
// "NOTES", what a negative drop means, an empty line, the user's note). A plain line in the same
// place may end a page.
TEST_F(Control, AHeadingGoesToTheNextPageWithItsNotes) {
  const std::vector<std::vector<std::string>> notes = {
      {"the first note\r\nthe second note"},
      {"", "the first note\r\nthe second note"},
      {"", "", "the first note\r\nthe second note"},
      {"a note of the sheet's own", "", "the user's note\r\nits second line"},
  };
  for (const std::vector<std::string>& after : notes)
    for (int filler = 50; filler <= 64; ++filler) {
      SCOPED_TRACE(std::to_string(filler) + " lines, then NOTES and " + std::to_string(after.size()) + " paragraphs");
      vp().VpOpenDocument();
      vp().VpFontProperties().SetBold(false);
      for (int i = 0; i < filler; ++i) vp().VpDefaultText("line " + std::to_string(i));
      vp().VpFontProperties().SetBold(true);
      vp().VpDefaultText("NOTES");
      vp().VpFontProperties().SetBold(false);
      for (const std::string& text : after) vp().VpDefaultText(text);
      const print::Layout& l = pages();
      const size_t heading = static_cast<size_t>(filler), last = heading + after.size();
      ASSERT_LT(last, l.BlockPage.size());
      EXPECT_EQ(l.BlockPage[heading], l.BlockPage[last]) << "the heading and its last note on one page";
      // The word processor, whose lines may fall elsewhere, keeps them together too: every
      // paragraph from the heading to the one before the last.
      vp().VpCloseDocument();
      const std::string rtf = print::RtfText(vp().Model(), vp().Pages());
      EXPECT_TRUE(std::regex_search(rtf, std::regex("\\\\keepn[^\n]*\\\\b NOTES\\\\par"))) << "the heading kept with its note";
      size_t kept = 0;
      for (size_t at = rtf.find("\\keepn"); at != std::string::npos; at = rtf.find("\\keepn", at + 1)) ++kept;
      EXPECT_EQ(kept, after.size()) << "the heading and each paragraph before its last note";
    }
  // What is kept together is a heading with the paragraph it heads, not any line with the next.
  int splitAfterPlainLine = 0;
  for (int filler = 50; filler <= 64; ++filler) {
    vp().VpOpenDocument();
    vp().VpFontProperties().SetBold(false);
    for (int i = 0; i < filler; ++i) vp().VpDefaultText("line " + std::to_string(i));
    vp().VpDefaultText("plain");
    vp().VpDefaultText("after");
    const print::Layout& l = pages();
    if (l.BlockPage[static_cast<size_t>(filler)] != l.BlockPage[static_cast<size_t>(filler) + 1]) ++splitAfterPlainLine;
    vp().VpCloseDocument();
  }
  EXPECT_EQ(splitAfterPlainLine, 1) << "one filler length puts a page break between two plain lines";
}

TEST_F(Control, PageTotalIsCachedUntilAChange) {
  EXPECT_EQ(vp().VpPageTotal(), 0) << "no document yet";
  vp().VpOpenDocument();
  EXPECT_EQ(vp().VpPageTotal(), 1);
  const print::Layout* first = &vp().Pages();
  vp().VpPageTotal();
  EXPECT_EQ(&vp().Pages(), first);
  const auto pagesBefore = vp().Pages().Pages.size();
  vp().VpPageBreak();
  EXPECT_EQ(vp().VpPageTotal(), static_cast<vb::Long>(pagesBefore + 1));
}

// The document in full, to show that a failed operation changed nothing.
std::string Snapshot(print::PrintPreview& vp) {
  return print::RtfText(vp.Model(), vp.Pages()) + "|" + std::to_string(vp.VpZoom()) + "|" +
         std::to_string(vp.CurrentFormat().Alignment) + "|" + std::to_string(vp.IsOpen());
}

TEST_F(Control, FailingOperationsRaiseTheirNumberAndChangeNothing) {
  const fs::path dir = TempDir("errors");
  std::ofstream(dir / "text.png") << "not a picture";
  struct Case {
    const char* what;
    int number;
    std::function<void(print::PrintPreview&)> op;
  };
  const std::vector<Case> cases = {
      {"a column format that does not read", 13, [](auto& v) { v.VpTableText("<+2.5xx|<+3cm", "", "a|b"); }},
      {"a margin that does not read", 13, [](auto& v) { v.VpMargins(49, "two cm"); }},
      {"a picture place that does not read", 13,
       [&](auto& v) { v.VpPicture(print::Picture::FromFile(MakeLogo(dir).string()), "15.5", "1.5 cm", "30", "x"); }},
      {"a zoom below 10 per cent", 380, [](auto& v) { v.VpZoom(9.99); }},
      {"a zoom above 400 per cent", 380, [](auto& v) { v.VpZoom(400.5); }},
      {"an alignment other than 0 and 1", 380, [](auto& v) { v.VpAlignment(2); }},
      {"a font size of 0", 380, [](auto& v) { v.VpFontProperties().SetSize(0); }},
      {"a cell setting nobody knows", 380, [](auto& v) { v.VpCellProperty(27, 1) = true; }},
      {"a row the table does not have", 9, [](auto& v) { v.VpCellProperty(25, 3) = true; }},
      {"row 0", 9, [](auto& v) { v.VpCellProperty(26, 0) = true; }},
      {"a column the table does not have", 9, [](auto& v) { v.VpCellProperty(25, 1, 1, {}, 4) = true; }},
      {"a span past the last column", 9, [](auto& v) { v.VpCellProperty(17, 2, 2) = 3; }},
      {"a body with more cells than columns", 9, [](auto& v) { v.VpTableText("<+2cm|<+2cm|<+2cm", "", "a|b|c|d", {}, {}, true); }},
      {"a span over a cell with text", 5, [](auto& v) { v.VpCellProperty(17, 1, 1) = 2; }},
      {"a margin number that is none", 5, [](auto& v) { v.VpMargins(53, "1 cm"); }},
      {"a missing picture file", 53, [&](auto& v) { v.VpPicture(print::Picture::FromFile((dir / "no.png").string()), "1cm", "1cm", "30%", "30%"); }},
      {"a file that is no picture", 481, [&](auto& v) { v.VpPicture(print::Picture::FromFile((dir / "text.png").string()), "1cm", "1cm", "30%", "30%"); }},
  };
  vp().VpOpenDocument();
  vp().VpDefaultText("a paragraph");
  vp().VpTableText("<+2cm|<+2cm|<+2cm", "", "a|b|c");
  vp().VpTableText("<+2cm|<+2cm|<+2cm", "", "d", {}, {}, true);
  for (const Case& c : cases) {
    const std::string before = Snapshot(vp());
    EXPECT_EQ(ErrorOf([&] { c.op(vp()); }), c.number) << c.what;
    EXPECT_EQ(Snapshot(vp()), before) << c.what;
  }

  // A closed document, or none: writing raises 5, reading the page total does not.
  const std::vector<std::pair<const char*, std::function<void(print::PrintPreview&)>>> writes = {
      {"VpDefaultText", [](auto& v) { v.VpDefaultText("x"); }},
      {"VpParagraphText", [](auto& v) { v.VpParagraphText("x"); }},
      {"VpPageBreak", [](auto& v) { v.VpPageBreak(); }},
      {"VpTableText", [](auto& v) { v.VpTableText("<+2cm", "", "x"); }},
      {"VpTableGroupOpen", [](auto& v) { v.VpTableGroupOpen(); }},
      {"VpCellProperty", [](auto& v) { v.VpCellProperty(25, 1) = true; }},
      {"VpPicture", [&](auto& v) { v.VpPicture(print::Picture::FromFile(MakeLogo(dir).string()), "1cm", "1cm", "30%", "30%"); }},
      {"VpCloseDocument", [](auto& v) { v.VpCloseDocument(); }},
  };
  auto fresh = std::make_shared<Host>();
  for (const auto& [name, op] : writes) EXPECT_EQ(ErrorOf([&] { op(fresh->vp); }), 5) << name << " with no document";
  EXPECT_EQ(ErrorOf([&] { print::PdfControl().PdfWriteFromVp(fresh->vp, (dir / "none.pdf").string()); }), 5);
  EXPECT_FALSE(fs::exists(dir / "none.pdf"));
  fresh->UnloadSilently();
  vp().VpCloseDocument();
  for (const auto& [name, op] : writes) {
    const std::string before = Snapshot(vp());
    EXPECT_EQ(ErrorOf([&] { op(vp()); }), 5) << name << " after the close";
    EXPECT_EQ(Snapshot(vp()), before) << name;
  }
  EXPECT_EQ(vp().VpPageTotal(), 1);
  EXPECT_EQ(vp().VpCellProperty(1), 2) << "reading is fine after the close";

  // Files in a folder that does not exist: nothing written, the RTF export's close leaves the
  // document open.
  EXPECT_EQ(ErrorOf([&] { print::PdfControl().PdfWriteFromVp(vp(), (dir / "no" / "x.pdf").string()); }), 76);
  vp().VpOpenDocument();
  vp().VpDefaultText("kept");
  vp().VpExportFormat(4);
  vp().VpExportFile((dir / "no" / "x.rtf").string());
  EXPECT_EQ(ErrorOf([&] { vp().VpCloseDocument(); }), 76);
  EXPECT_TRUE(vp().IsOpen());
  EXPECT_FALSE(fs::exists(dir / "no"));
  vp().VpExportFile((dir / "x.rtf").string());
  vp().VpCloseDocument();
  EXPECT_TRUE(fs::exists(dir / "x.rtf"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << "no partial file left: " << e.path();
  fs::remove_all(dir);
}

TEST(Rtf, TextInTheAnsiCodePageAndOtherCharactersAsUnicodeEscapes) {
  auto host = std::make_shared<Host>();
  print::PrintPreview& vp = host->vp;
  vp.VpOpenDocument();
  vp.VpDefaultText("40 \xC2\xB0" "C {a\\b} \xE2\x82\xAC \xCE\x94p \xF0\x9F\x98\x80\r\nnext");
  const std::string rtf = print::RtfText(vp.Model(), vp.Pages());
  EXPECT_NE(rtf.find("40 \\'b0C \\{a\\\\b\\} \\'80 \\u916?p \\u-10179?\\u-8704?\\line next\\par"), std::string::npos) << rtf;
  host->UnloadSilently();
}

TEST_F(Control, ThePreviewShowsThePagesAtItsZoom) {
  const fs::path dir = TempDir("preview");
  const fs::path shots = OutputDir("TRELM_PRINT_SCREENSHOTS", dir);
  host->Move(0, 0, 14000, 11000);
  vp().Move(120, 120, 13500, 10400);
  vp().VpZoom(100);
  vp().VpStartSwitch(false);
  WriteSample(vp(), MakeLogo(dir));
  vp().VpCloseDocument();
  host->Show();
  forms::DoEvents();  // the pages are laid out and the sheet sized
  forms::DoEvents();  // the scroll bars follow the sheet
  auto* area = static_cast<QScrollArea*>(vp().Widget());
  QWidget* sheet = area->widget();
  ASSERT_NE(sheet, nullptr);
  const int full = sheet->height();
  EXPECT_NEAR(full, 3 * (print::kA4Height / 15 + 12) + 12, 3) << "three pages one under another";
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  const QImage at100 = vp().Widget()->grab().toImage();
  at100.save(QString::fromStdString((shots / "preview_zoom100.png").string()));
  vp().VpZoom(50);
  forms::DoEvents();
  forms::DoEvents();
  EXPECT_NEAR(sheet->height(), 3 * (print::kA4Height / 30 + 12) + 12, 3);
  const QImage at50 = vp().Widget()->grab().toImage();
  at50.save(QString::fromStdString((shots / "preview_zoom50.png").string()));
  // At 50 % the first page lies in the middle, white on the grey ground.
  EXPECT_EQ(at50.pixelColor(area->viewport()->width() / 2, 200), QColor(Qt::white));
  EXPECT_EQ(at50.pixelColor(5, 200), QColor(128, 128, 128));
  host->Body()->window()->grab().save(QString::fromStdString((shots / "preview_window.png").string()));
  vp().SetVisible(false);
  EXPECT_FALSE(vp().Visible());
  vp().SetVisible(true);
  if (!std::getenv("TRELM_PRINT_SCREENSHOTS")) fs::remove_all(dir);
}

// A printer set-up that answers from a script.
class ScriptedSetup : public print::PrinterSetupPresenter {
 public:
  bool confirm = false;
  std::string choose;
  std::vector<std::string> shownWith;
  bool ShowPrinterSetup(std::string& name) override {
    shownWith.push_back(name);
    if (confirm) name = choose;
    return confirm;
  }
};

TEST_F(Control, PrinterSetupChoosesThePrinterThatPrints) {
  auto setup = std::make_shared<ScriptedSetup>();
  const auto previousPresenter = print::SetPrinterSetupPresenter(setup);
  std::string programPrinter = "Office";
  const auto previousSelection = print::SetPrinterSelection(
      {[&] { return programPrinter; }, [&](const std::string& n) { programPrinter = n; }});
  std::vector<std::string> printedOn;
  class Recording : public print::PrintTarget {
   public:
    explicit Recording(const fs::path& p) : writer(QString::fromStdString(p.string())) {}
    QPagedPaintDevice& Begin(const std::string&) override { return writer; }
    QPdfWriter writer;
  };
  const fs::path dir = TempDir("setup");
  const auto previousFactory = print::SetPrintTargetFactory([&] {
    printedOn.push_back(print::CurrentPrinterName());
    return std::make_unique<Recording>(dir / "out.pdf");
  });

  EXPECT_EQ(vp().VpPrinterSetup(0), 0) << "cancelled";
  EXPECT_EQ(programPrinter, "Office");
  setup->confirm = true;
  setup->choose = "Plotter";
  EXPECT_NE(vp().VpPrinterSetup(0), 0) << "confirmed";
  EXPECT_EQ(programPrinter, "Plotter");
  EXPECT_EQ(setup->shownWith, (std::vector<std::string>{"Office", "Office"}));

  vp().VpPrint();
  EXPECT_TRUE(printedOn.empty()) << "no pages, no print job";
  vp().VpOpenDocument();
  vp().VpDefaultText("printed");
  vp().VpPrint();
  EXPECT_EQ(printedOn, (std::vector<std::string>{"Plotter"}));
  EXPECT_GT(fs::file_size(dir / "out.pdf"), 0u);

  print::SetPrintTargetFactory(previousFactory);
  print::SetPrinterSelection(previousSelection);
  print::SetPrinterSetupPresenter(previousPresenter);
  fs::remove_all(dir);
}

}  // namespace
