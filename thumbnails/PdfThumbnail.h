#pragma once

#include "Thumbnail.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>

#include <functional>

// A PDF document's pages as its tiles show them, drawn by a PDF renderer (poppler) in a
// process of its own (folivane-pdfpage, PdfPageDrawer.cpp): bounded in memory, killed
// when it takes too long, so a document that crashes the renderer or takes all it can
// costs only that process. It reads the document, its own libraries' data and the
// system's fonts as fontconfig finds them, nothing a document names. Each thread that
// asks starts its own drawer once (about 15 ms), which keeps the document it drew last
// open; a page then costs its drawing and some 50 microseconds more.

// How a PDF document opens for its tiles: with its number of pages, or why it does not
// (TooManyPages: more than LargestPdfPageCount, their number in `pages`).
struct PdfDocumentPages {
    enum class Outcome { Opened, NeedsPassword, WrongPassword, Unreadable, TooManyPages };
    Outcome outcome = Outcome::Unreadable;
    int pages = 0;
    // Each page's size in points as it shows, its own turn applied; empty (0 x 0) for a
    // page the renderer could not measure.
    QList<QSizeF> sizes;
};

// A document of more pages is not taken: its tiles alone would not fit in memory.
constexpr int LargestPdfPageCount = 100000;

// Opens the document at `path` (file-system bytes) with `password` where it needs one,
// reading its cross-reference table and page tree only, not the whole file, and
// measures every page; Unreadable
// also when the drawer crashed or took longer than 20 s, or when `stopped` (asked every
// tenth of a second) said to stop. Any thread; the window's calls it off its own.
PdfDocumentPages CountPdfPages(const QByteArray& path, const QByteArray& password = {},
                               const std::function<bool()>& stopped = {});

// The page `page` (from 0) of the document, drawn on white paper, turned as the page
// itself says, fitted into 200 x 150 as a picture of its size in points would be, at
// `pixelRatio` times that size. A page that takes longer than `seconds` to draw gets a
// plain grey face instead (still `read`, so its page goes into the document), and so
// does one that crashed the drawer or needed more memory than it has. Any
// thread; each thread keeps the document it drew last open, so the pages of one document
// are drawn without opening it again. When `stopped` (asked every tenth of a second)
// says to stop, the drawing ends there, as one that took too long.
DecodedThumbnail DecodePdfThumbnail(const QByteArray& path, int page, const QByteArray& password,
                                    double pixelRatio = 1.0, double seconds = 5.0,
                                    const std::function<bool()>& stopped = {});

// The thumbnail of a page of `points` (as CountPdfPages measured it; A4 when it could not)
// before it is drawn: the sizes DecodePdfThumbnail gives it, no pixels yet, so a tile
// shows blank paper meanwhile and holds no picture of its own. Any thread.
DecodedThumbnail PdfThumbnailToCome(QSizeF points);
