#pragma once

#include <QByteArray>
#include <QList>

struct PageSource;

// Whether the target's name ends in ".pdf", in any case: the imaging library would
// then write a PDF, and the export can go page by page.
bool NamesPdf(const QByteArray& target);

// "Save as PDF" for a PDF target, page by page on every core. What the user meets is
// what the one-wand export gives: in slot order, each picture that cannot be read is
// reported with the library's text and left out, the others following without a gap;
// the document is written once, through a temporary file that takes the target's place
// only when complete. A page that cannot be written is reported and ends the export
// with the target as it was.
//
// The work runs off the user-interface thread, whose event loop runs meanwhile; the
// window that owns the error boxes takes no input, and after about half a second shows
// the progress ("Saving page 12 of 40", then "Writing the document") with Cancel, which
// leaves the target as it was. User-interface thread; returns when all is done.
void SavePdfPageByPage(const QList<PageSource>& pages, const QByteArray& target);
