#pragma once

#include <QByteArray>
#include <QList>

class PageList;
class QWidget;
struct DecodedThumbnail;
struct PageView;

// Takes one dropped path. An accepted name (by its extension alone) enables
// "Save as PDF", becomes a new entry with its tile at the end of the list, the grid is
// arranged and the drop hint hidden; a picture that cannot be read is reported on the
// way but keeps its tile. Any other name, an empty one included, shows
// "Invalid file type" and changes nothing. Returns once any box has been closed.
void AddImage(PageList& pages, const PageView& view, const QByteArray& path);

// The same, for an accepted name whose thumbnail was decoded ahead.
void AddImage(PageList& pages, const PageView& view, const QByteArray& path,
              const DecodedThumbnail& thumbnail);

// Every name of one drop, in order, to AddImage, while the thumbnails are decoded on
// every core: the tiles come as their thumbnails arrive, in drop order, with the boxes
// in their places. The event loop runs meanwhile; the window takes no input and, when
// the drop takes longer than about half a second, shows "Adding picture 37 of 120"
// with Cancel, which keeps the tiles added so far and adds no more. Returns when done.
void AddDroppedImages(PageList& pages, const PageView& view, const QList<QByteArray>& dropped,
                      QWidget* window);
