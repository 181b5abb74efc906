#pragma once

#include "BackgroundJob.h"
#include "PageSource.h"

#include <QByteArray>
#include <QList>

struct SaveEvents;

// A save to a name in another format than PDF, as the work of `job`: every picture
// read into one wand, file by file, then saved as the library writes that format (see
// SavePages). Each file that cannot be read is told in turn; a Cancel stops before the
// next file, nothing being written; once the writing has begun it runs to its end.
// Numbered files that exist already are replaced only when `replacing` names them.
void SaveFromOneWand(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
                     const QList<QByteArray>& replacing, const SaveEvents& events);
