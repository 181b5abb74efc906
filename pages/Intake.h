#pragma once

#include <QByteArray>

class PageList;
struct PageView;

// Takes one dropped path. An accepted name (by its extension alone) enables
// "Save as PDF", becomes a new entry with its tile at the end of the list, the grid is
// arranged and the drop hint hidden; a picture that cannot be read is reported on the
// way but keeps its tile. Any other name, an empty one included, shows
// "Invalid file type" and changes nothing. Returns once any box has been closed.
void AddImage(PageList& pages, const PageView& view, const QByteArray& path);
