#include "PdfPagePart.h"

#include "ErrorBox.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "ReadErrorText.h"
#include "TurnUpright.h"

#include <cstdint>

namespace {

// The pixel bytes of every picture in the file, learnt from its header alone. A file
// that cannot even be pinged costs nothing here: its read fails and says why.
std::uint64_t PixelBytesOf(const PictureFile& picture)
{
    WandPtr wand = NewWand();
    if (!picture.Ping(wand.get()))
        return 0;
    std::uint64_t bytes = 0;
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue)
        bytes += PixelBudget::PixelBytes(MagickGetImageWidth(wand.get()),
                                         MagickGetImageHeight(wand.get()));
    return bytes;
}

} // namespace

PdfPagePart WritePdfPagePart(const QByteArray& source, const QByteArray& part, PixelBudget& budget,
                             int quarterTurns)
{
    const PictureFile picture(source);
    const PixelReservation reservation(budget, PixelBytesOf(picture));
    WandPtr wand = NewWand();
    if (!picture.Read(wand.get()))
        return {PdfPagePart::Outcome::Unreadable, {ReadErrorText(wand.get(), source)}};
    PdfPagePart written{PdfPagePart::Outcome::Written, {}};
    written.reports = TurnUpright(wand.get(), 0, quarterTurns);
    if (MagickWriteImages(wand.get(), part.constData(), MagickTrue) != MagickTrue) {
        written.outcome = PdfPagePart::Outcome::NotWritten;
        written.reports.append(ImagingErrorText(wand.get()));
    }
    return written;
}
