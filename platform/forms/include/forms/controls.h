#pragma once
// The standard controls. Their events follow the desktop controls the form logic was written for:
// - setting a TextBox's Text fires Change (when the text changes), as typing does;
// - setting ListIndex of a ComboBox or ListBox fires Click, as choosing an item does;
// - setting a CheckBox's Value fires Click, setting an OptionButton's Value to True fires Click and
//   clears the other option buttons of the same container;
// - AddItem, RemoveItem and Clear fire nothing; Clear leaves ListIndex at -1.
// List positions start at 0; the columns and items of a ListView are counted from 1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

class QImage;
class QTimer;

namespace forms {

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "TextBox"; }

  std::string Text() const;
  void SetText(const std::string& text);
  vb::Long SelStart() const;
  void SetSelStart(vb::Long start);
  vb::Long SelLength() const;
  void SetSelLength(vb::Long length);
  std::string SelText() const;
  vb::Long MaxLength() const;  // 0 = no limit
  void SetMaxLength(vb::Long length);
  bool Locked() const;  // True: the user cannot change the text
  void SetLocked(bool locked);
  vb::Long BackColor() const;
  void SetBackColor(vb::Long color);
  // 0 left, 1 right, 2 centre.
  void SetAlignment(vb::Integer alignment);

  std::function<void()> Change;

 private:
  vb::Long backColor_ = color::WindowBackground;
};

// A text box of several lines (MultiLine) with a vertical scroll bar, for reports and summaries:
// long lines wrap at the box's width. Lines are separated by CR LF in Text, as the program writes
// them; a lone LF counts as a line break too. Setting Text fires Change, as for TextBox. The form
// logic treats it as a text box (its TypeName is "TextBox").
class MultiLineTextBox : public Control {
 public:
  MultiLineTextBox(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "TextBox"; }

  std::string Text() const;
  void SetText(const std::string& text);
  // Adds text at the end (line breaks as SetText takes them; a CR LF is not to be split between two
  // calls); what the box shows and its cursor stay where they were. Change fires.
  void AppendText(const std::string& text);
  bool Locked() const;  // True: the user cannot change the text
  void SetLocked(bool locked);
  vb::Long BackColor() const { return backColor_; }
  void SetBackColor(vb::Long color);
  // Number of lines of the text (an empty text has one).
  vb::Long LineCount() const;
  // True when the vertical scroll bar is shown whatever the length of the text.
  bool HasVerticalScrollBar() const;

  std::function<void()> Change;

 private:
  vb::Long backColor_ = color::WindowBackground;
};

class ComboBox : public Control {
 public:
  // Style 0: a drop-down combo the user can type into; style 2: a drop-down list.
  static constexpr vb::Integer DropdownCombo = 0, DropdownList = 2;
  ComboBox(Form& form, std::string name, QWidget* container, vb::Integer style = DropdownCombo);
  std::string_view TypeName() const override { return "ComboBox"; }
  vb::Integer Style() const { return style_; }

  void AddItem(const std::string& item);
  void AddItem(const std::string& item, vb::Integer index);
  void RemoveItem(vb::Integer index);  // error 5 outside the list
  void Clear();
  vb::Integer ListCount() const;
  std::string List(vb::Integer index) const;  // "" outside the list, as the run time answers
  vb::Integer ListIndex() const;              // -1 when nothing is selected
  void SetListIndex(vb::Integer index);       // error 380 outside -1 .. ListCount - 1; fires Click
  vb::Long ItemData(vb::Integer index) const;
  void SetItemData(vb::Integer index, vb::Long data);
  // The text shown: the selected item, or what was typed (style 0).
  std::string Text() const;
  // Style 0: sets the typed text (fires Change). Style 2: selects the item of that text (fires Click);
  // a text that is no item is error 383.
  void SetText(const std::string& text);
  // Colours of the field and its text (run-time colour values).
  vb::Long BackColor() const { return backColor_; }
  void SetBackColor(vb::Long color);
  vb::Long ForeColor() const { return foreColor_; }
  void SetForeColor(vb::Long color);
  // A combo box is as high as its font makes it, as on the desktop: a new font size moves its
  // bottom by what the font's line grows or shrinks, so that a box scaled with its window keeps
  // the room its designed height left around its text.
  void SetFontSize(double points) override;

