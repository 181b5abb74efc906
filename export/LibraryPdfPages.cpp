#include "LibraryPdfPages.h"

#include "ExportTexts.h"
#include "LibraryPage.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "ReadErrorText.h"
#include "TurnUpright.h"
#include "WandPages.h"

#include <cstdint>

namespace {

// The pixel bytes of every picture in the file, learnt from its header alone. A file
// that cannot even be pinged costs nothing here: its read fails and says why.
std::uint64_t PixelBytesOf(PictureFile& picture)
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

// A page larger than PDF readers accept is made smaller by a higher resolution, the
// picture keeping its pixels and its shape.
void FitLargestPages(MagickWand* wand)
{
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = 0; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        const LibraryPage page = LibraryPageOf(wand);
        const QSizeF fitted = WithinLargestPage(page.Points());
        if (fitted == page.Points())
            continue;
        // The writer's page side is 72 points per inch of pixels at the resolution.
        MagickSetImageUnits(wand, PixelsPerInchResolution);
        MagickSetImageResolution(wand, 72.0 * page.columns / fitted.width(), 72.0 * page.rows / fitted.height());
    }
}

} // namespace

SlotOutcome WriteLibraryPdfPages(const QByteArray& source, const QByteArray& part, PixelBudget& budget,
                                 int quarterTurns)
{
    PictureFile picture(source);
    const PixelReservation reservation(budget, PixelBytesOf(picture));
    WandPtr wand = NewWand();
    if (!picture.Read(wand.get()))
        return {SlotOutcome::Outcome::Unreadable, {picture.FailureText()}, std::nullopt};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt};
    written.reports = TurnUpright(wand.get(), 0, quarterTurns);
    FitLargestPages(wand.get());
    QString failure;
    switch (WriteScratchPdf(wand.get(), part, failure)) {
    case ScratchWrite::Written:
        break;
    case ScratchWrite::PicturesRefused:
        // As a picture that cannot be read: it costs its own pages, not the document.
        written.outcome = SlotOutcome::Outcome::Unreadable;
        written.reports.append(ReadErrorText(failure, source, {}));
        break;
    case ScratchWrite::FileFailed:
        written.outcome = SlotOutcome::Outcome::NotWritten;
        written.reports.append(PageWriteFailureText(source, part, failure));
        break;
    }
    return written;
}
