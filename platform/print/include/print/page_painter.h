#pragma once
// The one page painter of the print layer. The preview, the printer, the PDF writer and the page
// images all paint a laid-out page through PaintPage, so that they show the same page.
#include "print/layout.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace print {

// Paints page `page` (from 0) with the painter's coordinates in twips from the paper's corner (the
// caller sets the transform). The paper's white is the caller's.
void PaintPage(QPainter& painter, const Layout& layout, int page);

// The page as an image of `dpi` dots per inch, on white.
QImage RenderPageImage(const Layout& layout, int page, double dpi);

// Paints every page on a paged device (a printer or a PDF writer) set to A4 portrait without
// margins, one device page per laid-out page. Returns false when the device cannot be painted on.
bool PaintDocument(QPagedPaintDevice& device, const Layout& layout);

}  // namespace print
