// Shapes placed into a written RTF document: its lines and pages as a word processor steps through
// them, a shape put at the end of a line, the paragraph-anchored shape's placement and wrapping, and
// the sample document's pages as the RTF export writes them.
#include <QImage>

#include <regex>

#include "print/rtf_writer.h"
#include "print_test_support.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

// The document with every line's end marked <n>, n the line's number.
std::string MarkedLines(const std::string& rtf) {
  print::RtfLines doc(rtf);
  // Goes from the last line to the first, so a mark never lands in front of a line that is still
  // to be marked.
  for (int i = doc.LineCount() - 1; i >= 0; --i) doc.InsertAtEndOfLine(i, "<" + std::to_string(i) + ">");
  return doc.Text();
}

// Each case is checked twice: by the line and page numbers a query returns, and by the text after
// a mark is put at every line's end, which shows where in the RTF source each line stops.
TEST(RtfLines, LinesAndPagesAsAWordProcessorStepsThroughThem) {
  struct Case {
    const char* what;
    std::string rtf;
    std::vector<int> pageOfLine;  // one entry per line
    std::string marked;           // every line's end marked <n>
  };
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\n";
  // Pages and lines count from 0, and a page may hold no line. In the case of two empty \pagebb
  // paragraphs, "One" is on page 0, the first empty paragraph opens page 1, the second opens page
  // 2, and the table row lands there: {0, 2}.
  const std::vector<Case> cases = {
      {"line breaks and empty paragraphs",
       head + "\\pard\\plain\\f0 Company\\line Street 1\\line Tel 1\\par\n\\pard\\plain \\par\n\\pard\\plain \\par\n}",
       {0, 0, 0, 0, 0},
       head + "\\pard\\plain\\f0 Company<0>\\line Street 1<1>\\line Tel 1<2>\\par\n\\pard\\plain <3>\\par\n"
              "\\pard\\plain <4>\\par\n}"},
      {"a table row is one line that ends in its last cell",
       head + "\\trowd\\cellx1000\\cellx2000\n\\pard\\plain\\intbl A\\cell\n\\pard\\plain\\intbl B\\cell\n\\row\n"
              "\\pard\\plain After\\par\n}",
       {0, 0},
       head + "\\trowd\\cellx1000\\cellx2000\n\\pard\\plain\\intbl A\\cell\n\\pard\\plain\\intbl B<0>\\cell\n\\row\n"
              "\\pard\\plain After<1>\\par\n}"},
      {"the paragraph that carries a page break adds no line",
       head + "\\pard One\\par\n\\pard\\plain\\fs2\\page\\par\n\\pard Two\\par\n}",
       {0, 1},
       head + "\\pard One<0>\\par\n\\pard\\plain\\fs2\\page\\par\n\\pard Two<1>\\par\n}"},
      {"text on both sides of a page break is two lines on two pages",
       head + "\\pard One\\page Two\\par\n}",
       {0, 1},
       head + "\\pard One<0>\\page Two<1>\\par\n}"},
      {"a paragraph that starts a page, not at the top of the first",
       head + "\\pard\\pagebb Zero\\par\n\\pard\\plain\\pagebb\\ql One\\par\n}",
       {0, 1},
       head + "\\pard\\pagebb Zero<0>\\par\n\\pard\\plain\\pagebb\\ql One<1>\\par\n}"},
      {"an empty paragraph that starts a page only carries the boundary; two start two pages",
       head + "\\pard One\\par\n\\pard\\plain\\pagebb\\fs2\\par\n\\pard\\plain\\pagebb\\fs2\\par\n"
              "\\trowd\\cellx1000\n\\pard\\plain\\intbl A\\cell\n\\row\n}",
       {0, 2},
       head + "\\pard One<0>\\par\n\\pard\\plain\\pagebb\\fs2\\par\n\\pard\\plain\\pagebb\\fs2\\par\n"
              "\\trowd\\cellx1000\n\\pard\\plain\\intbl A<1>\\cell\n\\row\n}"},
      {"a section starts a page; its headers and footers are no lines, an empty paragraph after it is one",
       head + "\\pard One\\par\n\\sect\\sectd\\sbkpage\\titlepg{\\header\\pard H\\par}{\\footer\\pard F\\par}\n"
              "\\pard\\plain \\par\n\\pard Two\\par\n}",
       {0, 1, 1},
       head + "\\pard One<0>\\par\n\\sect\\sectd\\sbkpage\\titlepg{\\header\\pard H\\par}{\\footer\\pard F\\par}\n"
              "\\pard\\plain <1>\\par\n\\pard Two<2>\\par\n}"},
      {"hidden groups and escapes",
       head + "{\\*\\generator x\\par}\\pard A\\{\\}\\\\\\'e9{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b\\par}}}}\\par\n}",
       {0},
       head + "{\\*\\generator x\\par}\\pard A\\{\\}\\\\\\'e9{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b\\par}}}}<0>\\par\n}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const print::RtfLines doc(c.rtf);
    // Stops the test on a wrong count, since the loop below uses the line number as an index into
    // pageOfLine.
    ASSERT_EQ(doc.LineCount(), static_cast<int>(c.pageOfLine.size()));
    for (int i = 0; i < doc.LineCount(); ++i) EXPECT_EQ(doc.PageOfLine(i), c.pageOfLine[i]) << "line " << i;
    // Holds because every case ends with a line on its last page; {0, 2} gives 3 pages although
    // page 1 has no line. A new case needs at least one line, or back() has nothing to return.
    EXPECT_EQ(doc.PageCount(), c.pageOfLine.back() + 1);
    EXPECT_EQ(MarkedLines(c.rtf), c.marked);
  }
}

TEST(RtfLines, PagesLinesBeyondTheEndAndAnEmptyDocument) {
  const std::string rtf = "{\\rtf1 \\pard A\\par\\pard B\\par\\pard\\page\\par\\pard C\\par\\pard D\\par}";
  print::RtfLines doc(rtf);
  EXPECT_EQ(doc.FirstLineOfPage(0), 0);
  EXPECT_EQ(doc.FirstLineOfPage(1), 2);
  EXPECT_EQ(doc.FirstLineOfPage(2), -1);
  EXPECT_EQ(doc.PageOfLine(40), 1) << "a line beyond the last is the last";
  // Two shapes at the end of one line stand in the order they were put there.
  EXPECT_TRUE(doc.InsertAtEndOfLine(7, "[1]"));
  EXPECT_TRUE(doc.InsertAtEndOfLine(3, "[2]"));
  // An insertion ahead of the earlier ones must leave them where they are.
  EXPECT_TRUE(doc.InsertAtEndOfLine(0, "[3]"));
  EXPECT_EQ(doc.Text(), "{\\rtf1 \\pard A[3]\\par\\pard B\\par\\pard\\page\\par\\pard C\\par\\pard D[1][2]\\par}");

  // With no line at all there is no last line to fall back on: the insertion returns false and the
  // text stays as it was.
  print::RtfLines empty("{\\rtf1 {\\fonttbl{\\f0 Arial;}}}");
  EXPECT_EQ(empty.LineCount(), 0);
  EXPECT_FALSE(empty.InsertAtEndOfLine(2, "[x]"));
  EXPECT_EQ(empty.Text(), "{\\rtf1 {\\fonttbl{\\f0 Arial;}}}");
}

TEST(RtfShape, AParagraphAnchoredShapeFloatsWithSquareWrapping) {
  auto image = std::make_shared<QImage>(300, 150, QImage::Format_RGB32);
  image->fill(Qt::white);
  const print::Picture picture = print::Picture::FromImage(image);
  print::ShapePlacement at;
  at.From = print::ShapePlacement::Origin::Paragraph;
  // The writer must turn position and size into edges: right is 7600 + 2400 = 10000, bottom is
  // -400 + 1200 = 800. The negative top puts the shape's upper edge above its paragraph.
  at.Left = 7600;
  at.Top = -400;
  at.Width = 2400;
  at.Height = 1200;
  // 0.32 cm is about 181.4 twips, and at 635 EMU a twip that is the 115200 expected below.
  // Rounding to 181 whole twips first would give 114935.
  at.WrapLeft = at.WrapRight = 0.32 * print::kTwipsPerCm;
  const std::string s = print::RtfShape(picture, at);
  // Looks for a part anywhere in the text, so the order of the shape's properties is left open.
  const auto has = [&](const std::string& part) { return s.find(part) != std::string::npos; };
  EXPECT_TRUE(has("\\shpleft7600\\shptop-400\\shpright10000\\shpbottom800")) << s.substr(0, 200);
  EXPECT_TRUE(has("\\shpbxcolumn") && has("\\shpbypara")) << "from the column and the paragraph";
  EXPECT_TRUE(has("\\shpwr2\\shpwrk0")) << "square wrapping, text on both sides";
  for (const char* property : {"{\\sp{\\sn posrelh}{\\sv 2}}", "{\\sp{\\sn posrelv}{\\sv 2}}",
                               "{\\sp{\\sn fFilled}{\\sv 0}}", "{\\sp{\\sn fLine}{\\sv 0}}",
                               "{\\sp{\\sn lineWidth}{\\sv 9525}}", "{\\sp{\\sn fLockAspectRatio}{\\sv 1}}",
                               "{\\sp{\\sn dxWrapDistLeft}{\\sv 115200}}", "{\\sp{\\sn dxWrapDistRight}{\\sv 115200}}",
                               "{\\sp{\\sn dyWrapDistTop}{\\sv 0}}", "\\pngblip\\picw300\\pich150\\picwgoal2400\\pichgoal1200"})
    EXPECT_TRUE(has(property)) << property;
  // The shape is put inside a paragraph, where an unmatched brace would shift the end of the
  // groups around it.
  EXPECT_EQ(std::count(s.begin(), s.end(), '{'), std::count(s.begin(), s.end(), '}'));
  EXPECT_EQ(print::RtfShape(print::Picture(), at), "") << "an empty picture gives no shape";

  // The shape adds no line and no text to the paragraph that holds it.
  const std::string rtf = "{\\rtf1 \\pard A\\line B\\par\\pard C\\par}";
  print::RtfLines doc(rtf);
  doc.InsertAtEndOfLine(1, s);
  // Reads the written text anew, so that the count comes from a document that already contains the
  // shape: A, B and C, still three lines.
  const print::RtfLines again(doc.Text());
  EXPECT_EQ(again.LineCount(), 3);
  EXPECT_EQ(again.PageCount(), 1);
}

// The sample document's RTF export: its pages are the layout's pages, each beginning with the
// text that begins the page in the layout; a word processor reads it back with a shape in it.
class SampleRtf : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = TempDir("rtf_lines");
    logo = MakeLogo(dir);
    host = std::make_shared<Host>();
  }
  void TearDown() override {
    host->UnloadSilently();
    fs::remove_all(dir);
  }
  fs::path dir, logo;
  std::shared_ptr<Host> host;
};

