#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class QIODevice;

// Reads a file front to back through one small buffer, and seeks over what need not be
// read, so that examining a file takes the same little memory whatever its size. Every
// read is checked against the file's size first: nothing is asked beyond its end.
class BufferedInput {
public:
    static constexpr qsizetype kBufferBytes = qsizetype(256) << 10;

    // `device` open for reading; reading starts where it stands.
    explicit BufferedInput(QIODevice& device);

    qint64 Position() const { return position_; }
    qint64 Size() const { return size_; }
    qint64 Left() const { return size_ - position_; }

    // The next byte, or -1 at the end of the file or on a failed read.
    int Byte();
    // The next `count` bytes (a few kilobytes at most, for a header); false when the
    // file ends first.
    bool Read(qsizetype count, QByteArray& into);
    // Hands the next `count` bytes to `take` in pieces of at most the buffer's size; false
    // when the file ends first or `take` says to stop.
    bool Stream(qint64 count, const std::function<bool(QByteArrayView)>& take);
    // Goes past the next `count` bytes without reading them; false beyond the end.
    bool Skip(qint64 count);
    // Goes to the next byte that is `wanted`, leaving it unread; false when the file
    // ends first.
    bool SkipTo(char wanted);

private:
    bool Fill();
    qsizetype Buffered() const { return end_ - next_; }

    QIODevice& device_;
    const qint64 size_;
    qint64 position_;
    QByteArray buffer_;
    qsizetype next_ = 0; // the buffered bytes not yet taken: [next, end)
    qsizetype end_ = 0;
};
