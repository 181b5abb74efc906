#include "Intake.h"

#include "ArrangeTiles.h"
#include "DropThumbnails.h"
#include "ErrorBox.h"
#include "FailureList.h"
#include "FileNames.h"
#include "IntakeTexts.h"
#include "LongWork.h"
#include "PageList.h"
#include "PageView.h"
#include "PasswordDialog.h"
#include "PdfThumbnail.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "ThumbnailsToCome.h"
#include "Tile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A refused name is told at once, or, in a drop, kept in its list at `place`.
template <typename TakeThumbnail>
void AddAccepted(PageList& pages, const PageView& view, const ThumbnailSource& source,
                 const TakeThumbnail& thumbnail, FailureList* failures = nullptr, double place = 0)
{
    if (!IsAcceptedName(source.path)) {
        if (failures)
            failures->Add(place, InvalidFileTypeText());
        else
            ShowError(InvalidFileTypeText());
        return;
    }
    view.buttonSaveAsPdf->setEnabled(true);
    const DecodedThumbnail shown = thumbnail();
    std::unique_ptr<PageEntry> entry = NewPageEntry(source.path, pages.PageCount(), view, shown);
    entry->pageInFile = source.page;
    entry->password = source.password;
    // A PDF page's tile that stands before its thumbnail is drawn: no pixels, yet read.
    entry->thumbnailToCome = view.thumbnailsToCome && shown.read && shown.pixels.isNull()
                             && !shown.size.isEmpty() && IsPdfName(source.path);
    PageEntry& added = *entry;
    pages.Append(std::move(entry));
    if (added.thumbnailToCome)
        view.thumbnailsToCome->Add(added);
    ArrangeAppended(pages, view);
    view.labelDropHint->hide();
}

int AcceptedCount(const QList<ThumbnailSource>& items)
{
    return static_cast<int>(std::count_if(
        items.begin(), items.end(), [](const ThumbnailSource& item) { return IsAcceptedName(item.path); }));
}

// The page counts of these documents, each with its password, read off the window's
// thread: a huge or badly damaged document takes its time there, the window painting,
// with the drop's progress and Cancel. None after Cancel.
std::optional<QList<PdfDocumentPages>> CountOffThisThread(const QList<QByteArray>& paths,
                                                          const QList<QByteArray>& passwords, QWidget* window)
{
    const int count = static_cast<int>(paths.size());
    QList<PdfDocumentPages> counted(count);
    platform::LongWork work(window, count,
                            ReadingDocumentText(QFileInfo(QFile::decodeName(paths.value(0))).fileName()));
    work.Run([&](BackgroundJob& job) {
        for (int i = 0; i < count && !job.Cancelled(); ++i) {
            counted[i] = CountPdfPages(paths[i], passwords[i], [&] { return job.Cancelled(); });
            work.Post([&, i] {
                work.SetDone(i + 1);
                if (i + 1 < count)
                    work.SetLabel(ReadingDocumentText(QFileInfo(QFile::decodeName(paths[i + 1])).fileName()));
            });
        }
    });
    if (work.Cancelled())
        return std::nullopt;
    return counted;
}

// The pages of a drop and, for each, the index of the dropped name it comes from, and
// its thumbnail where it is known before any decoding (a PDF page drawn later).
struct DropPages {
    QList<ThumbnailSource> items;
    QList<qsizetype> from;
    QList<std::optional<DecodedThumbnail>> ready;
};

// The dropped names as the pages they give: a PDF document one for each of its pages
// (asking for its password where it needs one; none, why listed at its place, when it
// does not open), any other name (one refused too) one. None after Cancel. With
// `drawLater`, a PDF page's thumbnail is ready as its size alone.
std::optional<DropPages> PagesOfDrop(const QList<QByteArray>& dropped, QWidget* window, FailureList& failures,
                                     bool drawLater)
{
    QList<QByteArray> documents;
    for (const QByteArray& path : dropped)
        if (IsPdfName(path))
            documents.append(path);
    std::optional<QList<PdfDocumentPages>> counts;
    if (!documents.isEmpty()
        && !(counts = CountOffThisThread(documents, QList<QByteArray>(documents.size()), window)))
        return std::nullopt;
    DropPages drop;
    int document = 0;
    for (qsizetype index = 0; index < dropped.size(); ++index) {
        const QByteArray& path = dropped[index];
        const auto place = static_cast<double>(index);
        if (!IsPdfName(path)) {
            drop.items.append(ThumbnailSource(path));
            drop.from.append(index);
            drop.ready.append(std::nullopt);
            continue;
        }
        PdfDocumentPages count = (*counts)[document++];
        QByteArray password;
        if (count.outcome == PdfDocumentPages::Outcome::NeedsPassword) {
            password = platform::AskPassword(window, QFile::decodeName(path));
            if (password.isEmpty())
                continue;
            const std::optional<QList<PdfDocumentPages>> unlocked = CountOffThisThread({path}, {password},
                                                                                       window);
            if (!unlocked)
                return std::nullopt;
            count = unlocked->first();
        }
        if (count.outcome == PdfDocumentPages::Outcome::WrongPassword) {
            failures.Add(place, WrongPasswordText(QFile::decodeName(path)));
            continue;
        }
        if (count.outcome == PdfDocumentPages::Outcome::TooManyPages) {
            failures.Add(place, TooManyPdfPagesText(QFile::decodeName(path), LargestPdfPageCount));
            continue;
        }
        if (count.outcome != PdfDocumentPages::Outcome::Opened) {
            failures.Add(place, PdfUnreadableText(QFile::decodeName(path)));
            continue;
        }
        for (int page = 0; page < count.pages; ++page) {
            drop.items.append(ThumbnailSource(path, page, password));
            drop.from.append(index);
            if (drawLater)
                drop.ready.append(PdfThumbnailToCome(count.sizes.value(page)));
            else
                drop.ready.append(std::nullopt);
        }
    }
    return drop;
}

} // namespace

