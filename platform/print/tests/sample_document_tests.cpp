// The sample document end to end: its model and pages, the PDF read back by poppler, the printout
// through a test print target against the PDF, and the RTF export read back by unrtf.
#include <QPdfWriter>

#include <fstream>
#include <regex>
#include <sstream>

#include "print/page_painter.h"
#include "print/print_target.h"
#include "print/rtf_writer.h"
#include "print_test_support.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Finds each expected line in order: a line of the text that holds its texts left to right.
// Returns the first expected line that was not found, or "" when all were.
std::string MissingInOrder(const std::vector<std::string>& text, const std::vector<Line>& expected) {
  size_t at = 0;
  for (const Line& want : expected) {
    bool found = false;
    for (; at < text.size() && !found; ++at) {
      size_t pos = 0;
      bool all = true;
      for (const std::string& part : want) {
        pos = text[at].find(part, pos);
        if (pos == std::string::npos) {
          all = false;
          break;
        }
        pos += part.size();
      }
      found = all;
    }
    if (!found) {
      std::string joined;
      for (const auto& p : want) joined += "[" + p + "]";
      return joined;
    }
  }
  return "";
}

class SampleDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = TempDir("sample");
    logo = MakeLogo(dir);
    host = std::make_shared<Host>();
  }
  void TearDown() override {
    host->UnloadSilently();
    fs::remove_all(dir);
  }
  print::PrintPreview& vp() { return host->vp; }

  fs::path dir, logo;
  std::shared_ptr<Host> host;
};

TEST_F(SampleDocument, ModelPagesAndRowNumbers) {
  const Sample s = WriteSample(vp(), logo);
  EXPECT_EQ(vp().VpPageTotal(), 3) << "counted before the close";
  for (size_t i = 0; i < s.rowCountAfterAppend.size(); ++i)
    ASSERT_EQ(s.rowCountAfterAppend[i], static_cast<vb::Long>(i + 1)) << "after row " << i + 1;
  vp().VpCloseDocument();
  EXPECT_EQ(vp().VpPageTotal(), 3) << "and after it";

  const print::Document& d = vp().Model();
  const print::Layout& l = vp().Pages();
  ASSERT_TRUE(d.Styles.count("Header"));
  const print::TextFormat header = d.Styles.at("Header");
  EXPECT_TRUE(header.Bold && header.Italic);
  EXPECT_EQ(header.Size, 8);
  EXPECT_EQ(d.Paragraphs[0].Format, header) << "the header paragraph is written in the stored style";

  // The long table: rows in order, pages 1 and 2, split between two rows.
  std::vector<int> rowPages;
  for (size_t b = 0; b < d.Blocks.size(); ++b)
    if (d.Blocks[b].What == print::Block::Kind::TableRow && d.Blocks[b].Index == s.longTable) {
      EXPECT_EQ(d.Blocks[b].Row, static_cast<int>(rowPages.size()));
      rowPages.push_back(l.BlockPage[b]);
    }
  ASSERT_EQ(rowPages.size(), 70u);
  EXPECT_EQ(rowPages.front(), 0);
  EXPECT_EQ(rowPages.back(), 1);
  EXPECT_TRUE(std::is_sorted(rowPages.begin(), rowPages.end()));
  const auto split = std::find(rowPages.begin(), rowPages.end(), 1) - rowPages.begin();
  EXPECT_GT(split, 30) << "page 1 is filled before the table goes on";
  // Cells, emphasis and spans as written.
  const print::Table& t = d.Tables[s.longTable];
  EXPECT_EQ(t.Rows[10].Cells[1].Text, "Section 2");
  EXPECT_TRUE(t.Rows[10].Shaded && t.Rows[10].Cells[1].Bold);
  EXPECT_TRUE(t.Rows[13].Cells[2].Bold) << "row 14 is a key row";
  EXPECT_FALSE(t.Rows[12].Shaded || t.Rows[12].Cells[1].Bold);
  EXPECT_TRUE(t.Rows[3].Cells[1].Bold && t.Rows[3].Cells[2].Bold && !t.Rows[3].Cells[3].Bold) << "row 4, columns 2 to 3";
  EXPECT_EQ(t.Rows[34].Cells[2].Span, 2);
  EXPECT_TRUE(t.Rows[34].Cells[3].Covered);
  EXPECT_EQ(t.Rows[69].Cells.size(), 4u) << "the blank row has every column, all empty";
  for (const print::Cell& c : t.Rows[69].Cells) EXPECT_EQ(c.Text, "");
  // The picture on page 1 at its place, 30 % of 400 x 200 pixels at 96 dpi.
  ASSERT_EQ(l.Pages[0].Pictures.size(), 1u);
  const print::PlacedPicture& pic = l.Pages[0].Pictures[0];
  EXPECT_NEAR(pic.Left, 15.5 * print::kTwipsPerCm, 0.5);
  EXPECT_NEAR(pic.Top, 1.5 * print::kTwipsPerCm, 0.5);
  EXPECT_NEAR(pic.Width, 0.3 * 400 / 96.0 * 1440, 0.5);
  EXPECT_NEAR(pic.Height, 0.3 * 200 / 96.0 * 1440, 0.5);
  // Nothing runs off the paper or below the bottom margin; the wide table's last column stays on
  // the paper.
  for (const print::PageContent& p : l.Pages)
    for (const print::TextRun& r : p.Texts) {
      EXPECT_LE(r.Baseline, l.Page.Height - l.Page.MarginBottom) << r.Text;
      EXPECT_LE(r.X + r.Width, l.Page.Width) << r.Text;
    }
  EXPECT_EQ(l.BlockPage.back(), 2) << "the wide table is on page 3";
}

