#include "PdfSlotPages.h"

#include "ComposedFrames.h"
#include "ExportTexts.h"
#include "FileNames.h"
#include "LibraryPdfPages.h"
#include "PageFolders.h"
#include "PageGeometry.h"
#include "PassThroughPicture.h"
#include "PdfJoin.h"
#include "PictureFileData.h"
#include "ReadErrorText.h"
#include "ReadingTexts.h"
#include "SafeFileWrite.h"

#include <QFile>

#include <QThread>

#include <algorithm>

namespace {

// Decoded pages held in memory until the join, at most; those beyond wait on the disk.
// Not more, whatever the machine has: they wait beside the pictures being decoded, and
// take their room from the pixel budget: 8 MB of it still leave four photos of 12 MP
// decoded at once; the disk's cache takes the others as fast.
constexpr std::uint64_t kHeldPageBytes = std::uint64_t(8) << 20;

std::uint64_t HeldPagesBound(std::optional<std::uint64_t> memory)
{
    return memory.value_or(std::min(kHeldPageBytes, PixelBudget::AvailableMemory() / 4));
}

// The pictures being decoded and the pages held for the join share one bound, so that
// a save's memory does not grow past it by the pages (40 HEIC photos of 12 MP on 15
// cores peaked at 638 MB, the budget full while 48 MB of pages waited beside it).
std::uint64_t PixelsBesidePages(std::uint64_t heldPages)
{
    const std::uint64_t all = PixelBudget::DefaultCapacity();
    return all - std::min(heldPages, all / 4);
}

// The page's own turns on a picture drawn as it is: they add to its orientation, and a
// quarter turn gives its page the other shape.
void TurnPassThrough(PassThroughPicture& picture, int quarterTurns)
{
    picture.orientation = TurnedOrientation(picture.orientation, quarterTurns);
    if (quarterTurns % 2 != 0)
        picture.page.transpose();
}

} // namespace

PdfSlotPages::PdfSlotPages(QList<PageSource> sourceList, const QString& folder,
                           std::optional<std::uint64_t> memory, std::optional<std::uint64_t> framesKept)
    : sources_(std::move(sourceList)), texts_(sources_.size()), changed_(sources_.size(), false),
      documentStamps_(std::size_t(sources_.size())), folder_(folder), parts_(folder, PageFolderPrefix()),
      memoryForPages_(HeldPagesBound(memory)), budget_(PixelsBesidePages(memoryForPages_)),
      frames_(std::make_unique<ComposedFrames>(sources_,
                                               framesKept.value_or(PixelBudget::DefaultCapacity() / 4))),
      cores_(QThread::idealThreadCount()),
      libraryThreads_(std::min(QThread::idealThreadCount(), SlotCount())),
      workers_(
          SlotCount(), QThread::idealThreadCount(), [this](int slot) { return MakeSlot(slot); },
          [this](int slot, const std::string& what) {
              // Whatever it was (no memory for this picture, most likely), this
              // slot's pages are not known to be whole: they are left out, and
              // only they.
              return SlotOutcome{SlotOutcome::Outcome::Unreadable,
                                 {UnexpectedFailureText(sources_[slot].path, what)},
                                 std::nullopt,
                                 {},
                                 {}};
          })
{}

PdfSlotPages::~PdfSlotPages() = default;

int PdfSlotPages::FramePasses(const QByteArray& path)
{
    return frames_->Passes(path);
}

SlotOutcome PdfSlotPages::MakeSlot(int slot)
{
    // Without its own folder no page is written: a name of its own making in the shared
    // temporary folder could be anyone's.
    if (!parts_.IsValid())
        return {SlotOutcome::Outcome::NotWritten,
                {PageFolderFailureText(folder_, parts_.ErrorString())},
                std::nullopt,
                {},
                {}};
    const CoreShare::Slot held(cores_);
    const PageSource& page = sources_[slot];
    if (IsPdfName(page.path))
        return PdfSlot(page, documentStamps_[std::size_t(slot)]);
    if (page.page >= 0) {
        SlotOutcome one = WriteLibraryPdfPages(page.path, budget_, page.quarterTurns, nullptr, &cancelled_,
                                               page.page, frames_.get());
        HoldOrSpill(slot, one);
        return one;
    }
    bool damaged = false;
    bool tookTooLong = false;
    if (std::optional<PassThroughPicture> picture = PassThroughOf(page.path, &damaged, &tookTooLong)) {
        TurnPassThrough(*picture, page.quarterTurns);
        return {SlotOutcome::Outcome::Written, {}, std::move(picture), {}, {}};
    }
    // The library's read of the same coded data would take as long again.
    if (tookTooLong)
        return {SlotOutcome::Outcome::Unreadable, {TookTooLongText(page.path)}, std::nullopt, {}, {}};
    SlotOutcome decoded = WriteLibraryPdfPages(page.path, budget_, page.quarterTurns, &cores_, &cancelled_);
    // What the library could read of a damaged file is a page, but not the picture.
    if (damaged && decoded.outcome == SlotOutcome::Outcome::Written)
        decoded.reports.prepend(DamagedPictureText(page.path));
    HoldOrSpill(slot, decoded);
    return decoded;
}

