#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <utility>

class PixelBudget;

// A picture read and fitted for its tile, not yet shown.
struct DecodedThumbnail {
    bool read = false; // false when the library could not read the file
    QString errorText; // the library's own text when it could not (ours if it gave none)
    QSize size; // the fitted size; a side may be 0
    QImage pixels; // size at its device pixel ratio, colours as in the file over white;
        // null when a side is 0
    QSize decoded; // the first picture as the library decoded it, before the fit
    QSize upright; // the first picture's own size in pixels, upright (a JPEG's true size)
    // Why the file could not be read, as errorText first says it; kept when errorText is
    // cleared because the reason is told elsewhere, for the tile to show.
    QString failureText;
    int pages = 1; // the pictures of a file whose pictures stand alone (a TIFF's pages)
};

// What a thumbnail shows: a file, or one page of it (from 0; -1: its first picture, as
// for a file of one), with the password that opens a PDF document that needs one.
struct ThumbnailSource {
    ThumbnailSource() = default;
    explicit ThumbnailSource(QByteArray filePath, int pageOfFile = -1, QByteArray passwordOfFile = {})
        : path(std::move(filePath)), page(pageOfFile), password(std::move(passwordOfFile))
    {}
    QByteArray path;
    int page = -1;
    QByteArray password;
};

// Reads the first picture of the file at `path` (the file system's bytes, passed on
// unchanged), turns it upright as its orientation tag says, fits it into 200 x 150,
// lays what is transparent over white, as a page shows it on paper, and takes its RGB
// pixels (a CMYK picture is turned into RGB first, so its colours stay its own).
// The pixels are `pixelRatio` times the fitted size, for a screen of that device pixel
// ratio; the fit itself does not change. The picture's true size comes from its header
// first, so that a JPEG can be decoded at a reduced scale, the smallest not below twice
// the pixels wanted, before the Lanczos resize to exactly those pixels. Only the first
// picture of a file that holds several is decoded. With a budget, the decoded pixels'
// bytes are reserved there while they are held. Touches no widget, so it may run on
// any thread; the library must have been started.
DecodedThumbnail DecodeThumbnail(const QByteArray& path, PixelBudget* budget = nullptr,
                                 double pixelRatio = 1.0);

// The same for a page of a file; a PDF document's page is drawn by the PDF renderer
// (see DecodePdfThumbnail).
DecodedThumbnail DecodeThumbnail(const ThumbnailSource& source, PixelBudget* budget, double pixelRatio);

// Each of the `count` pictures of a file of several, as DecodeThumbnail gives them one
// by one (a TIFF's pages each read by itself), but an animation composed once for all
// its frames. Holds the library's thread count as DecodeThumbnailBesideOthers does.
QList<DecodedThumbnail> DecodeEachPicture(const QByteArray& path, int count, double pixelRatio);

// The same, on a thread of the caller's own beside any batch of thumbnails or save: the
// library's thread count is held for the time (see ProcessWideLibraryThreads), which a
// batch starting or ending would otherwise change in the middle of the decoding.
DecodedThumbnail DecodeThumbnailBesideOthers(const ThumbnailSource& source, double pixelRatio);
