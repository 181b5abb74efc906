#include "BackgroundJob.h"

BackgroundJob::BackgroundJob(Work work, Finished finished)
    : work_(std::move(work)), finished_(std::move(finished)), thread_([this] { Run(); })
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
        std::lock_guard lock(mutex_);
        goAhead_ = true;
    }
    changed_.notify_all();
}

void BackgroundJob::Cancel()
{
    std::unique_lock lock(mutex_);
    if (cancelled_)
        return;
    cancelled_ = true;
    changed_.notify_all();
    if (stop_)
        CallStop(lock);
}

bool BackgroundJob::Cancelled()
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void BackgroundJob::Run()
{
    std::exception_ptr escaped;
    try {
        work_(*this);
    } catch (...) {
        escaped = std::current_exception();
    }
    finished_(escaped);
}

bool BackgroundJob::WaitForGoAhead()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return goAhead_ || cancelled_; });
    return !cancelled_;
}

BackgroundJob::Stopper BackgroundJob::WhileRunning(std::function<void()> stopWith)
{
    SetStop(std::move(stopWith));
    return Stopper(*this);
}

void BackgroundJob::SetStop(std::function<void()> stopWith)
{
    std::unique_lock lock(mutex_);
    // What the hook uses must outlive its call.
    changed_.wait(lock, [this] { return !stopping_; });
    stop_ = std::move(stopWith);
    if (stop_ && cancelled_)
        CallStop(lock);
}

void BackgroundJob::CallStop(std::unique_lock<std::mutex>& lock)
{
    // Not under the lock: the hook may ask the job, or wait for what asks it.
    stopping_ = true;
    lock.unlock();
    stop_();
    lock.lock();
    stopping_ = false;
    changed_.notify_all();
}
