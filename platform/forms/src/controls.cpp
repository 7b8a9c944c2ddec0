/*
 * Implements the concrete controls as wrappers over Qt widgets, from text boxes and lists to a
 * timer that has no widget. Each constructor creates its widget, hands it to Control and connects
 * Qt signals to callbacks such as Click and Change, which run through detail::RunEvent. Many
 * setters instead block the widget's signals, change it, and then call the callback directly, so
 * one change by the program gives one event. The combo and list boxes keep itemData_ in step with
 * the widget's rows. The last part works out which caption on the form names a given control, from
 * the geometry of its neighbours.
 */
#include "forms/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

#include "detail.h"
#include "vb/error.h"
#include "vb/readfile.h"

namespace forms {

namespace {

// Evaluated as an argument of the base constructor, so the session is ensured before any widget
// exists. The container becomes the Qt parent and deletes the widget with itself.
template <class W>
W* Make(QWidget* container) {
  detail::EnsureSession();
  return new W(container);
}

// Values other than 1 and 2 fall back to left; the text is centred vertically in each case.
Qt::Alignment ToAlign(vb::Integer a) {
  switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

constexpr int kInvalidPropertyValue = 380;
constexpr int kInvalidArgument = 5;
constexpr int kTextReadOnly = 383;
constexpr int kIndexOutOfBounds = 35600;

// A picture file read as every file is read (only a regular file, without waiting, no larger than
// a picture file is): False when its bytes are no picture. Errors of the file itself are raised.
bool LoadImageFile(const std::string& path, QImage& image) {
  const std::string bytes = vb::ReadRegularFile(path, vb::kPictureFileLimit);
  // Qt recognises the format from the bytes, as no format name is passed; the file's extension
  // plays no part.
  return image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QLineEdit>(container)) {
  auto* e = static_cast<QLineEdit*>(Widget());
  // Typing and the program's own changes of the text both fire Change.
  QObject::connect(e, &QLineEdit::textChanged, [this] {
    // The callback is tested when the signal arrives, so it may be assigned or cleared at any time
    // after construction.
    if (Change) detail::RunEvent(*this, "Change", Change);
  });
  // textEdited comes from the user's editing and not from setText, so changes by the program do
  // not count as user input.
  QObject::connect(e, &QLineEdit::textEdited, [this] { Parent().NoteUserInput(); });
}
// Common gate for the members below: raises once the widget has been destroyed. The cast is
// unchecked and relies on the constructor having made a QLineEdit.
static QLineEdit& Edit(const Control& c, QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QLineEdit*>(w);
}
std::string TextBox::Text() const { return S(Edit(*this, Widget()).text()); }
void TextBox::SetText(const std::string& text) { Edit(*this, Widget()).setText(Q(text)); }
vb::Long TextBox::SelStart() const {
  const QLineEdit& e = Edit(*this, Widget());
  // With a selection the cursor may stand at either end, depending on how it was dragged. With
  // "bcd" selected in "abcdef" the result is 1 both ways.
  return e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
}
void TextBox::SetSelStart(vb::Long start) {
  QLineEdit& e = Edit(*this, Widget());
  if (start < 0) vb::Raise(kInvalidPropertyValue);
  // A start beyond the text is clamped to its end. Moving the cursor drops the selection, so
  // callers set SelStart first and SelLength after it.
  e.setCursorPosition(std::min<int>(start, static_cast<int>(e.text().size())));
}
vb::Long TextBox::SelLength() const { return static_cast<vb::Long>(Edit(*this, Widget()).selectedText().size()); }
void TextBox::SetSelLength(vb::Long length) {
  QLineEdit& e = Edit(*this, Widget());
  if (length < 0) vb::Raise(kInvalidPropertyValue);
  const int start = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
  // The length is cut to what remains: in a text of 5 characters with start 3, a length of 10
  // selects 2.
  e.setSelection(start, std::min<int>(length, static_cast<int>(e.text().size()) - start));
}
std::string TextBox::SelText() const { return S(Edit(*this, Widget()).selectedText()); }
vb::Long TextBox::MaxLength() const {
  const int m = Edit(*this, Widget()).maxLength();
  // 32767 is QLineEdit's own default limit; it is reported as 0, meaning no limit set, and
  // SetMaxLength maps 0 back to it.
  return m >= 32767 ? 0 : m;
}
void TextBox::SetMaxLength(vb::Long length) {
  if (length < 0) vb::Raise(kInvalidPropertyValue);
  Edit(*this, Widget()).setMaxLength(length == 0 ? 32767 : length);
}
bool TextBox::Locked() const { return Edit(*this, Widget()).isReadOnly(); }
void TextBox::SetLocked(bool locked) { Edit(*this, Widget()).setReadOnly(locked); }
// Gives back the number that was set rather than the palette's resolved colour, so a system colour
// reads back as the same system colour.
vb::Long TextBox::BackColor() const { return backColor_; }
void TextBox::SetBackColor(vb::Long color) {
  // Fetched first so that a missing widget raises before backColor_ changes.
  QLineEdit& e = Edit(*this, Widget());
  backColor_ = color;
  QPalette p = e.palette();
  p.setColor(QPalette::Base, ToQColor(color));
  e.setPalette(p);
}
void TextBox::SetAlignment(vb::Integer alignment) { Edit(*this, Widget()).setAlignment(ToAlign(alignment)); }

// ---------------------------------------------------------------- MultiLineTextBox

MultiLineTextBox::MultiLineTextBox(Form& form, std::string name, QWidget* container)
    : Control(form, std::move(name), Make<QPlainTextEdit>(container)) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on to the next control instead of entering a tab character.
  e->setTabChangesFocus(true);
  QObject::connect(e, &QPlainTextEdit::textChanged, [this] {
    if (Change) detail::RunEvent(*this, "Change", Change);
  });
}
static QPlainTextEdit& PlainEdit(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QPlainTextEdit*>(w);
}
// The widget separates lines with LF while callers see CR LF: "a\nb" comes back as "a\r\nb".
// Positions counted in the returned text therefore run ahead of the widget's own by one for each
// earlier break.
std::string MultiLineTextBox::Text() const {
  std::string text = S(PlainEdit(Widget()).toPlainText());
  std::string out;
  // Leaves room for one added CR in every 16 bytes, so ordinary text is built without
  // reallocating; denser breaks merely make the string grow.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}
// The text with each line break (CR LF, CR or LF) as the control's LF.
static std::string ControlBreaks(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the CR is skipped here; its LF is added on the next turn. "a\r\r\nb" gives two breaks:
    // the first CR stands alone and becomes LF, the second belongs to the pair.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
    lines += text[i] == '\r' ? '\n' : text[i];
  }
  return lines;
}
// Inserts at the end through a separate cursor on the document, instead of setting the whole text
// again, so the existing content is not rebuilt.
void MultiLineTextBox::AppendText(const std::string& text) {
  if (text.empty()) return;
  QPlainTextEdit& e = PlainEdit(Widget());
  // The box's own cursor (and with it what the box shows) stays where it was.
  const int position = e.textCursor().position();
  QTextCursor end(e.document());
  end.movePosition(QTextCursor::End);
  end.insertText(Q(ControlBreaks(text)));
  // The box's cursor is pushed along only when it stood at the insertion point, that is at the old
  // end; in that case it is put back.
  if (e.textCursor().position() != position) {
    QTextCursor back = e.textCursor();
    back.setPosition(position);
    e.setTextCursor(back);
  }
}
// Breaks are normalised before comparing, so a text that differs from the box only in CR LF
// against LF counts as unchanged and leaves the cursor alone. A real change fires Change through
// the widget's textChanged signal.
void MultiLineTextBox::SetText(const std::string& text) {
  const std::string lines = ControlBreaks(text);
  QPlainTextEdit& e = PlainEdit(Widget());
  // Change fires only when the text changes (an empty box is told without reading its text).
  if (lines.empty() ? e.document()->isEmpty() : S(e.toPlainText()) == lines) return;
  e.setPlainText(Q(lines));
}
bool MultiLineTextBox::Locked() const { return PlainEdit(Widget()).isReadOnly(); }
void MultiLineTextBox::SetLocked(bool locked) { PlainEdit(Widget()).setReadOnly(locked); }
void MultiLineTextBox::SetBackColor(vb::Long color) {
  QPlainTextEdit& e = PlainEdit(Widget());
  backColor_ = color;
  QPalette p = e.palette();
  p.setColor(QPalette::Base, ToQColor(color));
  e.setPalette(p);
}
// Counts blocks, which are the lines between breaks; a long line wrapped over several rows counts
// once, and an empty box has 1.
vb::Long MultiLineTextBox::LineCount() const { return PlainEdit(Widget()).document()->blockCount(); }
bool MultiLineTextBox::HasVerticalScrollBar() const {
  return PlainEdit(Widget()).verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(Form& form, std::string name, QWidget* container, vb::Integer style)
    : Control(form, std::move(name), Make<QComboBox>(container)), style_(style) {
  auto* c = static_cast<QComboBox*>(Widget());
  // Must precede the connection to lineEdit() below: a combo has a line edit only while it is
  // editable.
  c->setEditable(style == DropdownCombo);
  // Otherwise pressing Return on typed text would add a row that has no entry in itemData_.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(16);
  // Choosing an item by hand is a Click; typing into a style-0 combo is a Change.
  QObject::connect(c, &QComboBox::activated, [this](int) {
    Parent().NoteUserInput();
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
  if (c->lineEdit())
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [this](const QString&) {
      Parent().NoteUserInput();
      if (Change) detail::RunEvent(*this, "Change", Change);
    });
}
static QComboBox& Combo(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QComboBox*>(w);
}
void ComboBox::SetBackColor(vb::Long color) {
  QComboBox& c = Combo(Widget());
  backColor_ = color;
  QPalette p = c.palette();
  // The closed field (Button, Base) and the open list (Base) take the colour.
  p.setColor(QPalette::Base, ToQColor(color));
  p.setColor(QPalette::Button, ToQColor(color));
  c.setPalette(p);
}
void ComboBox::SetForeColor(vb::Long color) {
  QComboBox& c = Combo(Widget());
  foreColor_ = color;
  QPalette p = c.palette();
  p.setColor(QPalette::Text, ToQColor(color));
  // Both text roles are set because styles differ in which one they use for the closed field.
  p.setColor(QPalette::ButtonText, ToQColor(color));
  c.setPalette(p);
}
void ComboBox::SetFontSize(double points) {
  // Measured before and after the change so that the box grows or shrinks by just the difference:
  // a line going from 16 to 20 pixels adds 4 pixels, converted to twips, to the height.
  const int before = Combo(Widget()).fontMetrics().height();
  Control::SetFontSize(points);
  const int grown = Combo(Widget()).fontMetrics().height() - before;
  if (grown != 0) Move(Left(), Top(), Width(), std::max(0.0, Height() + grown * kTwipsPerPixel));
}
void ComboBox::AddItem(const std::string& item) { AddItem(item, ListCount()); }
// The index is zero-based, and an index equal to the count appends. The row and its itemData_
// entry are inserted at the same place, since the two are matched by position alone.
void ComboBox::AddItem(const std::string& item, vb::Integer index) {
  QComboBox& c = Combo(Widget());
  if (index < 0 || index > c.count()) vb::Raise(kInvalidArgument);
  const QSignalBlocker block(c);
  // The selection is kept on the same item: with item 2 current, inserting at 1 makes it 3, while
  // inserting at 3 leaves it 2.
  const int current = c.currentIndex();
  // Setting the current index to -1 empties the edit field, so text the user typed is saved here
  // and restored afterwards.
  const QString typed = c.isEditable() ? c.currentText() : QString();
  c.insertItem(index, Q(item));
  // An item added never changes the selection (the list widget would select the first one).
  c.setCurrentIndex(current < 0 ? -1 : (index <= current ? current + 1 : current));
  if (c.isEditable() && current < 0) c.setEditText(typed);
  itemData_.insert(itemData_.begin() + index, 0);
}
void ComboBox::RemoveItem(vb::Integer index) {
  QComboBox& c = Combo(Widget());
  if (index < 0 || index >= c.count()) vb::Raise(kInvalidArgument);
  const QSignalBlocker block(c);
  const int current = c.currentIndex();
  c.removeItem(index);
  // Removing the selected item leaves nothing selected, where Qt would move to a neighbour. With
  // item 3 current, removing item 1 makes it 2, which is still the same item.
  c.setCurrentIndex(current == index ? -1 : (current > index ? current - 1 : current));
  itemData_.erase(itemData_.begin() + index);
}
void ComboBox::Clear() {
  QComboBox& c = Combo(Widget());
  const QSignalBlocker block(c);
  c.clear();
  if (c.isEditable()) c.setEditText(QString());
  itemData_.clear();
}
vb::Integer ComboBox::ListCount() const { return static_cast<vb::Integer>(Combo(Widget()).count()); }
std::string ComboBox::List(vb::Integer index) const {
  QComboBox& c = Combo(Widget());
  // An index out of range, -1 included, gives an empty string instead of an error.
  if (index < 0 || index >= c.count()) return {};
  return S(c.itemText(index));
}
vb::Integer ComboBox::ListIndex() const { return static_cast<vb::Integer>(Combo(Widget()).currentIndex()); }
// An index of -1 clears the selection and, in an editable combo, the typed text.
void ComboBox::SetListIndex(vb::Integer index) {
  QComboBox& c = Combo(Widget());
  if (index < -1 || index >= c.count()) vb::Raise(kInvalidPropertyValue);
  {
    const QSignalBlocker block(c);
    c.setCurrentIndex(index);
    if (index < 0 && c.isEditable()) c.setEditText(QString());
  }
  // Runs even when the index was already current, and also for -1. It is called directly, so
  // whatever the handler throws reaches the caller of this setter.
  if (Click) Click();
}
vb::Long ComboBox::ItemData(vb::Integer index) const {
  // Checked against itemData_ rather than the widget, so the data can be read without touching the
  // widget.
  if (index < 0 || index >= static_cast<int>(itemData_.size())) vb::Raise(kInvalidPropertyValue);
  return itemData_[index];
}
void ComboBox::SetItemData(vb::Integer index, vb::Long data) {
  if (index < 0 || index >= static_cast<int>(itemData_.size())) vb::Raise(kInvalidPropertyValue);
  itemData_[index] = data;
}
std::string ComboBox::Text() const { return S(Combo(Widget()).currentText()); }
void ComboBox::SetText(const std::string& text) {
  QComboBox& c = Combo(Widget());
  if (c.isEditable()) {
    // Compared before the field is altered, since the steps below pass through an empty text.
    const bool changed = c.currentText() != Q(text);
    {
      const QSignalBlocker block(c);
      const int match = c.findText(Q(text), Qt::MatchFixedString);
      // MatchFixedString ignores case, so the found item is compared again exactly: typing "abc"
      // against an item "ABC" selects nothing and keeps "abc" as written.
      c.setCurrentIndex(match >= 0 && c.itemText(match) == Q(text) ? match : -1);
      // Has to follow setCurrentIndex, which overwrites the edit field with the item's text or
      // empties it.
      c.setEditText(Q(text));
    }
    if (changed && Change) Change();
    return;
  }
  // A list-only combo can show nothing but its items, so the text must match one, ignoring case.
  // The first match is selected through SetListIndex and so fires Click; without a match an error
  // is raised.
  for (int i = 0; i < c.count(); ++i)
    if (c.itemText(i).compare(Q(text), Qt::CaseInsensitive) == 0) {
      SetListIndex(static_cast<vb::Integer>(i));
      return;
    }
  vb::Raise(kTextReadOnly);
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QListWidget>(container)) {
  auto* l = static_cast<QListWidget*>(Widget());
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(l, &QListWidget::itemClicked, [this](QListWidgetItem*) {
    // In the check-box style the tick is the click (below); choosing the text alone is not.
    if (style_ == CheckBoxStyle) return;
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
  // Only the user's ticks reach here: the code's own changes block the list's signals.
  QObject::connect(l, &QListWidget::itemChanged, [this](QListWidgetItem*) {
    if (style_ != CheckBoxStyle) return;
    Parent().NoteUserInput();
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
    if (DblClick) detail::RunEvent(*this, "DblClick", DblClick);
  });
}
static QListWidget& ListW(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QListWidget*>(w);
}
void ListBox::AddItem(const std::string& item) { AddItem(item, ListCount()); }
void ListBox::AddItem(const std::string& item, vb::Integer index) {
  QListWidget& l = ListW(Widget());
  if (index < 0 || index > l.count()) vb::Raise(kInvalidArgument);
  const QSignalBlocker block(l);
  // Created without a parent so that its flags and tick are complete before the list sees it;
  // insertItem then takes ownership.
  auto* added = new QListWidgetItem(Q(item));
  if (style_ == CheckBoxStyle) {
    added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
    added->setCheckState(Qt::Unchecked);
  }
  l.insertItem(index, added);
  itemData_.insert(itemData_.begin() + index, 0);
}
void ListBox::RemoveItem(vb::Integer index) {
  QListWidget& l = ListW(Widget());
  if (index < 0 || index >= l.count()) vb::Raise(kInvalidArgument);
  const QSignalBlocker block(l);
  // takeItem hands ownership back to the caller, so the item must be deleted here.
  delete l.takeItem(index);
  itemData_.erase(itemData_.begin() + index);
}
void ListBox::Clear() {
  QListWidget& l = ListW(Widget());
  const QSignalBlocker block(l);
  l.clear();
  itemData_.clear();
}
vb::Integer ListBox::ListCount() const { return static_cast<vb::Integer>(ListW(Widget()).count()); }
std::string ListBox::List(vb::Integer index) const {
  QListWidget& l = ListW(Widget());
  if (index < 0 || index >= l.count()) return {};
  return S(l.item(index)->text());
}
vb::Integer ListBox::ListIndex() const { return static_cast<vb::Integer>(ListW(Widget()).currentRow()); }
void ListBox::SetListIndex(vb::Integer index) {
  QListWidget& l = ListW(Widget());
  if (index < -1 || index >= l.count()) vb::Raise(kInvalidPropertyValue);
  {
    const QSignalBlocker block(l);
    l.setCurrentRow(index);
    // The current row and the selection are separate in Qt, so clearing the first is followed by
    // clearing the second.
    if (index < 0) l.clearSelection();
  }
  if (Click) Click();
}
vb::Long ListBox::ItemData(vb::Integer index) const {
  if (index < 0 || index >= static_cast<int>(itemData_.size())) vb::Raise(kInvalidPropertyValue);
  return itemData_[index];
}
void ListBox::SetItemData(vb::Integer index, vb::Long data) {
  if (index < 0 || index >= static_cast<int>(itemData_.size())) vb::Raise(kInvalidPropertyValue);
  itemData_[index] = data;
}
// With no current row ListIndex is -1, for which List returns an empty string.
std::string ListBox::Text() const { return List(ListIndex()); }

// Converts the rows already present; AddItem reads style_ for later ones. Signals are blocked
// because each changed item would otherwise arrive at the itemChanged handler as a user's tick.
void ListBox::SetStyle(vb::Integer style) {
  if (style != Standard && style != CheckBoxStyle) vb::Raise(kInvalidPropertyValue);
  QListWidget& l = ListW(Widget());
  const QSignalBlocker block(l);
  style_ = style;
  for (int i = 0; i < l.count(); ++i) {
    QListWidgetItem* item = l.item(i);
    if (style_ == CheckBoxStyle) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Every row starts unticked, even when the check-box style is set a second time.
      item->setCheckState(Qt::Unchecked);
    } else {
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
      // The tick box is drawn for as long as the item holds check-state data, so dropping the flag
      // is not enough; a null value removes it.
      item->setData(Qt::CheckStateRole, QVariant());
    }
  }
}

static QListWidgetItem& ListItem(QListWidget& l, vb::Integer index) {
  constexpr int kInvalidPropertyArrayIndex = 381;
  if (index < 0 || index >= l.count()) vb::Raise(kInvalidPropertyArrayIndex);
  return *l.item(index);
}

// In the check-box style "selected" means ticked, whatever row is highlighted; in the standard
// style it means highlighted.
bool ListBox::Selected(vb::Integer index) const {
  QListWidgetItem& item = ListItem(ListW(Widget()), index);
  return style_ == CheckBoxStyle ? item.checkState() == Qt::Checked : item.isSelected();
}

void ListBox::SetSelected(vb::Integer index, bool value) {
  QListWidget& l = ListW(Widget());
  QListWidgetItem& item = ListItem(l, index);
  // Setting the state a row already has is silent, unlike SetListIndex, which fires Click each
  // time.
  if (Selected(index) == value) return;
  {
    const QSignalBlocker block(l);
    if (style_ == CheckBoxStyle) {
      item.setCheckState(value ? Qt::Checked : Qt::Unchecked);
    } else {
      item.setSelected(value);
    }
  }
  if (Click) Click();
}

// ---------------------------------------------------------------- CheckBox, OptionButton, CommandButton

CheckBox::CheckBox(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QCheckBox>(container)) {
  // clicked comes from the user or from click(), not from setCheckState, which is why SetValue
  // calls Click itself.
  QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::clicked, [this](bool) {
    Parent().NoteUserInput();
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
}
// Serves the check box, option button and command button alike, since QAbstractButton carries the
// text, checked state and click() they share.
static QAbstractButton& Button(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QAbstractButton*>(w);
}
std::string CheckBox::Caption() const { return S(Button(Widget()).text()); }
void CheckBox::SetCaption(const std::string& caption) {
  // The old caption must be compared before setText replaces it; the form is told only of a real
  // difference.
  if (Caption() != caption) Parent().LayoutChanged();
  Button(Widget()).setText(Q(caption));
}
vb::Integer CheckBox::Value() const {
  switch (static_cast<QCheckBox&>(Button(Widget())).checkState()) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return Grayed;
    default: return Unchecked;
  }
}
void CheckBox::SetValue(vb::Integer value) {
  auto& b = static_cast<QCheckBox&>(Button(Widget()));
  if (value < 0 || value > 2) vb::Raise(kInvalidPropertyValue);
  // An unchanged value fires no Click, so a handler that sets the same value again does not call
  // itself without end.
  if (value == Value()) return;
  {
    const QSignalBlocker block(b);
    // Grayed switches the third state on; a box that already has three states keeps them when set
    // to 0 or 1.
    b.setTristate(value == Grayed || b.isTristate());
    b.setCheckState(value == Checked ? Qt::Checked : value == Grayed ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  if (Click) Click();
}
void CheckBox::DoClick() {
  if (!Enabled()) return;
  // Goes through the same signal as a mouse click: the box toggles, the form notes user input and
  // Click runs. A disabled control returns earlier without an error.
  Button(Widget()).click();
}

OptionButton::OptionButton(Form& form, std::string name, QWidget* container)
    : Control(form, std::move(name), Make<QRadioButton>(container)) {
  QObject::connect(static_cast<QRadioButton*>(Widget()), &QRadioButton::clicked, [this](bool) {
    Parent().NoteUserInput();
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
}
std::string OptionButton::Caption() const { return S(Button(Widget()).text()); }
void OptionButton::SetCaption(const std::string& caption) {
  if (Caption() != caption) Parent().LayoutChanged();
  Button(Widget()).setText(Q(caption));
}
bool OptionButton::Value() const { return Button(Widget()).isChecked(); }
void OptionButton::SetValue(bool value) {
  QAbstractButton& b = Button(Widget());
  if (value == b.isChecked()) return;
  {
    const QSignalBlocker block(b);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the change and restored just after. When a button is being checked it stays on,
    // so that its siblings are unchecked.
    if (!value) b.setAutoExclusive(false);
    b.setChecked(value);
    b.setAutoExclusive(true);
  }
  // Only becoming selected counts as a click; clearing the button is silent, and so are the
  // siblings that lose their mark.
  if (value && Click) Click();
}
void OptionButton::DoClick() {
  if (!Enabled()) return;
  Button(Widget()).click();
}

CommandButton::CommandButton(Form& form, std::string name, QWidget* container)
    : Control(form, std::move(name), Make<QPushButton>(container)) {
  auto* b = static_cast<QPushButton*>(Widget());
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, [this](bool) {
    // Drops one click when this button is the marked target, then clears the mark so that the next
    // click runs normally.
    if (detail::RefusedFocusTarget() == this) {
      detail::RefusedFocusTarget() = nullptr;
      return;
    }
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
}
std::string CommandButton::Caption() const { return S(Button(Widget()).text()); }
void CommandButton::SetCaption(const std::string& caption) { Button(Widget()).setText(Q(caption)); }
void CommandButton::SetBackColor(vb::Long color) {
  backColor_ = color;
  QWidget& w = RequireWidget();
  QPalette p = w.palette();
  p.setColor(QPalette::Button, ToQColor(color));
  w.setPalette(p);
}
// repaint draws before returning, so the button is up to date even when the calling code keeps the
// event loop waiting.
void CommandButton::Refresh() { RequireWidget().repaint(); }
void CommandButton::LoadPicture(const std::string& path) {
  QPushButton& b = static_cast<QPushButton&>(RequireWidget());
  QImage image;
  // Raised before the icon is touched, so a bad file leaves the earlier picture in place.
  if (!LoadImageFile(path, image)) vb::Raise(481);  // invalid picture
  const QPixmap pm = QPixmap::fromImage(image);
  b.setIcon(QIcon(pm));
  // A picture taller or wider than the button leaves it a small border, scaled down as a whole.
  const QSize room(std::max(1, b.width() - 6), std::max(1, b.height() - 6));
  // For a button of 46 by 26 pixels the room is 40 by 20: a picture of 80 by 20 is shown at 40 by
  // 10, while one of 16 by 16 keeps its size.
  b.setIconSize(pm.width() <= room.width() && pm.height() <= room.height()
                    ? pm.size()
                    : pm.size().scaled(room, Qt::KeepAspectRatio));
}
// The argument is unnamed and does not influence the drawing.
void CommandButton::SetPicture(DrawnPicture) {
  QPushButton& b = static_cast<QPushButton&>(RequireWidget());
  // A lens ring with a light glass and a handle to the lower right, on a transparent ground.
  QPixmap pm(16, 15);
  // A new pixmap has undefined contents, so it must be filled before painting.
  pm.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is used for the icon; a pixmap should not
    // be copied while it is being painted on.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
    p.setPen(QPen(QColor(40, 40, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.0), QPointF(14.0, 13.5));
  }
  b.setIcon(QIcon(pm));
  b.setIconSize(pm.size());
}
bool CommandButton::HasPicture() const { return !static_cast<QPushButton&>(RequireWidget()).icon().isNull(); }
void Label::Refresh() { RequireWidget().repaint(); }
void CommandButton::DoClick() {
  if (!Enabled()) return;
  // Clears any mark left behind, so that a click made by the program is not swallowed by the
  // handler in the constructor.
  detail::RefusedFocusTarget() = nullptr;
  Button(Widget()).click();
}

// ---------------------------------------------------------------- Label, Frame, Image, Line

Label::Label(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QLabel>(container)) {}
static QLabel& LabelW(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QLabel*>(w);
}
std::string Label::Caption() const { return S(LabelW(Widget()).text()); }
void Label::SetCaption(const std::string& caption) {
  QLabel& l = LabelW(Widget());
  if (S(l.text()) != caption) Parent().LayoutChanged();
  // By default QLabel guesses whether a text is rich text; fixed to plain, a caption containing
  // "<b>" shows those characters.
  l.setTextFormat(Qt::PlainText);
  l.setText(Q(caption));
}
void Label::SetAlignment(vb::Integer alignment) { LabelW(Widget()).setAlignment(ToAlign(alignment)); }
void Label::SetWordWrap(bool wrap) { LabelW(Widget()).setWordWrap(wrap); }
void Label::SetForeColor(vb::Long color) {
  foreColor_ = color;
  QLabel& l = LabelW(Widget());
  QPalette p = l.palette();
  p.setColor(QPalette::WindowText, ToQColor(color));
  l.setPalette(p);
}
void Label::SetBackColor(vb::Long color) {
  QLabel& l = LabelW(Widget());
  QPalette p = l.palette();
  p.setColor(QPalette::Window, ToQColor(color));
  // A label does not paint its own background by default, so without this the palette colour would
  // not show.
  l.setAutoFillBackground(true);
  l.setPalette(p);
}

Frame::Frame(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QGroupBox>(container)) {}
std::string Frame::Caption() const { return S(static_cast<QGroupBox&>(RequireWidget()).title()); }
void Frame::SetCaption(const std::string& caption) {
  auto& box = static_cast<QGroupBox&>(RequireWidget());
  if (S(box.title()) != caption) Parent().LayoutChanged();
  box.setTitle(Q(caption));
}
// The group box itself is the parent for controls placed in the frame; FindNamingCaption compares
// it with a box's parent widget to find the frame around it.
QWidget* Frame::Inside() const { return Widget(); }

Image::Image(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QLabel>(container)) {}
void Image::LoadPicture(const std::string& path) {
  QLabel& l = LabelW(Widget());
  auto image = std::make_shared<QImage>();
  if (!LoadImageFile(path, *image)) vb::Raise(481);  // invalid picture
  const QPixmap pm = QPixmap::fromImage(*image);
  // Reached only after the file has loaded, so a failed load keeps the earlier picture_.
  picture_ = std::move(image);
  // Stretch is read at load time: when it is set the picture fills the control as it stands,
  // otherwise the control is resized to the picture by the Move below.
  l.setScaledContents(Stretch);
  l.setPixmap(pm);
  if (!Stretch) Move(Left(), Top(), pm.width() * kTwipsPerPixel, pm.height() * kTwipsPerPixel);
}
bool Image::HasPicture() const { return !LabelW(Widget()).pixmap().isNull(); }

namespace {
// Draws one line between two points given relative to its own corner; Line::Place sets both points
// together with the geometry.
class LineWidget : public QWidget {
 public:
  using QWidget::QWidget;
  QPointF from, to;  // pixels inside the widget

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(from, to);
  }
};
}  // namespace

Line::Line(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<LineWidget>(container)) {
  // The widget covers the whole rectangle around the line, so clicks must pass through to the
  // controls beneath it.
  Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  Place();
}
// These setters store the value first and do not raise without a widget, as Place then simply
// returns.
void Line::SetX1(double v) { x1_ = v; Place(); }
void Line::SetX2(double v) { x2_ = v; Place(); }
void Line::SetY1(double v) { y1_ = v; Place(); }
void Line::SetY2(double v) { y2_ = v; Place(); }
// A line is positioned by its end points alone.
void Line::Move(double, double, double, double) { vb::Raise(vb::err::ObjectDoesNotSupport); }
void Line::Place() {
  auto* w = static_cast<LineWidget*>(Widget());
  if (!w) return;
  const double l = std::min(x1_, x2_), t = std::min(y1_, y2_);
  // The extra pixel keeps a horizontal or vertical line visible: with y1 equal to y2 the height is
  // 0 + 1.
  w->setGeometry(Px(l), Px(t), Px(std::abs(x2_ - x1_)) + 1, Px(std::abs(y2_ - y1_)) + 1);
  // The corner is subtracted from each end, so direction is preserved: with x1 = 300 and x2 = 100
  // twips the corner is at 100, the line starts 200 twips inside and ends at 0.
  w->from = QPointF((x1_ - l) / kTwipsPerPixel, (y1_ - t) / kTwipsPerPixel);
  w->to = QPointF((x2_ - l) / kTwipsPerPixel, (y2_ - t) / kTwipsPerPixel);
  // Swapping the ends on one axis changes the slope but not the rectangle, so a repaint has to be
  // asked for explicitly.
  w->update();
}

// ---------------------------------------------------------------- ListView

ListView::ListView(Form& form, std::string name, QWidget* container) : Control(form, std::move(name), Make<QTreeWidget>(container)) {
  auto* t = static_cast<QTreeWidget*>(Widget());
  t->setRootIsDecorated(false);
  // A new QTreeWidget starts with one column; beginning at zero lets AddColumn number the first
  // one 1.
  t->setColumnCount(0);
  t->setUniformRowHeights(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Otherwise Qt would widen the last column to fill the view, whatever width it was given.
  t->header()->setStretchLastSection(false);
  t->header()->setSectionsMovable(false);
  t->header()->setMinimumSectionSize(0);  // a column is as narrow as its width says, as on the desktop
  QObject::connect(t, &QTreeWidget::itemClicked, [this, t](QTreeWidgetItem* item, int) {
    // Rows are numbered from 1 for the program and from 0 in Qt, hence the added 1. The extra
    // lambda passes that number to the callback.
    if (ItemClick) detail::RunEvent(*this, "ItemClick", [&] { ItemClick(t->indexOfTopLevelItem(item) + 1); });
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem*, int) {
    if (DblClick) detail::RunEvent(*this, "DblClick", DblClick);
  });
}
static QTreeWidget& Tree(QWidget* w) {
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *static_cast<QTreeWidget*>(w);
}
vb::Integer ListView::AddColumn(const std::string& text, double widthTwips) {
  QTreeWidget& t = Tree(Widget());
  const int n = t.columnCount();
  t.setColumnCount(n + 1);
  QTreeWidgetItem* h = t.headerItem();
  h->setText(n, Q(text));
  t.setColumnWidth(n, Px(widthTwips));
  // n is the new column's zero-based place in Qt, so n + 1 is its number for the caller.
  return static_cast<vb::Integer>(n + 1);
}
vb::Integer ListView::ColumnCount() const { return static_cast<vb::Integer>(Tree(Widget()).columnCount()); }
// Columns run from 1 to the count; callers subtract 1 after this check.
static void CheckColumn(const QTreeWidget& t, vb::Integer c) {
  if (c < 1 || c > t.columnCount()) vb::Raise(kIndexOutOfBounds, "Index out of bounds");
}
std::string ListView::ColumnText(vb::Integer column) const {
  QTreeWidget& t = Tree(Widget());
  CheckColumn(t, column);
  return S(t.headerItem()->text(column - 1));
}
double ListView::ColumnWidth(vb::Integer column) const {
  QTreeWidget& t = Tree(Widget());
  CheckColumn(t, column);
  return t.columnWidth(column - 1) * kTwipsPerPixel;
}
void ListView::SetColumnWidth(vb::Integer column, double widthTwips) {
  QTreeWidget& t = Tree(Widget());
  CheckColumn(t, column);
  t.setColumnWidth(column - 1, std::max(0, Px(widthTwips)));
}
void ListView::ClearColumns() {
  QTreeWidget& t = Tree(Widget());
  // clear() removes the rows but leaves the header, so the columns are dropped separately below.
  // ClearItems uses the same call alone and so keeps the columns.
  t.clear();
  t.setColumnCount(0);
}
vb::Long ListView::AddItem(const std::string& text) {
  QTreeWidget& t = Tree(Widget());
  auto* item = new QTreeWidgetItem(&t);
  item->setText(0, Q(text));
  // The item was appended at the end by its constructor, so the new count is also its one-based
  // number.
  return t.topLevelItemCount();
}
vb::Long ListView::ItemCount() const { return Tree(Widget()).topLevelItemCount(); }
// Turns a one-based row number into Qt's item and raises when the row does not exist; in an empty
// list every number is refused.
static QTreeWidgetItem* Item(QTreeWidget& t, vb::Long i) {
  if (i < 1 || i > t.topLevelItemCount()) vb::Raise(kIndexOutOfBounds, "Index out of bounds");
  return t.topLevelItem(i - 1);
}
std::string ListView::ItemText(vb::Long item) const { return S(Item(Tree(Widget()), item)->text(0)); }
std::string ListView::SubItem(vb::Long item, vb::Integer sub) const {
  QTreeWidget& t = Tree(Widget());
  // Column 0 holds the item's own text, read by ItemText, so sub-items start at 1: a list of three
  // columns has sub-items 1 and 2.
  if (sub < 1 || sub >= t.columnCount()) vb::Raise(kIndexOutOfBounds, "Index out of bounds");
  return S(Item(t, item)->text(sub));
}
void ListView::SetSubItem(vb::Long item, vb::Integer sub, const std::string& text) {
  QTreeWidget& t = Tree(Widget());
  if (sub < 1 || sub >= t.columnCount()) vb::Raise(kIndexOutOfBounds, "Index out of bounds");
  Item(t, item)->setText(sub, Q(text));
}
// Unlike SubItem, this accepts 0, so colour and boldness can also be read and set for the item's
// own text.
static QTreeWidgetItem* Cell(QTreeWidget& t, vb::Long item, vb::Integer sub) {
  if (sub < 0 || sub >= t.columnCount()) vb::Raise(kIndexOutOfBounds, "Index out of bounds");
  return Item(t, item);
}
vb::Long ListView::SubItemForeColor(vb::Long item, vb::Integer sub) const {
  QTreeWidget& t = Tree(Widget());
  const QBrush b = Cell(t, item, sub)->foreground(sub);
  // A cell without a colour of its own has an empty brush and is drawn in the list's text colour,
  // so that colour is reported.
  const QColor c = b.style() == Qt::NoBrush ? t.palette().color(QPalette::Text) : b.color();
  // Packs the bytes in the order ToQColor unpacks them: red 255, green 128 and blue 0 give 255 +
  // 32768 = 33023.
  return static_cast<vb::Long>(c.red() + c.green() * 256 + c.blue() * 65536);
}
void ListView::SetSubItemForeColor(vb::Long item, vb::Integer sub, vb::Long color) {
  QTreeWidget& t = Tree(Widget());
  Cell(t, item, sub)->setForeground(sub, QBrush(ToQColor(color)));
}
bool ListView::SubItemBold(vb::Long item, vb::Integer sub) const {
  QTreeWidget& t = Tree(Widget());
  return Cell(t, item, sub)->font(sub).bold();
}
void ListView::SetSubItemBold(vb::Long item, vb::Integer sub, bool bold) {
  QTreeWidget& t = Tree(Widget());
  QTreeWidgetItem* i = Cell(t, item, sub);
  // Starts from the cell's present font so that only the weight changes.
  QFont f = i->font(sub);
  f.setBold(bold);
  i->setFont(sub, f);
}
void ListView::ClearItems() { Tree(Widget()).clear(); }
vb::Long ListView::SelectedItem() const {
  QTreeWidget& t = Tree(Widget());
  QTreeWidgetItem* c = t.currentItem();
  // 0 means that no row is current; SetSelectedItem accepts the same 0 to clear it.
  return c ? t.indexOfTopLevelItem(c) + 1 : 0;
}
void ListView::SetSelectedItem(vb::Long item) {
  QTreeWidget& t = Tree(Widget());
  if (item == 0) {
    t.setCurrentItem(nullptr);
    return;
  }
  t.setCurrentItem(Item(t, item));
}
void ListView::AutoSizeColumns() {
  QTreeWidget& t = Tree(Widget());
  // The widest item text of each column (the header is not measured). A bold cell is wider than
  // its text in the list's font; the two measures are made once for the whole list.
  QFont boldFont = t.font();
  boldFont.setBold(true);
  QFont regularFont = t.font();
  regularFont.setBold(false);
  const QFontMetrics regular(regularFont), bold(boldFont);
  // The margin beside a text is left out in a column that holds only blanks (the columns a mode
  // leaves empty): it stays in its place but takes no room.
  for (int c = 0; c < t.columnCount(); ++c) {
    // Both start values matter for a list without rows: each column then counts as blank with
    // nothing measured, and gets width 0.
    int widest = 0;
    bool blank = true;
    for (int i = 0; i < t.topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = t.topLevelItem(i);
      // Each cell is measured with the weight it is drawn in, since bold may be set cell by cell.
      const QFontMetrics& metrics = item->font(c).bold() ? bold : regular;
      widest = std::max(widest, metrics.horizontalAdvance(item->text(c)));
      blank = blank && item->text(c).trimmed().isEmpty();
    }
    // A column whose widest text is 50 pixels becomes 62; one holding only spaces gets just the
    // width of the spaces.
    t.setColumnWidth(c, blank ? widest : widest + 12);
  }
}
// The rows are painted on the scroll area's viewport, so the update is addressed to it. It is
// queued for the event loop, not drawn at once.
void ListView::Refresh() { Tree(Widget()).viewport()->update(); }
bool ListView::ColumnHeadersVisible() const { return !Tree(Widget()).isHeaderHidden(); }
void ListView::SetColumnHeadersVisible(bool visible) { Tree(Widget()).setHeaderHidden(!visible); }
// Ties this list's horizontal position to the other's, one way only. This list loses its own
// scroll bars, but a hidden bar still scrolls the content when its value is set.
void ListView::FollowHorizontalScroll(ListView& other) {
  QTreeWidget& mine = Tree(Widget());
  QTreeWidget& leader = Tree(other.Widget());
  mine.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mine.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Passing this list's widget as the context ends the connection when the widget is destroyed, so
  // the captured reference is not used after that.
  QObject::connect(leader.horizontalScrollBar(), &QScrollBar::valueChanged, &mine,
                   [&mine](int value) { mine.horizontalScrollBar()->setValue(value); });
}

// ---------------------------------------------------------------- Timer

Timer::Timer(Form& form, std::string name) : Control(form, std::move(name)) {
  // There is no widget and so no call to Make, which ensures the session for the other controls.
  // Inherited members that need a widget, such as Left or Visible, raise for a timer.
  detail::EnsureSession();
  timer_ = std::make_unique<QTimer>();
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (Tick) detail::RunEvent(*this, "Timer", Tick);
  });
}
Timer::~Timer() = default;
void Timer::SetInterval(vb::Long milliseconds) {
  // Refused before interval_ is changed, so the running timer carries on as it was.
  if (milliseconds < 0 || milliseconds > 65535) vb::Raise(kInvalidPropertyValue);
  interval_ = milliseconds;
  Restart();
}
void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}
// Clears enabled_ as well, so a later SetInterval does not start the timer again.
void Timer::Stop() {
  enabled_ = false;
  timer_->stop();
}
// Every change begins a whole new interval: 400 ms into a period of 1000, setting 500 gives the
// next tick 500 ms from then. An enabled timer with interval 0 stays stopped but starts as soon as
// an interval is set.
void Timer::Restart() {
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}

// ---- Naming captions -----------------------------------------------------------------------------

namespace {

// The caption a control shows the user, when it is a kind that names its neighbours.
std::string NamingText(const Control& c) {
  // Stays empty for any other kind of control, and an empty result tells the caller that the
  // control names nothing.
  std::string text;
  if (auto* l = dynamic_cast<const Label*>(&c)) text = l->Caption();
  else if (auto* o = dynamic_cast<const OptionButton*>(&c)) text = o->Caption();
  else if (auto* k = dynamic_cast<const CheckBox*>(&c)) text = k->Caption();
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // "&Flow" becomes "Flow". In "A && B" the first mark is kept because another follows, and the
    // second is dropped, giving "A & B". A mark at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;  // an access-key mark
    plain += text[i];
  }
  while (!plain.empty() && (plain.back() == ' ' || plain.back() == ':')) plain.pop_back();
  // Leading spaces go here, after trailing blanks and colons: " Pressure : " ends as "Pressure". A
  // caption of nothing but spaces and colons gives an empty string.
  const auto first = plain.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : plain.substr(first);
}

}  // namespace

namespace {
// Finds the caption that names a control by its place: first the nearest one to its left on the
// same row, otherwise the nearest one above it. Distances are in twips, and an empty string means
// that neither was found.
std::string OwnCaption(const Control& control) {
  QWidget* widget = control.Widget();
  // Must come before any box is taken, because Left and the other getters raise without a widget.
  if (widget == nullptr) return {};
  struct Box {
    double left, top, right, bottom;
  };
  const auto boxOf = [](const Control& c) {
    return Box{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
  };
  // A caption may reach a little into the control's own space (labels are laid out generously).
  constexpr double kOverlap = 120;  // twips
  const Box me = boxOf(control);
  const double middle = (me.top + me.bottom) / 2, centre = (me.left + me.right) / 2;
  std::vector<std::pair<const Control*, std::string>> captions;
  std::vector<Box> others;  // the container's controls that name nothing: a caption beyond one is theirs
  for (const Control* other : control.Parent().Controls()) {
    // Only controls in the same container are compared, since their coordinates are relative to
    // it.
    if (other == &control || other->Widget() == nullptr || other->Widget()->parentWidget() != widget->parentWidget())
      continue;
    // A control with a caption is a candidate and one without is an obstacle; a label with no text
    // is neither.
    std::string caption = NamingText(*other);
    if (!caption.empty()) captions.emplace_back(other, std::move(caption));
    else if (dynamic_cast<const Label*>(other) == nullptr) others.push_back(boxOf(*other));
  }
  // Tells whether an obstacle stands between a caption and the control. With a label ending at
  // 1000, a box from 1100 to 2000 and the control starting at 2100, the box lies between, so the
  // label is not taken for the control.
  const auto between = [&](const Box& a, bool onRow) {
    for (const Box& o : others) {
      if (onRow && o.top <= middle && middle <= o.bottom && o.left >= a.right - kOverlap && o.right <= me.left + kOverlap)
        return true;
      if (!onRow && o.left <= centre && centre <= o.right && o.top >= a.bottom - kOverlap && o.bottom <= me.top + kOverlap)
        return true;
    }
    return false;
  };
  // The two gaps mean nothing until their string is filled, so the tests below look at the string
  // first.
  double bestBeside = 0, bestAbove = 0;
  std::string beside, above;
  for (const auto& [other, caption] : captions) {
    const Box o = boxOf(*other);
    // The caption must span the control's middle line and may end up to 120 twips inside it: for a
    // control at 1500, a caption ending at 1600 still counts, with a gap of -100.
    if (o.top <= middle && middle <= o.bottom && o.right <= me.left + kOverlap && !between(o, true)) {
      const double gap = me.left - o.right;  // the nearest caption on the row
      if (beside.empty() || gap < bestBeside) bestBeside = gap, beside = caption;
    } else if (o.bottom <= me.top + kOverlap && o.left < me.right && o.right > me.left && !between(o, false)) {
      const double gap = me.top - o.bottom;  // the nearest caption over the control
      if (above.empty() || gap < bestAbove) bestAbove = gap, above = caption;
    }
  }
  // A caption on the row wins over one above, however much nearer the latter is.
  return beside.empty() ? above : beside;
}

// Adds the frame's caption to a text box's own when a text box in another container has the same
// one. Other kinds of control, and boxes without a caption, keep the plain result.
std::string FindNamingCaption(const Control& control) {
  std::string caption = OwnCaption(control);
  if (caption.empty() || dynamic_cast<const TextBox*>(&control) == nullptr) return caption;
  // Two boxes of one window under the same caption in different frames ("Fouling * 10000" of
  // either fluid) are told apart by their frame's caption.
  QWidget* container = control.Widget()->parentWidget();
  bool shared = false;
  const Frame* frame = nullptr;
  for (const Control* other : control.Parent().Controls()) {
    // Tested before the skip below, which would pass over every frame because a frame is no
    // TextBox.
    if (auto* f = dynamic_cast<const Frame*>(other); f != nullptr && f->Inside() == container) frame = f;
    if (other == &control || dynamic_cast<const TextBox*>(other) == nullptr || other->Widget() == nullptr ||
        other->Widget()->parentWidget() == container)
      continue;
    // Each OwnCaption call walks the form's controls again, so no more are made once one match is
    // found; the loop itself goes on, as the frame may come later.
    if (!shared && OwnCaption(*other) == caption) shared = true;
  }
  // A shared "Pressure" in a frame titled "Inlet" becomes "Pressure (Inlet)". A box outside any
  // frame, or in one without a title, keeps the bare caption.
  if (shared && frame != nullptr && !frame->Caption().empty()) caption += " (" + frame->Caption() + ")";
  return caption;
}
}  // namespace

// Asks the form for a stored result before searching, because the search compares many pairs of
// controls. An empty result is handed to the form too, and the caller gets its own copy of the
// string.
std::string NamingCaption(const Control& control) {
  if (const std::string* kept = control.Parent().KeptNamingCaption(control)) return *kept;
  std::string caption = FindNamingCaption(control);
  control.Parent().KeepNamingCaption(control, caption);
  return caption;
}

}  // namespace forms
