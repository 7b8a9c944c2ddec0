/*
 * Prints the window of a form as a picture on an A4 page. The window is grabbed first, so one that
 * is closed or cannot be drawn raises before a print target is made. The target's Finish comes
 * last, after the painter has ended.
 */
#include "print/print_form.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "print/print_target.h"
#include "vb/error.h"

namespace print {

namespace {
constexpr int kPrinterError = 486;   // "Can't print form image to this type of printer"
constexpr double kMarginMm = 10.0;
constexpr double kScreenDpi = 96.0;  // the size a window has on an ordinary screen
}  // namespace

void PrintFormImage(const forms::Form& form, const std::string& jobName) {
  QWidget* body = form.Body();
  if (body == nullptr) vb::Raise(kPrinterError, "The window is not open", "PrintForm");
  // The window as drawn now, frame of an MDI child included.
  const QPixmap image = body->window()->grab();
  if (image.isNull()) vb::Raise(kPrinterError, "The window cannot be drawn", "PrintForm");

  const std::unique_ptr<PrintTarget> target = MakePrintTarget();
  QPagedPaintDevice& device = target->Begin(jobName);
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&device)) vb::Raise(kPrinterError, "The printer cannot print", "PrintForm");
  // 25.4 mm make an inch, so 600 dpi give about 23.6 dots per millimetre.
  const double dpmm = device.logicalDpiX() / 25.4;
  const double margin = kMarginMm * dpmm;
  const double pageWidth = 210.0 * dpmm - 2 * margin;
  // The pixel ratio is divided out to get the window's size on the screen. 960 such pixels are 10
  // inches or 254 mm, more than the 190 mm between the margins, so that window is shrunk; a
  // smaller one keeps its size.
  const double naturalWidth = image.width() / image.devicePixelRatio() / kScreenDpi * device.logicalDpiX();
  const double width = std::min(pageWidth, naturalWidth);
  // Keeps the proportions of the window.
  const double height = width * image.height() / image.width();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(QRectF(margin, margin, width, height), image, QRectF(image.rect()));
  if (!p.end()) vb::Raise(kPrinterError, "The printer cannot print", "PrintForm");
  target->Finish();
}

}  // namespace print
