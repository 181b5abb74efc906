#include "Intake.h"

#include "ArrangeTiles.h"
#include "ErrorBox.h"
#include "FileExtension.h"
#include "PageList.h"
#include "PageView.h"
#include "Tile.h"

#include <QLabel>
#include <QPushButton>

void AddImage(PageList& pages, const PageView& view, const QByteArray& path)
{
    if (!IsAcceptedName(path)) {
        ShowError(QStringLiteral("Invalid file type"));
        return;
    }
    view.Button1->setEnabled(true);
    pages.Append(NewPageEntry(path, pages.PageCount(), view));
    ArrangeTiles(pages, view);
    view.LabelDrag->hide();
}
