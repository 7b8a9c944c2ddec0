/*
 * Holds a document in memory, shows it as scrolling pages and sends it to a printer, an RTF file
 * or a PDF. Calls that add or alter content write into doc_ and then call Changed(), which drops
 * the cached layout; Pages() makes it again when it is next asked for. The screen, the printer and
 * the PDF all paint from that layout, so their pages break alike. Content needs VpOpenDocument
 * first, but a closed document can still be shown and printed until the next one is opened. The
 * font, style and cell helpers work on the state of the same control.
 */
#include "print/print_preview.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/application.h"
#include "forms/controls.h"
#include "print/page_painter.h"
#include "print/print_target.h"
#include "print/rtf_writer.h"
#include "vb/error.h"

namespace print {

namespace {

constexpr int kPageGap = 12;  // pixels between the pages of the preview and around them
const QColor kGround(128, 128, 128);  // the preview's ground under and beside the pages

// Empty cells count: "a||b" gives three cells and "a|" gives two. The result has at least one
// cell, even for an empty body.
std::vector<std::string> SplitCells(const std::string& body) {
  std::vector<std::string> cells;
  if (body == " ") return {""};  // the blank row
  size_t start = 0;
  while (true) {
    const size_t bar = body.find('|', start);
    cells.push_back(body.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) return cells;
    start = bar + 1;
  }
}

// True for empty text as well; only the space counts as blank, so a tab is text.
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- the preview window's pages

// The pages one under another at the zoom, on a grey ground, in a scrolling area.
class PrintPreview::View : public QScrollArea {
 public:
  // One widget carries all the pages. It keeps no content of its own but asks the control for the
  // layout at each paint.
  class Sheet : public QWidget {
   public:
    explicit Sheet(View& view) : view_(&view) {}

   protected:
    void paintEvent(QPaintEvent* event) override {
      QPainter p(this);
      p.fillRect(event->rect(), kGround);
      PrintPreview* vp = view_->vp;
      // The control clears its pointer when it goes, and a paint event may still follow.
      if (!vp || !vp->HasDocument()) return;
      const Layout& layout = vp->Pages();
      // Pixels per twip: at 100 per cent, one pixel for every kTwipsPerPixel twips.
      const double scale = vp->VpZoom() / 100.0 / forms::kTwipsPerPixel;
      const QSizeF page(layout.Page.Width * scale, layout.Page.Height * scale);
      for (int i = 0; i < static_cast<int>(layout.Pages.size()); ++i) {
        // With pages 1000 pixels high, the third one starts at 12 + 2 * 1012 = 2036. Refresh must
        // reckon the sheet's size by the same rule.
        const QRectF r(kPageGap, kPageGap + i * (page.height() + kPageGap), page.width(), page.height());
        // Pages outside the exposed part are skipped; the 3 pixels take in the shadow drawn next.
        if (!event->rect().intersects(r.toAlignedRect().adjusted(-3, -3, 3, 3))) continue;
        p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(r, Qt::white);
        // Keeps this page's shift and scale from carrying over to the next.
        p.save();
        p.translate(r.topLeft());
        p.scale(scale, scale);
        PaintPage(p, layout, i);
        p.restore();
      }
    }

   private:
    View* view_;
  };

  explicit View(QWidget* parent) : QScrollArea(parent), sheet_(new Sheet(*this)) {
    setWidget(sheet_);
    // Refresh sizes the sheet, so the scrolling area must leave its size alone.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);  // the pages in the middle when they are narrower
    QPalette ground = viewport()->palette();
    ground.setColor(QPalette::Dark, kGround);
    viewport()->setPalette(ground);
    setBackgroundRole(QPalette::Dark);
    setFrameShape(QFrame::StyledPanel);
    sheet_->resize(1, 1);
  }

