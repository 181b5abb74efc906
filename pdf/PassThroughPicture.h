#pragma once

#include "RecognisedText.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSizeF>

#include <optional>

// A picture file (a JPEG photo, a PNG screenshot) whose own compressed data a PDF
// reader shows as it is: its page is made around that data, which is neither decoded
// nor compressed again.
struct PassThroughPicture {
    enum class Coding {
        Jpeg, // the data is a whole JPEG image (DCTDecode)
        Png, // the data is a PNG's zlib stream, its rows filtered as PNG filters them
    };
    struct ByteRange {
        qint64 offset = 0;
        qint64 length = 0;
    };

    QByteArray source;
    // The file as it was read, so that a change before the data is copied is noticed:
    // another file put in its place (its device and inode), or the same one written
    // again (its size, its modification time and its change time, which no one can
    // set back, so even a same-size copy with its time kept, as `cp -p` makes, counts).
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp;
    // Where the image data lies in the file, in order.
    QList<ByteRange> data;
    // Or the data itself, made from the file's without loss where the file's own is
    // not what every reader decodes (an arithmetic-coded JPEG, coded again with Huffman
    // codes); then `data` is not used.
    QByteArray madeData;
    Coding coding = Coding::Jpeg;

    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;
    int components = 3; // of the colour space: 1 gray, 3 RGB
    QByteArray palette; // RGB triples; when set, each sample is an index into it
    QByteArray iccProfile; // the picture's colour profile, when it has one

    int orientation = 1; // as the EXIF orientation tag numbers it
    QSizeF page; // in points, upright, within the largest page
    int pdfMinorVersion = 3; // the PDF version 1.x the page needs
    RecognisedText text; // laid on the page, invisible, where it has words
};

// The picture in the file at `source`, when it is a JPEG or a PNG whose data every PDF
// reader decodes as it is, with the page the imaging library would give it (its size, resolution,
// orientation and colour profile asked of the library, which reads only the header).
// Nothing for any other file, which the library is to decode. The file is read through
// small buffers, its compressed data inflated once to check it, so examining a file
// of any size takes little memory; a JPEG's coded data is decoded once to check it.
// `source`: the file system's bytes, as they are. `damaged`, when given, says whether
// nothing came because the file is a damaged JPEG (its markers incomplete or
// inconsistent, its coded data damaged or cut short): what the library reads of it is
// then only part of the picture. `tookTooLong`, when given, says whether nothing came
// because the check of a JPEG's coded data was given up at the read's deadline (see
// ReadDeadline.h): the library's read would take as long. Safe on several threads at
// once.
std::optional<PassThroughPicture> PassThroughOf(const QByteArray& source, bool* damaged = nullptr,
                                                bool* tookTooLong = nullptr);

// The stamp of the open file behind the descriptor; nothing when it cannot be read.
std::optional<PassThroughPicture::Stamp> StampOf(int descriptor);
