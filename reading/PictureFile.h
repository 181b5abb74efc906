#pragma once

#include "PictureReaders.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include <wand/MagickWand.h>

// A picture file as the imaging library is to read it: the file itself, read only by
// the readers its name names (see PictureReaders.h), or for an EMF, which the library
// cannot decode here, the picture rendered from it (made once, when this is
// constructed, and only for a file that begins as an EMF does; see EmfRendering.h).
// Every read of a dropped file goes through here, for the thumbnail and the export
// alike. A file the program cannot open is never handed to the library, so that the
// user learns the system's reason.
class TiffRuns;

class PictureFile {
public:
    // `path`: the file system's bytes, passed on unchanged.
    explicit PictureFile(QByteArray path);

    enum class Pictures { All, First };

    // As MagickPingImage and MagickReadImage: the file's pictures (or only its first) go
    // into the wand after its current one. A picture of no pixels is an unreadable one,
    // whatever the library made of it. On false the wand holds what it held before, and
    // FailureText says why.
    bool Ping(MagickWand* wand, Pictures pictures = Pictures::All);
    bool Read(MagickWand* wand, Pictures pictures = Pictures::All);
    // Only the picture at `index` (from 0) of a file of several, as the library's
    // "name[index]" selects it (see FirstPictureName.h), or libheif the top-level picture
    // of a HEIF. False where no such name can be formed, and for an EMF, which holds one
    // picture. (HEIF and AVIF files are read by libheif, and TIFFs the library reads
    // wrong by libtiff: see HeifPictures.h and TiffRgbaPictures.h.)
    bool PingOne(MagickWand* wand, int index);
    bool ReadOne(MagickWand* wand, int index);
    // The `count` pictures from `first` on in one read: the library walks a TIFF's
    // pages before the first it is asked for, so a run read at once costs that walk
    // once. Pictures read by libheif or libtiff are read one by one.
    bool ReadRun(MagickWand* wand, int first, int count);
    // Holds a TIFF's bytes in memory so that every later ReadRun of this and of its
    // copies reads its pages alone, walking none before (see TiffRuns.h); a file the
    // library's TIFF reader does not read, or one too large, stays read by its name.
    // What it holds, in bytes, is HeldBytes.
    void HoldForRuns();
    std::uint64_t HeldBytes() const;
    // Of a file held for runs, its pages (0 when not held), and as Ping, the `count`
    // pictures from `first` on.
    int HeldPictureCount() const;
    bool PingHeldRun(MagickWand* wand, int first, int count);
    // Whether a read of Pictures::First takes the first picture alone. It does unless
    // the name cannot ask for it (see FirstPictureName.h); then every picture is read.
    // Whether its pictures are read by libheif (a HEIF or AVIF the program may read).
    bool ReadByLibheif() const;
    bool ReadsFirstAlone() const;

    // Whether the last Read took the pictures the library could read of a damaged file
    // (whose damage it reported as a warning): the pages show what could be read.
    bool ReadDamaged() const { return damaged_; }
    // Whether the last Read took its pictures by the library's own reader without a
    // warning or an error of any kind.
    bool ReadWithoutWarning() const { return withoutWarning_; }

    // What to tell the user after Ping or Read gave false: the system's reason for a
    // file that cannot be opened, the library's for one it could not read (see
    // ReadErrorText.h), or that its read took longer than any picture needs (see
    // ReadDeadline.h). May ping the file's header again.
    QString FailureText() const;
    // Whether the file is refused before any reader may see it (see PictureBounds.h); its
    // FailureText says why.
    bool Refused() const { return !refusal_.isEmpty(); }

private:
    bool IsHeif() const;
    bool ReadByLibtiff() const;
    bool LoadByLibtiff(MagickWand* wand, std::optional<int> index);
    bool LoadHeif(MagickWand* wand, Pictures pictures, bool ping, int only = -1);
    QByteArray NameFor(Pictures pictures) const;
    bool Load(MagickWand* wand, const QByteArray& name, bool ping, QString& libraryText);
    bool LoadWith(MagickWand* wand, const QByteArray& reader, const QByteArray& name, bool ping) const;
    struct HeldRun {
        int first;
        int count;
        bool ping;
    };
    QSize HeaderSize() const;

    const QByteArray path_;
    const PictureReaders readers_;
    const QString refusal_; // why the file is not handed to the library at all
    const QByteArray rendered_; // an EMF's picture as a PNG; empty when it could not be made
    const bool byLibtiff_; // a TIFF the library reads wrong (see TiffRgbaPictures.h)
    QString libraryText_; // the library's words for the last failed read
    bool damaged_ = false;
    bool withoutWarning_ = false;
    bool tookTooLong_ = false; // the last read was given up at its deadline (see ReadDeadline.h)
    QString ownText_; // why libheif or libtiff could not read the file, in the user's words
    std::shared_ptr<const TiffRuns> held_; // shared by the copies
    std::optional<HeldRun> heldRun_; // what Load is to read of held_
};
