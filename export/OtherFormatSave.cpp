/*
 * Saves a list of pages to one name in a format other than PDF, choosing among three ways by the
 * target's extension. TIFF goes page by page into a single file, a format that cannot hold several
 * pictures goes to numbered files by way of a scratch folder, and anything else is gathered in one
 * wand. All three draw their pages in order from the same read ahead, report each slot, then
 * announce that the slots are done and wait for the go-ahead before finishing the target. A page
 * that cannot be read is reported and left out, and the rest still go in.
 */
#include "OtherFormatSave.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "LingeringWork.h"
#include "PageFolders.h"
#include "PagesReadAhead.h"
#include "SafeFileWrite.h"
#include "SaveAsPdf.h"
#include "ScratchFolders.h"
#include "TiffPages.h"
#include "WandPages.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <memory>

namespace {

// What a save does with the pictures of each page read, in page order; false, with
// why in `failure`, when they could not be taken in.
using TakePictures = std::function<bool(int slot, MagickWand* pictures, QString& failure)>;

// Takes every page from the read ahead in order, telling each, and hands the pictures
// of each page read to `take`. Returns false when cancelled or when `take` failed.
bool TakeEveryPage(BackgroundJob& job, PagesReadAhead& pages, const SaveEvents& events,
                   const TakePictures& take, QString& failure)
{
    for (int slot = 0; slot < pages.Count(); ++slot) {
        ReadPictures* pictures = pages.Take(slot);
        if (!pictures || job.Cancelled())
            return false;
        // Released whichever way this page ends, an exception of the writer's too.
        const auto released = qScopeGuard([pictures] { pictures->Release(); });
        // An unread page counts 0 pictures. This callback may be unset, while `slotDone` is called
        // without a test and so must be set.
        if (events.slotPages)
            events.slotPages(slot, pictures->read ? int(MagickGetNumberImages(pictures->wand.get())) : 0);
        events.slotDone(slot, !pictures->read, pictures->reports);
        // An unread page counts as taken, so `take` is not called for it and the loop goes on to
        // the next slot.
        const bool taken = !pictures->read || take(slot, pictures->wand.get(), failure);
        if (!taken)
            return false;
    }
    return true;
}

// Each page is appended as it comes, so the pictures need not all be held at once. `added` counts
// pages, not pictures, and stays 0 when none could be read.
void SaveAsTiff(BackgroundJob& job, PagesReadAhead& pages, const QByteArray& target, const SaveEvents& events)
{
    const std::function<bool()> stopped = [&job] { return job.Cancelled(); };
    int added = 0;
    bool allTaken = false;
    QString failure;
    const bool written = WriteFileSafely(
        target,
        [&](std::FILE* out, QString& own) {
            TiffPages tiff(out);
            allTaken = TakeEveryPage(
                job, pages, events,
                [&](int, MagickWand* pictures, QString& why) {
                    ++added;
                    return tiff.Append(pictures, why, stopped);
                },
                own);
            if (!allTaken)
                return false;
            events.slotsDone();
            // The order matters: `Finish` runs only after the go-ahead and with at least one page
            // appended. Cancelled is asked again last, so that a Cancel arriving during `Finish`
            // still makes the write fail.
            return job.WaitForGoAhead() && added > 0 && tiff.Finish(own) && !job.Cancelled();
        },
        failure);
    // A Cancel is tested before the failures, so it ends without a message. Having taken all pages
    // with none added leaves `failure` without a reason, hence the text of its own.
    if (written)
        events.saved();
    else if (job.Cancelled())
        return;
    else if (allTaken && added == 0)
        events.failed(NoPicturesToSaveText());
    else
        events.failed(failure);
}

// When `stopped` ends the copy, `failure` is left as it was; the caller tells a Cancel from an
// error by asking the job.
bool CopyInto(const QString& path, std::FILE* out, QString& failure, const std::function<bool()>& stopped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = file.errorString();
        return false;
    }
    while (!file.atEnd()) {
        if (stopped())
            return false;
        // At most 1 MiB (1 << 20 bytes) a turn, so a file of 2.5 MiB takes three turns, with a
        // Cancel noticed between them. An empty chunk before the end means the read failed;
        // without that test the loop would never end.
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty()
            || std::fwrite(chunk.constData(), 1, static_cast<size_t>(chunk.size()), out)
                   != size_t(chunk.size())) {
            failure = file.errorString();
            return false;
        }
    }
    return true;
}

// A numbered file of the user's that nobody agreed to replace stays as it is.
bool MayWrite(const QList<QByteArray>& names, const QList<QByteArray>& replacing, QString& failure)
{
    for (const QByteArray& name : names) {
        // A single name is the target itself and passes unchecked here; only names made by
        // numbering are held against `replacing`.
        if (names.size() > 1 && Exists(name) && !replacing.contains(name)) {
            failure = SaveFailureText(name, FileExistsText());
            return false;
        }
    }
    return true;
}

