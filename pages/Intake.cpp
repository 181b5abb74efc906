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
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "Tile.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

template <typename TakeThumbnail>
void AddAccepted(PageList& pages, const PageView& view, const QByteArray& path,
                 const TakeThumbnail& thumbnail)
{
    if (!IsAcceptedName(path)) {
        ShowError(InvalidFileTypeText());
        return;
    }
    view.buttonSaveAsPdf->setEnabled(true);
    pages.Append(NewPageEntry(path, pages.PageCount(), view, thumbnail()));
    ArrangeTiles(pages, view);
    view.labelDropHint->hide();
}

int AcceptedCount(const QList<QByteArray>& dropped)
{
    return static_cast<int>(std::count_if(dropped.begin(), dropped.end(), IsAcceptedName));
}

} // namespace

void AddImage(PageList& pages, const PageView& view, const QByteArray& path)
{
    AddAccepted(pages, view, path, [&] { return DecodeThumbnail(path, nullptr, ThumbnailPixelRatio()); });
}

void AddImage(PageList& pages, const PageView& view, const QByteArray& path,
              const DecodedThumbnail& thumbnail)
{
    AddAccepted(pages, view, path, [&] { return thumbnail; });
}

void AddDroppedImages(PageList& pages, const PageView& view, const QList<QByteArray>& dropped,
                      QWidget* window)
{
    const int count = AcceptedCount(dropped);
    if (count == 0) {
        // Nothing to decode: only boxes, one per name.
        for (const QByteArray& path : dropped)
            AddImage(pages, view, path);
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
            const QByteArray& path = dropped[index];
            if (!thumbnail) {
                runs.Flush();
                AddImage(pages, view, path);
                return;
            }
            if (thumbnail->read) {
                runs.Flush();
                AddImage(pages, view, path, *thumbnail);
            } else {
                // Its tile comes now; its text waits to learn whether the next picture
                // fails for the same reason.
                runs.Add(path, thumbnail->errorText);
                DecodedThumbnail toldApart = *thumbnail;
                toldApart.errorText.clear();
                AddImage(pages, view, path, toldApart);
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
