/*
 * Turns each event of a save job into a task posted to the progress, and waits there until the
 * task for `finished` ends it. Cancelling goes the other way, from the progress to the job.
 */
#include "SaveWithProgress.h"

#include "ErrorBox.h"
#include "LongWork.h"

#include <exception>
#include <optional>

QString SavingText(int slot, int count)
{
    return slot < count ? QStringLiteral("Saving page %1 of %2").arg(slot + 1).arg(count)
                        : QStringLiteral("Writing the document");
}

void RunSaveJob(int count, const QString& firstLabel, SaveJob::Work work)
{
    platform::LongWork progress(ErrorBoxOwner(), count, firstLabel);
    // Declared after `progress` so that it is destroyed first: its destructor joins the thread,
    // which may still be inside a Post.
    std::optional<SaveJob> job;
    std::exception_ptr escaped;

    // Every event becomes a task of the progress, so the user hears of each in turn;
    // after a Cancel, nothing more is told.
    SaveJob::Events events;
    events.slotDone = [&progress, count](int slot, const QStringList& reports) {
        progress.Post([&progress, count, slot, reports] {
            if (progress.Cancelled())
                return;
            for (const QString& report : reports)
                ShowError(report);
            progress.SetDone(slot + 1);
            // With 40 slots, slot 10 gives "Saving page 12 of 40" and slot 39 gives "Writing the
            // document".
            progress.SetLabel(SavingText(slot + 1, count));
        });
    };
    events.slotsDone = [&progress, &job] {
        progress.Post([&progress, &job] {
            // 0 < 0 is false, which gives the writing text even when no slots were counted.
            progress.SetLabel(SavingText(0, 0));
            // Without effect after a Cancel: WaitForGoAhead still returns false.
            job->GoAhead();
        });
    };
    events.report = [&progress](const QString& text) {
        progress.Post([&progress, text] {
            if (!progress.Cancelled())
                ShowError(text);
        });
    };
    events.finished = [&progress, &escaped](std::exception_ptr error) {
        progress.Post([&progress, &escaped, error] {
            escaped = error;
            progress.Finish();
        });
    };
    job.emplace(std::move(work), std::move(events));
    progress.OnCancel([&job] { job->Cancel(); });
    progress.Wait();
    if (escaped)
        std::rethrow_exception(escaped);
}
