#include "PdfExport.h"

#include "ErrorBox.h"
#include "PageByPageSave.h"
#include "PageSource.h"
#include "WandPages.h"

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
    const WandPtr pages = ReadPages(paths);
    if (MagickGetNumberImages(pages.get()) == 0) {
        ShowError(NoPicturesToSaveText());
        return;
    }
    QString failure;
    if (!SavePages(pages.get(), target, failure))
        ShowError(failure);
}

void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target)
{
    SaveAsPdf(UnturnedPages(paths), target);
}
