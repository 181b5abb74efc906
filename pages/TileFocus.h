#pragma once

#include <QPointer>

class PageList;
class QWidget;
struct PageEntry;
struct PageView;

// The tile button or tile picture that holds the keyboard focus, noted before a change of the page list
// so that the focus can follow its page: arranging the grid hides the tiles it moves,
// and a hidden button's focus would otherwise pass on to whatever control comes next.
class TileFocus {
public:
    // Notes the focus, and whether it stands on the tile of `changed`, the page the
    // change is made to.
    explicit TileFocus(const PageEntry& changed);

    // After the change and the arrangement: the same button of the same page, at its new
    // place. For a page that was removed, the same button of the page now in its slot,
    // or else of the last page, or else "Save as PDF". A move button that can do nothing
    // there is disabled: the tile's picture takes the focus. When the focus was on the changed
    // page and the change came from the keyboard, the tile area scrolls to show the tile
    // that holds it now.
    void Restore(const PageList& pages, const PageView& view, bool changedWasRemoved) const;

private:
    enum class Role { Up, Down, Del, Picture };

    const PageEntry* entry_ = nullptr; // null: the focus was on no tile button
    QPointer<QWidget> panel_; // the tile of a focused picture
    int slot_ = 0;
    Role role_ = Role::Up;
    bool onChanged_ = false;
};
