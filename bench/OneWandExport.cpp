/*
 * Appends every source to one wand, so all the decoded pictures are held together until the single
 * write at the end.
 */
#include "OneWandExport.h"

#include "MagickHandles.h"

bool OneWandExport(const QList<QByteArray>& sources, const QByteArray& target)
{
    WandPtr wand = NewWand();
    for (const QByteArray& source : sources) {
        MagickReadImage(wand.get(), source.constData());
        MagickSetLastIterator(wand.get());
    }
    return MagickWriteImages(wand.get(), target.constData(), MagickTrue) == MagickTrue;
}
