#include "LinkLabel.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour the label stands on: it paints no background of its own, and its own
// palette holds its parent's colours but for the text.
QColor Background(const QWidget* label)
{
    const QWidget* under = label->parentWidget() ? label->parentWidget() : label;
    return label->palette().color(under->backgroundRole());
}

} // namespace

QColor LinkBlue(const QColor& background)
{
    const QColor blue(Qt::blue);
    const QColor lightBlue(0x8a, 0xb4, 0xf8);
    return Contrast(blue, background) >= Contrast(lightBlue, background) ? blue : lightBlue;
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // On a face of the button colour a label would draw in the button-text colour.
    setForegroundRole(QPalette::WindowText);
    TakeLinkBlue();
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange
        || event->type() == QEvent::StyleChange)
        TakeLinkBlue();
}

void LinkLabel::TakeLinkBlue()
{
    const QColor blue = LinkBlue(Background(this));
    if (palette().color(QPalette::WindowText) == blue)
        return; // also ends the palette change this sends
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, blue);
    setPalette(linkPalette);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
