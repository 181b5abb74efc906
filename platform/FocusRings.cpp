#include "FocusRings.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

FocusRings::FocusRings(QWidget* window) : QObject(window), window_(window)
{
    window_->setAttribute(Qt::WA_KeyboardFocusChange);
    qApp->installEventFilter(this);
}

bool FocusRings::eventFilter(QObject* watched, QEvent* event)
{
    // Qt clears the mark on every focus change not made by Tab, before the new holder
    // hears of it; it is set again here, before anything is painted.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == window_)
        window_->setAttribute(Qt::WA_KeyboardFocusChange);
    return false;
}

} // namespace platform
