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

// Puts every tile into its slot, last tile first, touching only tiles out of place;
// renumbers every tile; keeps the scroll position (pulled back if the content got
// shorter); shows the drop hint when the list is empty.
void ArrangeTiles(const PageList& pages, const PageView& view);
