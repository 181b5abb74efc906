/*
 * Pings or reads a picture through the library: by its path, or, for an EMF, from an image
 * rendered once in the constructor and kept in memory for both calls.
 */
#include "PictureFile.h"

#include "EmfRendering.h"

// `path` must be declared before `emf` and `rendered`, whose initialisers read it.
PictureFile::PictureFile(QByteArray path)
    : path(std::move(path)),
      emf(IsEmf(this->path)),
      rendered(emf ? RenderEmf(this->path).value_or(QByteArray()) : QByteArray())
{
}

bool PictureFile::Ping(MagickWand* wand, Pictures pictures) const
{
    // An EMF that could not be rendered fails here without the library being called.
    if (emf)
        return !rendered.isEmpty()
            && MagickPingImageBlob(wand, rendered.constData(), static_cast<size_t>(rendered.size())) == MagickTrue;
    return MagickPingImage(wand, LibraryPath(pictures).constData()) == MagickTrue;
}

bool PictureFile::Read(MagickWand* wand, Pictures pictures) const
{
    if (emf)
        return !rendered.isEmpty()
            && MagickReadImageBlob(wand, rendered.constData(), static_cast<size_t>(rendered.size())) == MagickTrue;
    return MagickReadImage(wand, LibraryPath(pictures).constData()) == MagickTrue;
}

// The library reads a scene range given after the name.
QByteArray PictureFile::LibraryPath(Pictures pictures) const
{
    return pictures == Pictures::First ? path + "[0]" : path;
}
