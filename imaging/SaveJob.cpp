/*
 * Runs the work on a thread of its own and lets another thread steer it through two flags guarded
 * by one mutex; `changed` wakes the waiting work when either is set.
 */
#include "SaveJob.h"

SaveJob::SaveJob(Work work, Events events)
    : work(std::move(work)), events(std::move(events)), thread([this] { Run(); })
{
}

SaveJob::~SaveJob() = default;

void SaveJob::GoAhead()
{
    {
        std::lock_guard lock(mutex);
        goAhead = true;
    }
    changed.notify_all();
}

void SaveJob::Cancel()
{
    {
        std::lock_guard lock(mutex);
        cancelled = true;
        // Called with the mutex held, so a Stopper cannot finish its destructor while `stop` runs;
        // `stop` must not call back into the job's locking methods, which would deadlock.
        if (stop)
            stop();
    }
    changed.notify_all();
}

void SaveJob::Run()
{
    std::exception_ptr escaped;
    try {
        work(*this);
    } catch (...) {
        // An exception leaving the thread's function would end the program.
        escaped = std::current_exception();
    }
    events.finished(escaped);
}

bool SaveJob::WaitForGoAhead()
{
    events.slotsDone();
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return goAhead || cancelled; });
    return !cancelled;
}

bool SaveJob::Cancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}

SaveJob::Stopper SaveJob::WhileRunning(std::function<void()> stopWith)
{
    SetStop(std::move(stopWith));
    return Stopper(*this);
}

void SaveJob::SetStop(std::function<void()> stopWith)
{
    std::lock_guard lock(mutex);
    stop = std::move(stopWith);
    if (stop && cancelled)
        stop();
}
