#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class PictureFile;

// Pixel memory shared by pictures decoded at the same time. The imaging library keeps
// a picture's pixels in memory only while its process-wide memory limit allows and
// spills the rest to disk cache, which is slow and, once the disk limit is reached too,
// makes reads fail. Parallel work therefore reserves each picture's pixel bytes here
// before decoding it, and waits while the others hold the budget.
class PixelBudget {
public:
    explicit PixelBudget(std::uint64_t capacity) : capacity_(capacity) {}

    // The pixel memory the imaging library holds in memory rather than on disk, as its
    // policy sets it (its memory and map limits together), within half of the memory
    // the machine has available, and never less than its memory limit alone.
    static std::uint64_t LibraryMemoryLimit();
    // The pixels a save or a drop decodes at once: 512 MB whatever the number of cores,
    // within the library's memory limit and a quarter of what the machine has available
    // (but room for a 12-megapixel photo).
    static std::uint64_t DefaultCapacity();
    // What the system can still give without swapping, as /proc/meminfo says; 0 when
    // it does not say.
    static std::uint64_t AvailableMemory();
    // Bytes the library's pixel cache takes for a picture of that size.
    static std::uint64_t PixelBytes(std::uint64_t width, std::uint64_t height);

    // Blocks until `bytes` fit beside what others hold, and holds them. A picture larger
    // than the whole budget waits until it is alone, then goes: it spills, but it is not
    // refused. False, holding nothing, once stopped: a wait under way ends then too.
    bool Reserve(std::uint64_t bytes);
    void Release(std::uint64_t bytes);
    // For one who holds `bytes`: blocks while others hold anything as well, until they
    // have released it all or `stop` is set or the budget is stopped. Returns whether
    // others held anything.
    bool WaitUntilAlone(std::uint64_t bytes, const std::atomic<bool>& stop);
    // Ends every wait, now and from now on: work that is cancelled, or whose taker is
    // gone (by an exception, say), must not wait for room that pages it read ahead
    // hold and that no one will release before it ends.
    void Stop();
    // How many reservations are waiting for room at this moment.
    int WaitingCount();
    std::uint64_t Capacity() const { return capacity_; }

private:
    const std::uint64_t capacity_;
    std::uint64_t reserved_ = 0;
    int waiting_ = 0;
    bool stopped_ = false;
    std::mutex mutex_;
    std::condition_variable freed_;
};

// The pixel bytes of every picture in the file, learnt from its header alone. A file
// that cannot even be pinged costs nothing here: its read fails and says why.
std::uint64_t PixelBytesOf(PictureFile& picture);

// Holds a reservation for one scope; nothing when the budget was stopped meanwhile.
class PixelReservation {
public:
    PixelReservation(PixelBudget& budget, std::uint64_t bytes)
        : budget_(budget), bytes_(bytes), held_(budget.Reserve(bytes))
    {}
    ~PixelReservation()
    {
        if (held_)
            budget_.Release(bytes_);
    }
    // Gives back part of it before the scope ends, once that memory is let go.
    void GiveBack(std::uint64_t bytes)
    {
        if (!held_)
            return;
        bytes = bytes < bytes_ ? bytes : bytes_;
        budget_.Release(bytes);
        bytes_ -= bytes;
    }
    PixelReservation(const PixelReservation&) = delete;
    PixelReservation& operator=(const PixelReservation&) = delete;

    bool Held() const { return held_; }

private:
    PixelBudget& budget_;
    std::uint64_t bytes_;
    const bool held_;
};
