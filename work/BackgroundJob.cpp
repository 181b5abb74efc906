#include "BackgroundJob.h"

BackgroundJob::BackgroundJob(Work work, Finished finished)
    : work(std::move(work)), finished(std::move(finished)), thread([this] { Run(); })
{
}

BackgroundJob::~BackgroundJob()
{
    Cancel();
}

void BackgroundJob::GoAhead()
{
    {
        std::lock_guard lock(mutex);
        goAhead = true;
    }
    changed.notify_all();
}

void BackgroundJob::Cancel()
{
    {
        std::lock_guard lock(mutex);
        cancelled = true;
        if (stop)
            stop();
    }
    changed.notify_all();
}

bool BackgroundJob::Cancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}

void BackgroundJob::Run()
{
    std::exception_ptr escaped;
    try {
        work(*this);
    } catch (...) {
        escaped = std::current_exception();
    }
    finished(escaped);
}

bool BackgroundJob::WaitForGoAhead()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return goAhead || cancelled; });
    return !cancelled;
}

BackgroundJob::Stopper BackgroundJob::WhileRunning(std::function<void()> stopWith)
{
    SetStop(std::move(stopWith));
    return Stopper(*this);
}

void BackgroundJob::SetStop(std::function<void()> stopWith)
{
    std::lock_guard lock(mutex);
    stop = std::move(stopWith);
    if (stop && cancelled)
        stop();
}
