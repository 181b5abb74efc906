#pragma once

#include "LargeBlocks.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Still WebP pictures decoded by libwebp itself (Debian `libwebp-dev`), the decoder the
// imaging library uses for them too: its reader starts none of libwebp's threads and
// holds every picture in its own pixels of 8 bytes each before the page takes 3 or 4.
// Here the samples go straight into the buffer the page is made from, and a thumbnail
// is decoded at its own size. Animations stay the library's, which composes their frames.

// What a still WebP holds, as its headers say.
struct StillWebp {
    QSize size;
    bool alpha = false; // the samples are RGBA, opacity straight; else RGB
    bool lossy = false; // the colours are coded lossily (VP8), their chroma halved
    QByteArray iccProfile; // its ICCP chunk; empty where it has none
};

// Whether the file at `path` is a WebP that is no animation and whose name names the
// WebP format (which alone may read it): the pictures read here. Reads its first bytes.
bool IsStillWebp(const QByteArray& path);

// Decodes the whole picture, 8 bits a sample, into `samples` (resized to fit), on
// libwebp's threads. The size the header claims is held to the library's limits first.
// False where it cannot be read, `failure` saying why in the user's words.
bool DecodeStillWebp(const QByteArray& path, StillWebp& picture, LargeBytes& samples, QString& failure);
