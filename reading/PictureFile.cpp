#include "PictureFile.h"

#include "EmfRenderCache.h"
#include "EmfRendering.h"
#include "FileNames.h"
#include "FirstPictureName.h"
#include "HeifPictures.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PictureBounds.h"
#include "ReadDeadline.h"
#include "ReadErrorText.h"
#include "ReadingTexts.h"
#include "RegularFile.h"
#include "TiffRgbaPictures.h"
#include "TiffRuns.h"

#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>

#include <mutex>
#include <optional>

namespace {

// The library's PNG coder lets one picture through at a time across the process, behind
// a lock of OpenMP's that spins for a while before it sleeps: with every core reading
// PNGs, a third of the processor time went into that spinning. Our threads wait for
// their turn here instead, asleep, so that the library's lock is never contended (as
// fast, measured against two or more let through at once: the coder is the bound).
std::mutex pngCoderTurn;

std::unique_lock<std::mutex> CoderTurnFor(const QByteArray& reader)
{
    if (reader == "PNG")
        return std::unique_lock(pngCoderTurn);
    return {};
}

// Why the file at the path is not to be handed to the library; empty when it may be.
QString RefusalOf(const QByteArray& path, const PictureReaders& readers)
{
    const FileAccess access = AccessOf(path);
    switch (access.kind) {
    case FileAccess::Kind::Folder:
        return FolderText(path);
    case FileAccess::Kind::NotRegular:
        return NotRegularFileText(path);
    case FileAccess::Kind::Refused:
        return CannotOpenText(path, access.error);
    case FileAccess::Kind::Readable:
        break;
    }
    if (readers.emf && !IsEmf(path))
        return NotEmfText(path);
    QFile file;
    if (!OpenForReading(file, path))
        return {}; // the library's read tells why
    switch (BoundsOf(file).verdict) {
    case PictureBounds::Verdict::TooManyPictures:
        return TooManyPicturesText(path, PictureBounds::kMostPictures);
    case PictureBounds::Verdict::ChunkBeyondFile:
        return PartBeyondFileText(path);
    case PictureBounds::Verdict::TooMuchInflatedData:
        return TooMuchInflatedDataText(path, int(PictureBounds::kMostInflatedBytes >> 20));
    case PictureBounds::Verdict::Within:
        break;
    }
    return {};
}

// The library's words for the first picture of no pixels among those the wand holds
// from `first` on (possibly none, when it kept no words); nothing when every one has
// pixels.
std::optional<QString> EmptyPictureText(MagickWand* wand, size_t first)
{
    const size_t count = MagickGetNumberImages(wand);
    for (size_t i = first; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (MagickGetImageWidth(wand) == 0 || MagickGetImageHeight(wand) == 0)
            return PictureErrorText(GetImageFromMagickWand(wand));
    }
    return std::nullopt;
}

} // namespace

PictureFile::PictureFile(QByteArray path)
    : path_(std::move(path)), readers_(ReadersOf(this->path_)), refusal_(RefusalOf(this->path_, readers_)),
      rendered_(refusal_.isEmpty() && readers_.emf ? RenderedEmf(this->path_).value_or(QByteArray())
                                                   : QByteArray()),
      // Asked once: it reads every directory, and the pages of a TIFF are read one by one
      // from copies of this.
      byLibtiff_(refusal_.isEmpty() && readers_.readers == QList<QByteArray>{"TIFF"}
                 && NeedsTiffRgbaReading(this->path_))
{}

bool PictureFile::Ping(MagickWand* wand, Pictures pictures)
{
    if (IsHeif())
        return LoadHeif(wand, pictures, true);
    return Load(wand, NameFor(pictures), true, libraryText_);
}

bool PictureFile::Read(MagickWand* wand, Pictures pictures)
{
    withoutWarning_ = false;
    if (IsHeif())
        return LoadHeif(wand, pictures, false);
    if (ReadByLibtiff())
        return LoadByLibtiff(wand, pictures == Pictures::First ? std::optional<int>(0) : std::nullopt);
    return Load(wand, NameFor(pictures), false, libraryText_);
}

bool PictureFile::ReadByLibtiff() const
{
    return byLibtiff_;
}

