#include "PdfSave.h"

#include "ExportTexts.h"
#include "PdfSlotPages.h"
#include "SafeFileWrite.h"
#include "SaveAsPdf.h"

void SavePdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
             const SaveEvents& events, Paper paper)
{
    PdfSlotPages slotPages(pages);
    const BackgroundJob::Stopper stopper = job.WhileRunning([&slotPages] { slotPages.Cancel(); });
    for (int slot = 0; slot < slotPages.SlotCount(); ++slot) {
        const SlotOutcome* outcome = slotPages.WaitForSlotUnlessCancelled(slot);
        if (!outcome || job.Cancelled())
            return;
        events.slotDone(slot, outcome->outcome != SlotOutcome::Outcome::Written, outcome->reports);
        if (outcome->outcome == SlotOutcome::Outcome::NotWritten)
            return;
    }
    events.slotsDone();
    if (!job.WaitForGoAhead())
        return;
    if (slotPages.WrittenCount() == 0) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    // A document joined in full still gives way to a Cancel made meanwhile: the
    // target then stays as it was.
    QString failure;
    const bool written = WriteFileSafely(
        target,
        [&job, &slotPages, paper](std::FILE* out, QString& own) {
            return slotPages.JoinInto(out, own, paper) && !job.Cancelled();
        },
        failure);
    if (written)
        events.saved();
    else if (!job.Cancelled())
        events.failed(failure);
}
