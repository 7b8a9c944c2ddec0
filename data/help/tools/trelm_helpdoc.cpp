// Sets the program's help documents as PDF from their text sources, and draws the window icon and
// the splash picture.
//
//   trelm_helpdoc pdf <source.txt> <target.pdf>
//   trelm_helpdoc pictures <folder>
//
// Text sources: a line "# Title" is the document title, "## Heading" a section heading, "- item" an
// item of a list, blank lines separate paragraphs; everything else is running text.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

// Escapes plain source text, so that a "<" or "&" typed in a help document is printed and not read
// as markup. It is applied to each piece of text before the tags go round it; applied afterwards
// it would print the tags.
QString Html(const QString& text) { return text.toHtmlEscaped(); }

// Works line by line with two pieces of state, the paragraph being gathered and whether a list is
// open. "- a", "- b" and a blank line give <ul><li>a</li><li>b</li></ul>.
QString ToHtml(const QStringList& lines) {
  QString html = "<html><body style=\"font-family: 'Liberation Sans', Arial; font-size: 10pt;\">";
  QString paragraph;
  bool inList = false;
  // Does nothing when no text has been gathered, so that several blank lines in a row leave no
  // empty paragraphs.
  auto flush = [&] {
    if (!paragraph.isEmpty()) html += "<p>" + Html(paragraph.trimmed()) + "</p>";
    paragraph.clear();
  };
  auto closeList = [&] {
    if (inList) html += "</ul>";
    inList = false;
  };
  for (const QString& raw : lines) {
    // Indentation is dropped before the markers are tested. A marker with nothing after it loses
    // its space here too, so a bare "-" counts as running text.
    const QString line = raw.trimmed();
    if (line.startsWith("## ")) {
      flush();
      closeList();
      html += "<h2>" + Html(line.mid(3)) + "</h2>";
    } else if (line.startsWith("# ")) {
      flush();
      closeList();
      html += "<h1>" + Html(line.mid(2)) + "</h1>";
    } else if (line.startsWith("- ")) {
      flush();
      if (!inList) html += "<ul>";
      inList = true;
      html += "<li>" + Html(line.mid(2)) + "</li>";
    } else if (line.isEmpty()) {
      flush();
      closeList();
    } else {
      // The added space joins wrapped source lines into one paragraph ("a", "b" become "a b ");
      // flush trims the last one.
      paragraph += line + " ";
    }
  }
  // The source may end without a blank line, so what is still open is written here.
  flush();
  closeList();
  return html + "</body></html>";
}

// Returns the exit status for main. An unreadable source gives 1 before the writer is created, so
// an existing target stays as it was.
int WritePdf(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
    return 1;
  }
  QTextStream stream(&in);
  stream.setEncoding(QStringConverter::Utf8);
  // The Text flag of the open call has turned CR LF into a bare line feed, so splitting at '\n'
  // leaves no carriage returns behind.
  const QStringList lines = stream.readAll().split('\n');
  // Stays as the PDF's title property when no line starts with "# "; otherwise the first such line
  // wins.
  QString title = "TRELM";
  for (const QString& l : lines)
    if (l.startsWith("# ")) {
      title = l.mid(2).trimmed();
      break;
    }
  QPdfWriter writer(target);
  writer.setTitle(title);
  writer.setCreator("TRELM");
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  // The document gets no page size of its own, so print() breaks it into pages to fit the
  // writer's; paper and margins must therefore be set before that call.
  QTextDocument doc;
  doc.setHtml(ToHtml(lines));
  doc.print(&writer);
  return 0;
}

