#include "LingeringWork.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Lingering {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

// Never destroyed: an ending may still run, and tell, while the process exits.
Lingering& State()
{
    static Lingering* const state = new Lingering;
    return *state;
}

} // namespace

void LeaveToEnd(std::function<void()> end)
{
    Lingering& state = State();
    {
        std::lock_guard lock(state.mutex);
        ++state.running;
    }
    std::thread([&state, end = std::move(end)]() mutable {
        try {
            end();
        } catch (...) {
            // Nobody is left to be told; what ran is over either way.
        }
        end = nullptr; // what it held goes before the session may end
        // Told under the lock, so a waiter cannot miss it.
        std::lock_guard lock(state.mutex);
        --state.running;
        state.ended.notify_all();
    }).detach();
}

bool WaitForLingeringWork(std::chrono::milliseconds limit)
{
    Lingering& state = State();
    std::unique_lock lock(state.mutex);
    return state.ended.wait_for(lock, limit, [&state] { return state.running == 0; });
}
