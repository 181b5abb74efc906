/*
 * Runs saves as the program does and gathers what they tell the user. SaveAsPdfReports and
 * OneWandReports let a save show its boxes inside AnswerBoxesDuring and turn the boxes seen into
 * texts with TextsOf. Save goes below the window instead: it runs SaveAsPdf on a BackgroundJob and
 * fills a Saved from the events. WriteSlotPages joins the pages of a single slot into a document.
 */
#include "ExportReports.h"

#include "BackgroundJob.h"
#include "ErrorBox.h"
#include "ExportTexts.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PdfJoin.h"
#include "SaveAsPdf.h"
#include "SaveInWindow.h"
#include "WandPages.h"

#include <future>

namespace {

// Each box's failures as its details list them, then its own text, unless that only
// counts them.
QStringList TextsOf(const QList<SeenModal>& boxes)
{
    QStringList texts;
    for (const SeenModal& box : boxes) {
        // Failures are parted by blank lines. Empty details are handled apart, because splitting
        // an empty string gives one empty text, not none.
        const QStringList listed = box.details.isEmpty() ? QStringList()
                                                         : box.details.split(QStringLiteral("\n\n"));
        texts << listed;
        // With three failures listed, a text equal to FailedInSaveText(3) is dropped. With fewer
        // than two listed, the box's own text is kept whatever it says.
        if (listed.size() < 2 || box.text != FailedInSaveText(int(listed.size())))
            texts << box.text;
    }
    return texts;
}

} // namespace

QList<PageSource> Unturned(const QList<QByteArray>& paths)
{
    QList<PageSource> pages;
    for (const QByteArray& path : paths)
        pages.append({path, 0});
    return pages;
}

void SaveAsTheWindowDoes(const QList<QByteArray>& paths, const QByteArray& target)
{
    SaveInWindow(TheMainWindow, Unturned(paths), target);
}

QStringList SaveAsPdfReports(const QList<QByteArray>& sources, const QByteArray& target)
{
    return TextsOf(AnswerBoxesDuring([&] { SaveAsTheWindowDoes(sources, target); }));
}

WandPtr ReadPages(const QList<QByteArray>& paths)
{
    WandPtr wand = NewWand();
    for (const QByteArray& path : paths) {
        bool read = false;
        // The flag `read` is not looked at: a file's reports are shown and the loop goes on to the
        // next file.
        for (const QString& report : AppendPages(wand.get(), {path, 0}, read))
            ShowError(report);
    }
    return wand;
}

QStringList OneWandReports(const QList<QByteArray>& sources, const QByteArray& target)
{
    // Reading happens inside the watched call too, so the boxes of ReadPages come before one from
    // SavePages.
    return TextsOf(AnswerBoxesDuring([&] {
        const WandPtr pages = ReadPages(sources);
        QString failure;
        if (!SavePages(pages.get(), target, failure))
            ShowError(failure);
    }));
}

bool WriteSlotPages(const SlotOutcome& outcome, const QByteArray& target)
{
    QList<PdfJoinPart> parts;
    // Pages passed through come ahead of the decoded ones, and the parts keep this order in the
    // join.
    if (outcome.passThrough)
        parts.append(*outcome.passThrough);
    for (const DecodedPicture& picture : outcome.decoded)
        parts.append(picture);
    std::FILE* out = std::fopen(target.constData(), "wb");
    if (!out)
        return false;
    QString failure;
    const bool joined = JoinPdfFiles(parts, out, failure);
    // The file is closed first, so that it is closed after a failed join too, and an error in
    // flushing the last bytes counts as a failure.
    return std::fclose(out) == 0 && joined;
}

Saved Save(const QList<QByteArray>& paths, const QByteArray& target)
{
    Saved result;
    // Declared before the job, as `result` and `pages` are, because the job's callbacks refer to
    // all three and must not outlive them.
    std::promise<void> finished;
    QList<PageSource> pages;
    for (const QByteArray& path : paths)
        pages.append({path, 0});
    {
        BackgroundJob job(
            [&](BackgroundJob& self) {
                SaveEvents events;
                events.slotDone = [&](int, bool leftOut, const QStringList& reports) {
                    // One entry for each call, in the order of the calls; the slot's number is
                    // dropped. The reports of all slots run together in one list.
                    result.leftOut << leftOut;
                    result.reports << reports;
                };
                events.slotsDone = [&] { self.GoAhead(); };
                events.failed = [&](const QString& text) { result.failed = text; };
                events.saved = [&] { result.saved = true; };
                // Agrees to whatever files it is given, without showing a box.
                events.replace = [](const QList<QByteArray>&) { return true; };
                SaveAsPdf(self, pages, target, events);
            },
            [&](std::exception_ptr) { finished.set_value(); });
        // Waits for the job's end callback, which must come exactly once: without it this never
        // returns, and a second set_value would throw.
        finished.get_future().wait();
    }
    return result;
}
