// The look of the controls where the platform's own style misleads a user used to the desktop the
// program was made for.
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include "detail.h"

namespace forms::detail {

namespace {

// The platform style, with scroll-bar thumbs drawn darker than their track. The default style here
// draws the thumb lighter than the track, so that a long thumb at the left reads as a track with a
// short thumb at the right end: the bar seems to run backwards.
class DesktopStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar) return;
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || bar->maximum <= bar->minimum || !(bar->state & State_Enabled)) return;
    const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (thumb.width() < 4 || thumb.height() < 4) return;
    const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const QColor fill = bar->palette.color(QPalette::Button).darker(dragged ? 150 : 128);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(fill.darker(125));
    painter->setBrush(fill);
    painter->drawRect(thumb.adjusted(1, 1, -2, -2));
    painter->restore();
  }
};

}  // namespace

void InstallDesktopStyle() { QApplication::setStyle(new DesktopStyle); }

}  // namespace forms::detail
