#include "PageByPageSave.h"

#include "PageByPageExport.h"
#include "PdfExport.h"
#include "SafeFileWrite.h"
#include "SaveWithProgress.h"

bool NamesPdf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const qsizetype dot = target.lastIndexOf('.');
    return dot > slash && target.mid(dot).compare(".pdf", Qt::CaseInsensitive) == 0;
}

namespace {

// The save's own thread: every slot told in slot order as it is done, then the pages
// joined into the target.
void SavePageByPage(SaveJob& job, const QList<PageSource>& pages, const QByteArray& target)
{
    PageByPageExport run(pages);
    const SaveJob::Stopper stopper = job.WhileRunning([&run] { run.Cancel(); });
    for (int slot = 0; slot < run.SlotCount(); ++slot) {
        const PdfPagePart* part = run.WaitForSlotUnlessCancelled(slot);
        if (!part || job.Cancelled())
            return;
        job.SlotDone(slot, part->reports);
        if (part->outcome == PdfPagePart::Outcome::NotWritten)
            return;
    }
    if (!job.WaitForGoAhead())
        return;
    if (run.WrittenCount() == 0) {
        job.Report(NoPicturesToSaveText());
        return;
    }
    // A document joined in full still gives way to a Cancel made meanwhile: the
    // target then stays as it was.
    QString failure;
    const bool written = WriteFileSafely(
        target,
        [&job, &run](std::FILE* out, QString& own) { return run.JoinInto(out, own) && !job.Cancelled(); },
        failure);
    if (!written && !job.Cancelled())
        job.Report(failure);
}

} // namespace

void SavePdfPageByPage(const QList<PageSource>& pages, const QByteArray& target)
{
    const int count = static_cast<int>(pages.size());
    RunSaveJob(count, SavingText(0, count),
               [&pages, &target](SaveJob& job) { SavePageByPage(job, pages, target); });
}
