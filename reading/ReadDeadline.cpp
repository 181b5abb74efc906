#include "ReadDeadline.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

constexpr std::chrono::seconds kDefaultLimit{60};

thread_local ReadDeadline* current = nullptr;

std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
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
    if (!deadline->passed_ && ThreadTime() >= deadline->end_)
        deadline->passed_ = true;
    return deadline->passed_;
}

MagickBooleanType GoOnReading(const char*, const MagickOffsetType, const MagickSizeType, void* data)
{
    if (data && static_cast<const std::atomic<bool>*>(data)->load())
        return MagickFalse;
    return ReadDeadline::Reached() ? MagickFalse : MagickTrue;
}
