/*
 * Runs the export on the job's own thread while GoAhead and Cancel come from outside; the two
 * sides meet in flags under one mutex and in one condition variable. Save attaches its export for
 * as long as it lives, so that Cancel can reach it, and looks at the flags between steps. Run
 * turns whatever Save returns or throws into the closing event.
 */
#include "PageByPageSaveJob.h"

#include "PageByPageExport.h"
#include "PdfExport.h"
#include "SafeFileWrite.h"

PageByPageSaveJob::PageByPageSaveJob(QList<PageSource> pages, QByteArray target, Events events)
    : pages(std::move(pages)), target(std::move(target)), events(std::move(events)),
      thread([this] { Run(); })
{
}

// Joining does not cancel: a job still waiting for the go-ahead needs GoAhead or Cancel first, or
// this blocks.
PageByPageSaveJob::~PageByPageSaveJob() = default;

void PageByPageSaveJob::GoAhead()
{
    {
        std::lock_guard lock(mutex);
        goAhead = true;
    }
    changed.notify_all();
}

void PageByPageSaveJob::Cancel()
{
    {
        std::lock_guard lock(mutex);
        cancelled = true;
        // The mutex keeps the export from being detached and destroyed during this call.
        if (running)
            running->Cancel();
    }
    changed.notify_all();
}

void PageByPageSaveJob::Run()
{
    bool written = false;
    std::exception_ptr escaped;
    try {
        written = Save();
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it travels in the
        // event.
        escaped = std::current_exception();
    }
    events.finished(written, escaped);
}

bool PageByPageSaveJob::Save()
{
    PageByPageExport run(pages);
    Attach(&run);
    // Detached on every way out, before the export and its files go.
    struct Detach {
        PageByPageSaveJob& job;
        ~Detach() { job.Attach(nullptr); }
    } detach{*this};

    for (int slot = 0; slot < run.SlotCount(); ++slot) {
        const PdfPagePart* part = run.WaitForSlotUnlessCancelled(slot);
        if (!part || Cancelled())
            return false;
        events.slotDone(slot, *part);
        if (part->outcome == PdfPagePart::Outcome::NotWritten)
            return false;
    }
    events.slotsDone();
    if (!WaitForGoAhead())
        return false;
    if (run.WrittenCount() == 0) {
        events.report(NoPicturesToSaveText());
        return false;
    }
    // A document joined in full still gives way to a Cancel made meanwhile: the
    // target then stays as it was.
    QString failure;
    const bool written = WriteFileSafely(
        target,
        [this, &run](std::FILE* out, QString& own) { return run.JoinInto(out, own) && !Cancelled(); },
        failure);
    if (!written && !Cancelled())
        events.report(failure);
    return written;
}

bool PageByPageSaveJob::WaitForGoAhead()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return goAhead || cancelled; });
    // With both flags set, Cancel wins.
    return !cancelled;
}

bool PageByPageSaveJob::Cancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}

void PageByPageSaveJob::Attach(PageByPageExport* run)
{
    std::lock_guard lock(mutex);
    running = run;
    // A Cancel that came before the export was attached had nothing to stop, so it is passed on
    // here.
    if (running && cancelled)
        running->Cancel();
}
