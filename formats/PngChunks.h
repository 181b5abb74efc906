#pragma once

#include "BufferedInput.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

class QIODevice;

// The chunks of a PNG file, one after another, read through a small buffer: each
// chunk's header first, then its data, held for a small chunk or handed on piece by
// piece for a large one, its CRC checked as the data goes by. Memory stays small
// whatever the file's size.
class PngChunks {
public:
    // Data held whole up to this length; a longer chunk's data only streams by.
    static constexpr qint64 kHeldBytes = qint64(64) << 10;

    struct Chunk {
        QByteArray type; // its four letters
        qint64 dataOffset = 0; // where its data starts in the file
        qint64 length = 0; // of its data
        QByteArray data; // as Hold gives it
    };

    // `file` open for reading, at the start of the PNG.
    explicit PngChunks(QIODevice& file);

    // Whether the file starts with the PNG signature; read once, before the chunks.
    bool ReadSignature();
    // The header of the next chunk, when it is all there (its data and CRC within the
    // file). Its data is to be taken by Hold or Stream before the next call.
    std::optional<Chunk> Next();
    // Reads the chunk's data, into `chunk.data` when it is at most kHeldBytes long;
    // false when its CRC is wrong.
    bool Hold(Chunk& chunk);
    // Hands the chunk's data to `take` piece by piece; false when its CRC is wrong or
    // `take` says to stop.
    bool Stream(const Chunk& chunk, const std::function<bool(QByteArrayView)>& take);

private:
    BufferedInput input_;
};
