#include "PageEntry.h"

#include <QFrame>

PageEntry::~PageEntry()
{
    if (!PanelTile)
        return;
    // Off the grid at once; the controls go later, as the click that removed the entry
    // may still be running in one of them.
    PanelTile->hide();
    PanelTile->deleteLater();
}
