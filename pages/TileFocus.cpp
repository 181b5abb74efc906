#include "TileFocus.h"

#include "AutoScrollBox.h"
#include "LastInput.h"
#include "PageList.h"
#include "PageView.h"
#include "TileButton.h"

#include <QApplication>
#include <QFrame>

TileFocus::TileFocus(const PageEntry& changed)
{
    const auto* button = qobject_cast<const TileButton*>(QApplication::focusWidget());
    if (!button || !button->Tag)
        return;
    entry_ = button->Tag;
    slot_ = entry_->Index;
    role_ = button == entry_->ButtonUp ? Role::Up : button == entry_->ButtonDown ? Role::Down : Role::Del;
    onChanged_ = entry_ == &changed;
}

void TileFocus::Restore(const PageList& pages, const PageView& view, bool changedWasRemoved) const
{
    if (!entry_)
        return;
    const PageEntry* holder = entry_;
    if (changedWasRemoved && onChanged_) {
        const int count = pages.PageCount();
        if (count == 0) {
            view.buttonSaveAsPdf->setFocus(Qt::OtherFocusReason);
            return;
        }
        holder = &pages[slot_ < count ? slot_ : count - 1];
    }
    TileButton* button = role_ == Role::Up     ? holder->ButtonUp
                         : role_ == Role::Down ? holder->ButtonDown
                                               : holder->ButtonDel;
    button->setFocus(Qt::OtherFocusReason);
    // Only a change from the keyboard moves the view, and only as far as needed; after a
    // click the view stays where the user was looking.
    if (onChanged_ && platform::LastPressWasKey())
        view.scrollBoxTiles->ensureWidgetVisible(holder->PanelTile, 0, 10);
}