TEST_F(SampleDocument, PdfHoldsThreePagesTheTextsInOrderAndEmbedsLiberationSans) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdffonts");
  const Sample s = WriteSample(vp(), logo);
  vp().VpCloseDocument();
  print::PdfControl pdf;
  pdf.PdfSetting(3);
  const fs::path file = dir / "sample.pdf";
  pdf.PdfWriteFromVp(vp(), file.string());
  ASSERT_TRUE(fs::exists(file));

  EXPECT_TRUE(std::regex_search(Output("pdfinfo " + Quoted(file)), std::regex("Pages:\\s+3\\n")));
  EXPECT_TRUE(std::regex_search(Output("pdfinfo " + Quoted(file)), std::regex("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)")));
  const auto text = LinesOf(Output("pdftotext -layout " + Quoted(file) + " -"));
  EXPECT_EQ(MissingInOrder(text, s.lines), "");
  const std::string fonts = Output("pdffonts " + Quoted(file));
  EXPECT_TRUE(std::regex_search(fonts, std::regex("LiberationSans\\S*\\s+(CID )?TrueType\\S*\\s+\\S+\\s+yes"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex("LiberationSans-Bold\\S*\\s"))) << fonts;

  // The pages as pictures, for a person to look at (TRELM_PRINT_PAGES names a folder to keep them).
  REQUIRE_TOOL("pdftoppm");
  const fs::path pages = OutputDir("TRELM_PRINT_PAGES", dir);
  std::system(("pdftoppm -r 60 -png " + Quoted(file) + " " + Quoted(pages / "sample")).c_str());
  if (pages != dir) fs::copy_file(file, pages / "sample.pdf", fs::copy_options::overwrite_existing);
  for (int i = 1; i <= 3; ++i) {
    const QImage page(QString::fromStdString((pages / ("sample-" + std::to_string(i) + ".png")).string()));
    ASSERT_FALSE(page.isNull()) << "page " << i;
    EXPECT_EQ(page.width(), 496);
  }
}

// A print target that renders the printout into a PDF file.
class PdfPrintout : public print::PrintTarget {
 public:
  explicit PdfPrintout(const fs::path& path, int* jobs) : writer_(QString::fromStdString(path.string())), jobs_(jobs) {}
  QPagedPaintDevice& Begin(const std::string&) override {
    ++*jobs_;
    return writer_;
  }

 private:
  QPdfWriter writer_;
  int* jobs_;
};

// The largest difference of mean grey between two images of the same size over blocks of 8 x 8
// pixels: small where the two rasterise glyph edges differently, large where anything is missing
// or out of place.
int BlockDifference(const QImage& a, const QImage& b) {
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8), gb = b.convertToFormat(QImage::Format_Grayscale8);
  int worst = 0;
  for (int y0 = 0; y0 + 8 <= ga.height(); y0 += 8)
    for (int x0 = 0; x0 + 8 <= ga.width(); x0 += 8) {
      int sa = 0, sb = 0;
      for (int y = y0; y < y0 + 8; ++y)
        for (int x = x0; x < x0 + 8; ++x) {
          sa += ga.constScanLine(y)[x];
          sb += gb.constScanLine(y)[x];
        }
      worst = std::max(worst, std::abs(sa - sb) / 64);
    }
  return worst;
}

