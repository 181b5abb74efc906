#include "CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

QRect CentredFrame(const QRect& screenArea, const QSize& frame)
{
    const int left = std::max(0, (screenArea.width() - frame.width()) / 2);
    const int top = std::max(0, (screenArea.height() - frame.height()) / 2);
    return QRect(screenArea.topLeft() + QPoint(left, top), frame);
}

void CentreOnScreen(QWidget* window, const QWidget* active)
{
    // The screen the active window lies on now, which it may have been dragged to.
    const QScreen* screen = active ? QGuiApplication::screenAt(active->frameGeometry().center()) : nullptr;
    if (!screen)
        screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QSize frame = window->size();
    if (active)
        frame += active->frameGeometry().size() - active->geometry().size();
    // A top-level widget's position is that of its frame.
    window->move(CentredFrame(screen->geometry(), frame).topLeft());
}

} // namespace platform
