/*
 * Draws a finished layout, whose coordinates are in twips, through a QPainter. PaintPage leaves
 * the scale to its caller; RenderPageImage and PaintDocument set it to dots per twip, so the same
 * coordinates serve a bitmap and a paged device. Bands are painted before texts, which keeps the
 * shading behind the words.
 */
#include "print/page_painter.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace print {

namespace {
// The band of a section heading: a light grey that prints on any printer and keeps black text
// readable.
const QColor kShade(217, 217, 217);
}  // namespace

void PaintPage(QPainter& painter, const Layout& layout, int page) {
  // A page out of range draws nothing.
  if (page < 0 || page >= static_cast<int>(layout.Pages.size())) return;
  const PageContent& c = layout.Pages[page];
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const ShadedBand& b : c.Bands) painter.fillRect(QRectF(b.X, b.Top, b.Width, b.Height), kShade);
  painter.setPen(Qt::black);
  const TextFormat* current = nullptr;
  for (const TextRun& t : c.Texts) {
    // The font is made anew only when the format differs from that of the run before.
    if (!current || !(*current == t.Format)) {
      painter.setFont(TwipsFont(t.Format));
      current = &t.Format;
    }
    painter.drawText(QPointF(t.X, t.Baseline), QString::fromUtf8(t.Text.data(), static_cast<qsizetype>(t.Text.size())));
  }
  for (const PlacedPicture& p : c.Pictures)
    if (!p.Image.Empty()) painter.drawImage(QRectF(p.Left, p.Top, p.Width, p.Height), p.Image.Image());
  painter.restore();
}

QImage RenderPageImage(const Layout& layout, int page, double dpi) {
  const double scale = dpi / kTwipsPerInch;
  QImage image(static_cast<int>(std::lround(layout.Page.Width * scale)),
               static_cast<int>(std::lround(layout.Page.Height * scale)), QImage::Format_RGB32);
  image.fill(Qt::white);
  // 96 dpi become 3780 dots per metre.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter p(&image);
  p.scale(scale, scale);
  PaintPage(p, layout, page);
  return image;
}

bool PaintDocument(QPagedPaintDevice& device, const Layout& layout) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  // Set before begin, which opens the first page.
  device.setPageLayout(a4);
  QPainter p;
  if (!p.begin(&device)) return false;
  for (int i = 0; i < static_cast<int>(layout.Pages.size()); ++i) {
    // begin has opened page 0 already, so a new page is asked for from the second on.
    if (i > 0 && !device.newPage()) return false;
    // Without the reset the scales would multiply from page to page.
    p.resetTransform();
    p.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    PaintPage(p, layout, i);
  }
  return p.end();
}

}  // namespace print
