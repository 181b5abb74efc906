#pragma once

#include <QByteArray>
#include <QString>

#include <wand/MagickWand.h>

// What to tell the user when the library could not read the picture at path: the
// library's own text, or, when it gives none (a picture beyond its size limits), a
// sentence naming the file, since an empty box would tell the user nothing.
QString ReadErrorText(MagickWand* wand, const QByteArray& path);
