#pragma once

#include "Chromaticities.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// What a PNG's colour chunks say of how its samples are to be seen.
class QIODevice;

struct PngColour {
    double gamma = 0; // gAMA: each sample is the light to this power; 0: not given
    std::optional<Chromaticities> chromaticities; // cHRM
    bool srgb = false; // an sRGB chunk: the samples are sRGB's
    bool iccProfile = false; // an iCCP chunk: the profile says

    // Whether the samples are to be seen by their gamma (and chromaticities) alone: a
    // gAMA, without an sRGB or iCCP chunk, either of which decoders follow instead, and
    // other than sRGB's own gamma of 1/2.2 (with its chromaticities or none), which
    // viewers show as sRGB and writers put for it.
    bool Calibrated() const;
};

// Takes in the chunk of type `type` where it is one of the colour chunks, gAMA, cHRM,
// sRGB or iCCP; one whose values make no sense is left out, as decoders leave it.
void ReadColourChunk(QByteArrayView type, QByteArrayView data, PngColour& colour);

// The colour chunks of the PNG file open in `file`, read from its start through the
// chunks before its image data, skipping the rest; nothing for a file that is no PNG.
// Reads no further than the file and its chunks go.
PngColour PngColourOfFile(QIODevice& file);
