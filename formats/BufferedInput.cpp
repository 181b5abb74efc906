/*
 * Serves bytes from one fixed buffer, refilled from the device only once it is empty. `position_`
 * counts the bytes handed out, not those fetched, so the device stands ahead of it by whatever is
 * still buffered. Nothing else may move the device between calls.
 */
#include "BufferedInput.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

BufferedInput::BufferedInput(QIODevice& device)
    : device_(device), size_(device.size()), position_(device.pos()), buffer_(kBufferBytes, '\0')
{}

bool BufferedInput::Fill()
{
    if (Buffered() > 0)
        return true;
    next_ = end_ = 0;
    // With the buffer empty, `position_` and the device's own position agree, so Left() is what
    // the device still has to give.
    const qint64 wanted = std::min<qint64>(kBufferBytes, Left());
    if (wanted <= 0)
        return false;
    const qint64 got = device_.read(buffer_.data(), wanted);
    if (got <= 0)
        return false;
    end_ = qsizetype(got);
    return true;
}

int BufferedInput::Byte()
{
    if (!Fill())
        return -1;
    ++position_;
    return static_cast<unsigned char>(buffer_[next_++]);
}

bool BufferedInput::Read(qsizetype count, QByteArray& into)
{
    into.clear();
    if (count > Left())
        return false;
    into.reserve(count);
    return Stream(count, [&into](QByteArrayView piece) {
        into.append(piece);
        return true;
    });
}

bool BufferedInput::Stream(qint64 count, const std::function<bool(QByteArrayView)>& take)
{
    if (count < 0 || count > Left())
        return false;
    while (count > 0) {
        if (!Fill())
            return false;
        const qsizetype piece = qsizetype(std::min<qint64>(count, Buffered()));
        const QByteArrayView bytes(buffer_.constData() + next_, piece);
        // Counted as taken before `take` sees the piece, so a piece it refuses is passed all the
        // same.
        next_ += piece;
        position_ += piece;
        count -= piece;
        if (!take(bytes))
            return false;
    }
    return true;
}

bool BufferedInput::Skip(qint64 count)
{
    if (count < 0 || count > Left())
        return false;
    if (count <= Buffered()) {
        next_ += qsizetype(count);
        position_ += count;
        return true;
    }
    // The seek is absolute because the device is already past the buffered bytes: at position 1000
    // with 100 buffered, Skip(300) finds it at 1100 and sends it to 1300.
    next_ = end_ = 0;
    position_ += count;
    return device_.seek(position_);
}

bool BufferedInput::SkipTo(char wanted)
{
    for (;;) {
        if (!Fill())
            return false;
        const char* from = buffer_.constData() + next_;
        const void* found = std::memchr(from, wanted, size_t(Buffered()));
        const qsizetype passed = found ? qsizetype(static_cast<const char*>(found) - from) : Buffered();
        next_ += passed;
        position_ += passed;
        if (found)
            return true;
    }
}
