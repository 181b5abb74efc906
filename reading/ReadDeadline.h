#pragma once

#include <wand/MagickWand.h>

#include <chrono>

// How much of its thread's processor time one read of a file by the imaging library may
// take: 60 s, far beyond what any picture within the pixel bounds needs, so that a
// crafted file whose decoder would work for hours ends in a plain message for that file.
// Processor time, not the clock's, so that a busy machine or a slow disk does not count.
// FOLIVANE_READ_SECONDS in the environment sets another limit (tests lower it). The
// library's own time limit cannot serve: it counts from the process's first picture,
// and ends the process when reached.
std::chrono::nanoseconds ReadTimeLimit();

// Holds the library's reading on this thread to ReadTimeLimit() while it lives (reads
// nested in it keep the outer deadline). The library learns of it through the progress
// monitor every wand has (GoOnReading), at its next report of progress.
class ReadDeadline {
public:
    ReadDeadline();
    ~ReadDeadline();
    ReadDeadline(const ReadDeadline&) = delete;
    ReadDeadline& operator=(const ReadDeadline&) = delete;

    // Whether the library was told to stop because the time was up.
    bool Passed() const { return passed_; }

    // For the progress monitor: whether the deadline of the read under way on this
    // thread has passed (false where none is under way).
    static bool Reached();

private:
    std::chrono::nanoseconds end_;
    bool passed_ = false;
    ReadDeadline* outer_;
};

// The progress monitor of every wand (see NewWand): has the library give up a read at
// the deadline of the read under way on its thread, and, where `data` is a
// `const std::atomic<bool>*`, once that flag is set (see StopWhenCancelled.h).
MagickBooleanType GoOnReading(const char* tag, MagickOffsetType offset, MagickSizeType extent, void* data);
