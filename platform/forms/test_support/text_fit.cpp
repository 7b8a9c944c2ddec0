#include "forms/text_fit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "detail.h"

namespace forms {

namespace {

// One text of a control, in the control's own pixels: the room the control gives it and how it
// places it there, the width it needs, where it is drawn, and where the control clips it.
struct Piece {
  const Control* control = nullptr;
  QWidget* widget = nullptr;
  std::string part;
  QString text;
  QString shown;  // the text as drawn: without its access-key marks
  QFont font;
  QRect room;
  Qt::Alignment align;
  int lines = 1;
  int needed = 0;
  QRect drawn;
  QRect clip;  // empty: the control's rows are as high as their text
  // False for the entries of a list and the cells of a list view: they lie inside their list, which
  // is measured as a whole where it shows a text of its own.
  bool placed = true;
};

std::string NameOf(const Control& c) {
  return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

// Whether the widget paints its whole rectangle, hiding what lies under it.
bool Opaque(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPushButton*>(w) ||
      qobject_cast<const QAbstractScrollArea*>(w))
    return true;
  const auto* label = qobject_cast<const QLabel*>(w);
  return label && label->autoFillBackground();
}

// The room a line edit gives its text: its contents less the text margins and the two pixels the
// edit keeps free on either side of its text.
QRect LineEditRoom(const QLineEdit& e) {
  QStyleOptionFrame opt;
  opt.initFrom(&e);
  opt.rect = e.rect();
  opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  const QMargins m = e.textMargins();
  return e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).adjusted(m.left() + 2, m.top(), -m.right() - 2,
                                                                                  -m.bottom());
}

// "&Close" as the control draws it ("Close"; "&&" is one "&").
QString WithoutMarks(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// A piece of the control's text, the rest of it to be measured.
Piece Started(const Control& c, QWidget* w, std::string part, const QString& text) {
  Piece p;
  p.control = &c;
  p.widget = w;
  p.part = std::move(part);
  p.text = text;
  return p;
}

// A text of one line (or of the lines its line breaks make) drawn in room with the alignment; the
// control clips it at clip.
Piece Single(const Control& c, QWidget* w, std::string part, const QString& text, const QRect& room,
             Qt::Alignment align, bool mnemonic, const QFont& font, const QRect& clip) {
  Piece p = Started(c, w, std::move(part), text);
  const QFontMetrics fm(font, w);
  const QSize size = fm.size(mnemonic ? Qt::TextShowMnemonic : 0, text);
  p.shown = mnemonic ? WithoutMarks(text) : text;
  p.font = font;
  p.room = room;
  p.align = align;
  p.lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  p.needed = size.width();
  p.drawn = QStyle::alignedRect(Qt::LeftToRight, align, size, room);
  p.clip = clip;
  return p;
}

void LabelPieces(const Control& c, QLabel& l, std::vector<Piece>& out) {
  const QString text = l.text();
  if (text.isEmpty()) return;
  const int m = l.margin();
  const QRect room = l.contentsRect().adjusted(m, m, -m, -m);
  if (!l.wordWrap()) {
    out.push_back(Single(c, &l, "caption", text, room, l.alignment(), false, l.font(), l.rect()));
    return;
  }
  // A wrapping label needs the lines its text makes at its width; a word wider than the label
  // needs more than the width.
  const QFontMetrics fm(l.font(), &l);
  const QRect lines = fm.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), Qt::TextWordWrap | l.alignment(), text);
  Piece p = Started(c, &l, "caption", text);
  p.shown = text;
  p.font = l.font();
  p.room = room;
  p.align = l.alignment();
  p.lines = std::max(1, (lines.height() + fm.leading()) / fm.lineSpacing());
  p.needed = lines.width();
  p.drawn = QStyle::alignedRect(Qt::LeftToRight, l.alignment(), lines.size(), room);
  p.clip = l.rect();
  out.push_back(p);
}

