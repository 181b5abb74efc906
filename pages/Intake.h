#pragma once

#include <QByteArray>
#include <QList>

class PageList;
class QWidget;
struct DecodedThumbnail;
struct ThumbnailSource;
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
// The same for a page of a file (a PDF document's page, with its password).
void AddImage(PageList& pages, const PageView& view, const ThumbnailSource& source);
void AddImage(PageList& pages, const PageView& view, const ThumbnailSource& source,
              const DecodedThumbnail& thumbnail);

// Every name of one drop, in order, to AddImage (a PDF document's pages each as a page
// of its own, asking for its password where it needs one, "Cancel" leaving it out), while the thumbnails are decoded on
// every core: the tiles come as their thumbnails arrive, in drop order, with the boxes
// in their places. The event loop runs meanwhile; the window takes no input and, when
// the drop takes longer than about half a second, shows "Adding picture 37 of 120"
// with Cancel, which keeps the tiles added so far and adds no more. Returns when done.
void AddDroppedImages(PageList& pages, const PageView& view, const QList<QByteArray>& dropped,
                      QWidget* window);
