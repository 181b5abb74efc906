/*
 * Carries out the user's changes to the page list in one fixed order: note the focus, change the
 * list, record the change, arrange the tiles, then put the focus back. Turning leaves the order
 * alone and needs only the change and its record, and clearing has no focus to restore. The
 * history is optional, and everything else works the same without it.
 */
#include "PageMoves.h"

#include "ArrangeTiles.h"
#include "KeptPage.h"
#include "PageHistory.h"
#include "PageList.h"
#include "PageView.h"
#include "Tile.h"
#include "TileFocus.h"

#include <QFrame>

namespace {

// Runs a move given as a function that returns false when nothing changed, in which case neither
// history nor grid is touched. The old slot is read before the move and the new one from the entry
// after it.
template <typename Change>
void Rearrange(PageList& pages, const PageView& view, PageEntry& entry, const Change& change)
{
    const TileFocus focus(entry);
    const int from = entry.Index;
    if (!change())
        return;
    if (view.history)
        view.history->Moved(from, entry.Index);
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
    // Slot and contents are taken before Remove destroys the entry; nothing below may use it.
    const int slot = entry.Index;
    KeptPage kept = KeepPage(entry);
    pages.Remove(entry);
    if (view.history)
        view.history->Deleted(slot, std::move(kept));
    ArrangeTiles(pages, view);
    focus.Restore(pages, view, true);
}

void TurnPageBy(const PageView& view, PageEntry& entry, int quarterTurns)
{
    TurnPage(entry, quarterTurns);
    if (view.history)
        view.history->Turned(entry.Index, quarterTurns);
}

// True only for a file still standing whole: a page already split off has its number in
// pageInFile, so it cannot be split again.
bool CanSplit(const PageEntry& entry)
{
    return entry.pagesInFile > 1 && entry.pageInFile < 0;
}

void SplitPage(PageList& pages, const PageView& view, PageEntry& entry)
{
    if (!CanSplit(entry))
        return;
    // The focus on the whole file's tile goes to its first page's, in the same slot,
    // not on to the next tile's button as the tile goes.
    const TileFocus focus(entry);
    const int slot = entry.Index;
    const KeptPage whole = KeepPage(entry);
    const QList<KeptPage> parts = SplitOffPages(whole);
    // The whole goes first, then its parts take its slot and those after it: three parts from slot
    // 2 fill 2, 3 and 4, and later pages end up two slots further on.
    pages.Remove(entry);
    for (int i = 0; i < parts.size(); ++i)
        pages.Insert(RestoredPageEntry(parts[i], slot + i, view));
    if (view.history)
        view.history->Split(slot, whole, parts);
    ArrangeTiles(pages, view);
    focus.Restore(pages, view, true);
}

void ClearPages(PageList& pages, const PageView& view)
{
    QList<KeptPage> kept;
    for (int i = 0; i < pages.PageCount(); ++i)
        kept.append(KeepPage(pages[i]));
    pages.Clear();
    // Clearing an empty list leaves no step to undo.
    if (view.history && !kept.isEmpty())
        view.history->Cleared(std::move(kept));
    ArrangeTiles(pages, view);
}

// Compares addresses only and never looks into the panel, so any object may be passed; null comes
// back when no page has that tile.
PageEntry* PageOfTile(const PageList& pages, const QObject* panel)
{
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (static_cast<const QObject*>(pages[i].PanelTile) == panel)
            return &pages[i];
    }
    return nullptr;
}