bool PictureFile::LoadByLibtiff(MagickWand* wand, std::optional<int> index)
{
    libraryText_.clear();
    damaged_ = false;
    tookTooLong_ = false;
    return LoadTiffRgbaPictures(wand, path_, index, ownText_, tookTooLong_);
}

bool PictureFile::IsHeif() const
{
    return IsHeifName(path_) && !readers_.readers.isEmpty();
}

bool PictureFile::ReadByLibheif() const
{
    return IsHeif() && refusal_.isEmpty();
}

bool PictureFile::LoadHeif(MagickWand* wand, Pictures pictures, bool ping, int only)
{
    libraryText_.clear();
    ownText_.clear();
    tookTooLong_ = false;
    if (!refusal_.isEmpty())
        return false;
    return LoadHeifPictures(wand, path_,
                            pictures == Pictures::First ? HeifPictures::Primary : HeifPictures::All, ping,
                            ownText_, only);
}

bool PictureFile::PingOne(MagickWand* wand, int index)
{
    if (IsHeif())
        return index >= 0 && LoadHeif(wand, Pictures::All, true, index);
    const std::optional<QByteArray> name = SelectedPictureName(path_, index);
    return name && !readers_.emf && Load(wand, *name, true, libraryText_);
}

bool PictureFile::ReadOne(MagickWand* wand, int index)
{
    if (IsHeif())
        return index >= 0 && LoadHeif(wand, Pictures::All, false, index);
    if (ReadByLibtiff())
        return LoadByLibtiff(wand, index);
    const std::optional<QByteArray> name = SelectedPictureName(path_, index);
    return name && !readers_.emf && Load(wand, *name, false, libraryText_);
}

bool PictureFile::ReadRun(MagickWand* wand, int first, int count)
{
    if (count < 1)
        return false;
    if (IsHeif() || ReadByLibtiff()) {
        const size_t before = MagickGetNumberImages(wand);
        for (int index = first; index < first + count; ++index) {
            if (!ReadOne(wand, index)) {
                RemovePicturesFrom(wand, before);
                MagickSetLastIterator(wand);
                return false;
            }
        }
        return true;
    }
    if (held_) {
        heldRun_ = HeldRun{first, count, false};
        const auto done = qScopeGuard([this] { heldRun_.reset(); });
        return Load(wand, path_, false, libraryText_);
    }
    const std::optional<QByteArray> name = SelectedPicturesName(path_, first, count);
    return name && !readers_.emf && Load(wand, *name, false, libraryText_);
}

void PictureFile::HoldForRuns()
{
    if (held_ || !refusal_.isEmpty() || byLibtiff_ || readers_.emf
        || readers_.readers != QList<QByteArray>{"TIFF"})
        return;
    held_ = TiffRuns::Of(path_);
}

std::uint64_t PictureFile::HeldBytes() const
{
    return held_ ? held_->Bytes() : 0;
}

int PictureFile::HeldPictureCount() const
{
    return held_ ? held_->Count() : 0;
}

bool PictureFile::PingHeldRun(MagickWand* wand, int first, int count)
{
    if (!held_)
        return false;
    heldRun_ = HeldRun{first, count, true};
    const auto done = qScopeGuard([this] { heldRun_.reset(); });
    return Load(wand, path_, true, libraryText_);
}

QByteArray PictureFile::NameFor(Pictures pictures) const
{
    return pictures == Pictures::First ? FirstPictureName(path_) : path_;
}

bool PictureFile::ReadsFirstAlone() const
{
    return readers_.emf || IsHeif() || FirstPictureName(path_) != path_;
}

QString PictureFile::FailureText() const
{
    if (!refusal_.isEmpty())
        return refusal_;
    if (tookTooLong_)
        return TookTooLongText(path_);
    if (!ownText_.isEmpty())
        return ownText_;
    return ReadErrorText(libraryText_, path_, HeaderSize());
}

namespace {

// The library's JPEG reader keeps its warnings (data cut short, corrupt) with the
// picture it read, not with the wand.
bool AnyPictureWarned(MagickWand* wand, size_t from)
{
    for (size_t i = from; i < MagickGetNumberImages(wand); ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        const Image* picture = GetImageFromMagickWand(wand);
        if (!picture || picture->exception.severity != UndefinedException)
            return true;
    }
    return false;
}

} // namespace

