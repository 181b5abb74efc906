#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

struct PageEntry;

// A page as it stood in the list, kept so that it can stand there again with a new tile
// but without reading its file again: its path, its turns and its thumbnail as decoded.
struct KeptPage {
    QByteArray FilePath;
    int quarterTurns = 0;
    QSize decodedSize; // invalid: the picture could not be read
    QImage decodedPixels;
    QSize pictureSize;
    QImage acrossPixels;
    QSize picturePixels;
    QString leftOutReason;
    int pageInFile = -1;
    int pagesInFile = 1;
    QByteArray password;
    bool thumbnailToCome = false;
};

KeptPage KeepPage(const PageEntry& entry);
