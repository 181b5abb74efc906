#pragma once

#include "Thumbnail.h"

#include <QByteArray>

// A PDF document's pages as its tiles show them, drawn by a PDF renderer (poppler), which
// reads no file but the document itself.

// How a PDF document opens for its tiles: with its number of pages, or why it does not.
struct PdfDocumentPages {
    enum class Outcome { Opened, NeedsPassword, WrongPassword, Unreadable };
    Outcome outcome = Outcome::Unreadable;
    int pages = 0;
};

// Opens the document at `path` (file-system bytes) with `password` where it needs one,
// reading its cross-reference table and page tree only, not the whole file. Any thread.
PdfDocumentPages CountPdfPages(const QByteArray& path, const QByteArray& password = {});

// The page `page` (from 0) of the document, drawn on white paper, turned as the page
// itself says, fitted into 200 x 150 as a picture of its size in points would be, at
// `pixelRatio` times that size. A page that takes longer than `seconds` to draw gets a
// plain grey face instead (still `read`, so its page goes into the document). Any
// thread; each thread keeps the document it drew last open, so the pages of one document
// are drawn without opening it again.
DecodedThumbnail DecodePdfThumbnail(const QByteArray& path, int page, const QByteArray& password,
                                    double pixelRatio = 1.0, double seconds = 5.0);
