#pragma once

#include <QByteArray>

// Changes made to a PNG file's bytes by hand, each chunk written with its right CRC, so
// that a test can make the damage a CRC does not show.

// A number as PNG stores it: four bytes, the most significant first.
QByteArray BigEndianWord(quint32 value);
// The number stored so at `at`.
quint32 BigEndianWordAt(const QByteArray& bytes, qsizetype at);

// One chunk: its length, type, data and CRC.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data);

// The data of the PNG's IDAT chunks, one after the other: its zlib stream.
QByteArray IdatDataOf(const QByteArray& png);

// The PNG with its IDAT chunks replaced by `data`, in chunks of at most `piece` bytes
// where the first IDAT chunk stood; every other chunk kept as it was.
QByteArray WithIdatData(const QByteArray& png, const QByteArray& data, qsizetype piece = qsizetype(1) << 20);

// The PNG with `count` bytes from the middle of its image data changed, as a disk or a
// transfer damages a file, every CRC then made right again.
QByteArray WithIdatDataDamaged(const QByteArray& png, qsizetype count);

// A zlib stream inflated whole (empty when it is not a whole, right stream), and
// bytes deflated into one.
QByteArray Inflated(const QByteArray& stream);
QByteArray Deflated(const QByteArray& bytes);

// `count` zero bytes deflated into one zlib stream, made piece by piece: a small stream
// that inflates to any size.
QByteArray DeflatedZeros(qint64 count);
