#include "TileFocus.h"

#include "AutoScrollBox.h"
#include "LastInput.h"
#include "PageList.h"
#include "PageMoves.h"
#include "PageView.h"
#include "TileButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

TileFocus::TileFocus(const PageEntry& changed)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->objectName() == QLatin1String("ImageThumb")) {
        panel_ = focus->parentWidget();
        role_ = Role::Picture;
        onChanged_ = focus == changed.ImageThumb;
        if (onChanged_) {
            entry_ = &changed;
            slot_ = changed.Index;
        }
        return;
    }
    const auto* button = qobject_cast<const TileButton*>(focus);
    if (!button || !button->Tag)
        return;
    entry_ = button->Tag;
    slot_ = entry_->Index;
    role_ = button == entry_->ButtonUp ? Role::Up : button == entry_->ButtonDown ? Role::Down : Role::Del;
    onChanged_ = entry_ == &changed;
}

void TileFocus::Restore(const PageList& pages, const PageView& view, bool changedWasRemoved) const
{
    const PageEntry* holder = entry_ ? entry_ : panel_ ? PageOfTile(pages, panel_) : nullptr;
    if (!holder)
        return;
    if (changedWasRemoved && onChanged_) {
        const int count = pages.PageCount();
        if (count == 0) {
            view.buttonSaveAsPdf->setFocus(Qt::OtherFocusReason);
            return;
        }
        holder = &pages[slot_ < count ? slot_ : count - 1];
    }
    QWidget* control = role_ == Role::Up     ? holder->ButtonUp
                       : role_ == Role::Down ? holder->ButtonDown
                       : role_ == Role::Del  ? static_cast<QWidget*>(holder->ButtonDel)
                                             : holder->ImageThumb;
    // A move button at the list's end is disabled: the tile's picture takes the focus,
    // so pressing Space on and on stops there, neither moving the page back nor reaching
    // "Delete".
    if (!control->isEnabled())
        control = holder->ImageThumb;
    control->setFocus(Qt::OtherFocusReason);
    // Only a change from the keyboard moves the view, and only as far as needed; after a
    // click the view stays where the user was looking.
    if (onChanged_ && platform::LastPressWasKey())
        view.scrollBoxTiles->ensureWidgetVisible(holder->PanelTile, 0, 10);
}
