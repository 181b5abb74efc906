#include "LingeringWork.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex mutex;
std::condition_variable ended;
int running = 0;

} // namespace

void LeaveToEnd(std::function<void()> end)
{
    {
        std::lock_guard lock(mutex);
        ++running;
    }
    std::thread([end = std::move(end)]() mutable {
        try {
            end();
        } catch (...) {
            // Nobody is left to be told; what ran is over either way.
        }
        end = nullptr; // what it held goes before the session may end
        {
            std::lock_guard lock(mutex);
            --running;
        }
        ended.notify_all();
    }).detach();
}

bool WaitForLingeringWork(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, limit, [] { return running == 0; });
}
