#pragma once

#include "PaperSize.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Saves the pictures at `files`, in order, as `output`, without any window, display or
// window system: the export "Save as PDF" runs for that name, any format. A name the
// intake refuses is told and left out, as a drop does. Each message a box would show
// goes to standard error as one line, and while standard error is a terminal a line
// there tells the progress. An existing file at `output`, and the numbered files of a
// one-picture format, are replaced without a question.
//
// Returns the exit status: 0 when every picture became a page without a message, 1
// when some were left out (the rest is saved) or a page was told of (a damaged picture
// drawn as far as it could be read), 2 when nothing could be saved (anything at
// `output` then stays as it was).
// A PDF's pages stand on their paper as `layout` lays them out. A PDF document given that needs a password to open is
// opened with `password`; one that it does not open is told and left out. With
// `textLanguages`, a PDF's pages carry their text, read in those languages, invisible
// (see SaveAsPdf); a language whose pack is missing is told once and left out, and so
// are pages whose text could not be read: their pictures are saved (status 1).
int SaveWithoutWindow(int& argc, char** argv, const QByteArray& output, const QList<QByteArray>& files,
                      const PageLayout& layout = {}, const QByteArray& password = {},
                      const QStringList& textLanguages = {});
