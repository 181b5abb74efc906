#include "PdfExport.h"

#include "WandPages.h"
#include "WriteThenRename.h"

void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target)
{
    const WandPtr pages = ReadPages(paths);
    WriteThenRename(target, [&pages](const QByteArray& temporaryPath) {
        return WritePages(pages.get(), temporaryPath);
    });
}
