/*
 * Holds the behaviour shared by the controls: each Control may wrap one Qt widget, and a registry
 * maps that widget back to its control. Positions and sizes are kept in twips in the control and
 * pushed to the widget in pixels by Move, through ApplyGeometry. The widget may be destroyed
 * before the control, so members reach it through Widget, which may give null, or RequireWidget,
 * which raises instead.
 */
#include "forms/control.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

#include "detail.h"
#include "forms/form.h"
#include "vb/error.h"

namespace forms {

namespace {
std::unordered_map<const QWidget*, Control*>& Registry() {
  static std::unordered_map<const QWidget*, Control*> map;
  return map;
}
}  // namespace

QColor ToQColor(vb::Long color) {
  const auto u = static_cast<uint32_t>(color);
  // With the top bit set the low byte picks a palette role, so 0x8000000F gives the Button colour;
  // an unlisted index falls back to Window.
  if (u & 0x80000000u) {
    const QPalette pal = QApplication::palette();
    switch (u & 0xFFu) {
      case 0x05: return pal.color(QPalette::Base);
      case 0x08: return pal.color(QPalette::Text);
      case 0x0F: return pal.color(QPalette::Button);
      default: return pal.color(QPalette::Window);
    }
  }
  // The lowest byte is red, so 0x0000FF is pure red and 0xFF0000 pure blue.
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

// QPointer turns null when Qt deletes the widget, for instance with its parent; that is how Widget
// comes to return null.
struct Control::Holder {
  QPointer<QWidget> widget;
};

Control::Control(Form& form, std::string name, QWidget* widget)
    : form_(&form), name_(std::move(name)), holder_(new Holder{widget}) {
  if (widget) {
    Registry()[widget] = this;
    // The lambda captures the widget's address, not the control, so it can still run after the
    // control is gone.
    QObject::connect(widget, &QObject::destroyed, [widget] { Registry().erase(widget); });
    // Each control owns its font, as on the desktop the program was laid out for: a frame's new
    // font size or name must not pass to the controls inside it (scaling a form sets every
    // control's size once, and an inherited change would scale the inner controls twice).
    QFont font = widget->font();
    // Setting a value to itself is not idle: QFont marks the attribute as explicitly set, and that
    // stops inheritance from the parent.
    font.setFamily(font.family());
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF());
    font.setBold(font.bold());
    widget->setFont(font);
    const QSize hint = widget->sizeHint();
    width_ = hint.width() * kTwipsPerPixel;
    height_ = hint.height() * kTwipsPerPixel;
    left_ = widget->x() * kTwipsPerPixel;
    top_ = widget->y() * kTwipsPerPixel;
  }
}

Control::Control(Form& form, std::string name) : form_(&form), name_(std::move(name)), holder_(new Holder{}) {}

Control::~Control() {
  if (holder_->widget) Registry().erase(holder_->widget.data());
  delete holder_;
}

QWidget* Control::Widget() const { return holder_->widget.data(); }

Control* Control::FromWidget(QWidget* widget) {
  // Climbs from an inner widget, such as a combo's line edit, to the nearest registered ancestor.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    const auto it = Registry().find(w);
    if (it != Registry().end()) return it->second;
  }
  return nullptr;
}

QWidget& Control::RequireWidget() const {
  QWidget* w = Widget();
  if (!w) vb::Raise(vb::err::ObjectDoesNotSupport);
  return *w;
}

void Control::ApplyGeometry() {
  if (QWidget* w = Widget()) w->setGeometry(Px(left_), Px(top_), std::max(0, Px(width_)), std::max(0, Px(height_)));
}

double Control::Left() const { RequireWidget(); return left_; }
double Control::Top() const { RequireWidget(); return top_; }
double Control::Width() const { RequireWidget(); return width_; }
double Control::Height() const { RequireWidget(); return height_; }
void Control::SetLeft(double v) { Move(v, Top(), Width(), Height()); }
void Control::SetTop(double v) { Move(Left(), v, Width(), Height()); }
void Control::SetWidth(double v) { Move(Left(), Top(), v, Height()); }
void Control::SetHeight(double v) { Move(Left(), Top(), Width(), v); }

void Control::Move(double left, double top, double width, double height) {
  RequireWidget();
  if (width < 0 || height < 0) vb::Raise(380);  // invalid property value
  // Must compare before the fields are overwritten; an unchanged geometry is not reported to the
  // form.
  if (left != left_ || top != top_ || width != width_ || height != height_) form_->LayoutChanged();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

bool Control::Visible() const { return !RequireWidget().isHidden(); }
void Control::SetVisible(bool visible) { RequireWidget().setVisible(visible); }
bool Control::Enabled() const { return RequireWidget().isEnabled(); }
void Control::SetEnabled(bool enabled) { RequireWidget().setEnabled(enabled); }

std::string Control::FontName() const { return S(RequireWidget().font().family()); }
void Control::SetFontName(const std::string& name) {
  QWidget& w = RequireWidget();
  QFont f = w.font();
  f.setFamily(Q(name));
  w.setFont(f);
}
double Control::FontSize() const { return RequireWidget().font().pointSizeF(); }
void Control::SetFontSize(double points) {
  QWidget& w = RequireWidget();
  // Written as a negated test so that NaN is refused too.
  if (!(points > 0) || points > 2160) vb::Raise(380);
  QFont f = w.font();
  f.setPointSizeF(points);
  w.setFont(f);
}
bool Control::FontBold() const { return RequireWidget().font().bold(); }
void Control::SetFontBold(bool bold) {
  QWidget& w = RequireWidget();
  QFont f = w.font();
  f.setBold(bold);
  w.setFont(f);
}

std::string Control::ToolTipText() const { return S(RequireWidget().toolTip()); }
void Control::SetToolTipText(const std::string& text) { RequireWidget().setToolTip(Q(text)); }

void Control::SetFocus() {
  QWidget& w = RequireWidget();
  // isVisibleTo ignores whether the window itself is shown yet, so focus can be set on a form
  // before it appears.
  if (!w.isEnabled() || !w.isVisibleTo(w.window())) vb::Raise(5);  // invalid procedure call, as the run time
  w.setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
  QWidget* w = Widget();
  if (!w) return false;
  QWidget* f = QApplication::focusWidget();
  // The nearest control wins, so a frame does not claim the focus of a control inside it.
  return f && Control::FromWidget(f) == this;
}

}  // namespace forms
