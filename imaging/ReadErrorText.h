#pragma once

#include <QByteArray>
#include <QString>

#include <wand/MagickWand.h>

#include <string>

// What to tell the user when the library could not read the picture at path: the
// library's own text, or, when it gives none (a picture beyond its size limits), a
// sentence naming the file, since an empty box would tell the user nothing.
QString ReadErrorText(MagickWand* wand, const QByteArray& path);

// What to tell the user when the work on the picture at path ended unexpectedly (an
// exception, with its text `what`, possibly empty) rather than with a failure the
// library reported: which picture, and what little is known.
QString UnexpectedFailureText(const QByteArray& path, const std::string& what);
