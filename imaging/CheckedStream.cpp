#include "CheckedStream.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Large enough that the writers' many small writes cost few system calls.
constexpr size_t kBufferBytes = 1 << 18;
constexpr size_t kWriteBackBytes = size_t(8) << 20;

// Only a head start for the sync that ends the file: what goes wrong in the write-back
// is told by that sync.
void StartWriteBack(int descriptor)
{
    (void)sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

} // namespace

CheckedStream::CheckedStream(int descriptor, bool startWriteBack) : sink{descriptor, 0, startWriteBack, 0}
{
    const cookie_io_functions_t functions{&CheckedStream::Read, &CheckedStream::Write,
                                          &CheckedStream::Seek, nullptr};
    stream = fopencookie(&sink, "w+", functions);
    if (!stream) {
        sink.error = errno;
        return;
    }
    setvbuf(stream, nullptr, _IOFBF, kBufferBytes);
}

CheckedStream::~CheckedStream()
{
    if (stream)
        std::fclose(stream);
}

int CheckedStream::Finish()
{
    if (stream && std::fflush(stream) != 0 && sink.error == 0)
        sink.error = errno != 0 ? errno : EIO;
    // A writer may have cleared the error flag; the kept error stands.
    if (stream && std::ferror(stream) && sink.error == 0)
        sink.error = EIO;
    return sink.error;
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
            // Stdio takes anything short of the whole as a failed write.
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(written);
    }
    sink.writtenSinceWriteBack += done;
    if (sink.startWriteBack && sink.writtenSinceWriteBack >= kWriteBackBytes) {
        sink.writtenSinceWriteBack = 0;
        StartWriteBack(sink.descriptor);
    }
    return static_cast<ssize_t>(done);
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
