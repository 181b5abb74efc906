#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QFrame;
class QLabel;
class TileButton;

// One picture of the page list. The entry owns its path; its tile's controls belong to
// the tile area and stay there, hidden, once the entry is gone.
struct PageEntry {
    PageEntry(QByteArray filePath, int index) : FilePath(std::move(filePath)), Index(index) {}
    // Hides the tile: a removed page leaves the grid at once.
    ~PageEntry();
    PageEntry(const PageEntry&) = delete;
    PageEntry& operator=(const PageEntry&) = delete;

    QLabel* ImageThumb = nullptr;
    QLabel* LabelNumber = nullptr;
    // "3 pages" over the thumbnail of a file of several pictures while it is whole.
    QLabel* LabelPages = nullptr;
    QFrame* PanelTile = nullptr;
    QFrame* ShapeFrame = nullptr;
    TileButton* ButtonDel = nullptr;
    TileButton* ButtonUp = nullptr;
    TileButton* ButtonDown = nullptr;
    // The path as the file system spells it, byte for byte as dropped.
    QByteArray FilePath;
    // The entry's own slot in the page list, counted from 0.
    int Index;
    // Quarter turns clockwise, 0 to 3, that the page gets on top of what the file's own
    // orientation does.
    int quarterTurns = 0;
    // Which page of its file the entry is, from 0 (a PDF's page, a multi-page TIFF's
    // picture once split), or -1 for all the file's pages; how many pages the file
    // holds; the password that opens its PDF document, where it needs one.
    int pageInFile = -1;
    int pagesInFile = 1;
    QByteArray password;
    // The thumbnail as decoded, before any turn: a turned tile shows it turned, without
    // reading the file again. Its size is invalid when the picture could not be read;
    // the pixels are null when a side is 0.
    QSize decodedSize;
    QImage decodedPixels;
    // The picture's own size as it was decoded, upright, before the fit: a turned page
    // is fitted from it, so a portrait page turned across fills the band.
    QSize pictureSize;
    // The picture decoded again, as it stands before any turn, for a turn across that
    // shows it larger than decodedPixels; null until such a turn.
    QImage acrossPixels;
    // The picture's own size in pixels, upright; invalid when it could not be read.
    QSize picturePixels;
    // Why the picture could not be read and is left out of the document; empty when it
    // was read.
    QString leftOutReason;
    // A PDF page's tile shows a plain face of its size until its thumbnail is drawn in
    // the background (ThumbnailsToCome).
    bool thumbnailToCome = false;
};
