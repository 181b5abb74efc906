#include "PdfPagePart.h"

#include "ErrorBox.h"
#include "MagickHandles.h"
#include "PixelBudget.h"
#include "ReadErrorText.h"

#include <cstdint>

namespace {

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

// The thumbnails show the pictures upright, so must the pages.
void TurnUpright(MagickWand* wand, QStringList& reports)
{
    const size_t count = MagickGetNumberImages(wand);
    for (size_t i = 0; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (MagickAutoOrientImage(wand) == MagickFalse) {
            reports.append(ImagingErrorText(wand));
            MagickClearException(wand);
        }
    }
}

} // namespace

PdfPagePart WritePdfPagePart(const QByteArray& source, const QByteArray& part, PixelBudget& budget)
{
    const PixelReservation reservation(budget, PixelBytesOf(source));
    WandPtr wand = NewWand();
    if (MagickReadImage(wand.get(), source.constData()) != MagickTrue)
        return {PdfPagePart::Outcome::Unreadable, {ReadErrorText(wand.get(), source)}};
    PdfPagePart written{PdfPagePart::Outcome::Written, {}};
    TurnUpright(wand.get(), written.reports);
    if (MagickWriteImages(wand.get(), part.constData(), MagickTrue) != MagickTrue) {
        written.outcome = PdfPagePart::Outcome::NotWritten;
        written.reports.append(ImagingErrorText(wand.get()));
    }
    return written;
}
