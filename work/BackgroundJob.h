#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Work run on a thread of its own, so that the thread that started it stays free: a
// save, or the thumbnails of a drop. The work tells what happens through callbacks of
// its own; at the end `finished` is called on the job's thread, whatever happened, with
// any exception that escaped the work.
//
// Cancel, from any thread, makes the work stop as soon as it can: it asks Cancelled,
// and may hand a way of stopping what it runs to WhileRunning. Work that must wait for
// its starter before its last step (a save writes its document only once the user has
// been told all that came before) calls WaitForGoAhead, and the starter GoAhead.
//
// Our own thread rather than QtConcurrent: the work blocks on its own workers and on
// GoAhead for most of its life, which would hold a thread of the shared pool meanwhile.
class BackgroundJob {
public:
    using Work = std::function<void(BackgroundJob& job)>;
    using Finished = std::function<void(std::exception_ptr escaped)>;

    BackgroundJob(Work work, Finished finished);
    // Cancels, then waits for the thread, which has little left to do once `finished`
    // has been called; left early, the starter does not wait for all the work.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Any thread.
    void GoAhead();
    void Cancel();
    bool Cancelled();

    // From the work: waits for GoAhead; false when cancelled.
    bool WaitForGoAhead();
    // Cancel calls `stop` too while the returned guard lives (at once if cancelled),
    // once, on the thread that cancels, with no lock of the job held: `stop` may ask
    // Cancelled. The guard's end waits for a call of `stop` under way, so `stop` may
    // use what the work holds for as long as the guard lives. `stop` must not start
    // or end another guard of the same job.
    class Stopper;
    [[nodiscard]] Stopper WhileRunning(std::function<void()> stop);

private:
    void Run();
    void SetStop(std::function<void()> stop);
    // Calls the stop hook outside the lock; `lock` is held before and after.
    void CallStop(std::unique_lock<std::mutex>& lock);

    const Work work_;
    const Finished finished_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool goAhead_ = false;
    bool cancelled_ = false;
    std::function<void()> stop_;
    bool stopping_ = false; // `stop` is being called
    std::jthread thread_; // last: it starts once everything it uses is there
};

class BackgroundJob::Stopper {
public:
    explicit Stopper(BackgroundJob& job) : job_(job) {}
    ~Stopper() { job_.SetStop({}); }
    Stopper(const Stopper&) = delete;
    Stopper& operator=(const Stopper&) = delete;

private:
    BackgroundJob& job_;
};
