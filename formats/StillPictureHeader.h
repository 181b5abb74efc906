#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

// What the header of a file of one still picture says of it, for the formats whose
// decoder would otherwise decode the whole picture just to tell its size (a WebP's)
// or read all its rows (a BMP's).
struct StillPicture {
    QSize size;
    bool alpha = false; // whether it may hold opacity
    bool lossy = false; // a lossy WebP's picture alone, with no opacity, as its first chunk says
};

// The file's first bytes needed to learn it: the whole file where it is shorter.
constexpr qsizetype kStillPictureHeaderBytes = 32;

// A WebP that is no animation, or a BMP, from its first bytes; nothing for any other
// file, an animation, or a header that does not make sense.
std::optional<StillPicture> StillPictureOfHeader(QByteArrayView head);
