#pragma once

#include "BackgroundJob.h"
#include "PageSource.h"

#include <QByteArray>
#include <QList>

struct SaveEvents;

// A save to a name in another format than PDF, as the work of `job`. The pictures are
// read a page ahead on a thread of their own, within the imaging library's memory limit,
// and each file that cannot be read is told in turn. A TIFF is written page by page as
// the pictures come; a format that holds one picture per file gets each picture in a
// file of the save's own in the temporary folder until all are there, then the numbered
// files beside the name (see SavePages); any other format (a GIF, say) is written by the
// library from one wand holding every picture. Numbered files that exist already are
// replaced only when `replacing` names them. A Cancel stops at once, what is being read
// or written giving up where it stands, and nothing is written.
void SaveInOtherFormat(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
                       const QList<QByteArray>& replacing, const SaveEvents& events);