void ButtonPieces(const Control& c, QPushButton& b, std::vector<Piece>& out) {
  if (b.text().isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.rect = b.rect();
  opt.text = b.text();
  opt.icon = b.icon();
  opt.iconSize = b.iconSize();
  opt.features = b.isDefault() || b.autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
  QRect room = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
  // A picture beside the caption takes its width and a small gap.
  if (!b.icon().isNull()) room.setLeft(room.left() + b.iconSize().width() + 4);
  out.push_back(Single(c, &b, "caption", b.text(), room, Qt::AlignCenter, true, b.font(), b.rect()));
}

void CheckPieces(const Control& c, QAbstractButton& b, QStyle::SubElement contents, std::vector<Piece>& out) {
  if (b.text().isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.rect = b.rect();
  opt.text = b.text();
  const QRect room = b.style()->subElementRect(contents, &opt, &b);
  out.push_back(Single(c, &b, "caption", b.text(), room, Qt::AlignLeft | Qt::AlignVCenter, true, b.font(), b.rect()));
}

void FramePieces(const Control& c, QGroupBox& g, std::vector<Piece>& out) {
  if (g.title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(&g);
  opt.rect = g.rect();
  opt.text = g.title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g.alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  opt.features = g.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  const QRect label = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
  // From where the title starts to the frame's right edge, above the frame's line.
  const QRect room(label.left(), label.top(), g.width() - label.left(), label.height());
  Piece p = Single(c, &g, "title", g.title(), room, Qt::AlignLeft | Qt::AlignVCenter, true, g.font(), g.rect());
  out.push_back(p);
}

void ComboPieces(const Control& c, QComboBox& box, std::vector<Piece>& out) {
  QStyleOptionComboBox opt;
  opt.initFrom(&box);
  opt.rect = box.rect();
  opt.editable = box.isEditable();
  opt.frame = box.hasFrame();
  opt.subControls = QStyle::SC_All;
  opt.currentText = box.currentText();
  opt.iconSize = box.iconSize();
  QRect room = box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &box);
  // A list draws its chosen entry a pixel in from either side of the field; a typed combo's field
  // is a line edit.
  if (box.isEditable() && box.lineEdit()) {
    const QRect edit = LineEditRoom(*box.lineEdit());
    room = QRect(box.lineEdit()->mapTo(&box, edit.topLeft()), edit.size());
  } else {
    room.adjust(1, 0, -1, 0);
  }
  // The field's own text is placed: it is what the closed list shows. Every entry may be shown
  // there, where the field clips it.
  const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  if (!box.currentText().isEmpty())
    out.push_back(Single(c, &box, "text", box.currentText(), room, align, false, box.font(), room));
  for (int i = 0; i < box.count(); ++i) {
    if (box.itemText(i).isEmpty() || box.itemText(i) == box.currentText()) continue;
    Piece p = Single(c, &box, "entry " + std::to_string(i), box.itemText(i), room, align, false, box.font(), room);
    p.placed = false;
    out.push_back(p);
  }
}

void LineEditPieces(const Control& c, QLineEdit& e, std::vector<Piece>& out) {
  // A box the user types into shows what was typed as far as its cursor; a locked box shows a
  // result, which must be read whole.
  if (!e.isReadOnly() || e.text().isEmpty()) return;
  const QRect room = LineEditRoom(e);
  out.push_back(Single(c, &e, "text", e.text(), room, e.alignment(), false, e.font(), room));
}

// An entry of a list or a cell of a list view: the width it needs against the room it has; its row
// is as high as its text, and the list is measured where it lies.
Piece Entry(const Control& c, QWidget* w, std::string part, const QString& text, int needed, int room) {
  Piece p = Started(c, w, std::move(part), text);
  p.shown = text;
  p.room = QRect(0, 0, room, 0);
  p.needed = needed;
  p.placed = false;
  return p;
}

void ListPieces(const Control& c, QListWidget& l, std::vector<Piece>& out) {
  const int room = l.viewport()->width();
  for (int i = 0; i < l.count(); ++i) {
    if (l.item(i)->text().isEmpty()) continue;
    const int needed = l.sizeHintForIndex(l.model()->index(i, 0)).width();
    out.push_back(Entry(c, &l, "entry " + std::to_string(i), l.item(i)->text(), needed, room));
  }
}

void ListViewPieces(const Control& c, QTreeWidget& t, std::vector<Piece>& out) {
  QHeaderView& header = *t.header();
  for (int col = 0; col < t.columnCount(); ++col) {
    const int width = t.columnWidth(col);
    if (width <= 0) continue;  // a column closed on purpose
    const QString caption = t.headerItem()->text(col);
    if (!t.isHeaderHidden() && !caption.isEmpty()) {
      QStyleOptionHeader opt;
      opt.initFrom(&header);
      opt.section = col;
      opt.text = caption;
      opt.orientation = Qt::Horizontal;
      opt.fontMetrics = header.fontMetrics();
      opt.textAlignment = header.defaultAlignment();
      const int needed = t.style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), &header).width();
      out.push_back(Entry(c, &t, "column " + std::to_string(col + 1), caption, needed, width));
    }
    for (int row = 0; row < t.topLevelItemCount(); ++row) {
      const QString text = t.topLevelItem(row)->text(col);
      if (text.trimmed().isEmpty()) continue;
      const int needed = t.sizeHintForIndex(t.model()->index(row, col)).width();
      out.push_back(Entry(c, &t, "row " + std::to_string(row + 1) + " column " + std::to_string(col + 1), text, needed,
                          width));
    }
  }
}

