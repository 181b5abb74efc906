#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class PixelBudget;

// A thumbnail decoded but not yet shown.
struct DecodedThumbnail {
    bool read = false;
    // The fitted size; a side may be 0, and then `pixels` is empty.
    QSize size;
    // Red, green and blue of every pixel, exactly `size`.
    QImage pixels;
    // The imaging library's own text when the file could not be read.
    QString failure;
};

// Reads the picture at `path` at the least size that still gives a sharp thumbnail:
// its true size from the header first, then the fit, then a read that lets a JPEG
// decode at the smallest scale not below twice the fitted size, then a Lanczos resize
// to exactly the fitted size. Touches no widget and shows nothing, so several may run at
// once on worker threads.
// With a budget, the decoded picture's pixel bytes are reserved there while it is held.
DecodedThumbnail DecodeThumbnail(const QByteArray& path, PixelBudget* budget = nullptr);
