#include "LibraryPdfPages.h"

#include "CalibratedToSrgb.h"
#include "ExportTexts.h"
#include "LibraryPage.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "PrivateCanvas.h"
#include "ReadErrorText.h"
#include "StopWhenCancelled.h"
#include "TurnUpright.h"
#include "WandPages.h"

#include <cstdint>

namespace {

// A page of another size than the writer would make from the picture's resolution (one
// beyond the sizes PDF readers accept, or one whose resolution has no unit) gets its
// size by a resolution of its own, the picture keeping its pixels.
void FitPages(MagickWand* wand)
{
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = 0; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        const LibraryPage page = LibraryPageOf(wand);
        const QSizeF fitted = WithinPageLimits(page.Points());
        PictureResolution asWritten = page.resolution;
        asWritten.unitless = false;
        if (fitted == LibraryPageSize(page.columns, page.rows, asWritten))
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
    PictureFile picture(source);
    const PixelReservation reservation(budget, PixelBytesOf(picture));
    WandPtr wand = NewWand();
    if (cancelled)
        StopWhenCancelled(wand.get(), *cancelled);
    if (!picture.Read(wand.get()))
        return {SlotOutcome::Outcome::Unreadable, {picture.FailureText()}, std::nullopt};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt};
    DropPrivateCanvases(wand.get());
    CalibratedPngsToSrgb(wand.get(), source);
    written.reports = TurnUpright(wand.get(), 0, quarterTurns);
    FitPages(wand.get());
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
