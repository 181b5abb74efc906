#include "LibraryPdfPages.h"

#include "ExportTexts.h"
#include "LibraryPage.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "ReadErrorText.h"
#include "StopWhenCancelled.h"
#include "TurnUpright.h"
#include "WandPages.h"

#include <cstdint>

namespace {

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
                                 int quarterTurns, const std::atomic<bool>* cancelled)
{
    const PictureFile picture(source);
    const PixelReservation reservation(budget, PixelBytesOf(picture));
    WandPtr wand = NewWand();
    if (cancelled)
        StopWhenCancelled(wand.get(), *cancelled);
    if (!picture.Read(wand.get()))
        return {SlotOutcome::Outcome::Unreadable, {ReadErrorText(wand.get(), source)}, std::nullopt};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt};
    written.reports = TurnUpright(wand.get(), 0, quarterTurns);
    FitLargestPages(wand.get());
    QString failure;
    if (!WriteScratchPdf(wand.get(), part, failure)) {
        written.outcome = SlotOutcome::Outcome::NotWritten;
        written.reports.append(PageWriteFailureText(source, part, failure));
    }
    return written;
}
