#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct PageSource;

// The "Save as PDF" export: every picture of the pages' files, in page order, each turned
// upright and then by the page's own turns, becomes a page
// of the one file at target, in the format its extension names (".pdf": a PDF; see
// SavePages for the others). Pictures that can no longer be read are reported and left
// out; with no picture left, or none given, the user is told so and nothing is written.
// A write that fails is reported, naming the target, and leaves whatever stood at the
// target untouched. Success says nothing. Paths are file-system bytes. The work runs
// off the user-interface thread, with progress and Cancel (see SaveWithProgress);
// returns when all is done.
void SaveAsPdf(const QList<PageSource>& pages, const QByteArray& target);
// The same for pictures that are not turned.
void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target);

// What the user is told when there is nothing to save.
QString NoPicturesToSaveText();
