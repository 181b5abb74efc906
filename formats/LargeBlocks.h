#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// Memory for a picture's samples, rows and compressed data. From a megabyte on, a block
// is a mapping of its own in huge pages: a 12-megapixel picture's buffers then cost a
// few dozen page faults instead of tens of thousands, which, on every core at once,
// waited on each other in the kernel. Freed, a block goes back to the system at once.
// A buffer grows without being filled first. Safe on any thread.
void* AcquireLargeBlock(std::size_t bytes);
void ReleaseLargeBlock(void* block, std::size_t bytes);

template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {}
    T* allocate(std::size_t count) { return static_cast<T*>(AcquireLargeBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { ReleaseLargeBlock(block, count * sizeof(T)); }
    // A buffer grown is left as it comes, not filled with zeros first: every use writes
    // all of it, and the filling alone touched every page of a fresh picture's.
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

using LargeBytes = std::vector<unsigned char, LargeBlockAllocator<unsigned char>>;
