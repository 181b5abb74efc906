#include "OneWandSave.h"

#include "PdfExport.h"
#include "SaveWithProgress.h"
#include "WandPages.h"

namespace {

// The save's own thread.
bool SaveOneWand(SaveJob& job, const QList<PageSource>& pages, const QByteArray& target)
{
    const WandPtr wand = NewWand();
    for (int slot = 0; slot < pages.size(); ++slot) {
        if (job.Cancelled())
            return false;
        job.SlotDone(slot, AppendPages(wand.get(), pages[slot]));
    }
    if (!job.WaitForGoAhead())
        return false;
    if (MagickGetNumberImages(wand.get()) == 0) {
        job.Report(NoPicturesToSaveText());
        return false;
    }
    QString failure;
    if (SavePages(wand.get(), target, failure))
        return true;
    job.Report(failure);
    return false;
}

} // namespace

void SaveFromOneWand(const QList<PageSource>& pages, const QByteArray& target)
{
    const int count = static_cast<int>(pages.size());
    RunSaveJob(count, SavingText(0, count),
               [&pages, &target](SaveJob& job) { return SaveOneWand(job, pages, target); });
}
