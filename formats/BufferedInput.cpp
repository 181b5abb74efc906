#include "BufferedInput.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

BufferedInput::BufferedInput(QIODevice& device)
    : device(device), size(device.size()), position(device.pos()), buffer(kBufferBytes, '\0')
{}

bool BufferedInput::Fill()
{
    if (Buffered() > 0)
        return true;
    next = end = 0;
    const qint64 wanted = std::min<qint64>(kBufferBytes, Left());
    if (wanted <= 0)
        return false;
    const qint64 got = device.read(buffer.data(), wanted);
    if (got <= 0)
        return false;
    end = qsizetype(got);
    return true;
}

int BufferedInput::Byte()
{
    if (!Fill())
        return -1;
    ++position;
    return static_cast<unsigned char>(buffer[next++]);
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
        const QByteArrayView bytes(buffer.constData() + next, piece);
        next += piece;
        position += piece;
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
        next += qsizetype(count);
        position += count;
        return true;
    }
    next = end = 0;
    position += count;
    return device.seek(position);
}

bool BufferedInput::SkipTo(char wanted)
{
    for (;;) {
        if (!Fill())
            return false;
        const char* from = buffer.constData() + next;
        const void* found = std::memchr(from, wanted, size_t(Buffered()));
        const qsizetype passed = found ? qsizetype(static_cast<const char*>(found) - from) : Buffered();
        next += passed;
        position += passed;
        if (found)
            return true;
    }
}
