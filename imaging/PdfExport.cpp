#include "PdfExport.h"

#include "ErrorBox.h"
#include "OneWandSave.h"
#include "PageByPageSave.h"
#include "PageSource.h"

QString NoPicturesToSaveText()
{
    return QStringLiteral("There are no pictures to save.");
}

void SaveAsPdf(const QList<PageSource>& paths, const QByteArray& target)
{
    if (paths.isEmpty()) {
        ShowError(NoPicturesToSaveText());
        return;
    }
    // A PDF is made page by page on every core; any other format the library picks from
    // the name is written from one wand holding every picture.
    if (NamesPdf(target)) {
        SavePdfPageByPage(paths, target);
        return;
    }
    SaveFromOneWand(paths, target);
}

void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target)
{
    SaveAsPdf(UnturnedPages(paths), target);
}
