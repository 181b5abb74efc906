/*
 * Opens a menu for the tile whose panel receives a context-menu event or the menu key, and runs
 * the chosen item on that tile's page. The filter settles where the menu stands; Open builds it
 * anew each time and shows it without waiting, so the items run later, from their triggered
 * signals. For that reason they hold a guarded pointer to the panel and look the page up when
 * chosen.
 */
#include "TileMenu.h"

#include "AutoScrollBox.h"
#include "IntakeTexts.h"
#include "PageHistory.h"
#include "PageList.h"
#include "PageMoves.h"
#include "PageView.h"
#include "Tile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

bool IsMenuKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

// Where a menu opened from the keyboard stands: below the focused control of the tile.
QPoint KeyboardSpot(QWidget* panel)
{
    QWidget* focus = QApplication::focusWidget();
    // With no focus inside the tile, the middle of the panel serves instead.
    if (focus && panel->isAncestorOf(focus))
        return focus->mapToGlobal(QPoint(0, focus->height()));
    return panel->mapToGlobal(panel->rect().center());
}

} // namespace

TileMenu::TileMenu(PageList& pages, const PageView& view, QObject* parent)
    : QObject(parent), pages_(pages), view_(view)
{}

bool TileMenu::eventFilter(QObject* watched, QEvent* event)
{
    auto* panel = qobject_cast<QWidget*>(watched);
    if (!panel)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // Not in the middle of dragging a tile.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            return true;
        Open(panel, menu->reason() == QContextMenuEvent::Mouse ? menu->globalPos() : KeyboardSpot(panel));
        return true;
    }
    // The platform makes a context-menu event of the menu key only on some systems.
    if (event->type() == QEvent::KeyPress && IsMenuKey(static_cast<QKeyEvent*>(event))) {
        if (!QApplication::activePopupWidget())
            Open(panel, KeyboardSpot(panel));
        return true;
    }
    return false;
}

void TileMenu::Open(QWidget* panel, QPoint global)
{
    // The scroll area is the parent, not the panel: a panel deleted while the menu is open would
    // otherwise take the menu with it.
    auto* menu = new QMenu(view_.scrollBoxTiles);
    menu->setObjectName(QStringLiteral("TileMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> tile = panel;
    // Each item finds its page anew: the menu may outlive the page's tile.
    const auto item = [this, menu, tile](const QString& text, auto act) {
        QAction* action = menu->addAction(text);
        // With this object as the context, the connection ends when it is destroyed, so the
        // captured pointer to it is not used afterwards.
        connect(action, &QAction::triggered, this, [this, tile, act] {
            if (PageEntry* entry = PageOfTile(pages_, tile))
                act(*entry);
        });
        return action;
    };
    if (view_.openLarge) {
        item(ViewLargeText(), [this](PageEntry& entry) { view_.openLarge(entry); });
        menu->addSeparator();
    }
    item(TurnLeftText(), [this](PageEntry& entry) { TurnPageBy(view_, entry, -1); });
    item(TurnRightText(), [this](PageEntry& entry) { TurnPageBy(view_, entry, 1); });
    menu->addSeparator();
    const PageEntry* page = PageOfTile(pages_, panel);
    // A move that can do nothing is not offered.
    item(MoveToFirstText(), [this](PageEntry& entry) {
        MovePageTo(pages_, view_, entry, 0);
    })->setEnabled(page && page->Index > 0);
    // The last slot is reckoned when the item is chosen, while the enabled state is fixed as the
    // menu is built: of 5 pages, those in slots 0 to 3 can move, to slot 4.
    item(MoveToLastText(), [this](PageEntry& entry) {
        MovePageTo(pages_, view_, entry, pages_.PageCount() - 1);
    })->setEnabled(page && page->Index < pages_.PageCount() - 1);
    if (const PageEntry* shown = PageOfTile(pages_, tile); shown && CanSplit(*shown)) {
        menu->addSeparator();
        item(SplitIntoPagesText(), [this](PageEntry& entry) { SplitPage(pages_, view_, entry); });
    }
    menu->addSeparator();
    item(DeleteText(), [this](PageEntry& entry) { DeletePage(pages_, view_, entry); });
    if (view_.history) {
        menu->addSeparator();
        // addActions leaves the actions with their owner, so they outlive this menu.
        menu->addActions(view_.history->Actions());
    }
    menu->popup(global);
}
