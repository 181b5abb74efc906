#include "PageEntry.h"

#include <QFrame>

PageEntry::~PageEntry()
{
    if (PanelTile)
        PanelTile->hide();
}