  // The document changed: the sheet is sized and painted anew once the window gets to it, so that
  // a datasheet written row by row is laid out once, not after every row.
  void Invalidate() {
    // One refresh is enough for all the changes made before it runs.
    if (pending_) return;
    pending_ = true;
    // The view may be deleted before the queued call comes up; the guarded pointer is null then.
    QPointer<View> self(this);
    QMetaObject::invokeMethod(
        this, [self] { if (self) self->Refresh(); }, Qt::QueuedConnection);
  }

  void Refresh() {
    // Cleared before the layout is made, so that a change from here on queues a refresh of its
    // own.
    pending_ = false;
    // Without a document the sheet shrinks to a single pixel, and the bare ground shows.
    QSize size(1, 1);
    if (vp && vp->HasDocument()) {
      const Layout& layout = vp->Pages();
      const double scale = vp->VpZoom() / 100.0 / forms::kTwipsPerPixel;
      const int n = static_cast<int>(layout.Pages.size());
      // A gap on both sides, and one above each page plus one below the last: two pages of 1000
      // pixels need 2 * 1012 + 12 = 2036.
      size = QSize(static_cast<int>(std::ceil(layout.Page.Width * scale)) + 2 * kPageGap,
                   static_cast<int>(std::ceil(n * (layout.Page.Height * scale + kPageGap))) + kPageGap);
    }
    sheet_->resize(size);
    sheet_->update();
  }

  // Set by the control once it is built and cleared by its destructor; null means there is nothing
  // to show.
  PrintPreview* vp = nullptr;

