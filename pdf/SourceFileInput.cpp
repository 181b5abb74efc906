/*
 * Serves qpdf's reads of one file from a window in memory, going to the file with pread only where
 * the window does not reach. Seeks and tells work on position_ alone; only a seek from the end may
 * need the file, for its size. Open and Close come in pairs around each use, and a descriptor kept
 * by StayOpen passes through both untouched until the destructor closes it.
 */
#include "SourceFileInput.h"

#include <qpdf/QPDFSystemError.hh>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Most objects and their neighbours lie within one window; a read larger than it goes
// straight into qpdf's buffer.
constexpr size_t kWindowBytes = 16 * 1024;

} // namespace

SourceFileInput::SourceFileInput(std::string path) : path_(std::move(path))
{}

SourceFileInput::~SourceFileInput()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// Opens nothing itself: the next Open keeps its descriptor.
void SourceFileInput::StayOpen()
{
    stayOpen_ = true;
}

void SourceFileInput::ReadDirectly()
{
    direct_ = true;
    // Swapping with an empty vector gives the memory back, which clear() would not; a window of 0
    // bytes then matches no position in read.
    std::vector<char>().swap(window_);
    windowBytes_ = 0;
}

int SourceFileInput::Open()
{
    if (descriptor_ >= 0)
        return descriptor_;
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw QPDFSystemError("open " + path_, errno);
    if (stayOpen_)
        descriptor_ = descriptor;
    return descriptor;
}

void SourceFileInput::Close(int descriptor)
{
    // With nothing kept, descriptor_ is -1 and every opened descriptor is closed here.
    if (descriptor != descriptor_)
        ::close(descriptor);
}

// Loops because pread may return less than asked, so a short result means the end of the file. On
// an error it closes the descriptor itself before throwing; callers must not close it again.
size_t SourceFileInput::ReadAt(int descriptor, char* into, size_t length, qpdf_offset_t at)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t read = ::pread(descriptor, into + done, length - done, at + qpdf_offset_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            // Saved first, since close may change errno.
            const int error = errno;
            Close(descriptor);
            throw QPDFSystemError("read " + path_, error);
        }
        if (read == 0)
            break;
        done += size_t(read);
    }
    return done;
}

qpdf_offset_t SourceFileInput::Size()
{
    // Asked of the file once; later growth is not seen.
    if (size_ < 0) {
        const int descriptor = Open();
        struct stat status {};
        const int failed = ::fstat(descriptor, &status);
        const int error = errno;
        Close(descriptor);
        if (failed != 0)
            throw QPDFSystemError("stat " + path_, error);
        size_ = status.st_size;
    }
    return size_;
}

qpdf_offset_t SourceFileInput::findAndSkipNextEOL()
{
    // As qpdf's own file input does it: the offset of the next end of line, and the
    // position after every \r and \n that follow it.
    for (;;) {
        char byte = 0;
        // Taken before the byte is read, so it is the offset of the line end itself: from 0 in
        // "ab\r\n\nc" the result is 2 and the position ends at 5.
        const qpdf_offset_t at = tell();
        if (read(&byte, 1) == 0)
            return tell();
        if (byte != '\r' && byte != '\n')
            continue;
        while (read(&byte, 1) == 1) {
            if (byte != '\r' && byte != '\n') {
                unreadCh(byte);
                break;
            }
        }
        return at;
    }
}

std::string const& SourceFileInput::getName() const
{
    return path_;
}

qpdf_offset_t SourceFileInput::tell()
{
    return position_;
}

void SourceFileInput::seek(qpdf_offset_t offset, int whence)
{
    qpdf_offset_t to = offset;
    if (whence == SEEK_CUR)
        to += position_;
    else if (whence == SEEK_END)
        to += Size();
    else if (whence != SEEK_SET)
        throw QPDFSystemError("seek " + path_, EINVAL);
    // Only a negative position is refused; one past the end is accepted, and the next read finds
    // nothing there.
    if (to < 0)
        throw QPDFSystemError("seek " + path_, EINVAL);
    position_ = to;
}

void SourceFileInput::rewind()
{
    position_ = 0;
}

size_t SourceFileInput::read(char* into, size_t length)
{
    last_offset = position_;
    size_t done = 0;
    int descriptor = -1;
    while (done < length) {
        // A window of 16384 bytes at 32768 serves position 40000 from index 7232, with 9152 bytes
        // to give.
        const qpdf_offset_t from = position_ - windowAt_;
        if (from >= 0 && from < qpdf_offset_t(windowBytes_)) {
            const size_t bytes = std::min(length - done, windowBytes_ - size_t(from));
            std::memcpy(into + done, window_.data() + from, bytes);
            done += bytes;
            position_ += qpdf_offset_t(bytes);
            continue;
        }
        // Opened at the first miss and shared by the rest of this read; a read the window
        // satisfies opens nothing.
        if (descriptor < 0)
            descriptor = Open();
        // The window is left as it was and still holds for its own offsets. No second try is
        // needed, as ReadAt stops short only at the end of the file.
        if (direct_ || length - done >= kWindowBytes) {
            const size_t bytes = ReadAt(descriptor, into + done, length - done, position_);
            done += bytes;
            position_ += qpdf_offset_t(bytes);
            break;
        }
        window_.resize(kWindowBytes);
        windowAt_ = position_;
        windowBytes_ = ReadAt(descriptor, window_.data(), kWindowBytes, position_);
        if (windowBytes_ == 0)
            break;
    }
    if (descriptor >= 0)
        Close(descriptor);
    // As qpdf's own file input: nothing read, where something was asked for, leaves it
    // at the end.
    if (done == 0 && length > 0) {
        position_ = Size();
        last_offset = position_;
    }
    return done;
}

// The character is not needed: the file still holds it, so one step back is enough.
void SourceFileInput::unreadCh(char)
{
    if (position_ > 0)
        --position_;
}
