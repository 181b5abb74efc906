#pragma once

#include <QByteArray>
#include <QList>

// One page of the export as the page list hands it over: the picture file (file-system
// bytes) and the quarter turns clockwise, 0 to 3, that the page gets on top of what the
// file's own orientation tag does.
struct PageSource {
    QByteArray Path;
    int QuarterTurns = 0;
};

// Pages that are not turned, one for each path, in order.
QList<PageSource> UnturnedPages(const QList<QByteArray>& paths);

// The EXIF orientation (1 to 8) that shows a picture stored with `orientation` upright
// and then turned by `quarterTurns` clockwise; anything but 1 to 8 counts as 1.
int TurnedOrientation(int orientation, int quarterTurns);
