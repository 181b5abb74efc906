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

namespace {

// Waits for the window's frame, then centres the window by it, once.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, QPoint placed) : QObject(window), window_(window), placed_(placed)
    {
        window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* /*event*/) override
    {
        // Framing moves the frame's corner but not the client's.
        if (window_->geometry().topLeft() != placed_) {
            deleteLater(); // moved by the user or the window manager: their place stands
            return false;
        }
        const QSize frame = window_->frameGeometry().size();
        if (frame == window_->size())
            return false; // no frame yet
        const QScreen* screen = window_->screen();
        if (screen)
            window_->move(CentredFrame(screen->geometry(), frame).topLeft());
        window_->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget* window_;
    QPoint placed_;
};

} // namespace

void CentreOnScreenByFrame(QWidget* window)
{
    CentreOnScreen(window, nullptr);
    new FrameWatch(window, window->geometry().topLeft());
}

} // namespace platform
