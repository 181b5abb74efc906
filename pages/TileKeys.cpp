/*
 * Turns key presses and double clicks on a tile's controls into actions on that tile's page. The
 * filter finds the page through the control's parent panel, then opens the large view, deletes or
 * moves the page, or hands the focus to the like control of another tile. Slots run row by row,
 * three to a row, so Up and Down are steps of three. Returning true takes the event; false lets it
 * go on to the control.
 */
#include "TileKeys.h"

#include "AutoScrollBox.h"
#include "PageList.h"
#include "PageMoves.h"
#include "PageView.h"
#include "TileButton.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The control of `entry` that stands where `control` stands on its own tile.
QWidget* SameControlOf(const PageEntry& entry, const PageEntry& from, const QWidget* control)
{
    QWidget* same = control == from.ButtonUp     ? static_cast<QWidget*>(entry.ButtonUp)
                    : control == from.ButtonDown ? static_cast<QWidget*>(entry.ButtonDown)
                    : control == from.ButtonDel  ? static_cast<QWidget*>(entry.ButtonDel)
                                                 : entry.ImageThumb;
    // A move button that can do nothing on that tile is disabled: its picture instead.
    return same->isEnabled() ? same : entry.ImageThumb;
}

} // namespace

TileKeys::TileKeys(PageList& pages, const PageView& view, QObject* parent)
    : QObject(parent), pages_(pages), view_(view)
{}

bool TileKeys::eventFilter(QObject* watched, QEvent* event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if ((event->type() != QEvent::KeyPress && !doubleClick) || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    PageEntry* entry = PageOfTile(pages_, control->parentWidget());
    if (!entry)
        return false;
    if (doubleClick) {
        if (control != entry->ImageThumb || !view_.openLarge
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        view_.openLarge(*entry);
        return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt sets the keypad flag for keys on the number pad, and on macOS for the arrow keys; left
    // in, it would make the exact comparisons below fail.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return
                       || key->key() == Qt::Key_Enter;
    // On a button these keys are not taken here: they fall through to the default of the switch,
    // so the button gets them itself.
    if (modifiers == Qt::NoModifier && opens && control == entry->ImageThumb && view_.openLarge) {
        view_.openLarge(*entry);
        return true;
    }
    const int count = pages_.PageCount();
    int target = -1;
    if (modifiers == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Delete:
            DeletePage(pages_, view_, *entry);
            return true;
        case Qt::Key_Left:
            target = entry->Index - 1;
            break;
        case Qt::Key_Right:
            target = entry->Index + 1;
            break;
        case Qt::Key_Up:
            target = entry->Index - 3;
            break;
        case Qt::Key_Down:
            target = entry->Index + 3;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        default:
            return false;
        }
    } else if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_Left) {
        MovePageEarlier(pages_, view_, *entry);
        return true;
    } else if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_Right) {
        MovePageLater(pages_, view_, *entry);
        return true;
    } else {
        return false;
    }
    // Down from the last row goes to the last tile; beyond the ends nothing moves.
    if (key->key() == Qt::Key_Down && target >= count && entry->Index / 3 < (count - 1) / 3)
        target = count - 1;
    // With 7 tiles, Down from slot 4 aims at 7 and is brought back to 6, which lies in a lower
    // row; from slot 6 it aims at 9 and stays out of range. Such a key is still taken, as a button
    // would otherwise use an arrow key to move the focus by itself.
    if (target < 0 || target >= count)
        return true;
    const PageEntry& next = pages_[target];
    SameControlOf(next, *entry, control)->setFocus(Qt::OtherFocusReason);
    view_.scrollBoxTiles->ensureWidgetVisible(next.PanelTile, 0, 10);
    return true;
}
