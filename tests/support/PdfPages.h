#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// PDFs as a real PDF reader (poppler) sees them.

// A page of a PDF.
struct PdfPage {
    QSizeF size; // in points
    QImage picture; // rendered at 72 dots per inch, so one pixel per point
};

// Every page of the PDF at path, or nothing when poppler cannot open it.
std::optional<QList<PdfPage>> ReadPdf(const QString& path);

// One page at a time, for documents too long to render whole: the number of pages (-1
// when poppler cannot open it), a page's size in points and its picture at `dpi` (empty
// for a page it does not have).
int PdfPageCount(const QString& path);
QSizeF PdfPageSize(const QString& path, int page);
QImage RenderPdfPage(const QString& path, int page, double dpi = 72.0);

// What the document tells of itself, as poppler reads it: an entry of its information
// dictionary ("Title", "Producer"), a date of it ("CreationDate", "ModDate"; invalid
// when it has none) and its XMP metadata (empty when it has none).
QString PdfInformation(const QString& path, const QString& key);
QDateTime PdfDate(const QString& path, const QString& key);
QString PdfMetadata(const QString& path);

// The three PDF readers the pages are checked in.
enum class PdfReader { Poppler, Mupdf, Ghostscript };

// Its name, for a failure's message.
QString PdfReaderName(PdfReader reader);

// A page's picture at `dpi` as that reader draws it: poppler's library, mupdf's `mutool
// draw` (Debian `mupdf-tools`) or ghostscript's `gs`, the last two run as programs. Empty
// where the reader cannot draw it.
QImage RenderPdfPageBy(PdfReader reader, const QString& path, int page, double dpi = 72.0);
// What poppler complains of while it opens the PDF and draws every page of it, and then
// what qpdf meets decoding every picture's data in full (a table not defined, data cut
// short): empty for a document every page of which is drawn without an error.
QStringList PdfRenderErrors(const QString& path);