void AddImage(PageList& pages, const PageView& view, const QByteArray& path)
{
    AddImage(pages, view, ThumbnailSource(path));
}

void AddImage(PageList& pages, const PageView& view, const ThumbnailSource& source)
{
    AddAccepted(pages, view, source, [&] { return DecodeThumbnail(source, nullptr, ThumbnailPixelRatio()); });
}

void AddImage(PageList& pages, const PageView& view, const QByteArray& path,
              const DecodedThumbnail& thumbnail)
{
    AddImage(pages, view, ThumbnailSource(path), thumbnail);
}

void AddImage(PageList& pages, const PageView& view, const ThumbnailSource& source,
              const DecodedThumbnail& thumbnail)
{
    AddAccepted(pages, view, source, [&] { return thumbnail; });
}

void AddDroppedImages(PageList& pages, const PageView& view, const QList<QByteArray>& droppedNames,
                      QWidget* window, const QStringList& told, const QList<qsizetype>& toldBefore)
{
    FailureList failures(FailedInDropText);
    // A folder stands before the name at its index: half a place earlier.
    for (qsizetype index = 0; index < told.size(); ++index)
        failures.Add(static_cast<double>(toldBefore.value(index, droppedNames.size())) - 0.5, told[index]);
    const std::optional<DropPages> pagesOfDrop = PagesOfDrop(droppedNames, window, failures,
                                                             view.thumbnailsToCome != nullptr);
    if (!pagesOfDrop)
        return;
    const DropPages& drop = *pagesOfDrop;
    const QList<ThumbnailSource>& dropped = drop.items;
    const auto placeOf = [&drop](int index) { return static_cast<double>(drop.from[index]); };
    const int count = AcceptedCount(dropped);
    if (count == 0) {
        // Nothing to decode: only failures.
        for (int index = 0; index < dropped.size(); ++index)
            AddAccepted(
                pages, view, dropped[index], [] { return DecodedThumbnail{}; }, &failures, placeOf(index));
        failures.Flush();
        return;
    }
    // Where a document's pages come, each item is a page; pictures alone are pictures.
    const bool documentPages = std::any_of(dropped.begin(), dropped.end(),
                                           [](const ThumbnailSource& item) { return IsPdfName(item.path); });
    platform::LongWork work(window, count, AddingText(0, count, documentPages));
    int added = 0;
    const auto show = [&](int index, const DecodedThumbnail& thumbnail) {
        const ThumbnailSource& item = dropped[index];
        if (thumbnail.read) {
            AddImage(pages, view, item, thumbnail);
        } else {
            // Its tile comes now; its text waits for the drop's one box.
            failures.Add(placeOf(index), thumbnail.errorText);
            DecodedThumbnail toldApart = thumbnail;
            toldApart.errorText.clear();
            AddImage(pages, view, item, toldApart);
        }
        work.SetDone(++added);
        work.SetLabel(AddingText(added, count, documentPages));
    };
    // Tiles whose thumbnail was ready (a PDF's pages, drawn later) go in a few at a time,
    // so that the window paints once for each few, not once for each.
    std::vector<int> readyRun; // the work's thread only
    const auto putReadyRun = [&] {
        if (readyRun.empty())
            return;
        work.Post([&, run = std::move(readyRun)] {
            for (const int index : run) {
                if (work.Cancelled())
                    return;
                show(index, *drop.ready[index]);
            }
        });
        readyRun.clear();
    };
    const auto next = [&](int index, const DecodedThumbnail* decoded) {
        if (decoded && index < drop.ready.size() && drop.ready[index]) {
            readyRun.push_back(index);
            if (readyRun.size() >= 12)
                putReadyRun();
            return;
        }
        putReadyRun();
        std::optional<DecodedThumbnail> thumbnail;
        if (decoded)
            thumbnail = *decoded;
        work.Post([&, index, thumbnail] {
            if (work.Cancelled())
                return;
            const ThumbnailSource& item = dropped[index];
            if (!thumbnail) {
                AddAccepted(
                    pages, view, item, [&] { return DecodeThumbnail(item, nullptr, ThumbnailPixelRatio()); },
                    &failures, placeOf(index));
                return;
            }
            show(index, *thumbnail);
        });
    };
    const double pixelRatio = ThumbnailPixelRatio();
    work.Run([&](BackgroundJob& job) {
        HandOverDropThumbnails(job, dropped, drop.ready, pixelRatio, next);
        putReadyRun();
        // Told while the work still holds the window's input, so no drop comes in meanwhile;
        // also after a Cancel, for the tiles added before it.
        work.Post([&failures] { failures.Flush(); });
    });
    // Left by work that ended by an exception.
    failures.Flush();
}
