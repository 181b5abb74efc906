/*
 * Turns a Return or Enter press on a focused, enabled push button into a click and consumes the
 * key; other events pass on untouched.
 */
#include "ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    button->click();
    return true;
}

} // namespace platform