  std::function<void()> Click;
  std::function<void()> Change;

 private:
  vb::Integer style_;
  std::vector<vb::Long> itemData_;
  vb::Long backColor_ = color::WindowBackground;
  vb::Long foreColor_ = color::WindowText;
};

class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "ListBox"; }

  void AddItem(const std::string& item);
  void AddItem(const std::string& item, vb::Integer index);
  void RemoveItem(vb::Integer index);
  void Clear();
  vb::Integer ListCount() const;
  std::string List(vb::Integer index) const;
  vb::Integer ListIndex() const;
  void SetListIndex(vb::Integer index);  // fires Click
  vb::Long ItemData(vb::Integer index) const;
  void SetItemData(vb::Integer index, vb::Long data);
  std::string Text() const;  // the selected item

  // Style CheckBoxStyle puts a check box in front of every item, and any number of items may be
  // ticked; the user's tick fires Click. Items added before or after the change get the box.
  static constexpr vb::Integer Standard = 0, CheckBoxStyle = 1;
  vb::Integer Style() const { return style_; }
  void SetStyle(vb::Integer style);
  // Whether an item is ticked (check-box style) or selected (standard style). An index outside
  // the list is error 381.
  bool Selected(vb::Integer index) const;
  void SetSelected(vb::Integer index, bool value);  // fires Click when the item changes

  std::function<void()> Click;
  std::function<void()> DblClick;

 private:
  std::vector<vb::Long> itemData_;
  vb::Integer style_ = Standard;
};

class CheckBox : public Control {
 public:
  static constexpr vb::Integer Unchecked = 0, Checked = 1, Grayed = 2;
  CheckBox(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "CheckBox"; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  vb::Integer Value() const;
  void SetValue(vb::Integer value);  // fires Click when the value changes
  // As if the user had clicked it.
  void DoClick();
  std::function<void()> Click;
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "OptionButton"; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Value() const;
  void SetValue(bool value);  // True clears the container's other option buttons and fires Click
  void DoClick();
  std::function<void()> Click;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "CommandButton"; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // Default: Enter in a control of the form that does not use the key presses it; Cancel: Esc.
  bool Default = false;
  bool Cancel = false;
  void DoClick();  // as the user's click (only when the button is enabled)
  std::function<void()> Click;
  // The face colour (an RGB value or color::ButtonFace); Refresh paints it at once.
  vb::Long BackColor() const { return backColor_; }
  void SetBackColor(vb::Long color);
  void Refresh();
  // A picture button (graphical style): the picture of a file, shown at its own size in the middle
  // of the button (scaled down to leave a border when the button is smaller), beside the caption
  // when there is one. A missing file is error 53, a file that is
  // no picture error 481; either leaves the button as it was.
  void LoadPicture(const std::string& path);
  // A picture the program draws itself (a button whose picture ships with no file).
  enum class DrawnPicture { Magnifier };  // a 16 x 15 magnifying glass
  void SetPicture(DrawnPicture picture);
  bool HasPicture() const;

 private:
  vb::Long backColor_ = color::ButtonFace;
};

class Label : public Control {
 public:
  Label(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "Label"; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetAlignment(vb::Integer alignment);  // 0 left, 1 right, 2 centre
  void SetWordWrap(bool wrap);
  vb::Long ForeColor() const { return foreColor_; }
  void SetForeColor(vb::Long color);
  void SetBackColor(vb::Long color);
  // Paints the label at once (a caption changed inside a long loop shows without waiting for events).
  void Refresh();
  std::function<void()> Click;

 private:
  vb::Long foreColor_ = color::WindowText;
};

// A captioned container: the controls placed in it move with it, and its option buttons form a group.
class Frame : public Control {
 public:
  Frame(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "Frame"; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  QWidget* Inside() const;  // for the control layer: where the frame's controls live
};

class Image : public Control {
 public:
  Image(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "Image"; }
  // Shows a picture file; a missing file is error 53, a file that is no picture error 481.
  void LoadPicture(const std::string& path);
  bool HasPicture() const;
  // The picture shown, as loaded (with its resolution); nullptr when there is none. For the print
  // layer, which draws it on a page.
  std::shared_ptr<const QImage> Picture() const { return picture_; }
  bool Stretch = false;

