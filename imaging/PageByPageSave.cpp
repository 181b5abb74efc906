#include "PageByPageSave.h"

#include "ErrorBox.h"
#include "PageByPageExport.h"
#include "WandPages.h"
#include "WriteThenRename.h"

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

bool JoinPages(PageByPageExport& run, const QByteArray& temporaryPath)
{
    QString failure;
    if (run.JoinInto(temporaryPath, failure))
        return true;
    ShowError(failure);
    return false;
}

} // namespace

void SavePdfPageByPage(const QList<QByteArray>& paths, const QByteArray& target)
{
    PageByPageExport run(paths);
    if (!ReportInSlotOrder(run))
        return;
    if (run.WrittenCount() == 0) {
        // No page at all: the library's own answer to a document without pictures.
        WriteThenRename(target, [](const QByteArray& temporaryPath) {
            const WandPtr none = NewWand();
            return WritePages(none.get(), temporaryPath);
        });
        return;
    }
    WriteThenRename(target, [&run](const QByteArray& temporaryPath) { return JoinPages(run, temporaryPath); });
}
