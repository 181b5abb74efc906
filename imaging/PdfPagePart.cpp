#include "PdfPagePart.h"

#include "MagickHandles.h"
#include "PixelBudget.h"

#include <cstdint>

namespace {

QString LastFailure(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

// The pixel bytes of every picture in the file, learnt from its header alone. A file
// that cannot even be pinged costs nothing here: its read fails and says why.
std::uint64_t PixelBytesOf(const QByteArray& source)
{
    WandPtr wand = NewWand();
    if (MagickPingImage(wand.get(), source.constData()) != MagickTrue)
        return 0;
    std::uint64_t bytes = 0;
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue)
        bytes += PixelBudget::PixelBytes(MagickGetImageWidth(wand.get()),
                                         MagickGetImageHeight(wand.get()));
    return bytes;
}

} // namespace

PdfPagePart WritePdfPagePart(const QByteArray& source, const QByteArray& part, PixelBudget& budget)
{
    const PixelReservation reservation(budget, PixelBytesOf(source));
    WandPtr wand = NewWand();
    if (MagickReadImage(wand.get(), source.constData()) != MagickTrue)
        return {PdfPagePart::Outcome::Unreadable, LastFailure(wand.get())};
    if (MagickWriteImages(wand.get(), part.constData(), MagickTrue) != MagickTrue)
        return {PdfPagePart::Outcome::NotWritten, LastFailure(wand.get())};
    return {PdfPagePart::Outcome::Written, {}};
}
