#pragma once

#include <QPoint>

class PageList;
struct PageView;

// The top-left corner, in content coordinates of the tile area, of the slot for the
// tile at a 0-based index: three tiles a row, 250 pixels apart, rows 210 apart.
QPoint TileSlot(int index);

// The pages a save of the list writes: a whole file of several pictures counts each of
// them, a file that could not be read none.
int PagesToSave(const PageList& pages);
// Shows that number under "Save as PDF" (where the view has the label): after a page
// is found unreadable later than its tile was placed.
void ShowPagesToSave(const PageList& pages, const PageView& view);

// Puts every tile into its slot, last tile first, touching only tiles out of place;
// renumbers every tile; keeps the scroll position (pulled back if the content got
// shorter); shows the drop hint when the list is empty.
void ArrangeTiles(const PageList& pages, const PageView& view);

// The same after an entry was appended to a list arranged before: only the new last tile
// and the one before it change, so a drop of thousands of pages costs each tile its own.
void ArrangeAppended(const PageList& pages, const PageView& view);
