#include "FocusRings.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace platform {

namespace {

// Qt's focus frame stands just outside the control and follows it; this one draws a
// ring of 2 device pixels along its outer edge, whatever the style would draw.
class HighlightRing : public QFocusFrame {
public:
    explicit HighlightRing(QWidget* parent) : QFocusFrame(parent)
    {
        setObjectName(QStringLiteral("FocusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!widget())
            return;
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        painter.scale(1 / ratio, 1 / ratio);
        // The control's edge within this frame, in device pixels; the ring lies close
        // outside it.
        const QPoint at = widget()->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        const int left = static_cast<int>(std::lround(at.x() * ratio));
        const int top = static_cast<int>(std::lround(at.y() * ratio));
        const int right = static_cast<int>(std::lround((at.x() + widget()->width()) * ratio));
        const int bottom = static_cast<int>(std::lround((at.y() + widget()->height()) * ratio));
        const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
        constexpr int kLine = 2;
        const int wide = right - left + 2 * kLine;
        painter.fillRect(left - kLine, top - kLine, wide, kLine, colour);
        painter.fillRect(left - kLine, bottom, wide, kLine, colour);
        painter.fillRect(left - kLine, top, kLine, bottom - top, colour);
        painter.fillRect(right, top, kLine, bottom - top, colour);
    }
};

} // namespace

FocusRings::FocusRings(QWidget* window) : QObject(window), window_(window), ring_(new HighlightRing(window))
{
    window_->setAttribute(Qt::WA_KeyboardFocusChange);
    qApp->installEventFilter(this);
}

QWidget* FocusRings::RingedControl() const
{
    return ring_->widget();
}

bool FocusRings::eventFilter(QObject* watched, QEvent* event)
{
    // Qt clears the mark on every focus change not made by Tab, before the new holder
    // hears of it; it is set again here, before anything is painted.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        if (control->window() == window_ && control != ring_) {
            window_->setAttribute(Qt::WA_KeyboardFocusChange);
            ring_->setWidget(control);
        }
    }
    return false;
}

} // namespace platform