void PiecesOf(const Control& c, std::vector<Piece>& out) {
  QWidget* w = c.Widget();
  if (auto* l = qobject_cast<QLabel*>(w)) LabelPieces(c, *l, out);
  else if (auto* b = qobject_cast<QPushButton*>(w)) ButtonPieces(c, *b, out);
  else if (auto* k = qobject_cast<QCheckBox*>(w)) CheckPieces(c, *k, QStyle::SE_CheckBoxContents, out);
  else if (auto* o = qobject_cast<QRadioButton*>(w)) CheckPieces(c, *o, QStyle::SE_RadioButtonContents, out);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) FramePieces(c, *g, out);
  else if (auto* x = qobject_cast<QComboBox*>(w)) ComboPieces(c, *x, out);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) LineEditPieces(c, *e, out);
  else if (auto* s = qobject_cast<QListWidget*>(w)) ListPieces(c, *s, out);
  else if (auto* t = qobject_cast<QTreeWidget*>(w)) ListViewPieces(c, *t, out);
}

// A widget's rectangle in the window body's pixels.
QRect InBody(const QWidget& w, const QRect& r, const QWidget& body) {
  return QRect(w.mapTo(&body, r.topLeft()), r.size());
}

bool IsAncestor(const QWidget* ancestor, const QWidget* w) {
  for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (p == ancestor) return true;
  return false;
}

// True when a is drawn over b: a child over its parent, and of two siblings (or of the siblings
// they lie in) the one raised later.
bool DrawnOver(const QWidget* a, const QWidget* b) {
  std::vector<const QWidget*> ca, cb;
  for (const QWidget* w = a; w; w = w->parentWidget()) ca.insert(ca.begin(), w);
  for (const QWidget* w = b; w; w = w->parentWidget()) cb.insert(cb.begin(), w);
  size_t i = 0;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == 0) return false;  // in different windows
  if (i == cb.size()) return true;   // b holds a
  if (i == ca.size()) return false;  // a holds b
  const QObjectList& siblings = ca[i - 1]->children();
  return siblings.indexOf(ca[i]) > siblings.indexOf(cb[i]);
}

// Where the window shows its controls, in the body's pixels: the part of the body its view shows
// (an MDI child) or the inside of the window's frame (a window of its own).
QRect ClientArea(const QWidget& body) {
  if (QWidget* viewport = body.parentWidget())
    return QRect(body.mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(body.rect());
  if (body.frameGeometry().size() == body.geometry().size()) return body.rect().adjusted(0, 0, -8, -32);
  return body.rect();
}

void TitlePiece(const Form& form, const QWidget& body, std::vector<CutText>& cuts) {
  const QMdiSubWindow* sub = nullptr;
  for (const QWidget* p = body.parentWidget(); p && !sub; p = p->parentWidget()) sub = qobject_cast<const QMdiSubWindow*>(p);
  if (!sub || sub->windowTitle().isEmpty()) return;
  QStyleOptionTitleBar opt;
  opt.initFrom(sub);
  opt.text = sub->windowTitle();
  opt.icon = sub->windowIcon();
  opt.titleBarFlags = sub->windowFlags();
  opt.titleBarState = static_cast<int>(sub->windowState());
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  const QFont font = QApplication::font("QMdiSubWindowTitleBar");
  opt.fontMetrics = QFontMetrics(font);
  const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
  opt.rect = QRect(0, 0, sub->width(), height);
  const int room = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub).width();
  const int needed = opt.fontMetrics.horizontalAdvance(opt.text);
  if (needed > room)
    cuts.push_back({form.Name(), "title", S(opt.text),
                    "needs " + std::to_string(needed) + " pixels, has " + std::to_string(room)});
}

