#pragma once

#include "HeifBoxes.h"
#include "LargeBlocks.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

#include <wand/MagickWand.h>

// HEIF and AVIF pictures read with libheif itself (Debian `libheif-dev`): Debian's imaging
// library reads them through libheif too, but drops their opacity, their colour profile
// and every picture but the primary one. Here each picture comes as libheif's own
// decoder shows it: cropped, turned and mirrored as its container says, 10 and 12-bit
// samples kept in 16 bits, opacity (also premultiplied) as an alpha channel, its ICC
// profile kept, or one made from its colour code points where they are not sRGB's.

// Whether the name is one of a HEIF or AVIF picture, whatever its case.
bool IsHeifName(const QByteArray& path);

// How many copies of a picture's samples its decoding holds beside the imaging library's
// pixels, for the pixel budget: none but for a HEIF (libheif's picture), and for an AVIF
// one more (the AV1 decoder's own frames, measured at 30 MB more a 12-MP photo).
int HeifDecodingCopies(const QByteArray& path);

enum class HeifPictures { All, Primary };

// As the library's ping or read: the file's top-level pictures in the file's order (or
// its primary one alone) go into the wand after its current one, each as a picture of
// the format the name names. A ping gives their sizes without decoding them. On false
// the wand holds what it held before, and `failure` says why in the user's words.
// `only` (from 0) takes the one top-level picture at that place in the file's order.
bool LoadHeifPictures(MagickWand* wand, const QByteArray& path, HeifPictures pictures, bool ping,
                      QString& failure, int only = -1);

// The common HEIF or AVIF: the file's one picture, 8 bits a sample, without opacity,
// which this libheif turns, mirrors and crops rightly itself. Decoded straight into
// libheif's interleaved RGB and made a page from those samples: never the imaging
// library's pixels of 8 bytes each. Every other file goes through LoadHeifPictures.
class StraightHeif {
public:
    StraightHeif();
    ~StraightHeif();
    StraightHeif(const StraightHeif&) = delete;
    StraightHeif& operator=(const StraightHeif&) = delete;

    // Whether the file is such a picture, as its container says (nothing decoded yet).
    // False, with nothing said, for every other file and every failure: LoadHeifPictures
    // then reads it and tells why.
    bool Open(const QByteArray& path);
    QSize Size() const; // as the container says, before the decoding
    bool Avif() const;
    HeifChroma Chroma() const; // the container's; halved both ways where it says none

    // Decodes it into RGB, 8 bits a sample, its rows one right after the other; colours
    // of code points taken to sRGB as LoadHeifPictures takes them. False with `failure`
    // in the user's words.
    bool Decode(QString& failure);
    const unsigned char* Samples() const; // until Release
    QSize DecodedSize() const;
    QByteArray IccProfile() const; // the file's own; empty where its colours are sRGB's
    // Lets go of the decoded samples.
    void Release();

private:
    struct State;
    std::unique_ptr<State> state_;
};
