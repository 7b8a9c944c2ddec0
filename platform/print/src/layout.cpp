#include "print/layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace print {

namespace {

constexpr const char* kStandIn = "Liberation Sans";

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Metrics of the fonts in use, one per face, size and style (layout measures the same few fonts
// over and over).
const QFontMetricsF& Metrics(const TextFormat& f) {
  using Key = std::tuple<std::string, double, bool, bool, bool>;
  static std::map<Key, std::unique_ptr<QFontMetricsF>> cache;
  const Key key{f.FontName, f.Size, f.Bold, f.Italic, f.Underline};
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, std::make_unique<QFontMetricsF>(TwipsFont(f))).first;
  return *it->second;
}

// The text's lines: the caller's line breaks, then wrapped at blanks to `width` (a word longer than
// the width is broken between characters).
std::vector<QString> WrapLines(const std::string& text, double width, const QFontMetricsF& fm) {
  std::vector<QString> lines;
  QString all = Q(text);
  all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (QString line : all.split(QLatin1Char('\n'))) {
    if (line.isEmpty()) {
      lines.push_back(line);
      continue;
    }
    while (!line.isEmpty()) {
      if (fm.horizontalAdvance(line) <= width) {
        lines.push_back(line);
        break;
      }
      qsizetype cut = -1;
      for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] != QLatin1Char(' ')) continue;
        if (fm.horizontalAdvance(line.left(i)) > width) break;
        cut = i;
      }
      if (cut > 0) {
        lines.push_back(line.left(cut));
        line = line.mid(cut + 1);
        continue;
      }
      qsizetype n = 1;
      while (n < line.size() && fm.horizontalAdvance(line.left(n + 1)) <= width) ++n;
      lines.push_back(line.left(n));
      line = line.mid(n);
    }
  }
  return lines;
}

double VisibleWidth(const QString& line, const QFontMetricsF& fm) {
  qsizetype n = line.size();
  while (n > 0 && line[n - 1] == QLatin1Char(' ')) --n;
  return fm.horizontalAdvance(line.left(n));
}

class Flow {
 public:
  Flow(const Document& d, Layout& l) : doc_(d), out_(l) {
    out_.Page = d.Page;
    NewPage();
  }

  void Run() {
    for (size_t k = 0; k < doc_.Blocks.size(); ++k) {
      const Block& b = doc_.Blocks[k];
      switch (b.What) {
        case Block::Kind::Paragraph:
          KeepHeadingWithNext(k);
          Paragraph(doc_.Paragraphs[b.Index]);
          break;
        case Block::Kind::TableRow: Row(doc_.RowOf(b)); break;
        case Block::Kind::PageBreak:
          NewPage();
          Mark();
          break;
        case Block::Kind::Picture:
          Mark();
          Page().Pictures.push_back(doc_.Pictures[b.Index]);
          break;
      }
    }
  }