TEST_F(SampleDocument, PrintoutPdfAndPageImagesShowTheSamePages) {
  REQUIRE_TOOL("pdftoppm");
  WriteSample(vp(), logo);
  vp().VpCloseDocument();
  const fs::path printed = dir / "printed.pdf", saved = dir / "saved.pdf";
  int jobs = 0;
  const auto previous = print::SetPrintTargetFactory([&] { return std::make_unique<PdfPrintout>(printed, &jobs); });
  vp().VpPrint();
  print::SetPrintTargetFactory(previous);
  EXPECT_EQ(jobs, 1);
  print::PdfControl().PdfWriteFromVp(vp(), saved.string());
  std::system(("pdftoppm -r 60 -png " + Quoted(printed) + " " + Quoted(dir / "printed")).c_str());
  std::system(("pdftoppm -r 60 -png " + Quoted(saved) + " " + Quoted(dir / "saved")).c_str());
  for (int i = 1; i <= 3; ++i) {
    const std::string n = "-" + std::to_string(i) + ".png";
    const QImage a(QString::fromStdString((dir / ("printed" + n)).string()));
    const QImage b(QString::fromStdString((dir / ("saved" + n)).string()));
    ASSERT_FALSE(a.isNull() || b.isNull()) << "page " << i;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32)) << "page " << i;
    // The page painter's own image (the preview's drawing) against poppler's rendering of the PDF:
    // the same page, up to how the two rasterise glyph edges.
    const QImage own = print::RenderPageImage(vp().Pages(), i - 1, 60);
    ASSERT_EQ(own.size(), b.size());
    if (std::getenv("TRELM_PRINT_PAGES")) own.save(QString::fromStdString((OutputDir("TRELM_PRINT_PAGES", dir) / ("own" + n)).string()));
    EXPECT_LT(BlockDifference(own, b), 40) << "page " << i;
  }
  EXPECT_FALSE(fs::exists(dir / "printed-4.png"));
}

TEST_F(SampleDocument, RtfExportIsWrittenAtTheCloseOnlyAndReadsBackInOrder) {
  REQUIRE_TOOL("unrtf");
  const fs::path rtf = dir / "dummy.rtf";
  vp().VpExportFormat(4);
  vp().VpExportFile(rtf.string());
  const Sample s = WriteSample(vp(), logo);
  EXPECT_FALSE(fs::exists(rtf)) << "nothing before the close";
  vp().VpCloseDocument();
  ASSERT_TRUE(fs::exists(rtf));

  std::ifstream in(rtf, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(raw.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  // Our two page boundaries: the long table's continuation and the page break.
  const std::regex page("\\\\(page(bb)?|sect)(?![a-z])");
  const auto breaks = std::distance(std::sregex_iterator(raw.begin(), raw.end(), page), std::sregex_iterator());
  EXPECT_EQ(breaks, 2);
  EXPECT_NE(raw.find("\\clmgf"), std::string::npos) << "merged cells";
  EXPECT_NE(raw.find("\\clcbpat2"), std::string::npos) << "shaded headings";
  EXPECT_NE(raw.find("\\pngblip"), std::string::npos) << "the logo embedded";
  EXPECT_NE(raw.find("\\cellx" + std::to_string(std::lround(17.74 * print::kTwipsPerCm))), std::string::npos) << "the wide table's last column edge, 17.74 cm";

  if (std::getenv("TRELM_PRINT_PAGES") != nullptr)
    fs::copy_file(rtf, OutputDir("TRELM_PRINT_PAGES", dir) / "sample.rtf", fs::copy_options::overwrite_existing);
  const auto text = LinesOf(Output("unrtf --text --nopict " + Quoted(rtf) + " 2>/dev/null"));
  EXPECT_EQ(MissingInOrder(text, s.lines), "") << "unrtf writes a row's cells on one line too";

  // A document that is never closed writes none.
  fs::remove(rtf);
  vp().VpOpenDocument();
  vp().VpDefaultText("never closed");
  EXPECT_FALSE(fs::exists(rtf));
}

}  // namespace
