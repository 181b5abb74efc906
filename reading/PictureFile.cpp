#include "PictureFile.h"

#include "EmfRenderCache.h"
#include "EmfRendering.h"
#include "FirstPictureName.h"
#include "HeifColourProfile.h"
#include "RegularFile.h"

PictureFile::PictureFile(QByteArray path)
    : path(std::move(path)),
      regular(!IsNoRegularFile(this->path)),
      emf(regular && IsEmf(this->path)),
      rendered(emf ? RenderedEmf(this->path).value_or(QByteArray()) : QByteArray())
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
    const QByteArray libraryPath = LibraryPath(pictures);
    if (MagickReadImage(wand, libraryPath.constData()) != MagickTrue)
        return false;
    if (IsHeifName(path))
        KeepHeifColourProfile(wand, libraryPath, path);
    return true;
}

bool PictureFile::ReadsFirstAlone() const
{
    return emf || LibraryPath(Pictures::First) != path;
}

QByteArray PictureFile::LibraryPath(Pictures pictures) const
{
    return pictures == Pictures::First ? FirstPictureName(path) : path;
}
