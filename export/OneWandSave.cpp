/*
 * Reads the pages in order into one wand and writes them with a single SavePages call; a page that
 * cannot be read is reported and the next one still gets its turn.
 */
#include "OneWandSave.h"

#include "ExportTexts.h"
#include "SaveAsPdf.h"
#include "WandPages.h"

void SaveFromOneWand(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
                     const QList<QByteArray>& replacing, const SaveEvents& events)
{
    const WandPtr wand = NewWand();
    for (int slot = 0; slot < pages.size(); ++slot) {
        if (job.Cancelled())
            return;
        bool read = false;
        const QStringList reports = AppendPages(wand.get(), pages[slot], read);
        events.slotDone(slot, !read, reports);
    }
    events.slotsDone();
    if (!job.WaitForGoAhead())
        return;
    // With every page unreadable the wand is still empty here, so there is nothing to write.
    if (MagickGetNumberImages(wand.get()) == 0) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    QString failure;
    if (SavePages(wand.get(), target, failure, replacing))
        events.saved();
    else
        events.failed(failure);
}
