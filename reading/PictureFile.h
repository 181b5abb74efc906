#pragma once

#include <QByteArray>

#include <wand/MagickWand.h>

// A picture file as the imaging library is to read it: the file itself, or for an EMF,
// which the library cannot decode here, the picture rendered from it (made once, when
// this is constructed; see EmfRendering.h). Every read of a dropped file goes through
// here, for the thumbnail and the export alike.
class PictureFile {
public:
    // `path`: the file system's bytes, passed on unchanged.
    explicit PictureFile(QByteArray path);

    enum class Pictures { All, First };

    // As MagickPingImage and MagickReadImage: the file's pictures (or only its first) go
    // into the wand after its current one. On false, the wand's exception holds the
    // library's text; for an EMF that could not be rendered, or a path that is no
    // regular file (never opened, see RegularFile.h), it holds none, so ReadErrorText
    // gives the sentence for it.
    bool Ping(MagickWand* wand, Pictures pictures = Pictures::All) const;
    bool Read(MagickWand* wand, Pictures pictures = Pictures::All) const;
    // Only the picture at `index` (from 0) of a file of several, as the library's
    // "name[index]" selects it (see FirstPictureName.h). False, with no exception, where
    // no such name can be formed, and for an EMF, which holds one picture.
    bool PingOne(MagickWand* wand, int index) const;
    bool ReadOne(MagickWand* wand, int index) const;
    // Whether a read of Pictures::First takes the first picture alone. It does unless
    // the name cannot ask for it (see FirstPictureName.h); then every picture is read.
    bool ReadsFirstAlone() const;

private:
    QByteArray LibraryPath(Pictures pictures) const;

    const QByteArray path;
    const bool regular;
    const bool emf;
    const QByteArray rendered;  // an EMF's picture as a PNG; empty when it could not be made
};
