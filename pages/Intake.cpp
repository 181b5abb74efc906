#include "Intake.h"

#include "ArrangeTiles.h"
#include "DropThumbnails.h"
#include "ErrorBox.h"
#include "ErrorRuns.h"
#include "FileNames.h"
#include "IntakeTexts.h"
#include "LongWork.h"
#include "PageList.h"
#include "PageView.h"
#include "PasswordDialog.h"
#include "PdfThumbnail.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "Tile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

template <typename TakeThumbnail>
void AddAccepted(PageList& pages, const PageView& view, const ThumbnailSource& source,
                 const TakeThumbnail& thumbnail)
{
    if (!IsAcceptedName(source.path)) {
        ShowError(InvalidFileTypeText());
        return;
    }
    view.buttonSaveAsPdf->setEnabled(true);
    std::unique_ptr<PageEntry> entry = NewPageEntry(source.path, pages.PageCount(), view, thumbnail());
    entry->pageInFile = source.page;
    entry->password = source.password;
    pages.Append(std::move(entry));
    ArrangeTiles(pages, view);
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

// The dropped names as the pages they give: a PDF document one for each of its pages
// (asking for its password where it needs one; told why, none when it does not open),
// any other name (one refused too) one. None after Cancel.
std::optional<QList<ThumbnailSource>> PagesOfDrop(const QList<QByteArray>& dropped, QWidget* window)
{
    QList<QByteArray> documents;
    for (const QByteArray& path : dropped)
        if (IsPdfName(path))
            documents.append(path);
    std::optional<QList<PdfDocumentPages>> counts;
    if (!documents.isEmpty()
        && !(counts = CountOffThisThread(documents, QList<QByteArray>(documents.size()), window)))
        return std::nullopt;
    QList<ThumbnailSource> items;
    int document = 0;
    for (const QByteArray& path : dropped) {
        if (!IsPdfName(path)) {
            items.append(ThumbnailSource(path));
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
            ShowError(WrongPasswordText(QFile::decodeName(path)));
            continue;
        }
        if (count.outcome != PdfDocumentPages::Outcome::Opened) {
            ShowError(PdfUnreadableText(QFile::decodeName(path)));
            continue;
        }
        for (int page = 0; page < count.pages; ++page)
            items.append(ThumbnailSource(path, page, password));
    }
    return items;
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
                      QWidget* window)
{
    const std::optional<QList<ThumbnailSource>> pagesOfDrop = PagesOfDrop(droppedNames, window);
    if (!pagesOfDrop)
        return;
    const QList<ThumbnailSource>& dropped = *pagesOfDrop;
    const int count = AcceptedCount(dropped);
    if (count == 0) {
        // Nothing to decode: only boxes, one per name.
        for (const ThumbnailSource& item : dropped)
            AddImage(pages, view, item);
        return;
    }
    platform::LongWork work(window, count, AddingText(0, count));
    ErrorRuns runs(SameReasonInDropText);
    int added = 0;
    const auto next = [&](int index, const DecodedThumbnail* decoded) {
        std::optional<DecodedThumbnail> thumbnail;
        if (decoded)
            thumbnail = *decoded;
        work.Post([&, index, thumbnail] {
            if (work.Cancelled())
                return;
            const ThumbnailSource& item = dropped[index];
            const QByteArray& path = item.path;
            if (!thumbnail) {
                runs.Flush();
                AddImage(pages, view, item);
                return;
            }
            if (thumbnail->read) {
                runs.Flush();
                AddImage(pages, view, item, *thumbnail);
            } else {
                // Its tile comes now; its text waits to learn whether the next picture
                // fails for the same reason.
                runs.Add(path, thumbnail->errorText);
                DecodedThumbnail toldApart = *thumbnail;
                toldApart.errorText.clear();
                AddImage(pages, view, item, toldApart);
            }
            work.SetDone(++added);
            work.SetLabel(AddingText(added, count));
        });
    };
    const double pixelRatio = ThumbnailPixelRatio();
    work.Run([&](BackgroundJob& job) { HandOverDropThumbnails(job, dropped, pixelRatio, next); });
    // Tiles were added for these pictures, also when the drop was cancelled after them.
    runs.Flush();
}