// Ties three things together for every page: the layout's first block with text, the RTF line that
// opens the page, and the characters just before a mark put at that line's end.
TEST_F(SampleRtf, TheExportsPagesAreTheLayoutsPages) {
  print::PrintPreview& vp = host->vp;
  WriteSample(vp, logo);
  vp.VpCloseDocument();
  const print::Document& d = vp.Model();
  const print::Layout& l = vp.Pages();
  // Built in memory from the model and the layout; no file is written.
  print::RtfLines doc(print::RtfText(d, l));
  EXPECT_EQ(doc.PageCount(), vp.VpPageTotal());

  // Each page's first line is its first block: mark it and find the block's text right before.
  for (int page = 0; page < doc.PageCount(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const int first = doc.FirstLineOfPage(page);
    // A page without a line answers -1, which must not go on to the insertion below.
    ASSERT_GE(first, 0);
    std::size_t block = 0;
    // BlockPage runs parallel to Blocks. Page breaks and pictures are passed over because they
    // have no text to compare.
    while (block < d.Blocks.size() && (l.BlockPage[block] != page || d.Blocks[block].What == print::Block::Kind::PageBreak ||
                                       d.Blocks[block].What == print::Block::Kind::Picture))
      ++block;
    ASSERT_LT(block, d.Blocks.size());
    const print::Block& b = d.Blocks[block];
    // A table row is one line that ends in its last cell, so the mark follows that cell's text and
    // not the first one's.
    std::string text = b.What == print::Block::Kind::Paragraph ? d.Paragraphs[b.Index].Text : d.RowOf(b).Cells.back().Text;
    // A line break within the text ends the page's first line, so only the part before it can
    // stand in front of the mark. Without a break the whole text is kept.
    text = text.substr(0, text.find_first_of("\r\n"));
    // A fresh copy for each page keeps doc unmarked and leaves a single mark for the search to
    // find.
    print::RtfLines marked(doc.Text());
    marked.InsertAtEndOfLine(first, "MARK");
    const std::string& t = marked.Text();
    const std::size_t at = t.find("MARK");
    ASSERT_NE(at, std::string::npos);
    // Compares as many characters as the text has, ending at the mark: with the mark at 500 and a
    // text of 5, those at 495 to 499. The comparison is with raw RTF, so the text must be one that
    // is written without escapes.
    EXPECT_EQ(t.substr(at - text.size(), text.size()), text);
  }
}

}  // namespace
