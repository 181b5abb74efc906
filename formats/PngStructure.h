#pragma once

#include "PngColour.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

class QIODevice;

// What a PDF reader needs to know of a PNG file to show its data as it is.
struct PngStructure {
    struct Range {
        qint64 offset = 0;
        qint64 length = 0;
    };
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0; // 0 gray, 2 RGB, 3 palette
    QByteArray palette; // RGB triples, for a palette picture
    PngColour colour;
    // The data of the IDAT chunks, in order: together, one zlib stream of rows each
    // filtered as PNG filters them.
    QList<Range> data;
};

// The structure of the PNG file, when every PDF reader can show its data unchanged: a
// whole file whose every chunk is there with a correct CRC, whose image data inflates
// to exactly the picture's rows (see PngImageData.h), not interlaced, without
// transparency (no alpha channel, no tRNS chunk), gray of 1, 2, 4, 8 or 16 bits, RGB of
// 8 or 16 bits, or a palette of 1, 2, 4 or 8 bits. Nothing for anything else: an
// animated PNG, a chunk a decoder must know but readers do not, another format.
// The file is read from where it stands through small buffers, so that a file of any
// size costs little memory.
std::optional<PngStructure> ReadPngStructure(QIODevice& file);
std::optional<PngStructure> ReadPngStructure(QByteArrayView bytes);
