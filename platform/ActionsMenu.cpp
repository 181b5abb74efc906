/*
 * Filters the control's context menu events and answers each with a new popup menu, filled by
 * calling the supplied function at that moment.
 */
#include "ActionsMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

namespace platform {

ActionsMenu::ActionsMenu(QWidget* control, std::function<QList<QAction*>()> actions, const QString& name)
    : QObject(control), control_(control), actions_(std::move(actions)), name_(name)
{
    control_->installEventFilter(this);
}

bool ActionsMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_ || event->type() != QEvent::ContextMenu)
        return false;
    auto* request = static_cast<QContextMenuEvent*>(event);
    // A request not made by the mouse opens the menu at the control's centre instead of a pointer
    // position.
    const QPoint global = request->reason() == QContextMenuEvent::Mouse
                              ? request->globalPos()
                              : control_->mapToGlobal(control_->rect().center());
    auto* menu = new QMenu(control_);
    menu->setObjectName(name_);
    // popup() returns while the menu is still open, so the menu has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A null entry stands for a separator.
    for (QAction* action : actions_()) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    menu->popup(global);
    return true;
}

} // namespace platform
