#pragma once

class PageList;
class QObject;
struct PageEntry;
struct PageView;

// The changes of the page list made by hand, from the tile buttons, by dragging a tile
// and from a tile's menu, each recorded in the view's history. Each arranges the grid after a change (and only then), and
// the keyboard focus follows its page (see TileFocus).

// "<<" and ">>": a swap with the neighbour; nothing at the list's end.
void MovePageEarlier(PageList& pages, const PageView& view, PageEntry& entry);
void MovePageLater(PageList& pages, const PageView& view, PageEntry& entry);
// To any slot below the page count; the pages in between shift by one.
void MovePageTo(PageList& pages, const PageView& view, PageEntry& entry, int slot);
// "Delete": the pages behind it move one slot earlier; always arranges.
void DeletePage(PageList& pages, const PageView& view, PageEntry& entry);
// Turns the page by quarter turns (positive: clockwise), as TurnPage shows it.
void TurnPageBy(const PageView& view, PageEntry& entry, int quarterTurns);
// "Split into pages": a whole file of several pictures becomes a page for each, in its
// slot and those after it, each with the whole file's turns.
void SplitPage(PageList& pages, const PageView& view, PageEntry& entry);
// Whether the entry is a whole file of several pictures that can be split.
bool CanSplit(const PageEntry& entry);
// "Clear all": every page goes; the grid is arranged.
void ClearPages(PageList& pages, const PageView& view);

// The entry whose tile panel this is; null when its page is gone.
PageEntry* PageOfTile(const PageList& pages, const QObject* panel);