SlotOutcome PdfSlotPages::PdfSlot(const PageSource& page, std::optional<PassThroughPicture::Stamp>& stamp)
{
    const OpenedSourcePdf opened = opened_.Open(page.path, page.password, &stamp);
    SlotOutcome outcome;
    outcome.outcome = SlotOutcome::Outcome::Unreadable;
    if (opened.outcome != OpenedSourcePdf::Outcome::Opened) {
        outcome.reports.append(SourcePdfFailureText(opened.outcome, page.path));
        return outcome;
    }
    if (page.page >= opened.pageCount) {
        outcome.reports.append(SourcePdfPageMissingText(page.path, page.page));
        return outcome;
    }
    outcome.outcome = SlotOutcome::Outcome::Written;
    if (opened.repaired)
        outcome.reports.append(SourcePdfRepairedText(page.path));
    const int first = page.page < 0 ? 0 : page.page;
    const int end = page.page < 0 ? opened.pageCount : page.page + 1;
    for (int i = first; i < end; ++i)
        outcome.pdfPages.append({opened.document, i, page.quarterTurns});
    return outcome;
}

void PdfSlotPages::HoldOrSpill(int slot, SlotOutcome& outcome)
{
    for (qsizetype i = 0; i < outcome.decoded.size(); ++i) {
        DecodedPicture& picture = outcome.decoded[i];
        const std::uint64_t bytes = static_cast<std::uint64_t>(picture.HeldBytes());
        if (heldBytes_.fetch_add(bytes) + bytes <= memoryForPages_)
            continue;
        heldBytes_ -= bytes;
        const QByteArray path = QFile::encodeName(
            parts_.FilePath(QStringLiteral("page-%1-%2.rows").arg(slot).arg(i)));
        QString failure;
        const bool written = WriteScratchFile(
            path,
            [&picture](std::FILE* out, QString&) {
                return std::fwrite(picture.pixels.constData(), 1, size_t(picture.pixels.size()), out)
                           == size_t(picture.pixels.size())
                       && std::fwrite(picture.alpha.constData(), 1, size_t(picture.alpha.size()), out)
                              == size_t(picture.alpha.size());
            },
            failure);
        if (!written) {
            outcome.outcome = SlotOutcome::Outcome::NotWritten;
            outcome.reports.append(PageWriteFailureText(sources_[slot].path, path, failure));
            return;
        }
        picture.spilledTo = path;
        picture.spilledPixels = picture.pixels.size();
        picture.spilledAlpha = picture.alpha.size();
        picture.pixels.clear();
        picture.alpha.clear();
    }
}

int PdfSlotPages::WrittenCount()
{
    int written = 0;
    for (int slot = 0; slot < SlotCount(); ++slot)
        written += WaitForSlot(slot).outcome == SlotOutcome::Outcome::Written ? 1 : 0;
    return written;
}

bool PdfSlotPages::JoinInto(std::FILE* out, QString& failure, const QString& title, const PageLayout& layout,
                            const std::function<bool()>& stopped)
{
    QList<PdfJoinPart> written;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const SlotOutcome& part = WaitForSlot(slot);
        if (part.outcome == SlotOutcome::Outcome::NotWritten) {
            failure = part.reports.value(part.reports.size() - 1);
            return false;
        }
        if (part.outcome != SlotOutcome::Outcome::Written || changed_[slot])
            continue;
        const QList<RecognisedText>& texts = texts_[slot];
        const qsizetype pictures = (part.passThrough ? 1 : 0) + part.decoded.size();
        const bool withText = texts.size() == pictures;
        if (part.passThrough) {
            PassThroughPicture picture = *part.passThrough;
            if (withText)
                picture.text = texts.front();
            written.append(std::move(picture));
        }
        for (qsizetype i = 0; i < part.decoded.size(); ++i) {
            DecodedPicture picture = part.decoded[i];
            if (withText)
                picture.text = texts[i];
            written.append(std::move(picture));
        }
        for (const SourcePdfPage& page : part.pdfPages)
            written.append(page);
    }
    return JoinPdfFiles(written, out, failure, title, layout, stopped);
}

bool PdfSlotPages::Changed(int slot)
{
    const SlotOutcome& part = WaitForSlot(slot);
    if (part.outcome != SlotOutcome::Outcome::Written || changed_[slot])
        return false;
    if (part.passThrough)
        return !PictureUnchanged(*part.passThrough);
    return !part.pdfPages.isEmpty()
           && OpenedSources::StampAt(sources_[slot].path) != documentStamps_[std::size_t(slot)];
}

QList<int> PdfSlotPages::LeaveOutChanged()
{
    QList<int> changed;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (Changed(slot)) {
            changed_[slot] = true;
            changed.append(slot);
        }
    }
    return changed;
}

std::optional<QByteArray> PdfSlotPages::ChangedDocument()
{
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (!WaitForSlot(slot).pdfPages.isEmpty() && Changed(slot))
            return sources_[slot].path;
    }
    return std::nullopt;
}

int PdfSlotPages::PagesLeftIn()
{
    int pages = 0;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const SlotOutcome& part = WaitForSlot(slot);
        if (part.outcome == SlotOutcome::Outcome::Written && !changed_[slot])
            pages += PagesOf(part);
    }
    return pages;
}
