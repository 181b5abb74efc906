#pragma once

#include <QByteArray>

#include <utility>

// One page of the export as the page list hands it over: the picture or PDF file
// (file-system bytes) and the quarter turns clockwise, 0 to 3, that the page gets on top
// of what the file's own orientation tag (a PDF page's own turn) does. `page` picks one
// page of a file of several (from 0); -1 takes all of its pages. `password` opens a PDF
// document that needs one.
struct PageSource {
    PageSource() = default;
    PageSource(QByteArray filePath, int turns = 0, int pageOfFile = -1, QByteArray passwordOfFile = {})
        : path(std::move(filePath)), quarterTurns(turns), page(pageOfFile),
          password(std::move(passwordOfFile))
    {}

    QByteArray path;
    int quarterTurns = 0;
    int page = -1;
    QByteArray password;
};
