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
        : count(count), work(std::move(work)), failed(std::move(failed)), taken(static_cast<size_t>(count)),
          results(static_cast<size_t>(count))
    {
        for (int i = 0; i < threads && i < count; ++i)
            workers.emplace_back([this] { Run(); });
    }
    ~InOrderWorkers()
    {
        Stop();
        workers.clear();
    }
    InOrderWorkers(const InOrderWorkers&) = delete;
    InOrderWorkers& operator=(const InOrderWorkers&) = delete;

    int Count() const { return count; }

    // Blocks until the slot's work is done, then gives its result. Always a result: once
    // stopped, a slot that no worker took is worked on the calling thread.
    const Result& Wait(int slot)
    {
        std::unique_lock lock(mutex);
        const size_t at = static_cast<size_t>(slot);
        done.wait(lock, [&] { return results[at].has_value() || (stopping && !taken[at]); });
        if (!results[at]) {
            taken[at] = true;
            lock.unlock();
            Store(slot, Attempt(slot));
            lock.lock();
        }
        return *results[at];
    }

    // No slot starts from now on; those running go on to their end.
    void Stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        done.notify_all();
    }

    // Blocks until the slot's work is done, then gives its result; once stopped, gives
    // nothing for a slot that is not done by then, so that no one waits for ever.
    const Result* WaitUnlessStopped(int slot)
    {
        std::unique_lock lock(mutex);
        const std::optional<Result>& result = results[static_cast<size_t>(slot)];
        done.wait(lock, [&] { return result.has_value() || stopping; });
        return result ? &*result : nullptr;
    }

private:
    void Run()
    {
        for (int slot = Take(); slot < count; slot = Take())
            Store(slot, Attempt(slot));
    }

    // The next slot no one has taken, or `count` once stopped or all are taken. A slot
    // is taken under the lock, so a slot taken is always worked and a waiter after Stop
    // knows which ones it must work itself.
    int Take()
    {
        std::lock_guard lock(mutex);
        while (next < count && taken[static_cast<size_t>(next)])
            ++next;
        if (stopping || next == count)
            return count;
        taken[static_cast<size_t>(next)] = true;
        return next++;
    }

    void Store(int slot, Result result)
    {
        {
            std::lock_guard lock(mutex);
            results[static_cast<size_t>(slot)] = std::move(result);
        }
        done.notify_all();
    }

    Result Attempt(int slot)
    {
        try {
            return work(slot);
        } catch (const std::exception& error) {
            return failed(slot, error.what());
        } catch (...) {
            return failed(slot, std::string());
        }
    }

    const int count;
    const Work work;
    const Failed failed;
    std::mutex mutex;
    std::condition_variable done;
    // Under the mutex:
    int next = 0;
    bool stopping = false;
    std::vector<char> taken;
    std::vector<std::optional<Result>> results;
    std::vector<std::jthread> workers; // last: the threads go before what they use
};
