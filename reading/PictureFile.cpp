#include "PictureFile.h"

#include "EmfRendering.h"
#include "FirstPictureName.h"
#include "RegularFile.h"

PictureFile::PictureFile(QByteArray path)
    : path(std::move(path)),
      regular(!IsNoRegularFile(this->path)),
      emf(regular && IsEmf(this->path)),
      rendered(emf ? RenderEmf(this->path).value_or(QByteArray()) : QByteArray())
{
}

bool PictureFile::Ping(MagickWand* wand, Pictures pictures) const
{
    if (!regular)
        return false;
    if (emf)
        return !rendered.isEmpty()
            && MagickPingImageBlob(wand, rendered.constData(), static_cast<size_t>(rendered.size())) == MagickTrue;
    return MagickPingImage(wand, LibraryPath(pictures).constData()) == MagickTrue;
}

bool PictureFile::Read(MagickWand* wand, Pictures pictures) const
{
    if (!regular)
        return false;
    if (emf)
        return !rendered.isEmpty()
            && MagickReadImageBlob(wand, rendered.constData(), static_cast<size_t>(rendered.size())) == MagickTrue;
    return MagickReadImage(wand, LibraryPath(pictures).constData()) == MagickTrue;
}

bool PictureFile::PingOne(MagickWand* wand, int index) const
{
    const std::optional<QByteArray> name = SelectedPictureName(path, index);
    return regular && !emf && name && MagickPingImage(wand, name->constData()) == MagickTrue;
}

bool PictureFile::ReadOne(MagickWand* wand, int index) const
{
    const std::optional<QByteArray> name = SelectedPictureName(path, index);
    return regular && !emf && name && MagickReadImage(wand, name->constData()) == MagickTrue;
}

bool PictureFile::ReadsFirstAlone() const
{
    return emf || LibraryPath(Pictures::First) != path;
}

QByteArray PictureFile::LibraryPath(Pictures pictures) const
{
    return pictures == Pictures::First ? FirstPictureName(path) : path;
}