bool PictureFile::Load(MagickWand* wand, const QByteArray& name, bool ping, QString& text)
{
    text.clear();
    damaged_ = false;
    withoutWarning_ = false;
    tookTooLong_ = false;
    if (!refusal_.isEmpty() || (readers_.emf && rendered_.isEmpty()))
        return false;
    const size_t before = MagickGetNumberImages(wand);
    const ReadDeadline deadline;
    for (qsizetype i = 0; i < readers_.readers.size(); ++i) {
        const bool loaded = LoadWith(wand, readers_.readers[i], name, ping);
        if (deadline.Passed()) {
            // What was read so far is not the picture, and another reader would take as long.
            RemovePicturesFrom(wand, before);
            MagickSetLastIterator(wand);
            MagickClearException(wand);
            tookTooLong_ = true;
            return false;
        }
        const std::optional<QString> empty = loaded ? EmptyPictureText(wand, before) : std::nullopt;
        MagickSetLastIterator(wand);
        if (loaded && !empty) {
            // A JPEG's damage is told where JPEGs are examined.
            const bool jpeg = readers_.readers[i] == "JPEG";
            damaged_ = !ping && !jpeg && MagickGetExceptionType(wand) == CorruptImageWarning;
            withoutWarning_ = !ping && MagickGetExceptionType(wand) == UndefinedException
                              && !AnyPictureWarned(wand, before);
            MagickSetLastIterator(wand);
            MagickClearException(wand);
            return true;
        }
        // The first reader is the one the name chiefly names; its words tell the user.
        if (i == 0)
            text = loaded ? *empty : ImagingErrorText(wand);
        RemovePicturesFrom(wand, before);
        MagickSetLastIterator(wand);
        MagickClearException(wand);
    }
    return false;
}

bool PictureFile::LoadWith(MagickWand* wand, const QByteArray& reader, const QByteArray& name,
                           bool ping) const
{
    const std::unique_lock turn = CoderTurnFor(reader);
    if (readers_.emf) {
        // Told the format, the library looks no further at what it is given.
        MagickSetFormat(wand, reader.constData());
        const auto forget = qScopeGuard([wand] { MagickSetFormat(wand, ""); });
        const auto size = static_cast<size_t>(rendered_.size());
        return (ping ? MagickPingImageBlob(wand, rendered_.constData(), size)
                     : MagickReadImageBlob(wand, rendered_.constData(), size))
               == MagickTrue;
    }
    if (heldRun_)
        return heldRun_->ping ? held_->Ping(wand, heldRun_->first, heldRun_->count)
                              : held_->Read(wand, heldRun_->first, heldRun_->count);
    // A name that begins with "@" is to the library a list of names to read, whatever
    // reader comes before it; "./" keeps it the file's own name.
    const QByteArray named = reader + ':' + (name.startsWith('@') ? "./" + name : name);
    return (ping ? MagickPingImage(wand, named.constData()) : MagickReadImage(wand, named.constData()))
           == MagickTrue;
}

// The picture's size from its header: the library's own ping first, and where the
// library refuses even that (a side beyond its limit), Qt's reader of the header, held
// to the format the name names.
QSize PictureFile::HeaderSize() const
{
    const WandPtr wand = NewWand();
    QString ignored;
    if (IsHeif())
        return {};
    if (PictureFile(*this).Load(wand.get(), path_, true, ignored)) {
        MagickSetFirstIterator(wand.get());
        return QSize(static_cast<int>(MagickGetImageWidth(wand.get())),
                     static_cast<int>(MagickGetImageHeight(wand.get())));
    }
    if (!refusal_.isEmpty() || readers_.emf)
        return {};
    // Opened by the path's own bytes, which a name that is not UTF-8 would lose.
    QFile file;
    if (!OpenForReading(file, path_))
        return {};
    const QByteArray format = ExtractFileExt(path_).mid(1).toLower();
    if (format == "png") {
        // Qt's PNG reader lets libpng print its own lines on standard error.
        const QByteArray head = file.read(24);
        if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
            return {};
        return QSize(qFromBigEndian<qint32>(head.constData() + 16),
                     qFromBigEndian<qint32>(head.constData() + 20));
    }
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}