std::string Pixels(int needed, int room, const char* what) {
  return "needs " + std::to_string(needed) + " pixels" + what + ", has " + std::to_string(room);
}

}  // namespace

std::vector<CutText> CutTexts(const Form& form) {
  QWidget* body = form.Body();
  std::vector<const Control*> shown;
  for (const Control* c : form.Controls()) {
    QWidget* w = c->Widget();
    if (w && w->isVisibleTo(body) && w->width() > 0 && w->height() > 0) shown.push_back(c);
  }
  std::vector<Piece> pieces;
  for (const Control* c : shown) PiecesOf(*c, pieces);

  std::vector<CutText> cuts;
  TitlePiece(form, *body, cuts);
  const QRect client = ClientArea(*body);
  std::vector<QRect> placed(pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    auto cut = [&](std::string why) { cuts.push_back({NameOf(*p.control), p.part, S(p.text), std::move(why)}); };
    if (p.needed > p.room.width()) {
      cut(Pixels(p.needed, p.room.width(), ""));
      continue;
    }
    if (!p.clip.isNull()) {
      // The letters of the first line from its top, of the last line to its foot, as drawn.
      // Lines centred in a room lower than they are start half a pixel higher than whole pixels
      // tell; a row of letters at least half inside the control shows.
      const QFontMetricsF fm(p.font, p.widget);
      const QRectF ink = fm.tightBoundingRect(p.shown);
      const double height = (p.lines - 1) * fm.lineSpacing() + fm.height();
      double first = p.drawn.top();
      if (p.align & Qt::AlignVCenter) first = p.room.top() + (p.room.height() - height) / 2;
      const double top = first + fm.ascent() + ink.top();
      const double bottom = first + (p.lines - 1) * fm.lineSpacing() + fm.ascent() + ink.bottom();
      if (top < p.clip.top() - 0.5 || bottom > p.clip.bottom() + 1.5) {
        // The room below where the letters start, when they start inside the control.
        const int room = top < p.clip.top() - 0.5 ? p.clip.height()
                                                  : static_cast<int>(std::floor(p.clip.bottom() + 1.5 - top));
        cut(Pixels(static_cast<int>(std::ceil(bottom - top)), room,
                   top < p.clip.top() - 0.5 ? " of height" : " of height from where it starts"));
        continue;
      }
    }
    if (!p.placed) continue;
    const QRect drawn = InBody(*p.widget, p.drawn.intersected(p.widget->rect()), *body);
    placed[k] = drawn;
    // The frames around it and the window itself.
    std::string outside;
    for (const QWidget* a = p.widget->parentWidget(); a && a != body && outside.empty(); a = a->parentWidget()) {
      const Control* frame = Control::FromWidget(const_cast<QWidget*>(a));
      if (frame && !InBody(*a, a->rect(), *body).contains(drawn)) outside = "ends outside " + NameOf(*frame);
    }
    if (outside.empty() && !client.contains(drawn)) outside = "ends outside the window";
    if (!outside.empty()) {
      cut(outside);
      continue;
    }
    // The controls that hide what lies under them.
    for (const Control* o : shown) {
      QWidget* ow = o->Widget();
      if (ow == p.widget || !Opaque(ow) || IsAncestor(ow, p.widget) || IsAncestor(p.widget, ow)) continue;
      if (!InBody(*ow, ow->rect(), *body).intersects(drawn)) continue;
      if (DrawnOver(ow, p.widget)) cut("runs under " + NameOf(*o));
      else if (!Opaque(p.widget)) cut("runs over " + NameOf(*o));
      else continue;
      break;
    }
  }
  // Two texts drawn into one another.
  for (size_t a = 0; a < pieces.size(); ++a)
    for (size_t b = a + 1; b < pieces.size(); ++b) {
      if (placed[a].isEmpty() || placed[b].isEmpty() || pieces[a].control == pieces[b].control) continue;
      if (!placed[a].intersects(placed[b])) continue;
      cuts.push_back({NameOf(*pieces[a].control), pieces[a].part, S(pieces[a].text),
                      "runs into the " + pieces[b].part + " of " + NameOf(*pieces[b].control) + " \"" +
                          S(pieces[b].text) + "\""});
    }
  return cuts;
}

std::string Describe(const CutText& cut) { return cut.Control + " " + cut.Part + " \"" + cut.Text + "\": " + cut.Why; }

}  // namespace forms
