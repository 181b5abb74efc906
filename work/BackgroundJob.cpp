#include "BackgroundJob.h"

BackgroundJob::BackgroundJob(Work work, Finished finished)
    : work(std::move(work)), finished(std::move(finished)), thread([this] { Run(); })
{}

BackgroundJob::~BackgroundJob()
{
    // Cancel before the thread is joined (the member's own end): work waiting for
    // GoAhead, or for its own workers, would otherwise keep the join waiting for ever.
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
    std::unique_lock lock(mutex);
    if (cancelled)
        return;
    cancelled = true;
    changed.notify_all();
    if (stop)
        CallStop(lock);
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
    std::unique_lock lock(mutex);
    // What the hook uses must outlive its call.
    changed.wait(lock, [this] { return !stopping; });
    stop = std::move(stopWith);
    if (stop && cancelled)
        CallStop(lock);
}

void BackgroundJob::CallStop(std::unique_lock<std::mutex>& lock)
{
    // Not under the lock: the hook may ask the job, or wait for what asks it.
    stopping = true;
    lock.unlock();
    stop();
    lock.lock();
    stopping = false;
    changed.notify_all();
}