 private:
  std::shared_ptr<const QImage> picture_;
};

// A straight line drawn on the form between (X1, Y1) and (X2, Y2), in twips. It has no Move.
class Line : public Control {
 public:
  Line(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "Line"; }
  double X1() const { return x1_; }
  double X2() const { return x2_; }
  double Y1() const { return y1_; }
  double Y2() const { return y2_; }
  void SetX1(double v);
  void SetX2(double v);
  void SetY1(double v);
  void SetY2(double v);
  void Move(double left, double top, double width, double height) override;

 private:
  void Place();
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// A report-style list view: column headers and rows of texts.
class ListView : public Control {
 public:
  ListView(Form& form, std::string name, QWidget* container);
  std::string_view TypeName() const override { return "ListView"; }

  // Columns, counted from 1; widths in twips.
  vb::Integer AddColumn(const std::string& text, double widthTwips = 1440);
  vb::Integer ColumnCount() const;
  std::string ColumnText(vb::Integer column) const;
  double ColumnWidth(vb::Integer column) const;  // error 35600 outside the columns
  void SetColumnWidth(vb::Integer column, double widthTwips);
  void ClearColumns();

  // Items, counted from 1. SubItem(item, 1) is the second column.
  vb::Long AddItem(const std::string& text);
  vb::Long ItemCount() const;
  std::string ItemText(vb::Long item) const;  // error 35600 outside the items
  std::string SubItem(vb::Long item, vb::Integer sub) const;
  void SetSubItem(vb::Long item, vb::Integer sub, const std::string& text);
  // The text colour (an RGB value, red in the low byte) and boldness of one cell; sub 0 is the
  // item's own text. A new cell has the list's text colour and regular weight.
  vb::Long SubItemForeColor(vb::Long item, vb::Integer sub) const;
  void SetSubItemForeColor(vb::Long item, vb::Integer sub, vb::Long color);
  bool SubItemBold(vb::Long item, vb::Integer sub) const;
  void SetSubItemBold(vb::Long item, vb::Integer sub, bool bold);
  void ClearItems();
  vb::Long SelectedItem() const;  // 0 when none
  void SetSelectedItem(vb::Long item);

  // Every column as wide as its widest item text, with a margin unless the column holds only blanks.
  void AutoSizeColumns();
  // Whether the bar of column captions above the rows is shown (it is at first).
  bool ColumnHeadersVisible() const;
  void SetColumnHeadersVisible(bool visible);
  // Makes this list scroll sideways with another one (a caption list above a result list): this
  // list's own scroll bars go, and its horizontal position follows the other list's.
  void FollowHorizontalScroll(ListView& other);
  void Refresh();

  std::function<void(vb::Long item)> ItemClick;
  std::function<void()> DblClick;
};

// Fires Timer every Interval milliseconds while Enabled and Interval > 0.
class Timer : public Control {
 public:
  Timer(Form& form, std::string name);
  ~Timer() override;
  std::string_view TypeName() const override { return "Timer"; }
  vb::Long Interval() const { return interval_; }
  void SetInterval(vb::Long milliseconds);
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  void Stop();  // for the control layer when the form unloads
  std::function<void()> Tick;  // the Timer event

 private:
  void Restart();
  std::unique_ptr<QTimer> timer_;
  vb::Long interval_ = 0;
  bool enabled_ = true;
};

// The caption that names a control for the user: of the label (or option button or check box)
// that stands before it in the same container, on its row to its left, else the nearest one
// above it; access-key marks ("&") and a closing colon dropped. Empty when no caption stands
// there (the control layer knows nothing else about what a box means). Found once and kept by the
// form until a caption, place or control of the form changes.
std::string NamingCaption(const Control& control);

}  // namespace forms
