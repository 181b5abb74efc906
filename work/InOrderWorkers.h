#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Runs `work` for every slot from 0 to count - 1 on a few threads of its own, the slots
// taken in rising order, and hands the results back in slot order to whoever waits for
// them. Stop, or destroying it, stops the threads taking new slots; destroying waits for
// the running ones.
//
// An exception that leaves `work` would end the whole program from a worker thread;
// it ends only its slot instead, whose result is then `failed(slot, what)`, with the
// exception's text (empty for one not derived from std::exception).
template <typename Result>
class InOrderWorkers {
public:
    using Work = std::function<Result(int slot)>;
    using Failed = std::function<Result(int slot, const std::string& what)>;

    InOrderWorkers(int count, int threads, Work work, Failed failed)
        : count_(count), work_(std::move(work)), failed_(std::move(failed)),
          taken_(static_cast<size_t>(count)), results_(static_cast<size_t>(count))
    {
        for (int i = 0; i < threads && i < count; ++i)
            workers_.emplace_back([this] { Run(); });
    }
    ~InOrderWorkers()
    {
        Stop();
        workers_.clear();
    }
    InOrderWorkers(const InOrderWorkers&) = delete;
    InOrderWorkers& operator=(const InOrderWorkers&) = delete;

    int Count() const { return count_; }

    // Blocks until the slot's work is done, then gives its result. Always a result: once
    // stopped, a slot that no worker took is worked on the calling thread.
    const Result& Wait(int slot)
    {
        std::unique_lock lock(mutex_);
        const size_t at = static_cast<size_t>(slot);
        done_.wait(lock, [&] { return results_[at].has_value() || (stopping_ && !taken_[at]); });
        if (!results_[at]) {
            taken_[at] = true;
            lock.unlock();
            Store(slot, Attempt(slot));
            lock.lock();
        }
        return *results_[at];
    }

    // No slot starts from now on; those running go on to their end.
    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        done_.notify_all();
    }

    // Blocks until the slot's work is done, then gives its result; once stopped, gives
    // nothing for a slot that is not done by then, so that no one waits for ever.
    const Result* WaitUnlessStopped(int slot)
    {
        std::unique_lock lock(mutex_);
        const std::optional<Result>& result = results_[static_cast<size_t>(slot)];
        done_.wait(lock, [&] { return result.has_value() || stopping_; });
        return result ? &*result : nullptr;
    }

private:
    void Run()
    {
        for (int slot = Take(); slot < count_; slot = Take())
            Store(slot, Attempt(slot));
    }

    // The next slot no one has taken, or `count` once stopped or all are taken. A slot
    // is taken under the lock, so a slot taken is always worked and a waiter after Stop
    // knows which ones it must work itself.
    int Take()
    {
        std::lock_guard lock(mutex_);
        while (next_ < count_ && taken_[static_cast<size_t>(next_)])
            ++next_;
        if (stopping_ || next_ == count_)
            return count_;
        taken_[static_cast<size_t>(next_)] = true;
        return next_++;
    }

    void Store(int slot, Result result)
    {
        {
            std::lock_guard lock(mutex_);
            results_[static_cast<size_t>(slot)] = std::move(result);
        }
        done_.notify_all();
    }

    Result Attempt(int slot)
    {
        try {
            return work_(slot);
        } catch (const std::exception& error) {
            return failed_(slot, error.what());
        } catch (...) {
            return failed_(slot, std::string());
        }
    }

    const int count_;
    const Work work_;
    const Failed failed_;
    std::mutex mutex_;
    std::condition_variable done_;
    // Under the mutex:
    int next_ = 0;
    bool stopping_ = false;
    std::vector<char> taken_;
    std::vector<std::optional<Result>> results_;
    std::vector<std::jthread> workers_; // last: the threads go before what they use
};