// A shell-and-tube exchanger in side view: shell, tube sheets, a few tubes and four nozzles.
void DrawExchanger(QPainter& p, const QRectF& r, const QColor& shell, const QColor& tubes) {
  const double h = r.height(), w = r.width();
  // Everything is a fraction of r, so one routine serves icon, splash and logo. The body spans 22
  // % to 78 % of the height, which leaves room for nozzles of 16 % above and below: they end at 6
  // % and 94 %.
  const QRectF body(r.left() + w * 0.08, r.top() + h * 0.22, w * 0.84, h * 0.56);
  // The lower limit of 1 keeps outlines visible in small pictures; the icon's height of 36 gives
  // 1.08, the splash's 170 gives 5.1.
  p.setPen(QPen(shell.darker(160), std::max(1.0, h * 0.03)));
  p.setBrush(shell);
  p.drawRoundedRect(body, h * 0.2, h * 0.2);
  p.setPen(QPen(tubes, std::max(1.0, h * 0.025)));
  // The lines lie at a quarter, half and three quarters of the body's height.
  for (int i = 1; i <= 3; ++i) {
    const double y = body.top() + body.height() * i / 4.0;
    p.drawLine(QPointF(body.left() + w * 0.06, y), QPointF(body.right() - w * 0.06, y));
  }
  p.setPen(QPen(shell.darker(160), std::max(1.0, h * 0.03)));
  p.setBrush(shell.lighter(120));
  const double nw = w * 0.08, nh = h * 0.16;
  // Mirror positions: the right nozzle starts 0.26 w before the body's end, which is the left
  // one's gap of 0.18 w plus the nozzle width of 0.08 w.
  for (double x : {body.left() + w * 0.18, body.right() - w * 0.26}) {
    p.drawRect(QRectF(x, body.top() - nh, nw, nh));
    p.drawRect(QRectF(x, body.bottom(), nw, nh));
  }
}

// The pictures of the print dialog's and the preview window's buttons: 32 x 32 pixels on the
// button face's grey, drawn with the same few colours as the program's mark.
enum class ButtonPicture { Print, PrinterSetup, Preview, Save };

// Callers pass edges ending in .5, so that the one-pixel pen covers whole pixels and stays sharp
// under antialiasing.
void DrawSheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(20, 70, 140), 1));
  // A text line every 3 pixels, kept clear of the lower edge: a sheet from 3.5 to 14.5 gets lines
  // at 6.5 and 9.5, as 12.5 is no longer below the limit.
  for (double y = r.top() + 3; y < r.bottom() - 2; y += 3)
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Painted from back to front: the sheet reaches down to 14.5 and the housing, starting at 13.5,
// covers its end. The painter is left without a pen, so a caller that draws on must set one.
void DrawPrinter(QPainter& p) {
  DrawSheet(p, QRectF(9.5, 3.5, 13, 11));
  p.setPen(QPen(QColor(50, 50, 50), 1));
  p.setBrush(QColor(150, 155, 165));
  p.drawRoundedRect(QRectF(3.5, 13.5, 25, 10), 2, 2);
  p.setBrush(QColor(90, 95, 105));
  p.drawRect(QRectF(7.5, 21.5, 17, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 200, 80));
  p.drawEllipse(QRectF(23, 16, 3, 3));
}

