#pragma once

#include <QObject>

class PageList;
class QWidget;
struct PageView;

// A tile's context menu: "Turn left", "Turn right", "Move to first", "Move to last" and
// "Delete". It opens on a right click anywhere on the tile, and with the keyboard's menu
// key (or Shift+F10) on one of its focused buttons. Each item acts on the tile's page as
// it stands when the item is chosen; a page removed meanwhile is left alone.
// Put on every tile panel as its event filter (PageView::TileWatchers).
class TileMenu : public QObject {
public:
    TileMenu(PageList& pages, const PageView& view, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(QWidget* panel, QPoint global);

    PageList& pages_;
    const PageView& view_;
};
