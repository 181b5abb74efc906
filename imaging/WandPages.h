#pragma once

#include "MagickHandles.h"

#include <QByteArray>
#include <QList>

// All pages of a document held in one wand, read at full size and written in one go.

// One wand holding every picture of the files, in the files' order: each file adds all
// the pictures it holds (frames, pages), in their order, each turned upright as its
// orientation tag says. A file that cannot be read is reported at once in the error box,
// with the library's text, which names it (or ReadErrorText's sentence where the
// library gives none), and adds nothing; the others go on.
// Paths are file-system bytes.
WandPtr ReadPages(const QList<QByteArray>& paths);

// Writes every image of the wand, in order, into the one file at path, in the format
// the library takes from the path's extension: one page per image for ".pdf", a
// multi-page TIFF for ".tif". Nothing else is set on the wand. A failure, a wand
// without images among them, is reported with ShowImagingError. Returns whether the
// file was written.
bool WritePages(MagickWand* wand, const QByteArray& path);
