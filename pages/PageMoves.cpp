#include "PageMoves.h"

#include "ArrangeTiles.h"
#include "PageList.h"
#include "TileFocus.h"

#include <QFrame>

namespace {

template <typename Change>
void Rearrange(PageList& pages, const PageView& view, PageEntry& entry, const Change& change)
{
    const TileFocus focus(entry);
    if (!change())
        return;
    ArrangeTiles(pages, view);
    focus.Restore(pages, view, false);
}

} // namespace

void MovePageEarlier(PageList& pages, const PageView& view, PageEntry& entry)
{
    Rearrange(pages, view, entry, [&] { return pages.MoveEarlier(entry); });
}

void MovePageLater(PageList& pages, const PageView& view, PageEntry& entry)
{
    Rearrange(pages, view, entry, [&] { return pages.MoveLater(entry); });
}

void MovePageTo(PageList& pages, const PageView& view, PageEntry& entry, int slot)
{
    Rearrange(pages, view, entry, [&] { return pages.Move(entry.Index, slot); });
}

void DeletePage(PageList& pages, const PageView& view, PageEntry& entry)
{
    const TileFocus focus(entry);
    pages.Remove(entry);
    ArrangeTiles(pages, view);
    focus.Restore(pages, view, true);
}

PageEntry* PageOfTile(const PageList& pages, const QObject* panel)
{
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (static_cast<const QObject*>(pages[i].PanelTile) == panel)
            return &pages[i];
    }
    return nullptr;
}
