#pragma once

#include <QByteArray>

// One page of the export as the page list hands it over: the picture file (file-system
// bytes) and the quarter turns clockwise, 0 to 3, that the page gets on top of what the
// file's own orientation tag does.
struct PageSource {
    QByteArray path;
    int quarterTurns = 0;
};
