#pragma once

#include "BackgroundJob.h"
#include "LingeringWork.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Runs `work` on a thread of its own and waits for its result, or for a Cancel of
// `job`: then it gives nothing at once and leaves the work to end (see LingeringWork),
// so that a file that does not open yet never holds a Cancel up; `stop`, when given, is
// called then, to have the work end soon. `work` must own everything it uses. The job
// must hold no other stop (see BackgroundJob::WhileRunning) meanwhile. An exception
// that leaves `work` is thrown on here, on the caller's thread.
template <typename Result>
std::optional<Result> UnlessCancelled(BackgroundJob& job, std::function<Result()> work,
                                      std::function<void()> stop = {})
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<Result> result;
        std::exception_ptr failure;
        bool cancelled = false;
    };
    const auto shared = std::make_shared<Shared>();
    const BackgroundJob::Stopper stopper = job.WhileRunning([shared, stop = std::move(stop)] {
        if (stop)
            stop();
        std::lock_guard lock(shared->mutex);
        shared->cancelled = true;
        shared->changed.notify_all();
    });
    LeaveToEnd([shared, work = std::move(work)]() mutable {
        std::optional<Result> result;
        std::exception_ptr failure;
        try {
            result.emplace(work());
        } catch (...) {
            // Otherwise swallowed on the work's own thread, and the caller would wait
            // for a result that never comes.
            failure = std::current_exception();
        }
        // What the work owns goes before the result is told: once told, the caller
        // counts on being the last to hold it (a save's page folder goes with it).
        work = nullptr;
        std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->failure = failure;
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock,
                         [&] { return shared->result.has_value() || shared->failure || shared->cancelled; });
    if (shared->cancelled)
        return std::nullopt;
    if (shared->failure)
        std::rethrow_exception(shared->failure);
    return std::move(shared->result);
}
