#include "OneWandSave.h"

#include "PdfExport.h"
#include "ReplaceQuestion.h"
#include "SaveWithProgress.h"
#include "WandPages.h"

namespace {

// The save's own thread.
void SaveOneWand(SaveJob& job, const QList<PageSource>& pages, const QByteArray& target,
                 const QList<QByteArray>& replacing)
{
    const WandPtr wand = NewWand();
    for (int slot = 0; slot < pages.size(); ++slot) {
        if (job.Cancelled())
            return;
        job.SlotDone(slot, AppendPages(wand.get(), pages[slot]));
    }
    if (!job.WaitForGoAhead())
        return;
    if (MagickGetNumberImages(wand.get()) == 0) {
        job.Report(NoPicturesToSaveText());
        return;
    }
    QString failure;
    if (!SavePages(wand.get(), target, failure, replacing))
        job.Report(failure);
}

} // namespace

void SaveFromOneWand(const QList<PageSource>& pages, const QByteArray& target)
{
    // The file dialog asked about the target alone; numbered files beside it are asked
    // about here, before the save's thread starts.
    const QList<QByteArray> replacing = ExistingNumberedTargets(pages, target);
    if (!replacing.isEmpty() && !AskToReplace(replacing))
        return;
    const int count = static_cast<int>(pages.size());
    RunSaveJob(count, SavingText(0, count), [&pages, &target, &replacing](SaveJob& job) {
        SaveOneWand(job, pages, target, replacing);
    });
}
