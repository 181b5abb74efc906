#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <wand/MagickWand.h>

#include <string>

// The imaging library's text for the wand's last failure, exactly as the library formed
// it. The wand stays the caller's, untouched. Safe on any thread that owns the wand.
QString ImagingErrorText(MagickWand* wand);

// What to tell the user when the library could not read the picture at path: for a
// picture larger than the library's limits allow (whose text says nothing of that, or
// nothing at all), TooLargeText; else the library's own text, or, when it gives none,
// a sentence naming the file, since an empty box would tell the user nothing; for a
// path that is no regular file (see RegularFile.h), NotRegularFileText. May look at the
// file's header again. Safe on any thread.
QString ReadErrorText(MagickWand* wand, const QByteArray& path);

// Which file, and that it is no picture file because it is not a regular file.
QString NotRegularFileText(const QByteArray& path);

// Which picture, its size, and that it is larger than the library may decode.
QString TooLargeText(const QByteArray& path, QSize size);

// What to tell the user when the work on the picture at path ended unexpectedly (an
// exception, with its text `what`, possibly empty) rather than with a failure the
// library reported: which picture, and what little is known.
QString UnexpectedFailureText(const QByteArray& path, const std::string& what);
