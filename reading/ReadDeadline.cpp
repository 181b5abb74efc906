#include "ReadDeadline.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

constexpr std::chrono::seconds kDefaultLimit{60};

thread_local ReadDeadline* current = nullptr;
// When this thread next asks for its processor time (on the coarse clock).
thread_local std::chrono::nanoseconds nextLook{};
// The library calls the progress monitor row by row under one lock for the whole
// process; the thread's processor time is a system call, so asked for at most once a
// tick of the coarse clock, which costs next to nothing. Else threads decoding at once
// spent most of their time waiting on that lock (two thirds of a drop's processor time).
constexpr std::chrono::milliseconds kLookEvery{4};

std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds CoarseTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds LimitFromEnvironment()
{
    const char* text = std::getenv("FOLIVANE_READ_SECONDS");
    if (!text || !*text)
        return kDefaultLimit;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds > 0) || seconds > 1e6)
        return kDefaultLimit;
    return std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
}

} // namespace

std::chrono::nanoseconds ReadTimeLimit()
{
    static const std::chrono::nanoseconds limit = LimitFromEnvironment();
    return limit;
}

ReadDeadline::ReadDeadline() : outer_(current)
{
    end_ = outer_ ? outer_->end_ : ThreadTime() + ReadTimeLimit();
    current = this;
}

ReadDeadline::~ReadDeadline()
{
    if (outer_ && passed_)
        outer_->passed_ = true;
    current = outer_;
}

bool ReadDeadline::Reached()
{
    ReadDeadline* deadline = current;
    if (!deadline)
        return false;
    if (deadline->passed_)
        return true;
    const std::chrono::nanoseconds now = CoarseTime();
    if (now < nextLook)
        return false;
    nextLook = now + kLookEvery;
    if (ThreadTime() >= deadline->end_)
        deadline->passed_ = true;
    return deadline->passed_;
}

MagickBooleanType GoOnReading(const char*, const MagickOffsetType, const MagickSizeType, void* data)
{
    if (data && static_cast<const std::atomic<bool>*>(data)->load())
        return MagickFalse;
    return ReadDeadline::Reached() ? MagickFalse : MagickTrue;
}
