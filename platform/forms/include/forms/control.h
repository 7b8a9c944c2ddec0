#pragma once
// The base of every control of a form: name, control-array index, position and size in twips, font,
// visibility, focus and the keyboard and focus events the form logic handles.
//
// Properties that a kind of control does not have (the position of a menu entry or a timer, the font of
// a timer) raise run-time error 438, as the run time does, so that generic code can try them and pass
// over the failure.
#include <functional>
#include <string>

#include "vb/types.h"

class QWidget;

namespace forms {

class Form;

// Lengths of the control layer are twips; the screen has 15 twips per pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// Colours are run-time colour values: &H00BBGGRR, or a system colour &H800000nn.
namespace color {
inline constexpr vb::Long WindowBackground = static_cast<vb::Long>(0x80000005u);
inline constexpr vb::Long ButtonFace = static_cast<vb::Long>(0x8000000Fu);
inline constexpr vb::Long WindowText = static_cast<vb::Long>(0x80000008u);
}  // namespace color

// Mouse pointers of forms and of the screen.
namespace pointer {
inline constexpr vb::Integer Default = 0;
inline constexpr vb::Integer Hourglass = 11;
}  // namespace pointer

// Key codes of KeyDown and KeyUp (the desktop's virtual-key numbers) and the Shift argument's bits.
namespace key {
inline constexpr vb::Integer Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
                             Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
                             Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
inline constexpr vb::Integer ShiftMask = 1, CtrlMask = 2, AltMask = 4;
}  // namespace key

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  // The position in its control array; -1 for a control that is not an element of one.
  vb::Integer Index() const { return index_; }
  Form& Parent() const { return *form_; }
  // What kind of control this is ("TextBox", "ComboBox", "Line", "Menu", ...).
  virtual std::string_view TypeName() const = 0;

  std::string Tag;
  // When False, leaving another control for this one does not run that control's Validate.
  bool CausesValidation = true;

  // Position and size in twips, relative to the container.
  virtual double Left() const;
  virtual double Top() const;
  virtual double Width() const;
  virtual double Height() const;
  virtual void SetLeft(double twips);
  virtual void SetTop(double twips);
  virtual void SetWidth(double twips);
  virtual void SetHeight(double twips);
  virtual void Move(double left, double top, double width, double height);

  virtual bool Visible() const;
  virtual void SetVisible(bool visible);
  virtual bool Enabled() const;
  virtual void SetEnabled(bool enabled);

  virtual std::string FontName() const;
  virtual void SetFontName(const std::string& name);
  virtual double FontSize() const;  // points
  virtual void SetFontSize(double points);
  virtual bool FontBold() const;
  virtual void SetFontBold(bool bold);

  // The text shown when the mouse rests on the control.
  std::string ToolTipText() const;
  void SetToolTipText(const std::string& text);

  // Moves the focus here; the control that had it runs its Validate first (and may keep the focus).
  virtual void SetFocus();
  bool HasFocus() const;

  // Events. Validate runs when the focus is about to leave for a control whose CausesValidation is
  // True; setting cancel keeps the focus here. KeyPress gets the character code (13 for Enter) and
  // swallows the key when the handler sets it to 0.
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<void(bool& cancel)> Validate;
  std::function<void(vb::Integer& keyAscii)> KeyPress;
  std::function<void(vb::Integer& keyCode, vb::Integer shift)> KeyDown;
  std::function<void(vb::Integer& keyCode, vb::Integer shift)> KeyUp;

  // The widget behind the control: for the control layer itself, never for form logic.
  QWidget* Widget() const;
  // The control that owns a widget (or one of its ancestors), nullptr when none does.
  static Control* FromWidget(QWidget* widget);
  void SetIndex(vb::Integer index) { index_ = index; }

 protected:
  Control(Form& form, std::string name, QWidget* widget);
  // For controls without a widget of their own (menu entries, timers).
  Control(Form& form, std::string name);
  // Raises 438 when the control has no widget (position, font and focus of menus and timers).
  QWidget& RequireWidget() const;
  void ApplyGeometry();

 private:
  Form* form_;
  std::string name_;
  vb::Integer index_ = -1;
  struct Holder;
  Holder* holder_ = nullptr;  // a guarded pointer to the widget (gone once the form has unloaded)
  double left_ = 0, top_ = 0, width_ = 1200, height_ = 375;
};

}  // namespace forms