 private:
  PageContent& Page() { return out_.Pages.back(); }
  double Bottom() const { return doc_.Page.Height - doc_.Page.MarginBottom; }
  void NewPage() {
    out_.Pages.emplace_back();
    y_ = doc_.Page.MarginTop;
  }
  // Starts a new page, with the page header, unless the height fits below the cursor (or the page
  // is still empty, where nothing would gain by moving on).
  void Room(double height) {
    if (repeating_ || !(y_ + height > Bottom() + 0.5 && y_ > doc_.Page.MarginTop + 0.5)) return;
    NewPage();
    RepeatPageHeader();
  }
  // The page header's paragraphs and pictures again at the top of the page (they are no blocks of
  // this page: nothing is marked).
  void RepeatPageHeader() {
    repeating_ = true;
    const int n = std::min(doc_.PageHeaderBlocks, static_cast<int>(doc_.Blocks.size()));
    for (int k = 0; k < n; ++k) {
      const Block& b = doc_.Blocks[static_cast<size_t>(k)];
      if (b.What == Block::Kind::Paragraph) Paragraph(doc_.Paragraphs[b.Index]);
      else if (b.What == Block::Kind::Picture) Page().Pictures.push_back(doc_.Pictures[b.Index]);
    }
    // What the document is, and a line of space before it goes on.
    if (!doc_.ContinuationHeading.Text.empty()) {
      Paragraph(doc_.ContinuationHeading);
      y_ += Metrics(doc_.ContinuationHeading.Format).lineSpacing();
    }
    repeating_ = false;
  }
  // A bold paragraph followed by a paragraph is a heading: it goes on the next page with the first
  // line of what it heads (and the empty paragraphs between) rather than stand alone at a page's
  // foot ("NOTES" above its notes).
  void KeepHeadingWithNext(size_t k) {
    if (repeating_) return;
    const std::optional<size_t> headed = HeadedParagraph(doc_, k);
    if (!headed) return;
    const double right = doc_.Page.Width - doc_.Page.MarginRight;
    double height = 0;
    for (size_t j = k; j < *headed; ++j) {
      const print::Paragraph& p = doc_.Paragraphs[doc_.Blocks[j].Index];
      const QFontMetricsF& fm = Metrics(p.Format);
      const double width = std::max(right - p.Left, kTwipsPerCm);
      height += static_cast<double>(WrapLines(p.Text, width, fm).size()) * fm.lineSpacing();
    }
    height += Metrics(doc_.Paragraphs[doc_.Blocks[*headed].Index].Format).lineSpacing();
    Room(height);
  }
  // Records the page and top of the block being placed.
  void Mark() {
    if (repeating_) return;
    out_.BlockPage.push_back(static_cast<int>(out_.Pages.size()) - 1);
    out_.BlockTop.push_back(y_);
  }

  void Paragraph(const print::Paragraph& p) {
    const QFontMetricsF& fm = Metrics(p.Format);
    const double right = doc_.Page.Width - doc_.Page.MarginRight;
    const double width = std::max(right - p.Left, kTwipsPerCm);
    bool first = true;
    for (const QString& line : WrapLines(p.Text, width, fm)) {
      Room(fm.lineSpacing());
      if (first) Mark();
      first = false;
      double x = p.Left;
      const double w = VisibleWidth(line, fm);
      if (p.Format.Alignment == 1) x += (width - w) / 2;
      if (!line.isEmpty()) Page().Texts.push_back({x, y_ + fm.ascent(), w, line.toStdString(), p.Format});
      y_ += fm.lineSpacing();
    }
  }

  void Row(const TableRow& r) {
    const double left = doc_.Page.MarginLeft;
    const double total = r.TotalWidth();
    // A table wider than the text runs into the right margin; one that would run off the paper is
    // narrowed to the text width.
    const double scale = left + total > doc_.Page.Width ? doc_.Page.TextWidth() / total : 1.0;
    struct Placed {
      double x, width;
      CellAlign align;
      TextFormat format;
      std::vector<QString> lines;
      const QFontMetricsF* fm;
    };
    std::vector<Placed> cells;
    double x = left, height = 0;
    for (size_t i = 0; i < r.Cells.size(); ++i) {
      const Cell& c = r.Cells[i];
      double w = 0;
      for (size_t k = i; k < i + static_cast<size_t>(c.Span) && k < r.Columns.size(); ++k) w += r.Columns[k].Width;
      w *= scale;
      if (!c.Covered) {
        TextFormat f = r.Format;
        f.Bold = c.Bold;
        const QFontMetricsF& fm = Metrics(f);
        Placed p{x, w, r.Columns[i].Align, f, WrapLines(c.Text, std::max(w - 2 * kCellPaddingX, 1.0), fm), &fm};
        height = std::max(height, p.lines.size() * fm.lineSpacing());
        cells.push_back(std::move(p));
      }
      if (!c.Covered) x += w;
    }
    if (cells.empty()) height = Metrics(r.Format).lineSpacing();
    height += 2 * kCellPaddingY;
    Room(height);
    Mark();
    if (r.Shaded) Page().Bands.push_back({left, y_, total * scale, height});
    for (const Placed& p : cells) {
      double ly = y_ + kCellPaddingY;
      for (const QString& line : p.lines) {
        const double w = VisibleWidth(line, *p.fm);
        double lx = p.x + kCellPaddingX;
        if (p.align == CellAlign::Right) lx = p.x + p.width - kCellPaddingX - w;
        if (p.align == CellAlign::Centre) lx = p.x + (p.width - w) / 2;
        if (!line.trimmed().isEmpty()) Page().Texts.push_back({lx, ly + p.fm->ascent(), w, line.toStdString(), p.format});
        ly += p.fm->lineSpacing();
      }
    }
    y_ += height;
  }

