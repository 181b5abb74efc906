#pragma once

#include "CoreShare.h"
#include "InOrderWorkers.h"
#include "OpenedSources.h"
#include "PageSource.h"
#include "PaperSize.h"
#include "PassThroughPicture.h"
#include "PixelBudget.h"
#include "ProcessWideLibraryThreads.h"
#include "RecognisedText.h"
#include "ScratchFolders.h"
#include "SlotOutcome.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComposedFrames;

// The pages of a PDF save made slot by slot, on as many threads as there are cores.
// Each slot goes one of two ways: a picture that a PDF reader shows as it is (a JPEG
// photo, a PNG screenshot) becomes a page around the file's own data, read only when
// the document is written; any other file is decoded by the imaging library in a wand
// of its own and its pages compressed again without loss, held in memory, with no more
// pictures decoded at once than the pixel budget holds (the pages of a multi-page file
// side by side on the cores no slot needs). The pages are then joined, in slot order,
// into one document.
//
// Construction starts the work in the background. The caller, on its own thread, takes
// the outcome of every slot in order with WaitForSlot (reporting failures as it goes,
// while the rest goes on being encoded), then joins. The object owns its threads and
// its temporary files; destroying it early stops the work and removes them.
class PdfSlotPages {
public:
    // Decoded pages wait in memory until they are joined, as long as together they take
    // no more than `memoryForPages` bytes (by default 8 MB, or a quarter of the memory
    // the machine has available where that is less), taken from the pixel budget's
    // room (by at most a quarter of it); the rest wait in a temporary
    // folder made in `folder`. The frames of an animation split into pages are composed
    // once for all their slots, those of the slots to come kept while they take no more
    // than `framesKept` bytes of pixels (by default a quarter of the pixel budget).
    explicit PdfSlotPages(QList<PageSource> sources, const QString& folder = QDir::tempPath(),
                          std::optional<std::uint64_t> memoryForPages = std::nullopt,
                          std::optional<std::uint64_t> framesKept = std::nullopt);
    ~PdfSlotPages();
    PdfSlotPages(const PdfSlotPages&) = delete;
    PdfSlotPages& operator=(const PdfSlotPages&) = delete;
    // How often the animation at `path` was composed for its slots so far.
    int FramePasses(const QByteArray& path);

    int SlotCount() const { return static_cast<int>(sources_.size()); }
    // The pixels decoded at once, and the decoded pages held in memory, at most.
    std::uint64_t PixelCapacity() const { return budget_.Capacity(); }
    std::uint64_t MemoryForPages() const { return memoryForPages_; }
    // Blocks until the picture in `slot` is done, then tells what became of it.
    const SlotOutcome& WaitForSlot(int slot) { return workers_.Wait(slot); }
    // Starts no more slots, and those being read or written by the imaging library give
    // up at its next report of progress; no one waits for them. Safe from any thread.
    void Cancel()
    {
        cancelled_ = true;
        workers_.Stop();
    }
    bool Cancelled() const { return cancelled_; }
    // WaitForSlot, giving nothing once cancelled for a slot that is not done by then.
    const SlotOutcome* WaitForSlotUnlessCancelled(int slot) { return workers_.WaitUnlessStopped(slot); }
    // The number of slots whose pages were written; waits for every slot.
    int WrittenCount();
    // Writes the pages of every written slot, in slot order, as one document into
    // `out`, titled `title`, its pages laid out by `layout`; waits for any slot not yet done. Fails,
    // with the reason in `failure`, when a slot's pages could not be written or the
    // document could not be joined, or as soon as `stopped` says so while it is written.
    // The text of the slot's pictures, one for each in order, laid on their pages when
    // joined; a slot whose pictures are not as many gets none. Call once the slot is done.
    void SetTexts(int slot, QList<RecognisedText> texts) { texts_[slot] = std::move(texts); }
    bool JoinInto(std::FILE* out, QString& failure, const QString& title = {}, const PageLayout& layout = {},
                  const std::function<bool()>& stopped = {});
    // The written slots whose picture, to go in as it is, or whose PDF document is no
    // longer what it was when it was read (written again, replaced or removed since),
    // in slot order: from now on JoinInto leaves them out. Each slot is given once.
    // Call where JoinInto is called, once every slot is done.
    QList<int> LeaveOutChanged();
    // The path of a PDF document that goes in and changed since it was opened. A
    // picture's data is checked as it is copied (JoinInto fails then), a document's pages
    // are read by the library as it pleases: once joined, the document must still be as
    // it was.
    std::optional<QByteArray> ChangedDocument();
    // How many pages the written slots give that JoinInto still takes.
    int PagesLeftIn();

private:
    SlotOutcome MakeSlot(int slot);
    // Whether the slot is written and still taken, and its file changed since it was read.
    bool Changed(int slot);
    // The pages of a PDF document that go in: all, or the one the slot names; `stamp`
    // the document's file as it was when opened.
    SlotOutcome PdfSlot(const PageSource& page, std::optional<PassThroughPicture::Stamp>& stamp);
    // Keeps the slot's decoded pages in memory while there is room, else writes them
    // into the page folder; where that fails, the outcome says so.
    void HoldOrSpill(int slot, SlotOutcome& outcome);

    const QList<PageSource> sources_;
    QList<QList<RecognisedText>> texts_;
    QList<bool> changed_; // left out of the document since they were read
    // Each PDF document's file as it was opened, by slot, each set by its slot's worker.
    std::vector<std::optional<PassThroughPicture::Stamp>> documentStamps_;
    const QString folder_;
    ScratchFolder parts_;
    const std::uint64_t memoryForPages_; // before the budget, which gives it its room
    PixelBudget budget_;
    OpenedSources opened_;
    std::unique_ptr<ComposedFrames> frames_;
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> heldBytes_{0};
    CoreShare cores_;
    ProcessWideLibraryThreads libraryThreads_;
    InOrderWorkers<SlotOutcome> workers_; // last: stopped before the files and budget go
};
