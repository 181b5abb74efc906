#include "SaveAsPdf.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "OneWandSave.h"
#include "PdfSave.h"
#include "WandPages.h"

bool NamesPdf(const QByteArray& target)
{
    return ExtractFileExt(FileNameOf(target)).compare(".pdf", Qt::CaseInsensitive) == 0;
}

void SaveAsPdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
               const QList<QByteArray>& replacing, const SaveEvents& events, Paper paper)
{
    if (pages.isEmpty()) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    if (NamesPdf(target))
        SavePdf(job, pages, target, events, paper);
    else
        SaveFromOneWand(job, pages, target, replacing, events);
}

QList<QByteArray> FilesToReplace(const QList<PageSource>& pages, const QByteArray& target)
{
    return NamesPdf(target) ? QList<QByteArray>() : ExistingNumberedTargets(pages, target);
}