 private:
  Sheet* sheet_;
  bool pending_ = false;
};

// ---------------------------------------------------------------- the control

PrintPreview::PrintPreview(forms::Form& form, std::string name, QWidget* container)
    : forms::Control(form, std::move(name), (forms::StartSession(), new View(container))),
      view_(static_cast<View*>(Widget())) {
  // The view is made while the base class is being built, so the way back to the control can only
  // be set here.
  view_->vp = this;
}

PrintPreview::~PrintPreview() {
  // The view may outlast the control; a later paint or queued refresh then finds null instead of a
  // dead control.
  if (Widget()) view_->vp = nullptr;
}

// open_ guards changes to the content. Showing and printing ask hasDocument_ instead, which stays
// true after closing.
void PrintPreview::RequireOpen() const {
  if (!open_) vb::Raise(err::NotOpen, "The document is not open", "PrintPreview");
}

// Needed after every change to doc_; without it Pages() would go on giving the old layout.
void PrintPreview::Changed() {
  layout_.reset();
  RefreshView();
}

void PrintPreview::RefreshView() {
  if (Widget()) view_->Invalidate();
}

// The reference holds only until the next Changed(), which destroys the layout.
const Layout& PrintPreview::Pages() {
  if (!layout_) layout_ = LayOut(doc_);
  return *layout_;
}

void PrintPreview::VpOpenDocument() {
  Document fresh;
  // Page setup and styles pass from one document to the next, so margins may be set before
  // opening. All other content starts empty.
  fresh.Page = doc_.Page;
  fresh.Styles = std::move(doc_.Styles);
  doc_ = std::move(fresh);
  open_ = true;
  hasDocument_ = true;
  // The index belonged to the old document's tables, which are gone.
  currentTable_ = -1;
  Changed();
}

void PrintPreview::VpCloseDocument() {
  RequireOpen();
  // Written before open_ falls: if the writing raises, the document is still open.
  if (exportFormat_ == 4 && !exportFile_.empty()) WriteRtf(doc_, Pages(), exportFile_);
  open_ = false;
  RefreshView();
}

void PrintPreview::VpPageBreak() {
  RequireOpen();
  doc_.Blocks.push_back({Block::Kind::PageBreak, 0, 0});
  Changed();
}

void PrintPreview::MarkPageHeader() {
  RequireOpen();
  // Counts the blocks added so far, so call it right after those of the header. The layout repeats
  // their paragraphs and pictures on each page it starts for want of room, not after a page break
  // asked for by VpPageBreak.
  doc_.PageHeaderBlocks = static_cast<int>(doc_.Blocks.size());
  Changed();
}

void PrintPreview::SetContinuationHeading(const std::string& text, const TextFormat& format) {
  RequireOpen();
  doc_.ContinuationHeading = {text, format, doc_.Page.MarginLeft};
  Changed();
}

void PrintPreview::SetPageNumbers(const std::string& text, const TextFormat& format) {
  RequireOpen();
  doc_.PageNumberText = text;
  doc_.PageNumberFormat = format;
  Changed();
}

// Lays the document out if it has changed, so asking after every added row costs a full layout
// each time.
vb::Long PrintPreview::VpPageTotal() {
  if (!hasDocument_) return 0;
  return static_cast<vb::Long>(Pages().Pages.size());
}

void PrintPreview::AddParagraph(const std::string& text, double left) {
  RequireOpen();
  // The paragraph takes the format as it stands now; later font changes apply to what is added
  // after them.
  doc_.Paragraphs.push_back({text, format_, left});
  // Blocks keep the order of the document and name their content by index, which stays valid while
  // the vectors grow.
  doc_.Blocks.push_back({Block::Kind::Paragraph, static_cast<int>(doc_.Paragraphs.size()) - 1, 0});
  Changed();
}

void PrintPreview::VpDefaultText(const std::string& text) { AddParagraph(text, doc_.Page.MarginLeft); }
void PrintPreview::VpParagraphText(const std::string& text) { AddParagraph(text, VpTextLeft()); }

void PrintPreview::VpAlignment(vb::Long alignment) {
  if (alignment != 0 && alignment != 1) vb::Raise(err::BadValue, "The alignment must be 0 or 1", "PrintPreview");
  // Changes no text already added, so no new layout is needed.
  format_.Alignment = alignment;
}

void PrintPreview::VpMargins(vb::Long which, const std::string& length) {
  if (which < 49 || which > 52) vb::Raise(vb::err::InvalidCall, "Margins are 49 to 52", "PrintPreview");
  // Parsed before anything is assigned, so a length that does not read leaves the margin as it
  // was.
  const double twips = ParseLength(length);
  PageSetup& p = doc_.Page;
  (which == 49 ? p.MarginLeft : which == 50 ? p.MarginTop : which == 51 ? p.MarginRight : p.MarginBottom) = twips;
  Changed();
}

double PrintPreview::VpMargins(vb::Long which) const {
  if (which < 49 || which > 52) vb::Raise(vb::err::InvalidCall, "Margins are 49 to 52", "PrintPreview");
  const PageSetup& p = doc_.Page;
  return which == 49 ? p.MarginLeft : which == 50 ? p.MarginTop : which == 51 ? p.MarginRight : p.MarginBottom;
}

void PrintPreview::VpTextLeft(double twips) { textLeft_ = twips; }
// Until a left edge is set, text follows the left margin, even one changed later. Once set, it
// stays, also for the next document.
double PrintPreview::VpTextLeft() const { return textLeft_.value_or(doc_.Page.MarginLeft); }

void PrintPreview::VpPicture(const Picture& picture, const std::string& left, const std::string& top,
                             const std::string& width, const std::string& height) {
  RequireOpen();
  // All four texts are parsed before the test for an empty picture, so a bad length raises even
  // when there is nothing to place.
  PlacedPicture placed{picture, ParseLength(left), ParseLength(top), 0, 0};
  const PictureSize w = ParsePictureSize(width), h = ParsePictureSize(height);
  if (picture.Empty()) return;
  // A percentage is of the natural size: 50 per cent of 4500 twips are 2250. The two directions
  // are independent, so the proportions are the caller's concern.
  placed.Width = w.Percent ? picture.NaturalWidth() * w.Value / 100 : w.Value;
  placed.Height = h.Percent ? picture.NaturalHeight() * h.Value / 100 : h.Value;
  doc_.Pictures.push_back(std::move(placed));
  doc_.Blocks.push_back({Block::Kind::Picture, static_cast<int>(doc_.Pictures.size()) - 1, 0});
  Changed();
}

void PrintPreview::VpPicture(const forms::Image& image, const std::string& left, const std::string& top,
                             const std::string& width, const std::string& height) {
  VpPicture(Picture::FromImage(image.Picture()), left, top, width, height);
}

// Opening and closing a group only checks that the document is open; which rows form a table is
// decided by `append` in VpTableText.
void PrintPreview::VpTableGroupOpen() { RequireOpen(); }
void PrintPreview::VpTableGroupClose() { RequireOpen(); }

void PrintPreview::VpTableText(const std::string& format, const std::string& header, const std::string& body,
                               std::optional<vb::Long>, std::optional<vb::Long>, std::optional<bool> append) {
  RequireOpen();
  TableRow row;
  row.Columns = ParseColumnFormat(format, doc_.Page.TextWidth());
  const std::vector<std::string> texts = SplitCells(body);
  // Fewer texts than columns are fine, more are refused, and that before the document is touched.
  if (texts.size() > row.Columns.size())
    vb::Raise(err::NoSuchCell,
              "The row has " + std::to_string(texts.size()) + " cells for " + std::to_string(row.Columns.size()) +
                  " columns",
              "PrintPreview");
  row.Format = format_;
  // One cell for each column, even without text, so that SetCell can address them all.
  row.Cells.resize(row.Columns.size());
  for (size_t i = 0; i < row.Cells.size(); ++i) {
    if (i < texts.size()) row.Cells[i].Text = texts[i];
    row.Cells[i].Bold = format_.Bold;
  }
  // A row starts a new table unless it is to be appended and there is one to append to.
  if (!append.value_or(false) || currentTable_ < 0) {
    doc_.Tables.emplace_back();
    currentTable_ = static_cast<int>(doc_.Tables.size()) - 1;
  }
  // Taken after emplace_back, which may move the tables and would leave an earlier reference
  // dangling.
  Table& t = doc_.Tables[currentTable_];
  t.Rows.push_back(std::move(row));
  doc_.Blocks.push_back({Block::Kind::TableRow, currentTable_, static_cast<int>(t.Rows.size()) - 1});
  Changed();
}

// The count is also the number of the last row, as rows are numbered from 1; 0 means no table.
vb::Long PrintPreview::LastRow() const {
  return currentTable_ < 0 ? 0 : static_cast<vb::Long>(doc_.Tables[currentTable_].Rows.size());
}

// Works on the current table, with rows and columns counted from 1: 17 sets a span, 25 bold, 26
// the shading of whole rows. Every check comes before the first change, so a call that raises
// leaves the table as it was.
void PrintPreview::SetCell(vb::Long setting, std::optional<vb::Long> row1, std::optional<vb::Long> col1,
                           std::optional<vb::Long> row2, std::optional<vb::Long> col2, vb::Long value) {
  RequireOpen();
  if (setting != 17 && setting != 25 && setting != 26)
    vb::Raise(err::BadValue, "Cell setting " + std::to_string(setting) + " is not known", "PrintPreview");
  const auto noCell = [](const std::string& what) { vb::Raise(err::NoSuchCell, what, "PrintPreview"); };
  if (currentTable_ < 0) noCell("There is no table");
  if (!row1) noCell("The cell setting names no row");
  Table& t = doc_.Tables[currentTable_];
  vb::Long r1 = *row1, r2 = row2.value_or(r1);
  // The ends may come in either order: rows 5 to 2 mean 2 to 5.
  if (r2 < r1) std::swap(r1, r2);
  if (r1 < 1 || r2 > static_cast<vb::Long>(t.Rows.size()))
    noCell("The table has no row " + std::to_string(r1 < 1 ? r1 : r2));
  // The columns of a row the setting covers: all of them without a column, else col1 to col2.
  const auto columns = [&](const TableRow& row) {
    const auto n = static_cast<vb::Long>(row.Cells.size());
    // In a row of four cells, no column gives 1 to 4, col1 = 3 alone gives 3 to 3, and col1 = 3
    // with col2 = 1 gives 1 to 3. Without col1, col2 is ignored.
    vb::Long c1 = col1.value_or(1), c2 = col1 ? col2.value_or(c1) : n;
    if (c2 < c1) std::swap(c1, c2);
    if (c1 < 1 || c2 > n) noCell("The row has no column " + std::to_string(c1 < 1 ? c1 : c2));
    return std::pair<vb::Long, vb::Long>(c1, c2);
  };
  // Called only for its checks: a later row with too few columns must raise before an earlier one
  // is changed.
  for (vb::Long r = r1; r <= r2; ++r) columns(t.Rows[r - 1]);

  if (setting == 17) {
    TableRow& row = t.Rows[r1 - 1];
    // A span applies to one cell, at the first row and first column of the range.
    const vb::Long c = columns(row).first;
    if (value < 1) vb::Raise(err::BadValue, "A cell spans at least one column", "PrintPreview");
    // In a row of four cells, a span of 3 from column 2 ends at 4 and fits; from column 3 it would
    // end at 5.
    if (c + value - 1 > static_cast<vb::Long>(row.Cells.size()))
      noCell("A span of " + std::to_string(value) + " from column " + std::to_string(c) + " passes the last column");
    Cell& cell = row.Cells[c - 1];
    if (cell.Covered) vb::Raise(vb::err::InvalidCall, "The cell lies under the span of another", "PrintPreview");
    for (vb::Long k = c + 1; k < c + value; ++k) {
      const Cell& under = row.Cells[k - 1];
      // Cells this one covers already may be covered again, so a span can be set anew, wider or
      // narrower.
      const bool ownSpan = k < c + cell.Span;  // covered by this cell's earlier span
      if (!Blank(under.Text) || under.Span > 1 || (under.Covered && !ownSpan))
        vb::Raise(vb::err::InvalidCall, "A span of " + std::to_string(value) + " from column " + std::to_string(c) +
                                    " would cover the text of column " + std::to_string(k),
                  "PrintPreview");
    }
    // Uses the old span, so it must run before the new one is stored. Going from 3 to 2 at column
    // 2 frees columns 3 and 4, then covers 3 again.
    for (vb::Long k = c + 1; k < c + cell.Span; ++k) row.Cells[k - 1].Covered = false;
    cell.Span = value;
    for (vb::Long k = c + 1; k < c + value; ++k) row.Cells[k - 1].Covered = true;
  } else {
    for (vb::Long r = r1; r <= r2; ++r) {
      TableRow& row = t.Rows[r - 1];
      // Shading belongs to the row; columns given with it are checked but make no difference.
      if (setting == 26) {
        row.Shaded = value != 0;
        continue;
      }
      const auto [c1, c2] = columns(row);
      for (vb::Long c = c1; c <= c2; ++c) row.Cells[c - 1].Bold = value != 0;
    }
  }
  Changed();
}

void PrintPreview::VpZoom(double percent) {
  // Put as a negated range so that NaN is refused too.
  if (!(percent >= 10 && percent <= 400))
    vb::Raise(err::BadValue, "The zoom must lie between 10 and 400 per cent", "PrintPreview");
  zoom_ = percent;
  // The zoom only scales the painting; the layout in twips stays as it is.
  RefreshView();
}

void PrintPreview::VpPrint() {
  // Without a document no print job is begun.
  if (VpPageTotal() == 0) return;
  const std::unique_ptr<PrintTarget> target = MakePrintTarget();
  QPagedPaintDevice& device = target->Begin("TRELM");
  if (!PaintDocument(device, Pages())) vb::Raise(err::PrinterError, "The printer cannot print", "PrintPreview");
  // Reached only when every page has been painted.
  target->Finish();
}

vb::Long PrintPreview::VpPrinterSetup(vb::Long) {
  std::string name = CurrentPrinterName();
  // When the setup is not confirmed, the printer stays as it was and the caller gets 0.
  if (!CurrentPrinterSetupPresenter().ShowPrinterSetup(name)) return 0;
  ChoosePrinter(name);
  return 1;
}

// ---------------------------------------------------------------- its helpers

FontProperties& FontProperties::SetName(const std::string& name) {
  // Like the other setters, changes the format for text added from now on and returns itself, so
  // that calls can be chained.
  vp_->format_.FontName = name;
  return *this;
}
FontProperties& FontProperties::SetSize(double points) {
  if (!(points > 0)) vb::Raise(err::BadValue, "A font size is above 0 points", "PrintPreview");
  vp_->format_.Size = points;
  return *this;
}
FontProperties& FontProperties::SetBold(bool on) {
  vp_->format_.Bold = on;
  return *this;
}
FontProperties& FontProperties::SetItalic(bool on) {
  vp_->format_.Italic = on;
  return *this;
}
FontProperties& FontProperties::SetUnderline(bool on) {
  vp_->format_.Underline = on;
  return *this;
}
const std::string& FontProperties::Name() const { return vp_->format_.FontName; }
double FontProperties::Size() const { return vp_->format_.Size; }
bool FontProperties::Bold() const { return vp_->format_.Bold; }
bool FontProperties::Italic() const { return vp_->format_.Italic; }
bool FontProperties::Underline() const { return vp_->format_.Underline; }

// Stores the current format under the name, replacing an earlier style of that name. Styles
// outlast the document, as VpOpenDocument hands them on.
void StyleStore::Add(const std::string& name, vb::Long) { vp_->doc_.Styles[name] = vp_->format_; }
std::optional<TextFormat> StyleStore::Find(const std::string& name) const {
  const auto it = vp_->doc_.Styles.find(name);
  if (it == vp_->doc_.Styles.end()) return std::nullopt;
  return it->second;
}

CellProperty::operator vb::Long() const {
  // Setting 1 without a row reads the number of the last row; the settings that SetCell writes
  // cannot be read back.
  if (setting_ != 1 || row1_) vb::Raise(err::BadValue, "Only cell setting 1 is read", "PrintPreview");
  return vp_->LastRow();
}
CellProperty& CellProperty::operator=(vb::Long value) {
  vp_->SetCell(setting_, row1_, col1_, row2_, col2_, value);
  return *this;
}
CellProperty& CellProperty::operator=(bool value) {
  // SetCell takes any value but 0 as on for bold and shading; for a span, both -1 and 0 are
  // refused.
  vp_->SetCell(setting_, row1_, col1_, row2_, col2_, value ? -1 : 0);
  return *this;
}

// ---------------------------------------------------------------- the PDF control

void PdfControl::PdfWriteFromVp(PrintPreview& vp, const std::string& path) {
  // Asks for a document, not an open one, so a closed document can be written as well.
  if (!vp.HasDocument()) vb::Raise(err::NotOpen, "The print preview holds no document", "PdfWriteFromVp");
  // The PDF is built in memory first; if painting fails, the file at `path` has not been touched.
  QByteArray bytes;
  {
    // The inner block ends the writer and the buffer before the bytes are used below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // 1200 dots per inch make 1200 / 1440, or five sixths of a dot, for each twip.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("TRELM"));
    if (!PaintDocument(writer, vp.Pages()))
      vb::Raise(err::FileAccess, "The PDF file " + path + " cannot be written", "PdfWriteFromVp");
  }
  WriteWholeFile(path, bytes.toStdString());
}

}  // namespace print
