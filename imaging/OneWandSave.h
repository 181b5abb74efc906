#pragma once

#include "PageSource.h"

#include <QByteArray>
#include <QList>

// "Save as PDF" for a name in another format: every picture read into one wand, file
// by file, then saved as the library writes that format (see SavePages). Reading and
// writing run off the user-interface thread, as for a PDF: each file that cannot be
// read is told in turn, the progress counts the files and Cancel stops before the next
// file, nothing being written; once the writing has begun it runs to its end. Where
// the save writes numbered files of which some exist, the user is first asked whether
// to replace them; "No" writes nothing.
// User-interface thread; returns when all is done.
void SaveFromOneWand(const QList<PageSource>& pages, const QByteArray& target);
