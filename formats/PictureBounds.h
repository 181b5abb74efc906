#pragma once

#include <QtGlobal>

class QIODevice;

// What a picture file claims that no picture needs and that would make the imaging
// library take memory or time without bound: more pictures than anyone scans into one
// file (a TIFF's pages, a GIF's frames), a PNG chunk longer than the file, or a PNG's
// compressed text or colour profile inflating to more than any picture carries.
// Learnt from the file's structure alone, read through a small buffer and stopped as
// soon as a bound is passed, so that even a hostile file costs little to look at.
struct PictureBounds {
    static constexpr int kMostPictures = 1000;
    static constexpr qint64 kMostInflatedBytes = qint64(16) << 20;

    enum class Verdict {
        Within, // nothing out of bounds, or a format not looked at here
        TooManyPictures,
        ChunkBeyondFile,
        TooMuchInflatedData,
    };
    Verdict verdict = Verdict::Within;
};

// `file` open for reading, at its start. Looks at TIFF, GIF and PNG files; any other
// is within bounds here.
PictureBounds BoundsOf(QIODevice& file);
