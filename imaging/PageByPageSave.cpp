#include "PageByPageSave.h"

#include "ErrorBox.h"
#include "PageByPageExport.h"
#include "PdfExport.h"
#include "SafeFileWrite.h"

bool NamesPdf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const qsizetype dot = target.lastIndexOf('.');
    return dot > slash && target.mid(dot).compare(".pdf", Qt::CaseInsensitive) == 0;
}

namespace {

// Shows what each slot has to say, in slot order, while later slots are still being
// encoded. False when a slot's pages could not be written.
bool ReportInSlotOrder(PageByPageExport& run)
{
    for (int slot = 0; slot < run.SlotCount(); ++slot) {
        const PdfPagePart& part = run.WaitForSlot(slot);
        for (const QString& report : part.reports)
            ShowError(report);
        if (part.outcome == PdfPagePart::Outcome::NotWritten)
            return false;
    }
    return true;
}

} // namespace

void SavePdfPageByPage(const QList<PageSource>& pages, const QByteArray& target)
{
    PageByPageExport run(pages);
    if (!ReportInSlotOrder(run))
        return;
    if (run.WrittenCount() == 0) {
        ShowError(NoPicturesToSaveText());
        return;
    }
    QString failure;
    if (!WriteFileSafely(target, [&run](std::FILE* out, QString& own) { return run.JoinInto(out, own); }, failure))
        ShowError(failure);
}
