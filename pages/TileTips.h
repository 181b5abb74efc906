#pragma once

#include <QObject>

class PageList;
struct PageView;

// Shows a tile's tip (TileToolTip) when the pointer rests anywhere on the tile, made as
// it stands then: turned, on the paper chosen now. Put on the tiles' panels.
class TileTips : public QObject {
public:
    TileTips(const PageList& pages, const PageView& view, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PageList& pages_;
    const PageView& view_;
};
