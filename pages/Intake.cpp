#include "Intake.h"

#include "ArrangeTiles.h"
#include "DropThumbnails.h"
#include "ErrorBox.h"
#include "FileExtension.h"
#include "PageList.h"
#include "PageView.h"
#include "Thumbnail.h"
#include "Tile.h"

#include <QLabel>
#include <QPushButton>

namespace {

template <typename TakeThumbnail>
void AddAccepted(PageList& pages, const PageView& view, const QByteArray& path,
                 const TakeThumbnail& thumbnail)
{
    if (!IsAcceptedName(path)) {
        ShowError(QStringLiteral("Invalid file type"));
        return;
    }
    view.Button1->setEnabled(true);
    pages.Append(NewPageEntry(path, pages.PageCount(), view, thumbnail()));
    ArrangeTiles(pages, view);
    view.LabelDrag->hide();
}

} // namespace

void AddImage(PageList& pages, const PageView& view, const QByteArray& path)
{
    AddAccepted(pages, view, path, [&] { return DecodeThumbnail(path, nullptr, ThumbnailPixelRatio()); });
}

void AddImage(PageList& pages, const PageView& view, const QByteArray& path,
              DropThumbnails& thumbnails)
{
    AddAccepted(pages, view, path, [&] { return thumbnails.Next(); });
}
