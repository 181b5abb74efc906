#pragma once

#include <QObject>

class PageList;
struct PageView;

// The keys that act on the page of a focused tile, watched on every tile's buttons and
// picture: Delete deletes the page; the arrow keys move the focus to the same control of
// the tile beside, above or below; Home and End to the first and last tile; Ctrl+Left
// and Ctrl+Right move the page one place earlier or later. Each change goes through the
// same moves as the buttons, into the history.
class TileKeys : public QObject {
public:
    TileKeys(PageList& pages, const PageView& view, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageList& pages_;
    const PageView& view_;
};
