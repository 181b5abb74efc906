#pragma once

#include <QImage>
#include <QString>

// Pictures as reference decoders show them, drawn on white, in sRGB.

// As libpng's own simplified reader decodes the PNG file: indices past the palette's
// end black, the file's gamma applied. A null image when libpng cannot read it.
QImage LibpngView(const QString& path);

// As a colour-managed viewer shows the file: Qt's reader, which takes a PNG's gAMA
// and cHRM (or its profile) for the picture's colour space, and Qt's conversion into
// sRGB.
QImage ColourManagedView(const QString& path);