QImage ButtonImage(ButtonPicture which) {
  QImage image(32, 32, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the background has to be filled before drawing.
  image.fill(QColor(240, 240, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (which) {
    case ButtonPicture::Print:
      DrawPrinter(p);
      break;
    case ButtonPicture::PrinterSetup:
      DrawPrinter(p);
      // A spanner over the printer's corner.
      p.setPen(QPen(QColor(230, 120, 40), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(17, 29), QPointF(27, 19));
      p.setPen(QPen(QColor(230, 120, 40), 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
      // arc runs from 200 through 250 degrees to 90, leaving the jaw open at the upper left.
      p.drawArc(QRectF(24, 14, 7, 7), 200 * 16, 250 * 16);
      break;
    case ButtonPicture::Preview:
      DrawSheet(p, QRectF(4.5, 2.5, 17, 23));
      p.setPen(QPen(QColor(40, 40, 40), 2.2));
      // Partly transparent (alpha 200 of 255), so the sheet's lines show faintly through the lens.
      p.setBrush(QColor(200, 225, 250, 200));
      p.drawEllipse(QRectF(12, 12, 11, 11));
      p.setPen(QPen(QColor(40, 40, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(22, 22), QPointF(28.5, 28.5));
      break;
    case ButtonPicture::Save:
      // A diskette.
      p.setPen(QPen(QColor(15, 45, 95), 1));
      p.setBrush(QColor(20, 70, 140));
      p.drawRoundedRect(QRectF(4.5, 4.5, 23, 23), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8.5, 4.5, 15, 9));
      p.setBrush(QColor(190, 195, 205));
      p.drawRect(QRectF(9.5, 18.5, 13, 9));
      p.setBrush(QColor(20, 70, 140));
      p.drawRect(QRectF(18.5, 6.5, 3, 5));
      break;
  }
  return image;
}

// Paints the three larger pictures in memory, then saves them and the button images. The folder
// must exist, since saving does not create it; a failed save gives status 1.
int WritePictures(const QString& folder) {
  QImage icon(48, 48, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is saved. The corners outside the rounded
    // square keep the transparent fill.
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 140));
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
    DrawExchanger(p, QRectF(4, 6, 40, 36), QColor(200, 215, 235), QColor(230, 120, 40));
  }
  QImage splash(640, 300, QImage::Format_RGB32);
  {
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(20, 70, 140));
    g.setColorAt(1, QColor(10, 35, 80));
    p.fillRect(splash.rect(), g);
    DrawExchanger(p, QRectF(60, 40, 520, 170), QColor(190, 205, 225), QColor(230, 120, 40));
    p.setPen(Qt::white);
    QFont f("Liberation Sans", 20, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(0, 225, 640, 40), Qt::AlignCenter, "Shell & Tube Heat Exchangers");
    f.setPointSize(11);
    f.setBold(false);
    // The painter holds its own copy of the font, so changes to f take effect only when it is set
    // again.
    p.setFont(f);
    p.drawText(QRectF(0, 262, 640, 24), Qt::AlignCenter, "Rating and selection for refrigeration plants");
  }
  // The company mark of the datasheets' page header: 600 x 180 pixels at 96 dpi, drawn at 30 % it
  // is 4.8 cm wide and 1.4 cm high, so that placed 1.5 cm from the top and 15.5 cm from the left
  // edge of the paper it ends above the centred title, even a long translated one.
  QImage logo(600, 180, QImage::Format_RGB32);
  {
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(logo.rect(), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 140));
    p.drawRoundedRect(QRectF(6, 6, 168, 168), 28, 28);
    DrawExchanger(p, QRectF(18, 30, 144, 120), QColor(200, 215, 235), QColor(230, 120, 40));
    p.setPen(QColor(20, 70, 140));
    QFont f("Liberation Sans", 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(200, 20, 390, 80), Qt::AlignLeft | Qt::AlignVCenter, "TRELM");
    f.setPointSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(200, 100, 390, 60), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               "Shell & Tube Heat Exchangers");
  }
  // 96 dots per inch: 3780 dots per metre.
  logo.setDotsPerMeterX(3780);
  // 3780 x 0.0254 is 96.01 dots per inch. The density is set after painting, so it does not affect
  // the pixel size of the text, whose fonts are given in points.
  logo.setDotsPerMeterY(3780);
  // The first failed save skips the remaining ones of this chain.
  const bool pictures = icon.save(folder + "/logo.ico", "ICO") && splash.save(folder + "/trelm.jpg", "JPG", 90) &&
                        logo.save(folder + "/logo.jpg", "JPG", 92);
  // Here the save stands before the &&, so each button is attempted even after an earlier one
  // failed.
  bool buttons = true;
  for (const auto& [which, name] :
       {std::pair{ButtonPicture::Print, "print.bmp"}, std::pair{ButtonPicture::PrinterSetup, "prnset.bmp"},
        std::pair{ButtonPicture::Preview, "preview.bmp"}, std::pair{ButtonPicture::Save, "save.bmp"}})
    buttons = ButtonImage(which).save(folder + "/" + name, "BMP") && buttons;
  const bool ok = pictures && buttons;
  if (!ok) std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(folder));
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, which picks its platform plugin when constructed. With
  // "offscreen" the tool runs without a display, while fonts and text layout still get the
  // QGuiApplication they need.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The list includes the program name, hence 4 entries for two paths and 3 for one folder.
  // Anything else ends in the usage text and status 2, distinct from the 1 of a failed job.
  if (args.size() == 4 && args[1] == "pdf") return WritePdf(args[2], args[3]);
  if (args.size() == 3 && args[1] == "pictures") return WritePictures(args[2]);
  std::fprintf(stderr, "usage: trelm_helpdoc pdf <source.txt> <target.pdf> | pictures <folder>\n");
  return 2;
}
