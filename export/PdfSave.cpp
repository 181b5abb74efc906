#include "PdfSave.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "LingeringWork.h"
#include "PdfSlotPages.h"
#include "SafeFileWrite.h"
#include "SaveAsPdf.h"
#include "TextRecognition.h"
#include "TextTexts.h"
#include "UnlessCancelled.h"

#include <QFile>

#include <chrono>
#include <memory>
#include <utility>

namespace {

// The document is titled as its file is named, without the extension.
QString TitleOf(const QByteArray& target)
{
    const QByteArray name = FileNameOf(target);
    return QFile::decodeName(name.chopped(ExtractFileExt(name).size()));
}

// Tells every slot in order; false when the save ends there (cancelled, or a page
// that could not be written).
bool TellEverySlot(BackgroundJob& job, PdfSlotPages& slotPages, const SaveEvents& events)
{
    const BackgroundJob::Stopper stopper = job.WhileRunning([&slotPages] { slotPages.Cancel(); });
    for (int slot = 0; slot < slotPages.SlotCount(); ++slot) {
        const SlotOutcome* outcome = slotPages.WaitForSlotUnlessCancelled(slot);
        if (!outcome || job.Cancelled())
            return false;
        if (events.slotPages) {
            const bool written = outcome->outcome == SlotOutcome::Outcome::Written;
            events.slotPages(slot, written ? PagesOf(*outcome) : 0);
        }
        events.slotDone(slot, outcome->outcome != SlotOutcome::Outcome::Written, outcome->reports);
        if (outcome->outcome == SlotOutcome::Outcome::NotWritten)
            return false;
    }
    return true;
}

// The text of every page written, waited for where it is not read yet; false when
// cancelled meanwhile. Pages whose text could not be read are told once, and saved
// without it.
bool AddTexts(BackgroundJob& job, PdfSlotPages& slotPages, const QList<PageSource>& pages,
              TextRecognition& texts, const SaveEvents& events)
{
    QList<QByteArray> timedOut;
    QList<QByteArray> failed;
    const std::function<bool()> stopped = [&job] { return job.Cancelled(); };
    for (int slot = 0; slot < slotPages.SlotCount(); ++slot) {
        if (slotPages.WaitForSlot(slot).outcome != SlotOutcome::Outcome::Written)
            continue;
        const PageSource& page = pages[slot];
        const TextPage key{page.path, page.quarterTurns, page.page};
        if (!texts.Has(key) && events.readingText)
            events.readingText(slot + 1, slotPages.SlotCount());
        const std::optional<PageTexts> read = texts.Wait(key, stopped);
        if (!read || job.Cancelled())
            return false;
        if (read->result == PageTexts::Result::TimedOut)
            timedOut.append(page.path);
        else if (read->result == PageTexts::Result::Failed)
            failed.append(page.path);
        else
            slotPages.SetTexts(slot, read->pictures);
    }
    if ((!timedOut.isEmpty() || !failed.isEmpty()) && events.textNotRead)
        events.textNotRead(TextNotReadText(
            timedOut, int(std::chrono::duration_cast<std::chrono::seconds>(texts.Limit()).count()), failed));
    return true;
}

struct Written {
    bool written = false;
    QString failure; // why not
    QList<int> changed; // the slots left out since their pictures changed
};

// The document written through a temporary file that takes the target's place only
// when whole. A Cancel stops the writing where it stands (one made once it is joined
// in full still wins), and the target stays as it was. A picture whose file changed
// before its data went in costs only its page: the document is written again without
// it (rather than read again, as the file may be half written by then).
Written WriteDocument(const std::shared_ptr<PdfSlotPages>& slotPages, const QByteArray& target,
                      const PageLayout& layout)
{
    const std::function<bool()> stopped = [&slotPages] { return slotPages->Cancelled(); };
    Written result;
    for (;;) {
        result.written = WriteFileSafely(
            target,
            [&, title = TitleOf(target)](std::FILE* out, QString& own) {
                if (!slotPages->JoinInto(out, own, title, layout, stopped) || stopped())
                    return false;
                // Its pages may have been copied from what it became meanwhile.
                if (const std::optional<QByteArray> changed = slotPages->ChangedDocument()) {
                    own = ChangedWhileSavingText(*changed);
                    return false;
                }
                return true;
            },
            result.failure);
        if (result.written || stopped())
            return result;
        // Each round leaves out one picture at least, so it ends.
        const QList<int> changed = slotPages->LeaveOutChanged();
        if (changed.isEmpty())
            return result;
        result.changed += changed;
        if (slotPages->PagesLeftIn() == 0) {
            result.failure = NoPicturesToSaveText();
            return result;
        }
    }
}

void SaveSlotPages(BackgroundJob& job, const std::shared_ptr<PdfSlotPages>& slotPages,
                   const QList<PageSource>& pages, const QByteArray& target, const PageLayout& layout,
                   const SaveEvents& events, TextRecognition* texts)
{
    if (!TellEverySlot(job, *slotPages, events))
        return;
    if (texts && !AddTexts(job, *slotPages, pages, *texts, events))
        return;
    events.slotsDone();
    if (!job.WaitForGoAhead())
        return;
    if (slotPages->WrittenCount() == 0) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    // On a thread of its own, so that a Cancel need not wait for a picture's file that
    // does not open yet.
    const std::optional<Written> written = UnlessCancelled<Written>(
        job, [slotPages, target, layout] { return WriteDocument(slotPages, target, layout); },
        [slotPages] { slotPages->Cancel(); });
    if (!written || (!written->written && job.Cancelled()))
        return;
    for (int slot : written->changed) {
        if (events.leftOutWhileWriting)
            events.leftOutWhileWriting(slot, PagesOf(slotPages->WaitForSlot(slot)),
                                       ChangedWhileSavingText(pages[slot].path));
    }
    if (written->written)
        events.saved();
    else
        events.failed(written->failure);
}

} // namespace

void SavePdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
             const SaveEvents& events, const PageLayout& layout, TextRecognition* texts)
{
    if (texts) {
        for (const PageSource& page : pages)
            texts->Want({page.path, page.quarterTurns, page.page});
    }
    auto slotPages = std::make_shared<PdfSlotPages>(pages);
    SaveSlotPages(job, slotPages, pages, target, layout, events, texts);
    // After a Cancel, slots still being read are not waited for (a file that does not
    // open yet could hold the save for ever): they end, and their files go, on their own.
    if (job.Cancelled())
        LeaveToEnd([owned = std::move(slotPages)]() mutable { owned.reset(); });
}
