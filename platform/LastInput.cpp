/*
 * Remembers whether the latest press was a key or a mouse button. WatchInput puts one filter on
 * the application object, which records and never consumes; LastPressWasKey reads the shared flag,
 * false until a key is pressed.
 */
#include "LastInput.h"

#include <QApplication>
#include <QEvent>

namespace platform {

namespace {

bool lastWasKey = false;

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        // A key taken by a shortcut can arrive without a KeyPress, so this event counts too.
        case QEvent::ShortcutOverride:
            lastWasKey = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            lastWasKey = false;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void WatchInput()
{
    static InputWatch* watch = nullptr;
    if (watch)
        return;
    watch = new InputWatch(qApp);
    qApp->installEventFilter(watch);
}

bool LastPressWasKey()
{
    return lastWasKey;
}

} // namespace platform