// The pictures go to scratch files first because the final names depend on how many there are,
// which is known only once every page has been read.
void SaveNumbered(BackgroundJob& job, PagesReadAhead& pages, const QByteArray& target,
                  const QByteArray& format, const QList<QByteArray>& replacing, const SaveEvents& events)
{
    const ScratchFolder scratch(QDir::tempPath(), PageFolderPrefix());
    if (!scratch.IsValid()) {
        events.failed(PageFolderFailureText(QDir::tempPath(), scratch.ErrorString()));
        return;
    }
    QStringList files;
    QString failure;
    const bool allTaken = TakeEveryPage(
        job, pages, events,
        [&](int slot, MagickWand* pictures, QString& why) {
            // After the reset, the first `MagickNextImage` lands on the first picture, so none is
            // skipped.
            MagickResetIterator(pictures);
            while (MagickNextImage(pictures) == MagickTrue) {
                // The number runs on across pages: after a page of two pictures (0 and 1), the
                // next page starts at picture-2. It equals the file's index in `files`, which
                // later pairs it with its name.
                const QString file = scratch.FilePath(QStringLiteral("picture-%1").arg(files.size()));
                // A wand holding just the current picture, so that each scratch file gets one and
                // not the whole page.
                const WandPtr alone(MagickGetImage(pictures));
                QString reason;
                if (!WriteScratchFile(
                        QFile::encodeName(file),
                        [&](std::FILE* stream, QString& text) {
                            return WritePagesInto(alone.get(), format, FileNameOf(target), stream, text);
                        },
                        reason)) {
                    why = PageWriteFailureText(pages.Path(slot), QFile::encodeName(file), reason);
                    return false;
                }
                files.append(file);
            }
            return true;
        },
        failure);
    if (!allTaken) {
        if (!job.Cancelled())
            events.failed(failure);
        return;
    }
    events.slotsDone();
    if (!job.WaitForGoAhead())
        return;
    if (files.isEmpty()) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    // A lone picture keeps the target's name unnumbered.
    const QList<QByteArray> names = files.size() == 1 ? QList<QByteArray>{target}
                                                      : NumberedNames(target, static_cast<int>(files.size()));
    const std::function<bool()> stopped = [&job] { return job.Cancelled(); };
    // Every name is checked before the first is written, so one refusal leaves all the files
    // untouched.
    if (MayWrite(names, replacing, failure)
        && WriteFilesSafely(
            names,
            [&](int index, std::FILE* out, QString& own) {
                return CopyInto(files[index], out, own, stopped);
            },
            failure))
        events.saved();
    else if (!job.Cancelled())
        events.failed(failure);
}

// Every picture held at once, as the library writes such a format only from one wand.
void SaveFromOneWand(BackgroundJob& job, PagesReadAhead& pages, const QByteArray& target,
                     const QList<QByteArray>& replacing, const SaveEvents& events)
{
    const WandPtr all = NewWand();
    QString failure;
    const bool allTaken = TakeEveryPage(
        job, pages, events,
        [&](int, MagickWand* pictures, QString&) {
            // `MagickAddImage` inserts after the current picture, so the iterator is moved to the
            // end to keep page order. It adds copies, which is why the page's own wand can be
            // released afterwards.
            MagickSetLastIterator(all.get());
            return MagickAddImage(all.get(), pictures) == MagickTrue;
        },
        failure);
    if (!allTaken)
        return;
    events.slotsDone();
    if (!job.WaitForGoAhead())
        return;
    if (MagickGetNumberImages(all.get()) == 0) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    if (SavePages(all.get(), target, failure, replacing))
        events.saved();
    else if (!job.Cancelled())
        events.failed(failure);
}

} // namespace

void SaveInOtherFormat(BackgroundJob& job, const QList<PageSource>& pageList, const QByteArray& target,
                       const QList<QByteArray>& replacing, const SaveEvents& events)
{
    // Shared ownership lets the read ahead outlive this call after a Cancel.
    auto pages = std::make_shared<PagesReadAhead>(pageList);
    {
        // The stopper refers to `pages` by reference, so its scope closes before `pages` is moved
        // from below; otherwise a late Cancel could reach an empty pointer.
        const BackgroundJob::Stopper stopper = job.WhileRunning([&pages] { pages->Cancel(); });
        const QByteArray format = FormatOfExtension(target);
        if (format == "TIFF" || format == "TIF")
            SaveAsTiff(job, *pages, target, events);
        else if (!format.isEmpty() && !Adjoins(format))
            SaveNumbered(job, *pages, target, format, replacing, events);
        else
            SaveFromOneWand(job, *pages, target, replacing, events);
    }
    // A page still being read is not waited for after a Cancel: it ends on its own.
    if (job.Cancelled())
        LeaveToEnd([owned = std::move(pages)]() mutable { owned.reset(); });
}
