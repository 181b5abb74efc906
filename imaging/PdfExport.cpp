#include "PdfExport.h"

#include "PageByPageSave.h"
#include "WandPages.h"
#include "WriteThenRename.h"

void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target)
{
    // A PDF is made page by page on every core; any other format the library picks from
    // the name is written from one wand holding every picture.
    if (NamesPdf(target)) {
        SavePdfPageByPage(paths, target);
        return;
    }
    const WandPtr pages = ReadPages(paths);
    WriteThenRename(target, [&pages](const QByteArray& temporaryPath) {
        return WritePages(pages.get(), temporaryPath);
    });
}
