#pragma once

#include <cstdio>

// A stdio stream over a file descriptor that the caller owns, for the writers that take
// a FILE* (the imaging library, qpdf). Each write goes to the descriptor in full or
// keeps the system's error, so that a short write (a full disk, a file size limit)
// cannot pass unnoticed whatever the writer does with its own results. The stream can
// also be read and positioned, as some formats read back what they wrote.
class CheckedStream {
public:
    // For a file that is synced at the end, `writeBehind` has it written to the disk
    // while the writing goes on, some megabytes behind, and what is on the disk leaves
    // the cache: the sync then has little left to wait for, and a large file takes the
    // same memory again and again rather than fresh memory for all of it. Errors of
    // that write count as the writes' own.
    explicit CheckedStream(int descriptor, bool writeBehind = false);
    // Closes the stream, not the descriptor.
    ~CheckedStream();
    CheckedStream(const CheckedStream&) = delete;
    CheckedStream& operator=(const CheckedStream&) = delete;

    // Null when the stream could not be made; Finish then tells why.
    std::FILE* Stream() const { return stream_; }
    // Writes out what the stream still buffers. Returns 0, or the first system error
    // met by any write since the stream was made (errno values).
    int Finish();

private:
    struct Sink {
        int descriptor;
        int error;
        bool writeBehind;
        size_t writtenSinceWriteBehind;
        off_t onDisk; // the file up to here is on the disk and out of the cache
    };
    static ssize_t Read(void* cookie, char* buffer, size_t size);
    static ssize_t Write(void* cookie, const char* buffer, size_t size);
    static int Seek(void* cookie, off64_t* offset, int whence);
    static void WriteBehind(Sink& sink);

    Sink sink_;
    std::FILE* stream_ = nullptr;
};
