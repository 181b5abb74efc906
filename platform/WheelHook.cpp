/*
 * Filters the whole application's events and diverts one window's wheel events to a handler.
 */
#include "WheelHook.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

WheelHook::WheelHook(QWidget* window, std::function<void(QWheelEvent*)> handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool WheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    // A dialog is its own window(), so wheel events over one the window owns pass through.
    if (static_cast<QWidget*>(watched)->window() != window_)
        return false;
    handler_(static_cast<QWheelEvent*>(event));
    return true;
}

} // namespace platform
