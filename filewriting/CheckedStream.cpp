#include "CheckedStream.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Large enough that the writers' many small writes cost few system calls.
constexpr size_t kBufferBytes = 1 << 18;
// How often the file's write to the disk is pushed on, and how far behind the writing
// it is waited for.
constexpr size_t kWriteBehindStepBytes = size_t(8) << 20;
constexpr off_t kWriteBehindDistanceBytes = off_t(32) << 20;

} // namespace

CheckedStream::CheckedStream(int descriptor, bool writeBehind) : sink_{descriptor, 0, writeBehind, 0, 0}
{
    const cookie_io_functions_t functions{&CheckedStream::Read, &CheckedStream::Write, &CheckedStream::Seek,
                                          nullptr};
    stream_ = fopencookie(&sink_, "w+", functions);
    if (!stream_) {
        sink_.error = errno;
        return;
    }
    setvbuf(stream_, nullptr, _IOFBF, kBufferBytes);
}

CheckedStream::~CheckedStream()
{
    if (stream_)
        std::fclose(stream_);
}

int CheckedStream::Finish()
{
    if (stream_ && std::fflush(stream_) != 0 && sink_.error == 0)
        sink_.error = errno != 0 ? errno : EIO;
    // A writer may have cleared the error flag; the kept error stands.
    if (stream_ && std::ferror(stream_) && sink_.error == 0)
        sink_.error = EIO;
    return sink_.error;
}

ssize_t CheckedStream::Read(void* cookie, char* buffer, size_t size)
{
    Sink& sink = *static_cast<Sink*>(cookie);
    for (;;) {
        const ssize_t read = ::read(sink.descriptor, buffer, size);
        if (read >= 0 || errno != EINTR) {
            if (read < 0 && sink.error == 0)
                sink.error = errno;
            return read;
        }
    }
}

ssize_t CheckedStream::Write(void* cookie, const char* buffer, size_t size)
{
    Sink& sink = *static_cast<Sink*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(sink.descriptor, buffer + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (sink.error == 0)
                sink.error = written < 0 ? errno : EIO;
            // Stdio takes anything short of the whole as a failed write. Never less
            // than 0, as cookie streams are to say it: a large fwrite that is told -1
            // goes on copying beyond the stream's buffer.
            return static_cast<ssize_t>(done);
        }
        done += static_cast<size_t>(written);
    }
    sink.writtenSinceWriteBehind += done;
    if (sink.writeBehind && sink.writtenSinceWriteBehind >= kWriteBehindStepBytes) {
        sink.writtenSinceWriteBehind = 0;
        WriteBehind(sink);
    }
    return static_cast<ssize_t>(done);
}

void CheckedStream::WriteBehind(Sink& sink)
{
    const off_t position = lseek(sink.descriptor, 0, SEEK_CUR);
    const off_t behind = position - kWriteBehindDistanceBytes;
    int failed = sync_file_range(sink.descriptor, sink.onDisk, 0, SYNC_FILE_RANGE_WRITE);
    if (failed == 0 && behind > sink.onDisk) {
        // A failure met while waiting is told here only: the sync would not tell it again.
        failed = sync_file_range(sink.descriptor, sink.onDisk, behind - sink.onDisk,
                                 SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                     | SYNC_FILE_RANGE_WAIT_AFTER);
        if (failed == 0) {
            posix_fadvise(sink.descriptor, sink.onDisk, behind - sink.onDisk, POSIX_FADV_DONTNEED);
            sink.onDisk = behind;
        }
    }
    if (failed != 0 && sink.error == 0)
        sink.error = errno;
}

int CheckedStream::Seek(void* cookie, off64_t* offset, int whence)
{
    Sink& sink = *static_cast<Sink*>(cookie);
    const off_t position = lseek(sink.descriptor, *offset, whence);
    if (position < 0) {
        if (sink.error == 0)
            sink.error = errno;
        return -1;
    }
    *offset = position;
    return 0;
}
