#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// A page of a PDF as a real PDF reader (poppler) sees it.
struct PdfPage {
    QSizeF size;    // in points
    QImage picture; // rendered at 72 dots per inch, so one pixel per point
};

// Every page of the PDF at path, or nothing when poppler cannot open it.
std::optional<QList<PdfPage>> ReadPdf(const QString& path);

// The colour at a point of the picture given as fractions of its width and height.
QColor ColourAt(const QImage& picture, double x, double y);

// Whether two colours differ by at most `tolerance` in each of red, green and blue.
bool SameColour(const QColor& a, const QColor& b, int tolerance = 16);
