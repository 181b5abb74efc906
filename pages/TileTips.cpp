/*
 * Answers a tile panel's tooltip event with a text built at that moment from the page and the
 * current layout, so no stored tip can fall out of date.
 */
#include "TileTips.h"

#include "PageMoves.h"
#include "PageView.h"
#include "Tile.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

TileTips::TileTips(const PageList& pages, const PageView& view, QObject* parent)
    : QObject(parent), pages_(pages), view_(view)
{}

bool TileTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    const PageEntry* entry = PageOfTile(pages_, watched);
    if (!entry)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // Without a layout callback, a default PageLayout stands in.
    const PageLayout layout = view_.layout ? view_.layout() : PageLayout();
    QToolTip::showText(help->globalPos(), TileToolTip(*entry, layout), static_cast<QWidget*>(watched));
    return true;
}