  const Document& doc_;
  Layout& out_;
  double y_ = 0;
  bool repeating_ = false;  // laying out the page header again
};

}  // namespace

namespace {
// The paragraph of a block, or none for a block of another kind (or past the end).
const print::Paragraph* ParagraphAt(const Document& document, size_t block) {
  if (block >= document.Blocks.size()) return nullptr;
  const Block& b = document.Blocks[block];
  return b.What == Block::Kind::Paragraph ? &document.Paragraphs[b.Index] : nullptr;
}
}  // namespace

std::optional<size_t> HeadedParagraph(const Document& document, size_t block) {
  const print::Paragraph* p = ParagraphAt(document, block);
  if (p == nullptr || !p->Format.Bold || p->Text.empty()) return std::nullopt;
  // The run of paragraphs after the heading, up to a block of another kind or the end.
  size_t end = block;
  while (ParagraphAt(document, end + 1) != nullptr) ++end;
  // A short run (a sheet's notes) stays with its heading up to the first line of its last
  // paragraph with text; of a longer one, the first paragraph with text.
  constexpr size_t kShortRun = 8;
  std::optional<size_t> first, last;
  for (size_t k = block + 1; k <= end; ++k)
    if (!ParagraphAt(document, k)->Text.empty()) {
      if (!first) first = k;
      last = k;
    }
  return end - block <= kShortRun ? last : first;
}

bool KeepsWithNext(const Document& document, size_t block) {
  for (size_t k = block + 1; k-- > 0;) {
    if (ParagraphAt(document, k) == nullptr) return false;
    const std::optional<size_t> headed = HeadedParagraph(document, k);
    if (headed) return block < *headed;
  }
  return false;
}

std::string ResolveFontFamily(const std::string& name) {
  static std::map<std::string, std::string> resolved;
  auto it = resolved.find(name);
  if (it != resolved.end()) return it->second;
  std::string face = kStandIn;
  if (!name.empty() && !SameName(name, "Arial")) {
    for (const QString& f : QFontDatabase::families())
      if (SameName(f.toStdString(), name)) face = f.toStdString();
  }
  resolved.emplace(name, face);
  return face;
}

QFont TwipsFont(const TextFormat& format) {
  QFont f(Q(ResolveFontFamily(format.FontName)));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(format.Size * kTwipsPerPoint))));
  f.setBold(format.Bold);
  f.setItalic(format.Italic);
  f.setUnderline(format.Underline);
  // Outlines without hinting: the same advances on the screen, the printer and in the PDF.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

namespace {

// "%1" of the page number text is the page, "%2" the number of pages.
std::string PageNumber(const std::string& text, size_t page, size_t pages) {
  QString t = Q(text);
  t.replace(QLatin1String("%1"), QString::number(page)).replace(QLatin1String("%2"), QString::number(pages));
  return t.toStdString();
}

// The page numbers of a document of more than one page, right-aligned at the right margin, their
// baseline two tenths of a centimetre below the text's bottom edge.
void NumberPages(const Document& d, Layout& layout) {
  if (d.PageNumberText.empty() || layout.Pages.size() < 2) return;
  const QFontMetricsF& fm = Metrics(d.PageNumberFormat);
  const double right = d.Page.Width - d.Page.MarginRight;
  const double baseline = d.Page.Height - d.Page.MarginBottom + 0.2 * kTwipsPerCm + fm.ascent();
  for (size_t k = 0; k < layout.Pages.size(); ++k) {
    const std::string text = PageNumber(d.PageNumberText, k + 1, layout.Pages.size());
    const double w = VisibleWidth(Q(text), fm);
    layout.Pages[k].Texts.push_back({right - w, baseline, w, text, d.PageNumberFormat});
  }
}

}  // namespace

Layout LayOut(const Document& document) {
  Layout layout;
  Flow(document, layout).Run();
  NumberPages(document, layout);
  return layout;
}

}  // namespace print
