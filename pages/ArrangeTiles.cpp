/*
 * Lays the page tiles out in a grid three wide and keeps their numbers, move buttons and the page
 * count in step with the list. ArrangeTiles goes over the whole list; ArrangeAppended touches just
 * the end of it after one page is added. Both put the scroll position back and then refresh the
 * count.
 */
#include "ArrangeTiles.h"

#include "AutoScrollBox.h"
#include "IntakeTexts.h"
#include "PageList.h"
#include "PageView.h"
#include "Tile.h"
#include "TileButton.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

// Index 4 is column 1, row 1, so its tile stands at (260, 220).
QPoint TileSlot(int index)
{
    return {index % 3 * 250 + 10, index / 3 * 210 + 10};
}

int PagesToSave(const PageList& pages)
{
    int count = 0;
    for (int i = 0; i < pages.PageCount(); ++i) {
        const PageEntry& entry = pages[i];
        // An entry with a reason for being left out adds nothing. A negative pageInFile makes the
        // entry count for all of its file's pages, and for at least one when pagesInFile is 0.
        if (entry.leftOutReason.isEmpty())
            count += entry.pageInFile < 0 ? std::max(entry.pagesInFile, 1) : 1;
    }
    return count;
}

void ShowPagesToSave(const PageList& pages, const PageView& view)
{
    if (view.labelPageCount)
        view.labelPageCount->setText(PageCountText(PagesToSave(pages)));
}

// Relies on every tile but the last being arranged already; after a removal or reordering,
// ArrangeTiles is needed.
void ArrangeAppended(const PageList& pages, const PageView& view)
{
    const int count = pages.PageCount();
    if (count < 2) {
        ArrangeTiles(pages, view);
        return;
    }
    const int position = view.scrollBoxTiles->ScrollPos();
    PageEntry& added = pages[count - 1];
    added.PanelTile->hide();
    added.PanelTile->move(TileSlot(count - 1));
    added.PanelTile->show();
    const QString number = QString::number(count) + u'.';
    if (added.LabelNumber->text() != number) {
        added.LabelNumber->setText(number);
        FitNumber(added);
    }
    added.ButtonUp->setEnabled(true);
    added.ButtonDown->setEnabled(false);
    // The tile before was the last until now, so its down button was off.
    pages[count - 2].ButtonDown->setEnabled(true);
    view.scrollBoxTiles->SetPosition(position);
    ShowPagesToSave(pages, view);
}

void ArrangeTiles(const PageList& pages, const PageView& view)
{
    const int position = view.scrollBoxTiles->ScrollPos();
    for (int i = pages.PageCount() - 1; i >= 0; --i) {
        PageEntry& entry = pages[i];
        const QPoint slot = TileSlot(i);
        if (entry.PanelTile->pos() != slot) {
            entry.PanelTile->hide();
            entry.PanelTile->move(slot);
            entry.PanelTile->show();
        }
        // Only a number that changed is set and fitted again ("9." grows to "10." and
        // back): fitting tries font sizes, and a drop arranges the grid once per tile.
        const QString number = QString::number(i + 1) + u'.';
        if (entry.LabelNumber->text() != number) {
            entry.LabelNumber->setText(number);
            FitNumber(entry);
        }
        // A move that can do nothing is not offered.
        entry.ButtonUp->setEnabled(i > 0);
        entry.ButtonDown->setEnabled(i < pages.PageCount() - 1);
    }
    view.scrollBoxTiles->SetPosition(position);
    ShowPagesToSave(pages, view);
    if (pages.PageCount() == 0)
        view.labelDropHint->show();
}
