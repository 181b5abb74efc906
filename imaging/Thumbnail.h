#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;

// A picture read and fitted for its tile, not yet shown.
struct DecodedThumbnail {
    bool Read = false;  // false when the library could not read the file
    QString ErrorText;  // the library's own text when it could not (ours if it gave none)
    QSize Size;         // the fitted size; a side may be 0
    QImage Pixels;      // Size, colours as in the file; null when a side is 0
};

// Reads the file at `path` (the file system's bytes, passed on unchanged), turns it
// upright as its orientation tag says, fits it into 200 x 150 and takes its RGB pixels
// (a CMYK picture is turned into RGB first, so its colours stay its own).
// A file holding several pictures gives its first. Touches no widget, so it may run
// on any thread; the library must have been started.
DecodedThumbnail DecodeThumbnail(const QByteArray& path);

// Gives the image control the thumbnail's size and picture; for a file that could not
// be read, shows the library's text in the "Error" box and leaves the control as it was.
// A side of 0 sizes the control but paints nothing. User-interface thread only.
void ShowThumbnail(QLabel* imageThumb, const DecodedThumbnail& thumbnail);

// Both steps at once, on the user-interface thread.
void MakeThumbnail(QLabel* imageThumb, const QByteArray& path);
